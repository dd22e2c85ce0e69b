// The mode editor's controls and layout.

#include "masterdata/modewindow.h"

#include "common/rules/rights.h"
#include "common/widgets/grid.h"
#include "common/widgets/numberinputfield.h"
#include "common/widgets/windowregistry.h"
#include "masterdata/insurercombos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace kelvora::masterdata {

namespace {
// Positions of the window layout are given in twips.
int tw(int twips) {
    return twips / 15;
}

void hely(QWidget* w, int bal, int fent, int szeles, int magas) {
    w->setGeometry(tw(bal), tw(fent), tw(szeles), tw(magas));
}

QLineEdit* mezo(QWidget* szulo, const QString& nev, const QString& tag, int index = -1) {
    auto* m = new QLineEdit(szulo);
    setControlName(m, nev);
    if (index >= 0) setArrayIndex(m, index);
    setTag(m, tag);
    return m;
}

QComboBox* lista(QWidget* szulo, const QString& nev, const QString& tag, const QStringList& elemek = {}) {
    auto* k = new QComboBox(szulo);
    setControlName(k, nev);
    setTag(k, tag);
    for (const QString& e : elemek) k->addItem(e);
    return k;
}

QCheckBox* jelolo(QWidget* szulo, const QString& nev, const QString& felirat, const QString& tag) {
    auto* c = new QCheckBox(felirat, szulo);
    setControlName(c, nev);
    setTag(c, tag);
    return c;
}

QLabel* cimke(QWidget* szulo, const QString& szoveg) {
    return new QLabel(szoveg, szulo);
}
}  // namespace

FrmModozatRogz::FrmModozatRogz(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmMódozatRögz"));
    setWindowTitle(QStringLiteral("Módozat és jutalékkulcs kezelés"));
    epit();
    Form_Load();
}

void FrmModozatRogz::epit() {
    // The layout is drawn for an 8-point dialog font.
    QFont betu = font();
    betu.setPointSize(8);
    setFont(betu);
    resize(tw(14250), tw(9435));
    setMinimumSize(tw(14250), tw(9435));

    for (int i = 0; i < 4; ++i) {
        FGData[i] = new Racs(this);
        setControlName(FGData[i], QStringLiteral("FGData"));
        setArrayIndex(FGData[i], i);
        connect(FGData[i], &Racs::rowColChange, this, [this, i] { FGData_RowColChange(i); });
    }
    for (int i : {0, 1, 2}) setTag(FGData[i], QStringLiteral("<0>"));
    hely(FGData[BiztositoRacs], 1020, 150, 4425, 3015);
    hely(FGData[ModozatRacs], 5520, 150, 7335, 3015);

    SSTab1 = new QTabWidget(this);
    setControlName(SSTab1, QStringLiteral("SSTab1"));
    hely(SSTab1, 960, 3240, 10665, 5775);
    SSTab1->addTab(modozatLap(), QStringLiteral("Módozat adatai"));
    SSTab1->addTab(mlmLap(), QStringLiteral("MLM jutalékkulcsok"));

    const QStringList feliratok = {
        QStringLiteral("Új"), QStringLiteral("Módosít"), QStringLiteral("Mégsem"), QStringLiteral("Rögzítés"),
        QStringLiteral("Új"), QStringLiteral("Módosít"), QStringLiteral("Törlés")};
    for (int i = 0; i < 7; ++i) {
        QWidget* szulo = i >= EvUj ? SSTab1->widget(0) : static_cast<QWidget*>(this);
        CmdB[i] = new QPushButton(feliratok[i], szulo);
        setControlName(CmdB[i], QStringLiteral("CmdB"));
        setArrayIndex(CmdB[i], i);
        setTag(CmdB[i], i == Megsem || i == Rogzites ? QStringLiteral("!<1><2><3>") : QStringLiteral("!<0>"));
        connect(CmdB[i], &QPushButton::clicked, this, [this, i] { CmdB_Click(i); });
    }
    hely(CmdB[Uj], 11655, 3780, 1275, 405);
    hely(CmdB[Modosit], 11655, 4305, 1275, 405);
    hely(CmdB[Rogzites], 11655, 7665, 1275, 405);
    hely(CmdB[Megsem], 11655, 8400, 1275, 405);
    // The year-row buttons stand on the mode tab (positions relative to the tab control).
    const int lapFent = 360;
    hely(CmdB[EvUj], 9000, 2910 - lapFent, 1275, 405);
    hely(CmdB[EvModosit], 9000, 3360 - lapFent, 1275, 405);
    hely(CmdB[EvTorles], 9000, 3810 - lapFent, 1275, 405);

    cmdListakeszit = new QPushButton(QStringLiteral("Módozatlista Excelbe"), this);
    setControlName(cmdListakeszit, QStringLiteral("cmdListakeszit"));
    hely(cmdListakeszit, 960 + 5760, 3240, 2835, 315);
    cmdListakeszit->raise();
    connect(cmdListakeszit, &QPushButton::clicked, this, &FrmModozatRogz::modozatLista);

    escBezarja(this);
}

QWidget* FrmModozatRogz::modozatLap() {
    auto* lap = new QWidget;
    const QString m = QStringLiteral("<1>");
    const QString e = QStringLiteral("<2>");

    auto* mezok = new QWidget(lap);
    hely(mezok, 60, 60, 5150, 5250);
    auto* g = new QGridLayout(mezok);
    g->setContentsMargins(0, 0, 0, 0);
    int s = 0;
    Megnevezés = mezo(mezok, QStringLiteral("Megnevezés"), m);
    g->addWidget(cimke(mezok, QStringLiteral("Megnevezése:")), s, 0);
    g->addWidget(Megnevezés, s++, 1, 1, 3);
    CmbTípus = lista(mezok, QStringLiteral("CmbTípus"), m);
    g->addWidget(cimke(mezok, QStringLiteral("Típusa:")), s, 0);
    g->addWidget(CmbTípus, s++, 1, 1, 3);
    RövidNév = mezo(mezok, QStringLiteral("RövidNév"), m);
    RövidNév->setMaxLength(6);
    TxtMLM = mezo(mezok, QStringLiteral("TxtMLM"), m);
    g->addWidget(cimke(mezok, QStringLiteral("Rövid név:")), s, 0);
    g->addWidget(RövidNév, s, 1);
    g->addWidget(cimke(mezok, QStringLiteral("MLM")), s, 2);
    g->addWidget(TxtMLM, s++, 3);
    CmbÉvford = lista(mezok, QStringLiteral("CmbÉvford"), m);
    LblÉvford = cimke(mezok, QStringLiteral("Évforduló:"));
    txtSztornotartalek = mezo(mezok, QStringLiteral("txtSztornotartalek"), m);
    g->addWidget(LblÉvford, s, 0);
    g->addWidget(CmbÉvford, s, 1);
    g->addWidget(cimke(mezok, QStringLiteral("Sztornót.")), s, 2);
    g->addWidget(txtSztornotartalek, s++, 3);
    chkMegjelenit =
        jelolo(mezok, QStringLiteral("chkMegjelenit"), QStringLiteral("Szerződésrögzítéskor használható"), m);
    g->addWidget(chkMegjelenit, s++, 0, 1, 4);
    Évfüggő = jelolo(mezok, QStringLiteral("Évfüggő"), QStringLiteral("Évfüggő jutalékkulcs"), m);
    g->addWidget(Évfüggő, s++, 0, 1, 4);

    for (int i = 0; i < 8; ++i) Text1[i] = mezo(mezok, QStringLiteral("Text1"), m, i);
    for (int i = 0; i < 6; ++i) wireNumberKeyFilter(Text1[i], 1, false);
    g->addWidget(cimke(mezok, QStringLiteral("Kötvényszámképzés az ajánlatszámból")), s++, 0, 1, 4);
    g->addWidget(cimke(mezok, QStringLiteral("Az ajánlatszám elé kerül:")), s, 0, 1, 2);
    g->addWidget(Text1[6], s++, 2, 1, 2);
    g->addWidget(cimke(mezok, QStringLiteral("Az ajánlatszám mögé kerül:")), s, 0, 1, 2);
    g->addWidget(Text1[7], s++, 2, 1, 2);
    chkLUHNkell = jelolo(mezok, QStringLiteral("chkLUHNkell"), QStringLiteral("LUHN kód"), m);
    g->addWidget(chkLUHNkell, s++, 0, 1, 4);

    g->addWidget(cimke(mezok, QStringLiteral("Jutalék %-ok")), s, 0);
    g->addWidget(cimke(mezok, QStringLiteral("Várt")), s, 1);
    LblPublikus = cimke(mezok, QStringLiteral("Publikus"));
    LblModozatonkenti = cimke(mezok, QStringLiteral("Módozatonkénti 1"));
    g->addWidget(LblPublikus, s, 2);
    g->addWidget(LblModozatonkenti, s++, 3);
    g->addWidget(cimke(mezok, QStringLiteral("Kötési:")), s, 0);
    g->addWidget(Text1[0], s, 1);
    g->addWidget(Text1[5], s, 2);
    g->addWidget(Text1[2], s++, 3);
    g->addWidget(cimke(mezok, QStringLiteral("Fenntartási:")), s, 0);
    g->addWidget(Text1[1], s, 1);
    g->addWidget(Text1[4], s, 2);
    g->addWidget(Text1[3], s++, 3);

    cmbKotUtem = lista(mezok, QStringLiteral("cmbKotUtem"), m,
                       {QStringLiteral("egy évre előre"), QStringLiteral("fizetési ütem szerint"),
                        QStringLiteral("nem jár (azonnal induló fenntartási)"),
                        QStringLiteral("törthónapos fiz ütem szerint")});
    g->addWidget(cimke(mezok, QStringLiteral("Kötési jutalék rendszeressége:")), s, 0, 1, 2);
    g->addWidget(cmbKotUtem, s++, 2, 1, 2);
    cmbFentUtem =
        lista(mezok, QStringLiteral("cmbFentUtem"), m,
              {QStringLiteral("Fizetési ütem szerint"), QStringLiteral("Nem jár rá fenntartási jutalék")});
    g->addWidget(cimke(mezok, QStringLiteral("Fenntartási jutalék rendszeressége:")), s, 0, 1, 2);
    g->addWidget(cmbFentUtem, s++, 2, 1, 2);
    cmbJutalekAlap = lista(mezok, QStringLiteral("cmbJutalekAlap"), m,
                           {QStringLiteral("Éves vagy egyszeri díj"), QStringLiteral("Biztosítási összeg"),
                            QStringLiteral("Darab"), QStringLiteral("Azonnal számfejtendő (utas)"),
                            QStringLiteral("Éves díj 90%-a"), QStringLiteral("Éves díj 85%-a")});
    g->addWidget(cimke(mezok, QStringLiteral("A jutalék alapja:")), s, 0, 1, 2);
    g->addWidget(cmbJutalekAlap, s++, 2, 1, 2);
    txtAllListKodok = mezo(mezok, QStringLiteral("txtAllListKodok"), m);
    CommandButton1 = new QPushButton(QStringLiteral("..."), mezok);
    setControlName(CommandButton1, QStringLiteral("CommandButton1"));
    CommandButton1->setMaximumWidth(tw(400));
    connect(CommandButton1, &QPushButton::clicked, this, &FrmModozatRogz::modozatKodEllenorzes);
    auto* kodSor = new QHBoxLayout;
    kodSor->addWidget(txtAllListKodok, 1);
    kodSor->addWidget(CommandButton1);
    g->addWidget(cimke(mezok, QStringLiteral("Állománylista kódok:")), s, 0, 1, 2);
    g->addLayout(kodSor, s++, 2, 1, 2);

    // Loaded and saved with the mode, never shown.
    TxtResp = mezo(lap, QStringLiteral("TxtResp"), m);
    LblResp = cimke(lap, QStringLiteral("Respirációs idő:"));
    CmbNyomtatvány = lista(lap, QStringLiteral("CmbNyomtatvány"), m);
    auto* lblNyomtatvany = cimke(lap, QStringLiteral("Nyomtatvány:"));
    for (QWidget* w : std::initializer_list<QWidget*>{TxtResp, LblResp, CmbNyomtatvány, lblNyomtatvany})
        w->hide();

    // The year-row panel.
    const int lapFent = 360;
    FGData[EvRacs]->setParent(lap);
    hely(FGData[EvRacs], 5280, 840 - lapFent, 4965, 2085);
    auto* ev = new QWidget(lap);
    hely(ev, 5280, 2940 - lapFent, 3600, 1500);
    auto* eg = new QGridLayout(ev);
    eg->setContentsMargins(0, 0, 0, 0);
    TxtÉv = mezo(ev, QStringLiteral("TxtÉv"), e);
    TxtKjut = mezo(ev, QStringLiteral("TxtKjut"), e);
    TxtKKJut = mezo(ev, QStringLiteral("TxtKKJut"), e);
    TxtKFenn = mezo(ev, QStringLiteral("TxtKFenn"), e);
    TxtKKFenn = mezo(ev, QStringLiteral("TxtKKFenn"), e);
    LblKifizetett = cimke(ev, QStringLiteral("Kifizetett jut. %"));
    eg->addWidget(cimke(ev, QStringLiteral("Tartam:")), 0, 0);
    eg->addWidget(TxtÉv, 0, 1);
    eg->addWidget(cimke(ev, QStringLiteral("Kapott jut.%")), 1, 1);
    eg->addWidget(LblKifizetett, 1, 2);
    eg->addWidget(cimke(ev, QStringLiteral("Kötési jutalék")), 2, 0);
    eg->addWidget(TxtKjut, 2, 1);
    eg->addWidget(TxtKKJut, 2, 2);
    eg->addWidget(cimke(ev, QStringLiteral("Fenntartási jutalék")), 3, 0);
    eg->addWidget(TxtKFenn, 3, 1);
    eg->addWidget(TxtKKFenn, 3, 2);
    for (QLineEdit* f : {TxtKjut, TxtKFenn, TxtKKJut, TxtKKFenn}) {
        wireNumberTextFilter(f);
        f->installEventFilter(this);
    }
    return lap;
}

QWidget* FrmModozatRogz::mlmLap() {
    auto* lap = new QWidget;
    const QString t = QStringLiteral("<3>");
    FGData[MlmRacs]->setParent(lap);
    hely(FGData[MlmRacs], 120, 150, 10425, 3795);

    auto* mezok = new QWidget(lap);
    hely(mezok, 120, 4020, 10425, 1300);
    auto* g = new QGridLayout(mezok);
    g->setContentsMargins(0, 0, 0, 0);
    TxtMLMÉv = mezo(mezok, QStringLiteral("TxtMLMÉv"), t);
    for (int i = 0; i < 2; ++i) {
        TxtMLMTartam[i] = mezo(mezok, QStringLiteral("TxtMLMTartam"), t, i);
        TxtMLMÉvesdíj[i] = mezo(mezok, QStringLiteral("TxtMLMÉvesdíj"), t, i);
        TxtMLMBizt[i] = mezo(mezok, QStringLiteral("TxtMLMBizt"), t, i);
    }
    CmbMLMGyak = lista(mezok, QStringLiteral("CmbMLMGyak"), t);
    const QStringList gyak = mlmGyakorisagok();
    for (int i = 0; i < gyak.size(); ++i) CmbMLMGyak->addItem(gyak[i], i);
    CmbMLMMód = lista(mezok, QStringLiteral("CmbMLMMód"), t);
    const QStringList modok = mlmModok();
    for (int i = 0; i < modok.size(); ++i) CmbMLMMód->addItem(modok[i], i);
    TxOFaktor = mezo(mezok, QStringLiteral("TxOFaktor"), t);
    TxtMLmFaktor = mezo(mezok, QStringLiteral("TxtMLmFaktor"), t);

    g->addWidget(cimke(mezok, QStringLiteral("Év")), 0, 0);
    g->addWidget(TxtMLMÉv, 0, 1);
    g->addWidget(cimke(mezok, QStringLiteral("Tartam")), 1, 0);
    g->addWidget(TxtMLMTartam[0], 1, 1);
    g->addWidget(TxtMLMTartam[1], 1, 2);
    g->addWidget(cimke(mezok, QStringLiteral("Éves díj")), 2, 0);
    g->addWidget(TxtMLMÉvesdíj[0], 2, 1);
    g->addWidget(TxtMLMÉvesdíj[1], 2, 2);
    g->addWidget(cimke(mezok, QStringLiteral("Biztosítása összeg")), 3, 0);
    g->addWidget(TxtMLMBizt[0], 3, 1);
    g->addWidget(TxtMLMBizt[1], 3, 2);
    g->addWidget(cimke(mezok, QStringLiteral("Gyakoriság")), 0, 3);
    g->addWidget(CmbMLMGyak, 0, 4);
    g->addWidget(cimke(mezok, QStringLiteral("Mód")), 1, 3);
    g->addWidget(CmbMLMMód, 1, 4);
    g->addWidget(cimke(mezok, QStringLiteral("Osztó faktor")), 2, 3);
    g->addWidget(TxOFaktor, 2, 4);
    g->addWidget(cimke(mezok, QStringLiteral("Faktor %")), 3, 3);
    g->addWidget(TxtMLmFaktor, 3, 4);

    for (QLineEdit* f : {TxtMLMÉv, TxtMLMTartam[0], TxtMLMTartam[1], TxtMLMÉvesdíj[0], TxtMLMÉvesdíj[1]}) {
        wireNumberTextFilter(f);
        f->installEventFilter(this);
    }
    return lap;
}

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
    m->setHeadings({QStringLiteral("Módozat"), QStringLiteral("Módozat neve"), QString()});

    FGData[EvRacs]->setCols(5);
    for (int c = 0; c < 5; ++c) FGData[EvRacs]->setColWidthTwips(c, 900);

    Racs* l = FGData[MlmRacs];
    l->setCols(11);
    l->setHeadings({QStringLiteral("Év"), QStringLiteral("Tartamtól"), QStringLiteral("Tartamig"),
                    QStringLiteral("Évesdíjtól"), QStringLiteral("Évesdíjig"), QStringLiteral("B.összegtől"),
                    QStringLiteral("B.összegig"), QStringLiteral("Gyakoriság"), QStringLiteral("Mód"),
                    QStringLiteral("O faktor"), QStringLiteral("Faktor %")});
    l->setColWidthTwips(0, 400);
    l->setColWidthTwips(1, 900);
    l->setColWidthTwips(2, 900);
}

bool FrmModozatRogz::eventFilter(QObject* watched, QEvent* event) {
    // The numeric fields of the year row and the MLM band select their whole text on focus.
    if (event->type() == QEvent::FocusIn)
        if (auto* f = qobject_cast<QLineEdit*>(watched)) QTimer::singleShot(0, f, [f] { f->selectAll(); });
    return QWidget::eventFilter(watched, event);
}

void registerModeWindow() {
    WindowRegistry::registerForm(QStringLiteral("frmMódozatRögz"), [] { return new FrmModozatRogz; });
}

}  // namespace kelvora::masterdata
