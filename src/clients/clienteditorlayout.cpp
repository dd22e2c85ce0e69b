// The controls of the client editor and where they stand.

#include "clients/clienteditor.h"
#include "common/rules/rights.h"
#include "common/widgets/grid.h"
#include "common/widgets/multicombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelvora::clients {

namespace {

// A data field with its mirror label Lbl(n) at the same place: in browse mode the field is
// hidden and the label shows its text.
QWidget* tukrozott(QWidget* field, int lbl, const QString& tag = QStringLiteral("!<1>$%1@")) {
    auto* cell = new QWidget;
    auto* g = new QGridLayout(cell);
    g->setContentsMargins(0, 0, 0, 0);
    auto* mirror = new QLabel;
    mirror->setObjectName(QString::fromLatin1(kLabelArrayName));
    setArrayIndex(mirror, lbl);
    mirror->setFrameShape(QFrame::StyledPanel);
    // the mirror stands in for the field while it is hidden: the field's height, and room for a value
    mirror->setFixedHeight(field->sizeHint().height());
    mirror->setMinimumWidth(qMin(field->sizeHint().width(), 120));
    g->addWidget(mirror, 0, 0);
    g->addWidget(field, 0, 0);
    field->raise();
    setTag(field, tag.arg(lbl));
    return cell;
}

template <typename W>
W* nevezett(W* w, const QString& name) {
    setControlName(w, name);
    return w;
}

QLineEdit* mezo(const QString& name) {
    return nevezett(new QLineEdit, name);
}

QComboBox* kombo(const QString& name, const QStringList& items) {
    auto* c = nevezett(new QComboBox, name);
    c->addItems(items);
    return c;
}

QToolButton* gomb(const QString& name, const QString& tooltip, QStyle::StandardPixmap icon, QWidget* owner) {
    auto* b = nevezett(new QToolButton, name);
    b->setIcon(owner->style()->standardIcon(icon));
    b->setToolTip(tooltip);
    b->setAutoRaise(true);
    return b;
}

QLabel* felirat(const QString& text) {
    return new QLabel(text);
}

// A fixed caption of the label array.
QLabel* tombFelirat(int index, const QString& text) {
    auto* l = new QLabel(text);
    l->setObjectName(QString::fromLatin1(kLabelArrayName));
    setArrayIndex(l, index);
    return l;
}

// Rows of caption + field in a grid, two pairs per row.
class Sorok {
  public:
    explicit Sorok(QWidget* parent, int pairsPerRow = 1) : g_(new QGridLayout(parent)), pairs_(pairsPerRow) {}
    void add(QWidget* caption, QWidget* field, int span = 1) {
        if (pair_ + span > pairs_) ujSor();
        g_->addWidget(caption, row_, pair_ * 2);
        g_->addWidget(field, row_, pair_ * 2 + 1, 1, span * 2 - 1);
        pair_ += span;
    }
    void add(const QString& caption, QWidget* field, int span = 1) { add(felirat(caption), field, span); }
    void whole(QWidget* w) {
        if (pair_ > 0) ujSor();
        g_->addWidget(w, row_, 0, 1, pairs_ * 2);
        ujSor();
    }
    void ujSor() {
        ++row_;
        pair_ = 0;
    }
    QGridLayout* layout() const { return g_; }

  private:
    QGridLayout* g_;
    int pairs_;
    int row_ = 0;
    int pair_ = 0;
};

QFrame* panel(const QString& name, const QString& title = QString()) {
    QFrame* f = new QFrame;
    if (!title.isEmpty()) f->setFrameShape(QFrame::StyledPanel);
    setControlName(f, name);
    return f;
}

}  // namespace

void frmUjUgyfelModosito::felepit() {
    setWindowTitle(QStringLiteral("Ügyfél módosítás"));
    setControlName(this, formName());
    auto* fo = new QVBoxLayout(this);

    // The search line.
    auto* kereso = new QHBoxLayout;
    kereso->addWidget(felirat(QStringLiteral("Keresett ügyfél neve:")));
    Text2 = mezo(QStringLiteral("Text2"));
    Keresett = nevezett(new TobboszlopKombo, QStringLiteral("Keresett"));
    Keresett->setColumnCount(7);
    Keresett->setTextColumn(0);
    Keresett->setBoundColumn(3);
    Keresett->setFixedWidth(Keresett->sizeHint().height() + 4);  // only its drop-down button shows
    auto* keresoMezo = new QHBoxLayout;
    keresoMezo->setSpacing(0);
    keresoMezo->addWidget(Text2, 1);
    keresoMezo->addWidget(Keresett);
    kereso->addLayout(keresoMezo, 3);
    kereso->addWidget(felirat(QStringLiteral("kódja:")));
    ÜgyfKód = mezo(QStringLiteral("ÜgyfKód"));
    kereso->addWidget(ÜgyfKód, 1);
    kereso->addWidget(felirat(QStringLiteral("Megbízási szerződés sorszáma::")));
    MegbSorsz_Ker = mezo(QStringLiteral("MegbSorsz_Ker"));
    kereso->addWidget(MegbSorsz_Ker, 1);
    for (QWidget* w : {static_cast<QWidget*>(Keresett), static_cast<QWidget*>(Text2),
                       static_cast<QWidget*>(ÜgyfKód), static_cast<QWidget*>(MegbSorsz_Ker)})
        setTag(w, QStringLiteral("<0>"));
    CmdB[0] = gomb(QStringLiteral("CmdB"), QStringLiteral("Új ügyfél"), QStyle::SP_FileIcon, this);
    CmdB[1] =
        gomb(QStringLiteral("CmdB"), QStringLiteral("Módosítás"), QStyle::SP_FileDialogDetailedView, this);
    Command1 = gomb(QStringLiteral("Command1"), QStringLiteral("Mentés"), QStyle::SP_DialogSaveButton, this);
    Command2 =
        gomb(QStringLiteral("Command2"), QStringLiteral("Mégsem"), QStyle::SP_DialogCancelButton, this);
    for (int i = 0; i < 2; ++i) {
        setArrayIndex(CmdB[i], i);
        setTag(CmdB[i], QStringLiteral("!<0>"));
        kereso->addWidget(CmdB[i]);
    }
    setTag(Command1, QStringLiteral("!<1>"));
    setTag(Command2, QStringLiteral("!<1>"));
    kereso->addWidget(Command1);
    kereso->addWidget(Command2);
    fo->addLayout(kereso);

    SSTab1 = nevezett(new QTabWidget, QStringLiteral("SSTab1"));
    fo->addWidget(SSTab1, 1);

    // ---- Tab 0: general data ----
    auto* lap0 = new QWidget;
    auto* lap0Sorok = new QVBoxLayout(lap0);
    auto* alap = new QWidget;
    Sorok s(alap, 2);
    Név = mezo(QStringLiteral("Név"));
    s.add(QStringLiteral("Ügyfél neve:"), tukrozott(Név, 7));
    Magánszemély = nevezett(new QCheckBox(QStringLiteral("Magánszemély")), QStringLiteral("Magánszemély"));
    Magánszemély->setChecked(true);
    setTag(Magánszemély, QStringLiteral("<1>"));
    s.add(new QLabel, Magánszemély);
    CímIrSzám = mezo(QStringLiteral("CímIrSzám"));
    CímVáros = mezo(QStringLiteral("CímVáros"));
    CímUtca = mezo(QStringLiteral("CímUtca"));
    TxtCim_bejelent = mezo(QStringLiteral("TxtCim_bejelent"));
    s.add(QStringLiteral("Állandó lakcíme:"), tukrozott(CímIrSzám, 8));
    s.add(QStringLiteral("Város:"), tukrozott(CímVáros, 9));
    s.add(QStringLiteral("Utca, házszám:"), tukrozott(CímUtca, 10));
    s.add(tombFelirat(0, QStringLiteral("Bejelentésének dátuma:")), tukrozott(TxtCim_bejelent, 14));
    LevcISz = mezo(QStringLiteral("LevcISz"));
    LevCVaros = mezo(QStringLiteral("LevCVaros"));
    LevCUtca = mezo(QStringLiteral("LevCUtca"));
    s.add(QStringLiteral("Levelezési cím:"), tukrozott(LevcISz, 11));
    s.add(QStringLiteral("Város:"), tukrozott(LevCVaros, 12));
    s.add(QStringLiteral("Utca, házszám:"), tukrozott(LevCUtca, 13));
    s.ujSor();
    PrivátTel = mezo(QStringLiteral("PrivátTel"));
    MunkahelyiTel = mezo(QStringLiteral("MunkahelyiTel"));
    RádióTel = mezo(QStringLiteral("RádióTel"));
    Email = mezo(QStringLiteral("Email"));
    s.add(QStringLiteral("Privát telefon:"), tukrozott(PrivátTel, 17));
    s.add(QStringLiteral("Munkahelyi telefon:"), tukrozott(MunkahelyiTel, 15));
    s.add(QStringLiteral("Mobil:"), tukrozott(RádióTel, 16));
    lblEmail = nevezett(new QLabel(QStringLiteral("E-mail cím:")), QStringLiteral("lblEmail"));
    s.add(lblEmail, tukrozott(Email, 18));
    AzonosítóTípusa = kombo(QStringLiteral("AzonosítóTípusa"), {});
    AzonosítóSzáma = mezo(QStringLiteral("AzonosítóSzáma"));
    AzonosítóKiállító = mezo(QStringLiteral("AzonosítóKiállító"));
    s.add(QStringLiteral("Azonosító okirat típusa:"), tukrozott(AzonosítóTípusa, 19));
    s.add(QStringLiteral("száma:"), tukrozott(AzonosítóSzáma, 20));
    s.add(QStringLiteral("Az okiratot kiállító hatóság:"), tukrozott(AzonosítóKiállító, 21), 2);
    lap0Sorok->addWidget(alap);

    auto* kozep = new QHBoxLayout;
    auto* panelok = new QVBoxLayout;
    MagánszemélyAdatai = panel(QStringLiteral("MagánszemélyAdatai"), QStringLiteral("Magánszemély adatai"));
    {
        Sorok m(MagánszemélyAdatai);
        ElőzőNév = mezo(QStringLiteral("ElőzőNév"));
        SzületésiIdő = mezo(QStringLiteral("SzületésiIdő"));
        SzületésiHely = mezo(QStringLiteral("SzületésiHely"));
        AnyjaNeve = mezo(QStringLiteral("AnyjaNeve"));
        Állampolgársága = mezo(QStringLiteral("Állampolgársága"));
        Adoazonosito = mezo(QStringLiteral("Adoazonosito"));
        m.add(QStringLiteral("Előző név (leánykori név):"), tukrozott(ElőzőNév, 46));
        auto* szul = new QWidget;
        auto* sz = new QHBoxLayout(szul);
        sz->setContentsMargins(0, 0, 0, 0);
        sz->addWidget(tukrozott(SzületésiIdő, 47));
        sz->addWidget(tukrozott(SzületésiHely, 48), 2);
        m.add(QStringLiteral("Születési idő és hely:"), szul);
        m.add(QStringLiteral("Anyja neve:"), tukrozott(AnyjaNeve, 49));
        m.add(QStringLiteral("Állampolgársága:"), tukrozott(Állampolgársága, 51));
        m.add(QStringLiteral("Adóazonosító jel:"), tukrozott(Adoazonosito, 50));
    }
    Cégadatok = panel(QStringLiteral("Cégadatok"), QStringLiteral("Cégadatok"));
    {
        Sorok c(Cégadatok);
        FőTevékenység = mezo(QStringLiteral("FőTevékenység"));
        Adoszam = mezo(QStringLiteral("Adoszam"));
        txtCegjegyzSzam = mezo(QStringLiteral("txtCegjegyzSzam"));
        Székhely = mezo(QStringLiteral("Székhely"));
        KépviseletreJogosultak = mezo(QStringLiteral("KépviseletreJogosultak"));
        KézbesítésiAdatok = mezo(QStringLiteral("KézbesítésiAdatok"));
        c.add(QStringLiteral("Fő tevékenységi kör:"), tukrozott(FőTevékenység, 40));
        c.add(QStringLiteral("Adószám:"), tukrozott(Adoszam, 41));
        c.add(QStringLiteral("Cégjegyzékszám:"), tukrozott(txtCegjegyzSzam, 42));
        c.add(QStringLiteral("Székhely, fióktelep címe:"), tukrozott(Székhely, 43));
        c.add(QStringLiteral("Képviseletre jogosultak neve, beosztása:"),
              tukrozott(KépviseletreJogosultak, 44));
        c.add(QStringLiteral("Kézbesítési megbízott:"), tukrozott(KézbesítésiAdatok, 45));
    }
    panelok->addWidget(MagánszemélyAdatai);
    panelok->addWidget(Cégadatok);
    Frame1 = panel(QStringLiteral("Frame1"), QStringLiteral("Megbízási szerződés"));
    {
        Sorok f(Frame1, 3);
        Megbízási = mezo(QStringLiteral("Megbízási"));
        MegbSorszáma = mezo(QStringLiteral("MegbSorszáma"));
        MegbStorno = mezo(QStringLiteral("MegbStorno"));
        f.add(QStringLiteral("Kelte:"), tukrozott(Megbízási, 22));
        f.add(QStringLiteral("Sorszáma:"), tukrozott(MegbSorszáma, 23));
        f.add(QStringLiteral("Megszűnésének dátuma:"), tukrozott(MegbStorno, 24));
    }
    panelok->addWidget(Frame1);
    kozep->addLayout(panelok, 3);

    auto* jobb = new QVBoxLayout;
    ÜkDoboz = panel(QStringLiteral("ÜkDoboz"), QStringLiteral("Üzletkötők"));
    {
        auto* g = new QGridLayout(ÜkDoboz);
        for (int i = 0; i < 3; ++i) {
            auto* k = nevezett(new TobboszlopKombo, QStringLiteral("Üzletkötő"));
            setArrayIndex(k, i);
            k->setColumnCount(4);
            k->setTextColumn(0);
            k->setBoundColumn(2);
            k->setColumnWidths(QStringLiteral("150 pt;60 pt;0 pt;0 pt"));
            Üzletkötő[i] = k;
            g->addWidget(felirat(QStringLiteral("Üzletkötő%1:").arg(i + 1)), i, 0);
            g->addWidget(tukrozott(k, 25 + i), i, 1);
        }
        for (int i = 0; i < 6; ++i) {
            auto* r = mezo(QStringLiteral("Rész"));
            setArrayIndex(r, i);
            r->setMaximumWidth(60);
            Rész[i] = r;
            százalékCímke[i] = new QLabel(QStringLiteral("%"));
            const int sor = i % 3;
            const int oszlop = i < 3 ? 2 : 4;
            g->addWidget(tukrozott(r, 28 + i), sor, oszlop);
            g->addWidget(százalékCímke[i], sor, oszlop + 1);
        }
    }
    jobb->addWidget(ÜkDoboz);
    Fram = panel(QStringLiteral("Fram"), QStringLiteral("Háztartás adatai"));
    {
        Sorok h(Fram);
        TxtIg_jöv = mezo(QStringLiteral("TxtIg_jöv"));
        TxtTárs_jöv = mezo(QStringLiteral("TxtTárs_jöv"));
        TxtEgyébjöv = mezo(QStringLiteral("TxtEgyébjöv"));
        TxtHavikiad = mezo(QStringLiteral("TxtHavikiad"));
        CmbJogviszony = kombo(QStringLiteral("CmbJogviszony"), jogviszonyTetelek());
        for (int i = 0; i < CmbJogviszony->count(); ++i) CmbJogviszony->setItemData(i, i);
        TxtPu_kot = mezo(QStringLiteral("TxtPu_kot"));
        h.add(tombFelirat(6, QStringLiteral("Hitel ig. havi nettó jöv.")), tukrozott(TxtIg_jöv, 34));
        h.add(tombFelirat(1, QStringLiteral("Házastárs/élettárs nettó jöv.")), tukrozott(TxtTárs_jöv, 36));
        h.add(tombFelirat(2, QStringLiteral("Házt. egyéb havi rendsz. jöv")), tukrozott(TxtEgyébjöv, 38));
        h.add(tombFelirat(3, QStringLiteral("Havi rendszeres kiadás")), tukrozott(TxtHavikiad, 35));
        h.add(tombFelirat(4, QStringLiteral("Jogviszony típusa:")), tukrozott(CmbJogviszony, 37));
        h.add(tombFelirat(5, QStringLiteral("Rendsz. pügyi. kötelezettség")), tukrozott(TxtPu_kot, 39));
    }
    jobb->addWidget(Fram);
    auto* egyeb = new QWidget;
    {
        Sorok e(egyeb);
        txtKamaraiTagszam = mezo(QStringLiteral("txtKamaraiTagszam"));
        lblKamara = new QLabel(QStringLiteral("Kamarai tagszáma:"));
        e.add(lblKamara, tukrozott(txtKamaraiTagszam, 69));
        chkMarketing = nevezett(new QCheckBox(QStringLiteral("Marketing célú megkeresés")),
                                QStringLiteral("chkMarketing"));
        setTag(chkMarketing, QStringLiteral("<1>"));
        e.whole(chkMarketing);
    }
    jobb->addWidget(egyeb);
    jobb->addStretch();
    kozep->addLayout(jobb, 2);
    lap0Sorok->addLayout(kozep, 1);
    SSTab1->addTab(lap0, QStringLiteral("Általános adatok"));

    // ---- Tab 1: agents (grid agent layout) ----
    auto* lap1 = new QWidget;
    {
        auto* v = new QVBoxLayout(lap1);
        auto* h = new QHBoxLayout;
        h->addWidget(felirat(QStringLiteral("Üzletkötő:")));
        Kiválasztott = nevezett(new TobboszlopKombo, QStringLiteral("Kiválasztott"));
        Kiválasztott->setColumnCount(5);
        Kiválasztott->setTextColumn(3);
        Kiválasztott->setBoundColumn(2);
        Kiválasztott->setColumnWidths(QStringLiteral("150 pt;100 pt;0 pt;0 pt;0 pt"));
        setTag(Kiválasztott, QStringLiteral("<1>"));
        h->addWidget(Kiválasztott, 2);
        h->addWidget(felirat(QStringLiteral("Részesedése:")));
        txtSzazalek = mezo(QStringLiteral("txtSzazalek"));
        txtSzazalek->setText(QStringLiteral("100"));
        txtSzazalek->setMaximumWidth(60);
        setTag(txtSzazalek, QStringLiteral("<1>"));
        h->addWidget(txtSzazalek);
        h->addWidget(felirat(QStringLiteral("%")));
        cmbRogzit =
            gomb(QStringLiteral("cmbRogzit"), QStringLiteral("Hozzáadás"), QStyle::SP_ArrowDown, this);
        CmdModosit =
            gomb(QStringLiteral("CmdModosit"), QStringLiteral("Módosítás"), QStyle::SP_BrowserReload, this);
        cmbMegsem =
            gomb(QStringLiteral("cmbMegsem"), QStringLiteral("Eltávolítás"), QStyle::SP_TrashIcon, this);
        h->addWidget(cmbRogzit);
        h->addWidget(CmdModosit);
        h->addWidget(cmbMegsem);
        h->addStretch();
        v->addLayout(h);
        grdUzletkotok = nevezett(new Racs, QStringLiteral("grdUzletkotok"));
        v->addWidget(grdUzletkotok, 1);
    }
    SSTab1->addTab(lap1, QStringLiteral("Üzletkötők"));

    // ---- Tab 2: personal data ----
    auto* lap2 = new QWidget;
    {
        auto* v = new QVBoxLayout(lap2);
        Személyes = panel(QStringLiteral("Személyes"));
        Sorok p(Személyes, 2);
        Munkahely = mezo(QStringLiteral("Munkahely"));
        Foglalkozása = mezo(QStringLiteral("Foglalkozása"));
        Beosztása = mezo(QStringLiteral("Beosztása"));
        CsaládiÁllapot = kombo(QStringLiteral("CsaládiÁllapot"), {});
        Névnap = mezo(QStringLiteral("Névnap"));
        Hobby = mezo(QStringLiteral("Hobby"));
        Osztályozás = kombo(QStringLiteral("Osztályozás"), {});
        MegkerIdeje = mezo(QStringLiteral("MegkerIdeje"));
        MegkerMódja = mezo(QStringLiteral("MegkerMódja"));
        Bank = mezo(QStringLiteral("Bank"));
        Bankszámlaszám = mezo(QStringLiteral("Bankszámlaszám"));
        Megjegyzés = nevezett(new QPlainTextEdit, QStringLiteral("Megjegyzés"));
        p.add(QStringLiteral("Munkahely neve:"), tukrozott(Munkahely, 52));
        p.add(QStringLiteral("Foglalkozása:"), tukrozott(Foglalkozása, 53));
        p.add(QStringLiteral("Beosztása:"), tukrozott(Beosztása, 54));
        p.add(QStringLiteral("Családi állapot:"), tukrozott(CsaládiÁllapot, 63));
        p.add(QStringLiteral("Névnap:"), tukrozott(Névnap, 62));
        p.add(QStringLiteral("Kedvenc időtöltése/hobbyja:"), tukrozott(Hobby, 58));
        p.add(QStringLiteral("Az ügyfél besorolása:"), tukrozott(Osztályozás, 57));
        p.add(QStringLiteral("Következő megkeresés időpontja:"), tukrozott(MegkerIdeje, 61));
        p.add(QStringLiteral("Következő megkeresés módja:"), tukrozott(MegkerMódja, 60));
        p.add(QStringLiteral("Bank neve:"), tukrozott(Bank, 55));
        p.add(QStringLiteral("Bankszámlaszáma:"), tukrozott(Bankszámlaszám, 56));
        p.add(QStringLiteral("Egyéb fontos adatok:"), tukrozott(Megjegyzés, 64), 2);
        v->addWidget(Személyes);
        auto* belyegek = new QWidget;
        Sorok b(belyegek, 2);
        Rögzítő = mezo(QStringLiteral("Rögzítő"));
        RögzDátuma = mezo(QStringLiteral("RögzDátuma"));
        Módosító = mezo(QStringLiteral("Módosító"));
        MódDátuma = mezo(QStringLiteral("MódDátuma"));
        const QString soha = QStringLiteral("!<A>$%1@");
        b.add(QStringLiteral("Az ügyfelet rögzítette:"), tukrozott(Rögzítő, 65, soha));
        b.add(QStringLiteral("rögzítés dátuma:"), tukrozott(RögzDátuma, 66, soha));
        b.add(QStringLiteral("Utoljára módosította:"), tukrozott(Módosító, 67, soha));
        b.add(QStringLiteral("módosítás dátuma:"), tukrozott(MódDátuma, 68, soha));
        v->addWidget(belyegek);
        v->addStretch();
    }
    SSTab1->addTab(lap2, QStringLiteral("Személyes adatok"));
    resize(1011, 674);  // 15165 by 10110 twips
}

}  // namespace kelvora::clients
