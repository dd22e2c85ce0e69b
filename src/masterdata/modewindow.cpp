// The mode editor's controls and layout.

#include "masterdata/modewindow.h"
#include "common/widgets/numberinputfield.h"

#include "common/rules/numberinput.h"
#include "common/rules/rights.h"
#include "common/widgets/contentsize.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/textroom.h"
#include "common/widgets/windowregistry.h"
#include "masterdata/insurercombos.h"
#include "masterdata/modewindowfields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvora::masterdata {

namespace {

// Makes a named and tagged text field outside the field form. It is neither placed in a layout nor
// hidden here; the caller has to do one of the two.
QLineEdit* rejtettMezo(QWidget* szulo, const QString& nev, const QString& tag) {
    auto* m = new QLineEdit(szulo);
    setControlName(m, nev);
    setTag(m, tag);
    return m;
}

}  // namespace

// Form_Load comes after epit because the controls and their signal connections exist only from
// then on. The window deletes itself on closing, so it has to be created with new, as the
// registered factory does.
FrmModozatRogz::FrmModozatRogz(QWidget* parent)
    : QWidget(parent),
      szerkeszto_(modozatAblakCsoport("Módozat")),
      evSzerkeszto_(modozatAblakCsoport("Év")),
      mlmSzerkeszto_(modozatAblakCsoport("MLM")) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmMódozatRögz"));
    setWindowTitle(QStringLiteral("Módozat és jutalékkulcs kezelés"));
    epit();
    Form_Load();
}

FrmModozatRogz::~FrmModozatRogz() = default;

// Builds the whole window, and the order matters. The grids come first because both tabs take one
// over; mezok_ comes next because the tabs fetch their fields from it. The buttons follow
// modozatLap, which returns the parent of the year-row buttons and creates evGombok_, the layout
// they go into. The window's own layout is filled last, when all its parts exist.
void FrmModozatRogz::epit() {
    for (int i = 0; i < 4; ++i) {
        FGData[i] = new Racs(this);
        setControlName(FGData[i], QStringLiteral("FGData"));
        setArrayIndex(FGData[i], i);
        // The index is captured by value, so one handler serves all four grids and learns which
        // one moved.
        connect(FGData[i], &Racs::rowColChange, this, [this, i] { FGData_RowColChange(i); });
    }
    for (int i : {0, 1, 2}) setTag(FGData[i], QStringLiteral("<0>"));

    mezok_ = std::make_unique<FieldForm>(this, modozatAblakMezok());
    SSTab1 = new QTabWidget(this);
    setControlName(SSTab1, QStringLiteral("SSTab1"));
    QWidget* modozat = modozatLap();
    SSTab1->addTab(modozat, QStringLiteral("Módozat adatai"));
    SSTab1->addTab(mlmLap(), QStringLiteral("MLM jutalékkulcsok"));

    // A caption's place in this list is the index of its button, so the order has to agree with
    // constants such as Megsem and EvUj. "Új" and "Módosít" occur twice, first for the mode and
    // then for the year row.
    const QStringList feliratok = {
        QStringLiteral("Új"), QStringLiteral("Módosít"), QStringLiteral("Mégsem"), QStringLiteral("Rögzítés"),
        QStringLiteral("Új"), QStringLiteral("Módosít"), QStringLiteral("Törlés")};
    for (int i = 0; i < 7; ++i) {
        // Buttons from EvUj upwards are children of the mode tab and so disappear with it when the
        // other tab is chosen. The ones before it belong to the window and stay visible beside
        // both tabs.
        QWidget* szulo = i >= EvUj ? modozat : static_cast<QWidget*>(this);
        CmdB[i] = new QPushButton(feliratok[i], szulo);
        setControlName(CmdB[i], QStringLiteral("CmdB"));
        setArrayIndex(CmdB[i], i);
        // Cancel and save are tagged with 1, 2 and 3, the other five buttons with 0, so a button
        // belongs to exactly one of the two groups.
        setTag(CmdB[i], i == Megsem || i == Rogzites ? QStringLiteral("!<1><2><3>") : QStringLiteral("!<0>"));
        connect(CmdB[i], &QPushButton::clicked, this, [this, i] { CmdB_Click(i); });
    }
    // The year-row buttons stand on the mode tab beside the year-row fields.
    for (int i : {EvUj, EvModosit, EvTorles}) evGombok_->addWidget(CmdB[i]);
    // The stretch is added after the three buttons and takes up the spare height below them, which
    // keeps them together at the top.
    evGombok_->addStretch();

    cmdListakeszit = new QPushButton(QStringLiteral("Módozatlista Excelbe"), this);
    setControlName(cmdListakeszit, QStringLiteral("cmdListakeszit"));
    connect(cmdListakeszit, &QPushButton::clicked, this, &FrmModozatRogz::modozatLista);

    // Insurers and modes side by side on top; the tabs below with the window's buttons at the right.
    auto* fo = new QVBoxLayout(this);
    auto* racsok = new QHBoxLayout;
    // The numbers are shares of the width: of 800 free pixels the insurers get about 300 and the
    // modes 500. The rows of the outer layout work the same way, the tabs getting twice the share
    // of the grids.
    racsok->addWidget(FGData[BiztositoRacs], 3);
    racsok->addWidget(FGData[ModozatRacs], 5);
    fo->addLayout(racsok, 1);
    auto* lista = new QHBoxLayout;
    lista->addStretch();
    lista->addWidget(cmdListakeszit);
    fo->addLayout(lista);
    auto* also = new QHBoxLayout;
    also->addWidget(SSTab1, 1);
    auto* gombok = new QVBoxLayout;
    gombok->addWidget(CmdB[Uj]);
    gombok->addWidget(CmdB[Modosit]);
    gombok->addStretch();
    gombok->addWidget(CmdB[Rogzites]);
    gombok->addWidget(CmdB[Megsem]);
    also->addLayout(gombok);
    fo->addLayout(also, 2);

    // The condition is passed as a function, so it reads Allapot at the moment it is called and
    // not its value while the window is being built.
    escBezarja(this, [this] { return Allapot > 0; });
    // Comes last because the size of the content is known only when every control is in its
    // layout.
    openAtContentSize(this);
}

// Builds the first tab and stores pointers to its controls in the members used by the rest of the
// class. The tab is created without a parent; adding it to SSTab1 in epit hands over its
// ownership.
QWidget* FrmModozatRogz::modozatLap() {
    auto* lap = new QWidget;
    const FieldForm& f = *mezok_;
    // An index of -1 stands for a field that exists once; the array fields pass their own index,
    // as Text1 does with 0 to 7.
    const auto szoveg = [&f](const char* nev, int index = -1) {
        return f.as<QLineEdit>(fieldKey(nev, index));
    };
    const auto lista = [&f](const char* nev) { return f.as<QComboBox>(fieldKey(nev)); };
    const auto jelolo = [&f](const char* nev) { return f.as<QCheckBox>(fieldKey(nev)); };
    const auto felirat = [&f](const char* nev) { return f.as<QLabel>(fieldKey(nev)); };

    // The group is requested before its fields are looked up by key. The year panel and the MLM
    // tab follow the same order.
    QWidget* mezok = mezok_->group(0, QStringLiteral("Módozat"));
    // The cast is unchecked and relies on the field form laying out its groups with a QGridLayout;
    // another kind of layout would make this call and the next invalid.
    static_cast<QGridLayout*>(mezok->layout())->setContentsMargins(0, 0, 0, 0);
    // the heading of the rate rows stands in the caption column above them
    static_cast<QGridLayout*>(mezok->layout())
        ->addWidget(new QLabel(QStringLiteral("Jutalék %-ok"), mezok), 10, 0);
    Megnevezés = szoveg("Megnevezés");
    CmbTípus = lista("CmbTípus");
    RövidNév = szoveg("RövidNév");
    TxtMLM = szoveg("TxtMLM");
    CmbÉvford = lista("CmbÉvford");
    LblÉvford = mezok_->caption(QStringLiteral("CmbÉvford"));
    txtSztornotartalek = szoveg("txtSztornotartalek");
    chkMegjelenit = jelolo("chkMegjelenit");
    Évfüggő = jelolo("Évfüggő");
    for (int i = 0; i < 8; ++i) Text1[i] = szoveg("Text1", i);
    // Only the six rates get the number filter. Text1(6) and Text1(7) hold the prefix and suffix
    // of the contract number, which may contain letters.
    for (int i = 0; i < 6; ++i) wireNumberKeyFilter(Text1[i], 1, false);
    // room for a short code of its six characters and for a commission rate
    setFieldSample(RövidNév, QStringLiteral("MMMMMM"));
    for (int i = 0; i < 6; ++i) setFieldSample(Text1[i], QStringLiteral("000,00"));
    chkLUHNkell = jelolo("chkLUHNkell");
    LblPublikus = felirat("LblPublikus");
    LblModozatonkenti = felirat("LblModozatonkenti");
    cmbKotUtem = lista("cmbKotUtem");
    // the entries of the fixed lists hold their positions, which the mode stores
    const auto helyekkel = [](QComboBox* k, const QStringList& bejegyzesek) {
        for (int i = 0; i < bejegyzesek.size(); ++i) k->addItem(bejegyzesek[i], i);
    };
    // The position goes into ModKotUt unchanged, so a new entry belongs at the end. One inserted
    // at the front would make a stored 1 mean "egy évre előre" instead of "fizetési ütem szerint".
    helyekkel(cmbKotUtem, {QStringLiteral("egy évre előre"), QStringLiteral("fizetési ütem szerint"),
                           QStringLiteral("nem jár (azonnal induló fenntartási)"),
                           QStringLiteral("törthónapos fiz ütem szerint")});
    // The entry without maintenance commission has to stay second: its position 1 is
    // kNemJarFenntartasi, by which modozatEllenoriz decides whether a maintenance rate is
    // required.
    cmbFentUtem = lista("cmbFentUtem");
    helyekkel(cmbFentUtem,
              {QStringLiteral("Fizetési ütem szerint"), QStringLiteral("Nem jár rá fenntartási jutalék")});
    // These positions are not stored directly: jutalekAlapKod turns the last two, 4 and 5, into 6
    // and 7. Moving or adding an entry means changing that function and jutalekAlapPozicio as
    // well.
    cmbJutalekAlap = lista("cmbJutalekAlap");
    helyekkel(cmbJutalekAlap, {QStringLiteral("Éves vagy egyszeri díj"), QStringLiteral("Biztosítási összeg"),
                               QStringLiteral("Darab"), QStringLiteral("Azonnal számfejtendő (utas)"),
                               QStringLiteral("Éves díj 90%-a"), QStringLiteral("Éves díj 85%-a")});
    txtAllListKodok = szoveg("txtAllListKodok");
    CommandButton1 = mezok_->as<QPushButton>(QStringLiteral("CommandButton1"));
    connect(CommandButton1, &QPushButton::clicked, this, &FrmModozatRogz::modozatKodEllenorzes);

    // Loaded and saved with the mode, never shown.
    TxtResp = rejtettMezo(lap, QStringLiteral("TxtResp"), QStringLiteral("<1>"));
    LblResp = new QLabel(QStringLiteral("Respirációs idő:"), lap);
    CmbNyomtatvány = new QComboBox(lap);
    setControlName(CmbNyomtatvány, QStringLiteral("CmbNyomtatvány"));
    setTag(CmbNyomtatvány, QStringLiteral("<1>"));
    auto* lblNyomtatvany = new QLabel(QStringLiteral("Nyomtatvány:"), lap);
    // The four widgets are children of the tab but in no layout. Unless hidden explicitly, they
    // would appear with the tab, on top of one another in its corner.
    for (QWidget* w : std::initializer_list<QWidget*>{TxtResp, LblResp, CmbNyomtatvány, lblNyomtatvany})
        w->hide();

    // The year-row panel.
    FGData[EvRacs]->setParent(lap);
    QWidget* ev = mezok_->group(0, QStringLiteral("Év"));
    static_cast<QGridLayout*>(ev->layout())->setContentsMargins(0, 0, 0, 0);
    TxtÉv = szoveg("TxtÉv");
    TxtKjut = szoveg("TxtKjut");
    TxtKKJut = szoveg("TxtKKJut");
    TxtKFenn = szoveg("TxtKFenn");
    TxtKKFenn = szoveg("TxtKKFenn");
    LblKifizetett = felirat("LblKifizetett");
    // The event filter routes the focus events of these fields to eventFilter, which selects their
    // text.
    for (QLineEdit* m : {TxtKjut, TxtKFenn, TxtKKJut, TxtKKFenn}) {
        wireNumberTextFilter(m);
        m->installEventFilter(this);
    }

    // The mode's fields at the left; the year rows, their fields and buttons at the right.
    auto* h = new QHBoxLayout(lap);
    h->addWidget(mezok, 1);
    auto* jobb = new QVBoxLayout;
    jobb->addWidget(FGData[EvRacs], 1);
    auto* evSor = new QHBoxLayout;
    evSor->addWidget(ev, 1);
    // The layout is still empty here, since the year-row buttons do not exist yet; epit adds them
    // once it has created them.
    evGombok_ = new QVBoxLayout;
    evSor->addLayout(evGombok_);
    jobb->addLayout(evSor);
    h->addLayout(jobb, 1);
    return lap;
}

// Builds the second tab in the same way as modozatLap, with the band grid above its entry fields.
// The grid was created as a child of the window and is moved to the tab here.
QWidget* FrmModozatRogz::mlmLap() {
    auto* lap = new QWidget;
    const FieldForm& f = *mezok_;
    const auto szoveg = [&f](const char* nev, int index = -1) {
        return f.as<QLineEdit>(fieldKey(nev, index));
    };
    FGData[MlmRacs]->setParent(lap);
    QWidget* mezok = mezok_->group(1, QStringLiteral("MLM"));
    static_cast<QGridLayout*>(mezok->layout())->setContentsMargins(0, 0, 0, 0);
    auto* v = new QVBoxLayout(lap);
    v->addWidget(FGData[MlmRacs], 1);
    v->addWidget(mezok);
    TxtMLMÉv = szoveg("TxtMLMÉv");
    for (int i = 0; i < 2; ++i) {
        TxtMLMTartam[i] = szoveg("TxtMLMTartam", i);
        TxtMLMÉvesdíj[i] = szoveg("TxtMLMÉvesdíj", i);
        TxtMLMBizt[i] = szoveg("TxtMLMBizt", i);
    }
    CmbMLMGyak = f.as<QComboBox>(QStringLiteral("CmbMLMGyak"));
    const QStringList gyak = mlmGyakorisagok();
    // The item data is the position in the list from mlmGyakorisagok(), so reordering that list
    // changes the value behind each entry. The payment mode box below depends on mlmModok() in the
    // same way.
    for (int i = 0; i < gyak.size(); ++i) CmbMLMGyak->addItem(gyak[i], i);
    CmbMLMMód = f.as<QComboBox>(QStringLiteral("CmbMLMMód"));
    const QStringList modok = mlmModok();
    for (int i = 0; i < modok.size(); ++i) CmbMLMMód->addItem(modok[i], i);
    TxOFaktor = szoveg("TxOFaktor");
    TxtMLmFaktor = szoveg("TxtMLmFaktor");

    for (QLineEdit* m : {TxtMLMÉv, TxtMLMTartam[0], TxtMLMTartam[1], TxtMLMÉvesdíj[0], TxtMLMÉvesdíj[1]}) {
        wireNumberTextFilter(m);
        m->installEventFilter(this);
    }
    return lap;
}

// Sets the columns and headings of the four grids. The number of columns is set before widths and
// headings, which refer to columns by position. Widths are in twips, 20 to a point, so 600 is 30
// points and 3400 is 170.
void FrmModozatRogz::racsFejlecek() {
    Racs* b = FGData[BiztositoRacs];
    b->setCols(2);
    b->setColWidthTwips(0, 600);
    b->setColWidthTwips(1, 3400);
    b->setHeadings({QStringLiteral("Bizt.Kód"), QStringLiteral("Biztosító neve")});

    Racs* m = FGData[ModozatRacs];
    m->setCols(3);
    m->setColWidthTwips(0, 1000);
    m->setColWidthTwips(1, 4200);
    // The third column has no heading and gets no width here.
    m->setHeadings({QStringLiteral("Módozat"), QStringLiteral("Módozat neve"), QString()});

    FGData[EvRacs]->setCols(5);
    for (int c = 0; c < 5; ++c) FGData[EvRacs]->setColWidthTwips(c, 900);
    // the year rows under the names of the fields below the grid
    FGData[EvRacs]->setHeadings({QStringLiteral("Tartam"), QStringLiteral("Kötési"), QStringLiteral("Fennt."),
                                 QStringLiteral("Kif. köt."), QStringLiteral("Kif. fennt.")});

    Racs* l = FGData[MlmRacs];
    // Eleven columns match the eleven headings below; only the first three are given a width of
    // their own.
    l->setCols(11);
    l->setHeadings({QStringLiteral("Év"), QStringLiteral("Tartamtól"), QStringLiteral("Tartamig"),
                    QStringLiteral("Évesdíjtól"), QStringLiteral("Évesdíjig"), QStringLiteral("B.összegtől"),
                    QStringLiteral("B.összegig"), QStringLiteral("Gyakoriság"), QStringLiteral("Mód"),
                    QStringLiteral("O faktor"), QStringLiteral("Faktor %")});
    l->setColWidthTwips(0, 400);
    l->setColWidthTwips(1, 900);
    l->setColWidthTwips(2, 900);
}

// The selection waits for the next turn of the event loop, because a mouse click that gives the
// focus goes on to place the cursor and would clear a selection made at once. The field is also
// the timer's context, so the call is dropped if the field is destroyed first. The event itself is
// passed on to the base class and not swallowed.
bool FrmModozatRogz::eventFilter(QObject* watched, QEvent* event) {
    // The numeric fields of the year row and the MLM band select their whole text on focus.
    if (event->type() == QEvent::FocusIn)
        if (auto* f = qobject_cast<QLineEdit*>(watched)) QTimer::singleShot(0, f, [f] { f->selectAll(); });
    return QWidget::eventFilter(watched, event);
}

// Registers a factory and creates no window yet. Each call of the factory builds a new one, so
// nothing typed in a closed window carries over.
void registerModeWindow() {
    WindowRegistry::registerForm(QStringLiteral("frmMódozatRögz"), [] { return new FrmModozatRogz; });
}

}  // namespace kelvora::masterdata
