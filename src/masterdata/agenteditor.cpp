/*
 * Builds the agent editor: the search line with its commands, the agent's data made from a field
 * table, and the commission panel beside it. The constructor creates all controls first and loads
 * data afterwards. Each control gets a name, and many an array index or tag, at creation, because
 * lookups go by these: lbl finds value labels by index, and panel_ finds commission controls by
 * the names jutRendszerPanel uses. Signals are connected at the end of the building, so setting
 * start values does not run the handlers, but they are live when the loading begins.
 */
#include "masterdata/agenteditor.h"
#include "common/widgets/contentsize.h"
#include "common/widgets/leavecheck.h"
#include "common/widgets/requiredfield.h"

#include "common/widgets/datefield.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/namedcontrol.h"
#include "common/widgets/numberinputfield.h"
#include "common/widgets/rightsapply.h"
#include "common/widgets/windowclose.h"
#include "masterdata/agentcommission.h"
#include "masterdata/agenteditorfields.h"
#include "masterdata/agentsearch.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelvora::masterdata {

namespace {
// Without nev the label stays unnamed and cannot be found by name. The texts hold accented
// letters, so they are read as UTF-8.
QLabel* cimke(const char* szoveg, QWidget* szulo, const char* nev = nullptr) {
    auto* l = new QLabel(QString::fromUtf8(szoveg), szulo);
    if (nev) setControlName(l, QString::fromUtf8(nev));
    return l;
}

// A data field with its read-only value label Lbl(n) at the same place.
QWidget* hely(QWidget* vezerlo, int n, QWidget* szulo) {
    // The holder takes over the field as its child. Field and label have equal stretch, so
    // whichever is visible alone fills the whole place.
    auto* w = new QWidget(szulo);
    auto* h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    vezerlo->setParent(w);
    h->addWidget(vezerlo, 1);
    auto* l = new QLabel(w);
    // The value labels share this one name and differ only by their index, so n must be unique in
    // the window.
    l->setObjectName(QString::fromLatin1(kLabelArrayName));
    setArrayIndex(l, n);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    h->addWidget(l, 1);
    // The tag ties the field to its label: for n = 17 it becomes !<1>$17@.
    setTag(vezerlo, QStringLiteral("!<1>$%1@").arg(n));
    return w;
}
}  // namespace

UkModosit::UkModosit(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ÜkMódosít"));
    setWindowTitle(caption());
    // Must come before betoltes, which needs the controls and their connections.
    felepites();
    betoltes();
}

// The lookup wants a non-const widget, hence the cast; the label it returns can be changed even
// through a const window.
QLabel* UkModosit::lbl(int index) const {
    return labelArrayElement(const_cast<UkModosit*>(this), index);
}

// Runs once, from the constructor: it sets the window's layout and fills the member pointers. The
// widgets belong to their Qt parents, so the members are plain pointers and are not deleted by
// hand.
void UkModosit::felepites() {
    auto* fo = new QVBoxLayout(this);

    // search row
    auto* kereso = new QHBoxLayout;
    Label16 = cimke("", this, "Label16");
    Kiválasztott = nevvel(new TobboszlopKombo(this), "Kiválasztott");
    ukKeresoDobozBeallit(*Kiválasztott);
    Kiválasztott->setMinimumWidth(charsWidth(Kiválasztott, 40));
    QFont f(QStringLiteral("Bookman Old Style"));
    Kiválasztott->setFont(f);
    Kiválasztott->lineEdit()->setStyleSheet(
        QStringLiteral("QLineEdit { background-color: rgb(255, 224, 192); }"));
    setTag(Kiválasztott, QStringLiteral("<0>"));
    // Not a separate field but the edit line inside Kiválasztott, which owns it; it lives only as
    // long as the combo keeps that line.
    Text1 = Kiválasztott->lineEdit();
    setControlName(Text1, QStringLiteral("Text1"));
    setTag(Text1, QStringLiteral("<0>"));
    kereso->addWidget(Label16);
    kereso->addWidget(Kiválasztott, 1);
    // The index is the command number that CmdB_Click receives: 0 back, 1 new, 2 change.
    for (int i = 0; i < 3; ++i) {
        CmdB[i] = new QPushButton(this);
        setControlName(CmdB[i], QStringLiteral("CmdB"));
        setArrayIndex(CmdB[i], i);
        // In a dialog, Enter would otherwise press an auto-default button while the user is
        // typing.
        CmdB[i]->setAutoDefault(false);
    }
    CmdB[0]->setText(QStringLiteral("Vissza"));
    CmdB[1]->setText(QStringLiteral("Új"));
    CmdB[2]->setText(QStringLiteral("Módosít"));
    CmdB[0]->setToolTip(QStringLiteral("Vissza"));
    CmdB[1]->setToolTip(QStringLiteral("Új üzletkötő"));
    CmdB[2]->setToolTip(QStringLiteral("Módosítás"));
    setTag(CmdB[0], QStringLiteral("!<1>"));
    setTag(CmdB[1], QStringLiteral("<0>[220003]"));
    setTag(CmdB[2], QStringLiteral("!<0>[220001]"));
    Rögz = nevvel(new QPushButton(QStringLiteral("Rögzítés"), this), "Rögz");
    Rögz->setAutoDefault(false);
    setTag(Rögz, QStringLiteral("!<1>"));
    // the commands keep their places in both modes: "Módosít" of browsing and "Rögzítés" of editing
    // share one, and each place keeps its room while its command is hidden, so that going between
    // the modes moves nothing of the search line
    auto* parancsok = new QGridLayout;
    parancsok->setContentsMargins(0, 0, 0, 0);
    parancsok->addWidget(CmdB[0], 0, 0);
    parancsok->addWidget(CmdB[1], 0, 1);
    parancsok->addWidget(CmdB[2], 0, 2);
    // A grid layout draws two widgets of one cell over each other, so CmdB[2] and Rögz must not be
    // visible together.
    parancsok->addWidget(Rögz, 0, 2);
    for (QPushButton* b : {CmdB[0], CmdB[2], Rögz}) keepRoomWhenHidden(b);
    kereso->addLayout(parancsok);
    fo->addLayout(kereso);

    // agent data, made from the field table
    auto* adatok = new QWidget(this);
    auto* g = new QGridLayout(adatok);
    // The form creates the controls of the table under adatok; the members assigned below only
    // point to them.
    adatMezok_ = std::make_unique<FieldForm>(adatok, uzletkotoAdatMezok());
    adatMezok_->layOut(g, 0, QString());
    for (const FieldSpec& f : adatMezok_->table()) {
        QLabel* l = adatMezok_->mirror(fieldKey(f));
        // A field without a value label gives null here and is passed over.
        if (!l) continue;
        // the value labels of this window: sunken panels whose text can be selected
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    // Finds a control by its name in the field table, so renaming a field there means changing the
    // text here as well.
    const auto szoveg = [this](const char* nev) { return adatMezok_->as<QLineEdit>(QString::fromUtf8(nev)); };
    ÜkNév = szoveg("ÜkNév");
    ÜkTitulus = szoveg("ÜkTitulus");
    ÜkKód = szoveg("ÜkKód");
    txtRegSzam = szoveg("txtRegSzam");
    IrSzám = szoveg("IrSzám");
    Város = szoveg("Város");
    Utca = szoveg("Utca");
    Telefon = szoveg("Telefon");
    txtFax = szoveg("txtFax");
    Rádiótelefon = szoveg("Rádiótelefon");
    txtEmail = szoveg("txtEmail");
    Belépés = szoveg("Belépés");
    Kilépés = szoveg("Kilépés");
    Belépés->setText(QStringLiteral("2000.01.01"));
    txtCegnev = szoveg("txtCegnev");
    txtLevcIrsz = szoveg("txtLevcIrsz");
    txtLevcVaros = szoveg("txtLevcVaros");
    txtLevcUtca = szoveg("txtLevcUtca");
    txtThelyIrsz = szoveg("txtThelyIrsz");
    txtThelyVaros = szoveg("txtThelyVaros");
    txtThelyUtca = szoveg("txtThelyUtca");
    txtAdoszam = szoveg("txtAdoszam");
    txtCegjegyzekszam = szoveg("txtCegjegyzekszam");
    txtBankszamlaszam = szoveg("txtBankszamlaszam");
    chkAfa = adatMezok_->as<QCheckBox>(QStringLiteral("chkAfa"));
    cmbBesorol = adatMezok_->as<QComboBox>(QStringLiteral("cmbBesorol"));
    cmbBroventaFelh = adatMezok_->as<TobboszlopKombo>(QStringLiteral("cmbBroventaFelh"));
    txtSztornotartalekSzaz = szoveg("txtSztornotartalekSzaz");
    txtSztornotartalekMax = szoveg("txtSztornotartalekMax");
    chkJutListaSzoveg = adatMezok_->as<QCheckBox>(QStringLiteral("chkJutListaSzoveg"));
    // the save requires the name and the code (its message names them)
    for (QLineEdit* e : {ÜkNév, ÜkKód}) kotelezoJelol(e, true);
    // Takes the member by reference, stores the new field in it and returns the holder to be laid
    // out. The field is created without a parent because hely gives it one at once.
    auto mezoHely = [&](QLineEdit*& e, const char* nev, int n) {
        e = nevvel(new QLineEdit, nev);
        return hely(e, n, adatok);
    };

    // commission panel
    auto* jutalek = new QGroupBox(this);
    auto* jg = new QGridLayout(jutalek);
    // The group is exclusive, and its button ids are the system numbers, so the checked id is the
    // agent's system.
    JTábla = new QButtonGroup(this);
    // the systems in two columns above the rates: the panel stays narrow enough for the data beside it
    auto* opciok = new QGridLayout;
    // Rounded up so that an odd count still fits: (11 + 1) / 2 gives 6 rows. Systems 0 to 5 stand
    // on the left and 6 to 10 on the right; system 7 lands in row 1 of column 1.
    constexpr int kOpcioSorok = (kJutRendszerekSzama + 1) / 2;
    for (int i = 0; i < kJutRendszerekSzama; ++i) {
        auto* o = new QRadioButton(jutRendszerFeliratok().at(i), jutalek);
        setControlName(o, QStringLiteral("JTábla"));
        setArrayIndex(o, i);
        setTag(o, QStringLiteral("<1>"));
        JTábla->addButton(o, i);
        JTáblaOpciok << o;
        opciok->addWidget(o, i % kOpcioSorok, i / kOpcioSorok);
    }
    jg->addLayout(opciok, 0, 0, 1, 3);
    // Start texts only for Label9, Label10, Label13 and Label14: jutRendszerPanel supplies
    // captions for these that depend on the system.
    Label8 = cimke("Kötési:", jutalek, "Label8");
    Label9 = cimke("Casco:", jutalek, "Label9");
    Label10 = cimke("Kötelező:", jutalek, "Label10");
    Label11 = cimke("Az új jutalék érvényes:", jutalek, "Label11");
    Label12 = cimke("-től", jutalek, "Label12");
    Label13 = cimke("régi", jutalek, "Label13");
    Label14 = cimke("új", jutalek, "Label14");
    Label29 = cimke("Fenntartási:", jutalek, "Label29");
    Label22 = cimke("Élet csoport!!!", jutalek, "Label22");
    Label33 = cimke("", jutalek, "Label33");
    // The explanations are whole sentences; on one line they would force the panel to their full
    // width.
    Label33->setWordWrap(true);
    Label34 = cimke("Visszaírás", jutalek, "Label34");
    Label35 = cimke("Biztosítónként változó %-ok", jutalek, "Label35");
    Label36 = cimke("Darabjutalék", jutalek, "Label36");
    // These label numbers are repeated in jutErtekCimkek and jutRendszerErtekCimkek, so a change
    // here must be made there too.
    QWidget* altHely = mezoHely(ÁltJut, "ÁltJut", 17);
    QWidget* fentHely = mezoHely(txtFentJut, "txtFentJut", 20);
    QWidget* cascoHely = mezoHely(CascoJut, "CascoJut", 18);
    QWidget* ujCascoHely = mezoHely(ÚjCasco, "ÚjCasco", 19);
    QWidget* kgfbHely = mezoHely(KgfbJut, "KgfbJut", 22);
    QWidget* ujKgfbHely = mezoHely(ÚjKgfb, "ÚjKgfb", 23);
    // A date control and not a QLineEdit, so it cannot go through mezoHely and calls hely itself.
    ÚjJut = nevvel(new DatumMezo, "ÚjJut");
    QWidget* ujJutHely = hely(ÚjJut, 16, adatok);
    // The holders were created under adatok; they move to the group box whose layout places them.
    for (QWidget* h : {altHely, fentHely, cascoHely, ujCascoHely, kgfbHely, ujKgfbHely, ujJutHely})
        h->setParent(jutalek);
    for (QLineEdit* e : {ÁltJut, CascoJut, KgfbJut, ÚjCasco, ÚjKgfb}) wireNumberTextFilter(e);
    // Rows 1 to 3 hold the rate table and rows 4 and 5 the general and maintenance shares; a
    // system uses one set or the other.
    jg->addWidget(Label13, 1, 1);
    jg->addWidget(Label14, 1, 2);
    jg->addWidget(Label9, 2, 0);
    jg->addWidget(cascoHely, 2, 1);
    jg->addWidget(ujCascoHely, 2, 2);
    jg->addWidget(Label10, 3, 0);
    jg->addWidget(kgfbHely, 3, 1);
    jg->addWidget(ujKgfbHely, 3, 2);
    jg->addWidget(Label8, 4, 0);
    jg->addWidget(altHely, 4, 1);
    jg->addWidget(Label29, 5, 0);
    jg->addWidget(fentHely, 5, 1);
    jg->addWidget(Label11, 6, 0);
    jg->addWidget(ujJutHely, 6, 1);
    jg->addWidget(Label12, 6, 2);
    Visszairas = nevvel(new QCheckBox(QStringLiteral("Visszaírásokkal"), jutalek), "Visszairas");
    chkBiztJutKulcs =
        nevvel(new QCheckBox(QStringLiteral("Biztosítónként változó %-ok"), jutalek), "chkBiztJutKulcs");
    chkDarabJut = nevvel(new QCheckBox(QStringLiteral("Darabjutalék"), jutalek), "chkDarabJut");
    // Has no text of its own: Label22 is its caption, and jutRendszerPanel shows or hides the two
    // together.
    chkEletCsoport = nevvel(new QCheckBox(jutalek), "chkEletCsoport");
    for (QCheckBox* c : {Visszairas, chkBiztJutKulcs, chkDarabJut, chkEletCsoport})
        setTag(c, QStringLiteral("<1>"));
    // the boxes take both rate columns: the panel is no wider for their texts
    jg->addWidget(Label34, 7, 0);
    jg->addWidget(Visszairas, 7, 1, 1, 2);
    jg->addWidget(Label35, 8, 0);
    jg->addWidget(chkBiztJutKulcs, 8, 1, 1, 2);
    jg->addWidget(Label36, 9, 0);
    jg->addWidget(chkDarabJut, 9, 1, 1, 2);
    jg->addWidget(Label22, 10, 0);
    jg->addWidget(chkEletCsoport, 10, 1, 1, 2);
    jg->addWidget(Label33, 11, 0, 1, 3);
    cmbBiztFuggoJutalek =
        nevvel(new QPushButton(QStringLiteral("Biztosítónkénti jutalékok"), jutalek), "cmbBiztFuggoJutalek");
    cmbBiztFuggoJutalek->setAutoDefault(false);
    setTag(cmbBiztFuggoJutalek, QStringLiteral("!<0>"));
    jg->addWidget(cmbBiztFuggoJutalek, 12, 0, 1, 3);

    // Must contain every control that jutRendszerPanel can name, since its result is matched by
    // object name. The entries are the fields and not their holders, so hiding a field leaves the
    // value label in the same place free to show.
    for (QWidget* w : std::initializer_list<QWidget*>{
             Label8,          ÁltJut,  Label9,     Label10,     CascoJut,       KgfbJut, Label11,
             Label12,         Label13, Label14,    ÚjJut,       ÚjCasco,        ÚjKgfb,  Visszairas,
             chkBiztJutKulcs, Label29, txtFentJut, chkDarabJut, chkEletCsoport, Label22, Label33})
        panel_.insert(w->objectName(), w);

    auto* also = new QHBoxLayout;
    // The data gets three parts of the width and the commission panel two; the row takes all spare
    // height, so the search line stays at the top at its own size.
    also->addWidget(adatok, 3);
    also->addWidget(jutalek, 2);
    fo->addLayout(also, 1);
    // Called when both halves are in the layout, since the content size depends on them.
    openAtContentSize(this);

    // events
    connect(Kiválasztott, &TobboszlopKombo::keyDown, this, &UkModosit::Kivalasztott_KeyDown);
    connect(Kiválasztott, &TobboszlopKombo::listIndexChanged, this, [this](int i) {
        // Index -1 means that no agent is chosen, so there is nothing to load. While
        // mezokMegtartva_ is set, a change of the index leaves the typed fields as they are.
        if (i >= 0 && !mezokMegtartva_) UkAdatokBetoltese();
    });
    connect(JTábla, &QButtonGroup::idToggled, this, [this](int id, bool be) {
        // Changing the system toggles two buttons, the old one off and the new one on; reacting
        // only to the one turned on runs the handler once. It also runs when code checks a button.
        if (be) JTabla_Click(id);
    });
    // The index is captured by value: the loop variable is gone by the time a button is clicked.
    for (int i = 0; i < 3; ++i) connect(CmdB[i], &QPushButton::clicked, this, [this, i] { CmdB_Click(i); });
    connect(Rögz, &QPushButton::clicked, this, &UkModosit::Rogz_Click);
    connect(cmbBiztFuggoJutalek, &QPushButton::clicked, this, &UkModosit::cmbBiztFuggoJutalek_Click);
    // clicked comes only from the user and not from setChecked, so setting the box from code does
    // not run this handler. The classification combo below differs: its signal also comes when
    // code changes the index.
    connect(chkBiztJutKulcs, &QCheckBox::clicked, this, &UkModosit::chkBiztJutKulcs_Click);
    connect(cmbBesorol, &QComboBox::currentIndexChanged, this, [this] { cmbBesorol_Click(); });
    onLeave(IrSzám, [this] { IrSzam_LostFocus(); });
    onLeave(Kilépés, [this] { Kilepes_LostFocus(); });
    // Escape closes the window as its close box does; an agent being entered or changed is not lost unasked
    // when the window closes
    escBezarja(this, [this] { return Allapot == 1; });
}

}  // namespace kelvora::masterdata
