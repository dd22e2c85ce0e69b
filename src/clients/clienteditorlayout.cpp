// The controls of the client editor and where they stand.

#include "clients/clienteditor.h"

#include "clients/clientfields.h"
#include "common/rules/rights.h"
#include "common/widgets/contentsize.h"
#include "common/widgets/formbuilder.h"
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

// Returns the pointer it was given with its own type, so a control can be created, named and
// stored in a typed member in one expression.
template <typename W>
W* nevezett(W* w, const QString& name) {
    setControlName(w, name);
    return w;
}

// The box is created without a parent. It gets one when the layout it is added to belongs to a
// widget, and that widget then owns it.
QLineEdit* mezo(const QString& name) {
    return nevezett(new QLineEdit, name);
}

// A command button that says what it does: its caption beside its picture, and the same as its
// tooltip and as the status line's text while the pointer is over it, so that a button shown or
// hidden beside it never leaves a picture alone to be guessed at.
QToolButton* gomb(const QString& name, const QString& felirat, QStyle::StandardPixmap icon, QWidget* owner) {
    // The owner lends only its style for the icon and does not become the parent. The button is
    // owned by the widget whose layout takes it in.
    auto* b = nevezett(new QToolButton, name);
    b->setIcon(owner->style()->standardIcon(icon));
    b->setText(felirat);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setToolTip(felirat);
    b->setStatusTip(felirat);
    b->setAutoRaise(true);
    return b;
}

QLabel* felirat(const QString& text) {
    return new QLabel(text);
}

}  // namespace

// Builds the window from top to bottom: the search line, then the field form, then the three tab
// pages that the form's groups are placed on. The form has to exist before the pages, because they
// take their groups from it, and before the member pointers are set, because those point at
// controls the form made.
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
    // only its drop-down button shows: a square button and the frame around it
    Keresett->setFixedWidth(
        Keresett->sizeHint().height() +
        2 * Keresett->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, Keresett));
    // the search box stands for its text part, which would show a sliver of the text
    Keresett->lineEdit()->hide();
    // With no spacing between them the text box and the drop-down button read as one combo box.
    // Text2 has the stretch, so it takes all the width the fixed-width button leaves.
    auto* keresoMezo = new QHBoxLayout;
    keresoMezo->setSpacing(0);
    keresoMezo->addWidget(Text2, 1);
    keresoMezo->addWidget(Keresett);
    // Stretch 3 against 1 for each of the two other search boxes: spare width is shared 3:1:1 in
    // favour of the name.
    kereso->addLayout(keresoMezo, 3);
    kereso->addWidget(felirat(QStringLiteral("kódja:")));
    ÜgyfKód = mezo(QStringLiteral("ÜgyfKód"));
    kereso->addWidget(ÜgyfKód, 1);
    kereso->addWidget(felirat(QStringLiteral("Megbízási szerződés sorszáma::")));
    MegbSorsz_Ker = mezo(QStringLiteral("MegbSorsz_Ker"));
    kereso->addWidget(MegbSorsz_Ker, 1);
    // The casts give the list one element type; with the mixed pointer types the loop could not
    // deduce it. The digit in these tags agrees with Uzemmod, where 0 is browsing and 1 is
    // editing.
    for (QWidget* w : {static_cast<QWidget*>(Keresett), static_cast<QWidget*>(Text2),
                       static_cast<QWidget*>(ÜgyfKód), static_cast<QWidget*>(MegbSorsz_Ker)})
        setTag(w, QStringLiteral("<0>"));
    CmdB[0] = gomb(QStringLiteral("CmdB"), QStringLiteral("Új ügyfél"), QStyle::SP_FileIcon, this);
    CmdB[1] = gomb(QStringLiteral("CmdB"), QStringLiteral("A kiválasztott ügyfél módosítása"),
                   QStyle::SP_FileDialogDetailedView, this);
    Command1 =
        gomb(QStringLiteral("Command1"), QStringLiteral("Ügyfél mentése"), QStyle::SP_DialogSaveButton, this);
    Command2 =
        gomb(QStringLiteral("Command2"), QStringLiteral("Mégsem"), QStyle::SP_DialogCancelButton, this);
    // the commands of browsing and those of editing share their places, each pair in one cell that
    // keeps the room of the wider: going between the modes moves nothing of the search line
    auto* parancsok = new QGridLayout;
    parancsok->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 2; ++i) {
        // Both buttons carry the name CmdB, so the array index is what tells them apart: 0 for a
        // new client, 1 for changing the chosen one.
        setArrayIndex(CmdB[i], i);
        setTag(CmdB[i], QStringLiteral("!<0>"));
        parancsok->addWidget(CmdB[i], 0, i);
    }
    setTag(Command1, QStringLiteral("!<1>"));
    setTag(Command2, QStringLiteral("!<1>"));
    // The same cells as CmdB[0] and CmdB[1]: saving lies over "new client" and cancelling over
    // "change client". A grid layout accepts several widgets in one cell.
    parancsok->addWidget(Command1, 0, 0);
    parancsok->addWidget(Command2, 0, 1);
    // All four need this, not just one pair: the cell has to keep its width whichever of its two
    // buttons is hidden.
    for (QWidget* b : {static_cast<QWidget*>(CmdB[0]), static_cast<QWidget*>(CmdB[1]),
                       static_cast<QWidget*>(Command1), static_cast<QWidget*>(Command2)})
        keepRoomWhenHidden(b);
    kereso->addLayout(parancsok);
    fo->addLayout(kereso);

    SSTab1 = nevezett(new QTabWidget, QStringLiteral("SSTab1"));
    fo->addWidget(SSTab1, 1);

    // The fields, made from the field table.
    // Each text field takes at most what its column holds.
    mezok_ = std::make_unique<FieldForm>(this, withColumnLengths(ugyfelMezok(), QStringLiteral("Ugyfel")));
    // The lambdas below hold this reference, so they are usable only while mezok_ keeps this form.
    FieldForm& m = *mezok_;
    // Looks a text field up by its control name in the field table. The names have accented
    // letters, hence the UTF-8 conversion, and the compiler does not check them: renaming a
    // control in the table means changing the string here too.
    const auto sor = [&m](const char* name) { return m.as<QLineEdit>(QString::fromUtf8(name)); };
    Név = sor("Név");
    Magánszemély = m.as<QCheckBox>(QStringLiteral("Magánszemély"));
    Magánszemély->setChecked(true);
    CímIrSzám = sor("CímIrSzám");
    CímVáros = sor("CímVáros");
    CímUtca = sor("CímUtca");
    TxtCim_bejelent = sor("TxtCim_bejelent");
    LevcISz = sor("LevcISz");
    LevCVaros = sor("LevCVaros");
    LevCUtca = sor("LevCUtca");
    PrivátTel = sor("PrivátTel");
    MunkahelyiTel = sor("MunkahelyiTel");
    RádióTel = sor("RádióTel");
    Email = sor("Email");
    // The caption label is found through the key of its field, not through its own name lblEmail,
    // which the table gives as captionName.
    lblEmail = m.caption(QStringLiteral("Email"));
    AzonosítóTípusa = m.as<QComboBox>(QStringLiteral("AzonosítóTípusa"));
    AzonosítóSzáma = sor("AzonosítóSzáma");
    AzonosítóKiállító = sor("AzonosítóKiállító");
    ElőzőNév = sor("ElőzőNév");
    SzületésiIdő = sor("SzületésiIdő");
    SzületésiHely = sor("SzületésiHely");
    AnyjaNeve = sor("AnyjaNeve");
    Állampolgársága = sor("Állampolgársága");
    Adoazonosito = sor("Adoazonosito");
    FőTevékenység = sor("FőTevékenység");
    Adoszam = sor("Adoszam");
    txtCegjegyzSzam = sor("txtCegjegyzSzam");
    Székhely = sor("Székhely");
    KépviseletreJogosultak = sor("KépviseletreJogosultak");
    KézbesítésiAdatok = sor("KézbesítésiAdatok");
    Megbízási = sor("Megbízási");
    MegbSorszáma = sor("MegbSorszáma");
    MegbStorno = sor("MegbStorno");
    // Controls that share a name are told apart by the index in their key, which has to match
    // .index in the table, 0 to 2 here.
    for (int i = 0; i < 3; ++i) Üzletkötő[i] = m.as<TobboszlopKombo>(fieldKey("Üzletkötő", i));
    // Boxes 0 to 2 stand in the first share column beside the agents and 3 to 5 in the second, so
    // box i belongs to the agent in row i % 3. For example Rész[4] is in row 1, next to
    // Üzletkötő[1]. Each percent label has the index of its box.
    for (int i = 0; i < 6; ++i) {
        Rész[i] = m.as<QLineEdit>(fieldKey("Rész", i));
        százalékCímke[i] = m.suffix(fieldKey("Rész", i));
    }
    TxtIg_jöv = sor("TxtIg_jöv");
    TxtTárs_jöv = sor("TxtTárs_jöv");
    TxtEgyébjöv = sor("TxtEgyébjöv");
    TxtHavikiad = sor("TxtHavikiad");
    CmbJogviszony = m.as<QComboBox>(QStringLiteral("CmbJogviszony"));
    TxtPu_kot = sor("TxtPu_kot");
    txtKamaraiTagszam = sor("txtKamaraiTagszam");
    lblKamara = m.caption(QStringLiteral("txtKamaraiTagszam"));
    chkMarketing = m.as<QCheckBox>(QStringLiteral("chkMarketing"));
    Kiválasztott = m.as<TobboszlopKombo>(QStringLiteral("Kiválasztott"));
    txtSzazalek = sor("txtSzazalek");
    txtSzazalek->setText(QStringLiteral("100"));
    Munkahely = sor("Munkahely");
    Foglalkozása = sor("Foglalkozása");
    Beosztása = sor("Beosztása");
    CsaládiÁllapot = m.as<QComboBox>(QStringLiteral("CsaládiÁllapot"));
    Névnap = sor("Névnap");
    Hobby = sor("Hobby");
    Osztályozás = m.as<QComboBox>(QStringLiteral("Osztályozás"));
    MegkerIdeje = sor("MegkerIdeje");
    MegkerMódja = sor("MegkerMódja");
    Bank = sor("Bank");
    Bankszámlaszám = sor("Bankszámlaszám");
    Megjegyzés = m.as<QPlainTextEdit>(QStringLiteral("Megjegyzés"));
    Rögzítő = sor("Rögzítő");
    RögzDátuma = sor("RögzDátuma");
    Módosító = sor("Módosító");
    MódDátuma = sor("MódDátuma");

    // The cast to QFrame is not checked at run time, so it suits only groups the form builds as a
    // QFrame. The tab number and the group name have to be those in the .place of the table's
    // rows.
    const auto panel = [&m](int tab, const char* name, bool frame) {
        return static_cast<QFrame*>(m.group(tab, QString::fromUtf8(name), frame));
    };

    // ---- Tab 0: general data ----
    auto* lap0 = new QWidget;
    auto* lap0Sorok = new QVBoxLayout(lap0);
    lap0Sorok->addWidget(m.group(0, QStringLiteral("alap")));
    auto* kozep = new QHBoxLayout;
    auto* panelok = new QVBoxLayout;
    MagánszemélyAdatai = panel(0, "MagánszemélyAdatai", true);
    Cégadatok = panel(0, "Cégadatok", true);
    Frame1 = panel(0, "Frame1", true);
    panelok->addWidget(MagánszemélyAdatai);
    panelok->addWidget(Cégadatok);
    panelok->addWidget(Frame1);
    // The stretch takes the spare height, so the panels stay together at the top instead of
    // spreading over the page.
    panelok->addStretch();
    kozep->addLayout(panelok, 3);
    auto* jobb = new QVBoxLayout;
    ÜkDoboz = panel(0, "ÜkDoboz", true);
    Fram = panel(0, "Fram", true);
    jobb->addWidget(ÜkDoboz);
    jobb->addWidget(Fram);
    jobb->addWidget(m.group(0, QStringLiteral("egyeb")));
    jobb->addStretch();
    kozep->addLayout(jobb, 2);
    lap0Sorok->addLayout(kozep, 1);
    // Pages are numbered in the order they are added, and this order gives them the numbers 0, 1
    // and 2 that the table uses in .tab. Inserting a page before another would break that match.
    SSTab1->addTab(lap0, QStringLiteral("Általános adatok"));

    // ---- Tab 1: agents (grid agent layout) ----
    auto* lap1 = new QWidget;
    {
        auto* v = new QVBoxLayout(lap1);
        auto* h = new QHBoxLayout;
        h->addWidget(m.group(1, QStringLiteral("ukValaszto")), 1);
        cmbRogzit = gomb(QStringLiteral("cmbRogzit"), QStringLiteral("Üzletkötő hozzáadása"),
                         QStyle::SP_ArrowDown, this);
        CmdModosit = gomb(QStringLiteral("CmdModosit"), QStringLiteral("Üzletkötő módosítása"),
                          QStyle::SP_BrowserReload, this);
        cmbMegsem = gomb(QStringLiteral("cmbMegsem"), QStringLiteral("Üzletkötő eltávolítása"),
                         QStyle::SP_TrashIcon, this);
        h->addWidget(cmbRogzit);
        h->addWidget(CmdModosit);
        h->addWidget(cmbMegsem);
        v->addLayout(h);
        // The grid is not a row of the field table, so it is made and named here, unlike the
        // picker and share box above it.
        grdUzletkotok = nevezett(new Racs, QStringLiteral("grdUzletkotok"));
        v->addWidget(grdUzletkotok, 1);
    }
    SSTab1->addTab(lap1, QStringLiteral("Üzletkötők"));

    // ---- Tab 2: personal data ----
    auto* lap2 = new QWidget;
    {
        auto* v = new QVBoxLayout(lap2);
        Személyes = panel(2, "Személyes", false);
        v->addWidget(Személyes);
        v->addWidget(m.group(2, QStringLiteral("belyegek")));
        v->addStretch();
    }
    SSTab1->addTab(lap2, QStringLiteral("Személyes adatok"));
    // Comes last, when all three pages are in the tab widget, so that the content it measures is
    // complete.
    openAtContentSize(this);
}

}  // namespace kelvora::clients
