/*
 * Shows and edits the company's row on one tab and the bank accounts of the chosen bank on the
 * other. Uzemmod steers it all: 0 is browsing, 1 a change of the company data, 2 a change of an
 * account, and a negative value means a list is being refilled. The buttons, the grid's keys and
 * its double click all end in parancs, which starts, stores or drops an edit. Starting one loads a
 * record editor with the row as shown; a store goes through that editor and is followed by a fresh
 * read. The current row of bankok_ decides what szamlak_ holds, so banks are read before accounts.
 */
#include "invoicing/companywindow.h"

#include "common/rules/actionguard.h"
#include "common/rules/prompt.h"
#include "common/rules/rights.h"
#include "common/rules/session.h"
#include "common/widgets/combofill.h"
#include "common/widgets/dialogcommands.h"
#include "common/widgets/editorturn.h"
#include "common/widgets/focusinview.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/recordcontrols.h"
#include "common/widgets/requiredfield.h"
#include "common/widgets/rightsapply.h"
#include "common/widgets/windowregistry.h"
#include "invoicing/companyfields.h"
#include "invoicing/windowkit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelvora::invoicing {

namespace {
const QString kCim = QStringLiteral("Cég adatok");

// Lowers the mode by 100 for the life of the object, so that row changes signalled while a grid is
// refilled find a mode other than 0 in sorValtas and are ignored. Subtracting keeps the real mode:
// 2 becomes -98 and is 2 again at the end of the scope, on an early exit too.
struct ModSullyeszt {
    int& mod;
    explicit ModSullyeszt(int& m) : mod(m) { mod -= 100; }
    ~ModSullyeszt() { mod += 100; }
};

// The note box shows line feeds; the stored note and its sentences end their lines with CR LF.
QString tarolt(const QString& doboz) {
    // Existing CR LF pairs are reduced to LF first; otherwise the second step would turn them into
    // CR CR LF. "a\r\nb\nc" becomes "a\nb\nc" and then "a\r\nb\r\nc".
    return QString(doboz)
        .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}
QString dobozban(const QString& tarolt) {
    return QString(tarolt).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}
}  // namespace

// Builds the controls first, then fetches pointers to them, lays them out and connects them, and
// loads data last, because the loading methods write straight into the boxes and grids.
FrmCeg::FrmCeg(QWidget* parent)
    : QWidget(parent), cegSzerkeszto_(companyStoredFields()), szamlaSzerkeszto_(accountStoredFields()) {
    // Closing the window deletes it, so no pointer to it may be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(formName());
    setWindowTitle(kCim);
    auto* fo = new QVBoxLayout(this);
    Lapok = new QTabWidget(this);
    setControlName(Lapok, QStringLiteral("Lapok"));
    fo->addWidget(Lapok, 1);
    // Creates the controls listed in the field table; the lookups below depend on it.
    mezok_ = std::make_unique<FieldForm>(this, companyWindowFields());
    const FieldForm& m = *mezok_;
    const auto szoveg = [&m](const char* nev) { return m.as<QLineEdit>(QString::fromUtf8(nev)); };
    const auto kombo = [&m](const char* nev) { return m.as<QComboBox>(QString::fromUtf8(nev)); };
    const auto jelolo = [&m](const char* nev) { return m.as<QCheckBox>(QString::fromUtf8(nev)); };
    TxtNév = szoveg("TxtNév");
    TxtIrsz = szoveg("TxtIrsz");
    TxtVaros = szoveg("TxtVaros");
    TxtCim = szoveg("TxtCim");
    TxtAdosz = szoveg("TxtAdosz");
    TxtEUAdosz = szoveg("TxtEUAdosz");
    TxtCegj = szoveg("TxtCegj");
    Chck0 = m.as<QCheckBox>(fieldKey("Chck", 0));
    TxtSzlaPld = szoveg("TxtSzlaPld");
    TxtKSorszám = szoveg("TxtKSorszám");
    CmbME = kombo("CmbME");
    CmbÁFA = kombo("CmbÁFA");
    CmbValuta = kombo("CmbValuta");
    TxtPénznem = szoveg("TxtPénznem");
    CmbBankszla = kombo("CmbBankszla");
    TxtFizhat = szoveg("TxtFizhat");
    CmbNyelv = kombo("CmbNyelv");
    txtSzlaMegyj = m.as<QPlainTextEdit>(QStringLiteral("txtSzlaMegyj"));
    chkTovabbertekesit = jelolo("chkTovabbertekesit");
    chkAFAtovabb = jelolo("chkAFAtovabb");
    chkPenzforg = jelolo("chkPenzforg");
    TxtBszla = szoveg("TxtBszla");
    TxtHitel = szoveg("TxtHitel");
    // The button's index is passed on as the command number, so the order in the field table and
    // the cases of parancs must agree.
    for (int i = 0; i < 6; ++i) {
        CmdB[size_t(i)] = m.as<QPushButton>(fieldKey("CmdB", i));
        connect(CmdB[size_t(i)], &QPushButton::clicked, this, [this, i] { parancs(i); });
    }

    // Tab 0: the company's own data beside its invoicing defaults, the invoice note below both.
    auto* lap0 = new QWidget(Lapok);
    Lapok->addTab(lap0, QStringLiteral("Cég adatai"));
    auto* lap0Elrendezes = new QVBoxLayout(lap0);
    auto* keret = new QGroupBox(QStringLiteral("Cég adatok"), lap0);
    lap0Elrendezes->addWidget(keret);
    auto* keretRacs = new QGridLayout(keret);
    keretRacs->addWidget(mezok_->group(0, QStringLiteral("ceg")), 0, 0, Qt::AlignTop);
    keretRacs->addWidget(mezok_->group(0, QStringLiteral("alap")), 0, 1, Qt::AlignTop);
    keretRacs->addWidget(CmdB[0], 0, 2, Qt::AlignTop | Qt::AlignRight);
    auto* megjegyzesSor = new QHBoxLayout;
    megjegyzesSor->addWidget(mezok_->group(0, QStringLiteral("megjegyzes")), 1);
    megjegyzesSor->addWidget(mezok_->group(0, QStringLiteral("mondatok")), 0, Qt::AlignTop);
    // Row 1 spans all three columns, so the note runs below both groups and the "Módosít" button.
    keretRacs->addLayout(megjegyzesSor, 1, 0, 1, 3);
    keretRacs->setColumnStretch(0, 1);
    keretRacs->setColumnStretch(1, 1);
    keretRacs->setRowStretch(1, 1);
    connect(chkAFAtovabb, &QCheckBox::toggled, this,
            [this](bool on) { megjegyzesJelolo(MegjegyzesMondat::AfaTovabb, on); });
    connect(chkTovabbertekesit, &QCheckBox::toggled, this,
            [this](bool on) { megjegyzesJelolo(MegjegyzesMondat::Tovabbertekesit, on); });
    connect(chkPenzforg, &QCheckBox::toggled, this,
            [this](bool on) { megjegyzesJelolo(MegjegyzesMondat::Penzforgalmi, on); });

    // Tab 1: the banks and their accounts.
    auto* lap1 = new QWidget(Lapok);
    Lapok->addTab(lap1, QStringLiteral("Bankszámlaszámok"));
    auto* lap1Elrendezes = new QHBoxLayout(lap1);
    auto* bankKeret = new QGroupBox(QStringLiteral("Bank lista"), lap1);
    auto* szamlaKeret = new QGroupBox(QStringLiteral("Bankszámlaszámok"), lap1);
    lap1Elrendezes->addWidget(bankKeret, 1);
    lap1Elrendezes->addWidget(szamlaKeret, 1);
    // One width per grid, banks first. A twip is 1/1440 inch, so these ask for about 3.5 and 3.1
    // inches.
    const int szelessegek[] = {5000, 4500};
    for (int i = 0; i < 2; ++i) {
        auto* r = m.as<Racs>(fieldKey("FGAdat", i));
        r->setCols(1);
        r->setColWidthTwips(0, szelessegek[i]);
        // The result of findField is used unchecked: both grids need an entry with an items
        // function in the table.
        r->setHeadings(findField(m.table(), fieldKey("FGAdat", i))->items());
        // The filter sits on the inner table, as that is the widget that receives the key presses.
        r->table()->installEventFilter(this);
        connect(r, &Racs::rowColChange, this, [this, i] { sorValtas(i); });
        if (i == 1)
            connect(r, &Racs::dblClick, this, [this] {
                // parancs checks only the mode; the button's state also carries the rights and
                // whether there is an account to change.
                if (CmdB[4]->isEnabled()) parancs(4);
            });
        FGAdat[size_t(i)] = r;
    }
    auto* bankElrendezes = new QVBoxLayout(bankKeret);
    bankElrendezes->addWidget(FGAdat[0], 1);
    // the banks are entries of the code table: an empty list says where they are added
    LblNincsBank = new QLabel(QStringLiteral("Nincs bank a szótárban. A bankokat a Szótártörzs „Bankok” "
                                             "típusában veheti fel; a számlaszámokat utána itt adhatja meg."),
                              bankKeret);
    LblNincsBank->setObjectName(QStringLiteral("LblNincsBank"));
    LblNincsBank->setWordWrap(true);
    // Stays hidden until BankListaTolt knows whether there are banks.
    LblNincsBank->hide();
    bankElrendezes->addWidget(LblNincsBank);
    auto* szamlaElrendezes = new QVBoxLayout(szamlaKeret);
    szamlaElrendezes->addWidget(FGAdat[1], 1);
    szamlaElrendezes->addWidget(mezok_->group(1, QStringLiteral("szamla")));
    auto* szamlaGombok = new QHBoxLayout;
    szamlaGombok->addWidget(mezok_->group(1, QStringLiteral("szamlagombok")));
    szamlaGombok->addStretch(1);
    szamlaElrendezes->addLayout(szamlaGombok);

    auto* alsoGombok = new QHBoxLayout;
    alsoGombok->addStretch(1);
    alsoGombok->addWidget(mezok_->group(0, QStringLiteral("gombok")));
    fo->addLayout(alsoGombok);
    // Esc closes the window and drops an edit in progress, as the window's rule says; its close box
    // and the end of the program ask first
    escBezarja(
        this, [this] { return Uzemmod == 1 || Uzemmod == 2; }, EscMentetlen::Elvet);
    // Enter in a box of an edit stores it, as "OK" does
    setDialogCommands(this, CmdB[1], nullptr);

    // Opening.
    guardAction(
        QStringLiteral("A szótár listáinak betöltése közben hiba történt."),
        [this] {
            // The combos are filled before CegAdatokMutat runs, since a stored value can only be
            // selected in a list that already has it. All five share one guard: if one fails,
            // those after it stay unfilled and the window still opens.
            KomboToltesSzotarbol(CmbÁFA, QStringLiteral("1"), QStringLiteral("NEV"), ElsoSorNincs);
            KomboToltesSzotarbol(CmbME, QStringLiteral("2"), QStringLiteral("NEV"), ElsoSorNincs);
            KomboToltesSzotarbol(CmbValuta, QStringLiteral("5"), QStringLiteral("NEV"), ElsoSorNincs);
            KomboToltesSzotarbol(CmbNyelv, QStringLiteral("7"), QStringLiteral("NEV"), ElsoSorNincs);
            db::ResultSet szamlak = bankszamlaValasztek(munkamenet().fo());
            KomboToltesRekordbol(szamlak, CmbBankszla, QStringLiteral("azon"), ElsoSorNincs,
                                 QStringLiteral("szoveg"));
        },
        kCim);
    // Each step needs the one before: the accounts are read for the current bank, the fields are
    // shown from the rows read, and the buttons depend on how many banks and accounts there are.
    CegAdatokLekerdez();
    BankListaTolt();
    SzamlaszamListaTolt();
    CegAdatokMutat();
    BankszamlaMutat();
    GombokAllit();
}

// Defined here, where FieldForm is a complete type, as the unique pointer to it needs that to
// delete it.
FrmCeg::~FrmCeg() = default;

// A failed read empties ceg_ instead of keeping the earlier row, so CegAdatokMutat then clears the
// fields.
void FrmCeg::CegAdatokLekerdez() {
    if (!guardAction(
            QStringLiteral("A cég adatainak lekérdezése közben hiba történt."),
            [this] { ceg_ = cegAdatok(munkamenet().fo()); }, kCim))
        ceg_.clear();
    ceg_.moveFirst();
}

// Fills the boxes from ceg_ without reading the database, which is why "Mégsem" can use it to put
// the stored values back.
void FrmCeg::CegAdatokMutat() {
    if (ceg_.recordCount() == 0) {
        // nothing stored yet: the fields as a new office opens them, empty
        for (QLineEdit* m : {TxtNév, TxtIrsz, TxtVaros, TxtCim, TxtAdosz, TxtEUAdosz, TxtCegj, TxtKSorszám,
                             TxtSzlaPld, TxtPénznem, TxtFizhat})
            m->clear();
        // Index -1 leaves a combo with nothing selected, rather than offering its first entry as
        // if it had been chosen.
        for (QComboBox* k : {CmbÁFA, CmbME, CmbValuta, CmbBankszla, CmbNyelv}) k->setCurrentIndex(-1);
        Chck0->setChecked(false);
        txtSzlaMegyj->clear();
        return;
    }
    ceg_.moveFirst();
    // Pairs each control with its column. A new stored field needs a line here as well as in the
    // field table and in mezokbol, or it would be stored without being shown, or shown without
    // being stored.
    const struct {
        QWidget* mezo;
        const char* oszlop;
    } mezok[] = {{TxtNév, "NEV"},
                 {TxtIrsz, "IRSZ"},
                 {TxtVaros, "VAROS"},
                 {TxtCim, "CIM"},
                 {TxtAdosz, "ADOSZAM"},
                 {TxtEUAdosz, "EUADOSZAM"},
                 {TxtCegj, "CEGJ"},
                 {CmbÁFA, "FAFA"},
                 {CmbME, "FME"},
                 {Chck0, "LEPORELLO"},
                 {TxtKSorszám, "KEZDO"},
                 {TxtSzlaPld, "SZLPLD"},
                 {TxtPénznem, "PNZ"},
                 {CmbValuta, "VALUTA"},
                 {TxtFizhat, "DEF_FIZHAT"},
                 {CmbBankszla, "DEF_BANKSZLA"},
                 {CmbNyelv, "DEF_NYELV"}};
    for (const auto& m : mezok)
        VezerlokToltesRekordbol(m.mezo, ceg_, QString::fromUtf8(m.oszlop), vezerloTipusa(m.mezo));
    // The note is kept out of the table above because its line ends have to be converted for the
    // box.
    txtSzlaMegyj->setPlainText(dobozban(ceg_.value(QStringLiteral("SzamlaMegjegyzes")).toString()));
}

// Reads the banks and refills their grid with the mode lowered, so no row change starts a read of
// accounts on the way. The caller has to refresh the accounts itself afterwards, as the
// constructor does.
void FrmCeg::BankListaTolt() {
    ModSullyeszt m(Uzemmod);
    if (!guardAction(
            QStringLiteral("A bankok betöltése közben hiba történt."),
            [this] { bankok_ = bankLista(munkamenet().fo()); }, kCim))
        bankok_.clear();
    refillGrid(*FGAdat[0], bankok_, {QStringLiteral("NEV")});
    LblNincsBank->setVisible(bankok_.recordCount() == 0);
}

void FrmCeg::SzamlaszamListaTolt() {
    ModSullyeszt m(Uzemmod);
    // With no current bank the key is -1; the read still runs, so the accounts of an earlier bank
    // do not stay in the list.
    const qint32 bank =
        bankok_.recordCount() > 0 && !bankok_.eof() ? bankok_.value(QStringLiteral("AZON")).toInt() : -1;
    if (!guardAction(
            QStringLiteral("A bankszámlák betöltése közben hiba történt."),
            [this, bank] { szamlak_ = bankszamlaLista(munkamenet().fo(), bank); }, kCim))
        szamlak_.clear();
    refillGrid(*FGAdat[1], szamlak_, {QStringLiteral("BSZLASZ")});
}

// While UjRekord is set the current account is ignored and the number box emptied. Callers
// therefore set or reset the flag before calling: "Új" sets it to get an empty box, "Mégsem"
// resets it to get the listed account back.
void FrmCeg::BankszamlaMutat() {
    if (szamlak_.recordCount() == 0 || szamlak_.eof() || UjRekord) {
        TxtBszla->clear();
        return;
    }
    TxtBszla->setText(szamlak_.value(QStringLiteral("BSZLASZ")).toString());
    TxtHitel->setText(mezoSzam(szamlak_.value(QStringLiteral("HITEL"))));
}

// Acts on the fields of the edit Uzemmod names and does nothing when browsing. It must run after
// the mode is set at the start of an edit and before it returns to 0 at the end, or the marks
// would not change. The argument is passed on inverted: false starts the marking, true ends it.
void FrmCeg::KotelezoMezokJelol(bool kotelezo) {
    if (Uzemmod == 1)
        for (QLineEdit* m : {TxtNév, TxtIrsz, TxtVaros, TxtCim, TxtAdosz}) kotelezoJelol(m, !kotelezo);
    else if (Uzemmod == 2)
        kotelezoJelol(TxtBszla, !kotelezo);
}

void FrmCeg::GombokAllit() {
    // Goes first because it sets the controls by rights and mode; the lines below only take
    // buttons away, and would be undone if it ran after them.
    VezerloJogAlkalmaz(this, Uzemmod);
    if (Uzemmod == 0) {
        // Without a bank no account can be added, changed or deleted. With a bank that has no
        // accounts, "Új" stays as the rights left it and only the other two are disabled.
        if (bankok_.recordCount() == 0) {
            for (int i : {3, 4, 5}) CmdB[size_t(i)]->setEnabled(false);
        } else if (szamlak_.recordCount() == 0) {
            for (int i : {4, 5}) CmdB[size_t(i)]->setEnabled(false);
        }
    }
    // An edit locks the other tab: mode 1 closes the accounts, mode 2 the company data. In mode 0
    // both are open.
    Lapok->setTabEnabled(0, Uzemmod != 2);
    Lapok->setTabEnabled(1, Uzemmod != 1);
}

void FrmCeg::sorValtas(int index) {
    // Keeps the record sets in place during an edit, and ignores the signals of a refill, when the
    // mode is below 0.
    if (Uzemmod != 0) return;
    Racs& r = *FGAdat[size_t(index)];
    db::ResultSet& rs = index == 0 ? bankok_ : szamlak_;
    // Turns a grid row into a record number by leaving out the heading rows. With one heading row,
    // grid row 3 is record 2, counted from 0. A heading row gives a negative number, and it and
    // rows past the last record are ignored.
    const int n = r.row() - r.fixedRows();
    if (n < 0 || n >= rs.recordCount()) return;
    rs.moveTo(n);
    // A new bank brings a new set of accounts, which must be read before BankszamlaMutat shows the
    // current one. A change among the accounts needs no read.
    if (index == 0) SzamlaszamListaTolt();
    BankszamlaMutat();
    GombokAllit();
}

// Starting an edit is refused unless the window is browsing, so a second one cannot begin over the
// first. Every path that changes the mode also sets the buttons again, here or in the methods that
// reread after a store.
void FrmCeg::parancs(int index) {
    switch (index) {
        case 0:
            if (Uzemmod != 0) return;
            // With no company row stored yet, the same button begins the first one.
            UjRekord = ceg_.recordCount() == 0;
            // The mode is set first, as the marking and the buttons below read it.
            Uzemmod = 1;
            cegSzerkesztoTolt();
            KotelezoMezokJelol(false);
            GombokAllit();
            // Comes after GombokAllit, since a disabled box cannot take the focus.
            TxtNév->setFocus();  // the company's first field, for the clerk to type in
            return;
        case 3:
        case 4:
            if (Uzemmod != 0) return;
            Uzemmod = 2;
            UjRekord = index == 3;
            // Only a new account needs this; for a change the box already shows the current one.
            // It runs before the editor is loaded, so that the editor starts from what the boxes
            // show.
            if (UjRekord) BankszamlaMutat();
            szamlaSzerkesztoTolt();
            KotelezoMezokJelol(false);
            GombokAllit();
            TxtBszla->setFocus();
            return;
        case 1:
            // "OK" serves both edits and the mode picks the store. When browsing it does nothing.
            if (Uzemmod == 1) return cegMentes();
            if (Uzemmod == 2) return szamlaMentes();
            return;
        case 2:
            // The flag is reset before the fields are shown again, and the mode only after, since
            // both the marking and the choice of what to show depend on the edit still being on.
            UjRekord = false;
            KotelezoMezokJelol(true);
            if (Uzemmod == 1)
                CegAdatokMutat();
            else
                BankszamlaMutat();
            Uzemmod = 0;
            break;
        default:
            break;  // "Töröl": accounts are referred to by invoices and statements; nothing is deleted
    }
    GombokAllit();
}

// Used for the check and again for the store, so both see the same reading of the fields. Combos
// give the key held in their item data, not the text shown; numbers go on as typed text; the note
// is turned back to CR LF. The base version is not set here but by cegMentes.
CegAdat FrmCeg::mezokbol() const {
    CegAdat a;
    a.nev = TxtNév->text();
    a.irsz = TxtIrsz->text();
    a.varos = TxtVaros->text();
    a.cim = TxtCim->text();
    a.adoszam = TxtAdosz->text();
    a.euAdoszam = TxtEUAdosz->text();
    a.cegj = TxtCegj->text();
    a.fafa = KomboItemDataOlvas(CmbÁFA);
    a.fme = KomboItemDataOlvas(CmbME);
    a.leporello = Chck0->isChecked();
    a.kezdo = TxtKSorszám->text();
    a.szlpld = TxtSzlaPld->text();
    a.pnz = TxtPénznem->text();
    a.valuta = KomboItemDataOlvas(CmbValuta);
    a.defFizhat = TxtFizhat->text();
    a.defBankszla = KomboItemDataOlvas(CmbBankszla);
    a.defNyelv = KomboItemDataOlvas(CmbNyelv);
    a.szamlaMegjegyzes = tarolt(txtSzlaMegyj->toPlainText());
    return a;
}

// Has to run while the boxes still show ceg_ untouched, because the values taken from them count
// as the state before typing.
void FrmCeg::cegSzerkesztoTolt() {
    // the company row as shown: its version, its stored values and the fields as they show them
    if (ceg_.recordCount() == 0) {
        cegSzerkeszto_.clear();
        return;
    }
    ceg_.moveFirst();
    cegSzerkeszto_.load(ceg_, 0, editorValues(cegSzerkeszto_, *mezok_));
}

void FrmCeg::szamlaSzerkesztoTolt() {
    if (UjRekord || szamlak_.recordCount() == 0 || szamlak_.eof()) {
        szamlaSzerkeszto_.clear();
        return;
    }
    // Loads the row the account list stands on, so the list must already be on the account shown
    // in the boxes.
    szamlaSzerkeszto_.load(szamlak_, szamlak_.position(), editorValues(szamlaSzerkeszto_, *mezok_));
}

// Ends the edit and shows the company as now stored. It serves both after a store and as the
// reload step of storeKeepingTyping. The marks are removed while the mode still names the edit,
// and the editor is loaded last, from the fresh fields. The result tells whether there is still a
// row to go on with.
bool FrmCeg::cegUjraMutat() {
    UjRekord = false;
    KotelezoMezokJelol(true);
    Uzemmod = 0;
    CegAdatokLekerdez();
    CegAdatokMutat();
    GombokAllit();
    cegSzerkesztoTolt();
    return ceg_.recordCount() > 0;
}

void FrmCeg::cegMentes() {
    // The check comes before anything is sent; on a fault the clerk is taken to the field it names
    // and the edit stays open.
    if (const auto h = cegEllenoriz(mezokbol())) {
        showMessage(h->uzenet, kCim, Icon::Critical);
        focusField(this, h->mezo);
        return;
    }
    bool tarolva = false;
    // another workstation's change since: asked, and on Yes the company data as it stored them,
    // with the fields typed here put back in a change of them, stored again
    if (!guardAction(
            QStringLiteral("A cég adatainak mentése közben hiba történt."),
            [&] {
                tarolva = storeKeepingTyping(cegSzerkeszto_, mezok_.get(),
                                             {.store =
                                                  [&] {
                                                      // The fields and the stored base are read inside the
                                                      // step, not before it, because a second store
                                                      // follows a reload that changes both.
                                                      CegAdat a = mezokbol();
                                                      a.alap = cegSzerkeszto_.storedBase();
                                                      cegMent(munkamenet().fo(), cegSzerkeszto_.over(a));
                                                  },
                                              .reload = [this] { return cegUjraMutat(); },
                                              .resume = [this] { parancs(0); }},
                                             kCim, this) == StoreOutcome::Stored;
            },
            kCim))
        return;
    // Stays false when the store failed or was not carried through; the fresh read is then left
    // out.
    if (tarolva) cegUjraMutat();
}

// Rereads the accounts of the current bank and looks for the one with key azon, as its place may
// have changed. For a new account szamlaMentes passes 0; if no row has that key, the account the
// refilled list stands on is shown and the result is false.
bool FrmCeg::szamlaUjraMutat(qint32 azon) {
    UjRekord = false;
    KotelezoMezokJelol(true);
    Uzemmod = 0;
    SzamlaszamListaTolt();
    bool megvan = false;
    for (int r = 0; r < szamlak_.recordCount() && !megvan; ++r)
        if (szamlak_.at(r, QStringLiteral("AZON")).toInt() == azon) {
            // Record set and grid are moved together. The grid row is the record number plus the
            // heading rows, the reverse of the sum in sorValtas.
            szamlak_.moveTo(r);
            FGAdat[1]->setRow(FGAdat[1]->fixedRows() + r);
            megvan = true;
        }
    BankszamlaMutat();
    GombokAllit();
    // With the account not found, the editor is not loaded from whatever other row is current.
    if (megvan) szamlaSzerkesztoTolt();
    return megvan;
}

void FrmCeg::szamlaMentes() {
    // A number of blanks alone counts as missing.
    if (TxtBszla->text().trimmed().isEmpty()) {
        showMessage(QStringLiteral("Bankszámlaszám nincs megadva!"), kCim, Icon::Critical);
        focusField(TxtBszla);
        return;
    }
    // Taken before the store, since a reload resets UjRekord and may move the list; the steps
    // below hold on to this copy. 0 stands for a new account.
    const qint32 azon = UjRekord ? 0 : szamlak_.value(QStringLiteral("AZON")).toInt();
    const qint32 bank = bankok_.value(QStringLiteral("AZON")).toInt();
    bool tarolva = false;
    // another workstation's change since: asked, and on Yes the account as it stored it, with the
    // fields typed here put back in a change of it, stored again
    if (!guardAction(
            QStringLiteral("A bankszámla mentése közben hiba történt."),
            [&] {
                // The resume step can call parancs(4) because the reload has set the mode back to
                // 0; in any other mode that command returns at once.
                tarolva = storeKeepingTyping(szamlaSzerkeszto_, mezok_.get(),
                                             {.store =
                                                  [&] {
                                                      bankszamlaMent(munkamenet().fo(), azon, bank,
                                                                     TxtBszla->text(), TxtHitel->text(),
                                                                     szamlaSzerkeszto_.version(),
                                                                     szamlaSzerkeszto_.storedBase());
                                                  },
                                              .reload = [this, azon] { return szamlaUjraMutat(azon); },
                                              .resume = [this] { parancs(4); }},
                                             kCim, this) == StoreOutcome::Stored;
            },
            kCim))
        return;
    if (tarolva) szamlaUjraMutat(azon);
}

// Works on the note as it stands in the box, including text typed but not yet stored. The text is
// put into CR LF form for megjegyzesJelol, whose sentences have such line ends, and back into LF
// form for the box.
void FrmCeg::megjegyzesJelolo(MegjegyzesMondat melyik, bool bejelolve) {
    txtSzlaMegyj->setPlainText(
        dobozban(megjegyzesJelol(tarolt(txtSzlaMegyj->toPlainText()), melyik, bejelolve)));
}

bool FrmCeg::eventFilter(QObject* watched, QEvent* event) {
    // The pointer is tested because the filter is installed before the constructor fills
    // FGAdat[1]. Keys in the bank grid are not handled here.
    if (FGAdat[1] && watched == FGAdat[1]->table() && event->type() == QEvent::KeyPress &&
        FGAdat[1]->isEnabled()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter changes the current account, Insert adds one and Delete stands for "Töröl"; -1
        // lets other keys through.
        const int p = key == Qt::Key_Return || key == Qt::Key_Enter ? 4
                      : key == Qt::Key_Insert                       ? 3
                      : key == Qt::Key_Delete                       ? 5
                                                                    : -1;
        if (p >= 0) {
            if (CmdB[size_t(p)]->isEnabled()) parancs(p);
            // The key is used up even if its button is disabled, so it does not go on to the table
            // itself.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Registers only a way to make the window under its form name; a window is built each time the
// function is called, and deletes itself on closing.
void registerCompanyWindow() {
    WindowRegistry::registerForm(FrmCeg::formName(), [] { return new FrmCeg; });
}

}  // namespace kelvora::invoicing
