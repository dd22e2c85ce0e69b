/*
 * Turns the filter's combos into one AnniversaryFilter, fills two result grids from two queries,
 * and lets clicks on their rows drive the itemised list, the premium history, the premium
 * recording and the complaints. The grids' text is the working data: contract numbers are read
 * back from zero-width columns and amounts from the displayed cells, so headings, field lists and
 * cell reads depend on one column order. Text1 links the steps: a double click writes the policy
 * number there, and recording a complaint looks for the row showing it. Database work runs inside
 * guardAction, which carries the message for a failure.
 */
#include "commission/checking/anniversarywindow.h"

#include "commission/checking/anniversary.h"
#include "commission/checking/anniversaryfields.h"
#include "commission/checking/commissionhistory.h"
#include "commission/checking/historycorrections.h"
#include "common/rules/actionguard.h"
#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/amountfield.h"
#include "common/widgets/combofill.h"
#include "common/widgets/datefield.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "common/widgets/namedcontrol.h"
#include "db/clock.h"
#include "reports/reportrunner.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelvora::commission::checking {

namespace {

// Column order of both result grids. cmdSzures_Click fills them from a field list in this order
// and cmdRosszJut_Click reads the cells by number, so a column moved here must move in both.
const QStringList kEredmenyFejlec{QStringLiteral("Kötvényszám"),  QStringLiteral("Kezdet"),
                                  QStringLiteral("Éves díj"),     QStringLiteral("Várt jut%"),
                                  QStringLiteral("Várt jutalék"), QStringLiteral("Kapott jutalék"),
                                  QStringLiteral("Szerz azon"),   QStringLiteral("Törlés dátum")};
const QStringList kTetelesFejlec{QStringLiteral("Kötvényszám"),  QStringLiteral("Éves díj"),
                                 QStringLiteral("Jutalék alap"), QStringLiteral("Jut %"),
                                 QStringLiteral("Jut összeg"),   QStringLiteral("Jutalék típus"),
                                 QStringLiteral("Szerz ID"),     QStringLiteral("Érv -tól"),
                                 QStringLiteral("Érv -ig"),      QStringLiteral("Zárás azon.")};
const QStringList kEvesDijFejlec{QStringLiteral("SzerzID"), QStringLiteral("Érvényes -tól"),
                                 QStringLiteral("Érvényes -ig"), QStringLiteral("Éves díj")};
const QStringList kReklamacioFejlec{
    QStringLiteral("Kötvényszám"),      QStringLiteral("Időszak kezdete"), QStringLiteral("Időszak vége"),
    QStringLiteral("Éves díj"),         QStringLiteral("Várt jutalék %"),  QStringLiteral("Várt jutalék"),
    QStringLiteral("Kapott jutalék"),   QStringLiteral("Szerz azon"),      QStringLiteral("Azon"),
    QStringLiteral("Elmaradt jutalék"), QStringLiteral("Státusz")};
// Column of the contract number, counted from 0, in both result lists ("Szerz azon") and in the
// itemised list ("Szerz ID"). It is given width 0, yet its text is what the handlers read to
// identify the contract.
constexpr int kSzerzOszlop = 6;

// The number of a list cell as the complaint stores it (0 for an empty cell).
double cellNumber(const Racs& g, int row, int col) {
    // Text that numericValue can make nothing of counts as 0 as well, so a blank amount does not
    // stop a complaint.
    return legacy::numericValue(g.textMatrix(row, col)).value_or(0);
}

// True when the current row lies below the headings and inside the grid. With one fixed row and
// rows() at 1, row 0 fails the first test and row 1 the second, so a grid holding only its heading
// has no data row.
bool dataRow(const Racs& g) {
    return g.row() >= g.fixedRows() && g.row() < g.rows();
}

}  // namespace

// The order of the steps matters: the form supplies the controls, the frames and layouts take them
// in, the signals are connected, and Form_Load comes last, when the handlers its selections
// trigger can already use every control.
JutEllTavrin::JutEllTavrin(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmJutEllTavrin"));
    setWindowTitle(caption());

    mezok_ = std::make_unique<FieldForm>(this, anniversaryWindowFields());
    const FieldForm& f = *mezok_;
    const auto gomb = [&f](const char* nev) { return f.as<QPushButton>(QString::fromUtf8(nev)); };
    const auto lista = [&f](const char* nev) { return f.as<QComboBox>(QString::fromUtf8(nev)); };
    const auto racs = [&f](const char* nev) { return f.as<Racs>(QString::fromUtf8(nev)); };
    cmbValtas = gomb("cmbValtas");
    cmbEvfordulo = lista("cmbEvfordulo");
    // The position in the list stands for the month: cmdSzures_Click adds 1 to it, so position 0
    // gives 1 and position 11 gives 12. The items must stay in calendar order.
    for (int m = 1; m <= 12; ++m) cmbEvfordulo->addItem(legacy::monthName(m));
    cmbBiztosito = lista("cmbBiztosito");
    cmbModozat = lista("cmbModozat");
    cmbZarasID1 = lista("cmbZarasID(1)");
    cmbZarasID2 = lista("cmbZarasID(2)");
    cmdSzures = gomb("cmdSzures");
    Text1 = f.as<QLineEdit>(QStringLiteral("Text1"));
    grdKotesiJutalek = racs("grdKotesiJutalek");
    grdFenntJutalek = racs("grdFenntJutalek");
    grdTetelesJutalek = racs("grdTetelesJutalek");
    grdEvesDijak = racs("grdEvesDijak");
    cmdRosszJut = gomb("cmdRosszJut");
    ÉvesDíj = f.as<OsszegMezo>(QStringLiteral("ÉvesDíj"));
    ÉvesDíj->setFormatum(QStringLiteral("#,##0.00 Ft"));
    txtEvesDijErv = f.as<DatumMezo>(QStringLiteral("txtEvesDijErv"));
    // Starting value only: a click on an acquisition row puts another date here.
    txtEvesDijErv->setText(QStringLiteral("1980.01.01"));
    cmbEvesDij = gomb("cmbEvesDij");
    cmdListaNyomtat = gomb("cmdListaNyomtat");
    grdReklamacio = racs("grdReklamacio");

    fraJutEll = nevvel(new QGroupBox(QStringLiteral("Jutalékellenörző"), this), "fraJutEll");
    Frame5 = nevvel(new QGroupBox(QStringLiteral("Szerződés éves díja"), fraJutEll), "Frame5");
    mezok_->layOut(new QGridLayout(Frame5), 0, QStringLiteral("dij"));
    fraReklamacio = nevvel(new QGroupBox(QStringLiteral("Reklamált jutalékok"), this), "fraReklamacio");

    for (Racs* g : {grdKotesiJutalek, grdFenntJutalek, grdTetelesJutalek, grdEvesDijak, grdReklamacio})
        g->setSelectionMode(Racs::SoronkentiKijeloles);
    listaFejlec(*grdKotesiJutalek, kEredmenyFejlec, {kSzerzOszlop});
    listaFejlec(*grdFenntJutalek, kEredmenyFejlec, {kSzerzOszlop});
    listaFejlec(*grdTetelesJutalek, kTetelesFejlec, {kSzerzOszlop});
    listaFejlec(*grdEvesDijak, kEvesDijFejlec, {0});
    listaFejlec(*grdReklamacio, kReklamacioFejlec, {});
    // One width for each heading in kReklamacioFejlec. The zeros at positions 7 and 8 hide "Szerz
    // azon" and "Azon", which is why listaFejlec was given no columns to hide for this grid. A new
    // heading needs a width here and a higher loop bound.
    const int szelessegek[] = {2475, 1950, 1845, 1380, 1635, 1380, 1755, 0, 0, 1965, 960};
    for (int c = 0; c < 11; ++c) grdReklamacio->setColWidthTwips(c, szelessegek[c]);

    // Layouts: the filter row, the two result lists, the itemised list with the premium history.
    auto* szuro = new QHBoxLayout;
    auto* szurok = new QGridLayout;
    mezok_->layOutCells(szurok, 0, QStringLiteral("szuro"));
    szuro->addLayout(szurok, 1);
    auto* gombok = new QVBoxLayout;
    gombok->addWidget(cmdSzures);
    gombok->addWidget(Text1);
    gombok->addWidget(cmdRosszJut);
    gombok->addStretch(1);
    szuro->addLayout(gombok);

    auto* ellenorzes = new QVBoxLayout(fraJutEll);
    ellenorzes->addLayout(szuro);
    auto* listak = new QHBoxLayout;
    listak->addWidget(grdKotesiJutalek, 1);
    listak->addWidget(grdFenntJutalek, 1);
    ellenorzes->addLayout(listak, 2);
    auto* also = new QHBoxLayout;
    also->addWidget(grdTetelesJutalek, 2);
    auto* dijak = new QVBoxLayout;
    dijak->addWidget(grdEvesDijak, 1);
    dijak->addWidget(Frame5);
    also->addLayout(dijak, 1);
    ellenorzes->addLayout(also, 1);

    auto* reklamacio = new QVBoxLayout(fraReklamacio);
    reklamacio->addWidget(cmdListaNyomtat, 0, Qt::AlignLeft);
    reklamacio->addWidget(grdReklamacio, 1);

    auto* fo = new QVBoxLayout(this);
    fo->addWidget(cmbValtas, 0, Qt::AlignLeft);
    fo->addWidget(fraJutEll, 1);
    fo->addWidget(fraReklamacio, 1);
    // Just one of the two frames is shown at a time, and cmbValtas_Click decides its direction
    // from fraJutEll alone, so the window has to start with this one hidden.
    fraReklamacio->hide();

    // Emptying the combo or setting it to -1, as Form_Load does, also signals a change; the index
    // test keeps that from asking for the modes of no insurer.
    connect(cmbBiztosito, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0) cmbBiztosito_Click();
    });
    // Only the first period's combo is connected, so a last period picked by hand stays until the
    // first one changes again.
    connect(cmbZarasID1, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0) cmbZarasID_Click();
    });
    connect(cmdSzures, &QPushButton::clicked, this, &JutEllTavrin::cmdSzures_Click);
    connect(grdKotesiJutalek, &Racs::dblClick, this, &JutEllTavrin::grdKotesiJutalek_DblClick);
    connect(grdFenntJutalek, &Racs::dblClick, this, &JutEllTavrin::grdFenntJutalek_DblClick);
    connect(grdKotesiJutalek->table(), &QTableWidget::cellClicked, this,
            [this] { grdKotesiJutalek_Click(); });
    connect(grdTetelesJutalek, &Racs::dblClick, this, &JutEllTavrin::grdTetelesJutalek_DblClick);
    connect(cmbEvesDij, &QPushButton::clicked, this, &JutEllTavrin::cmbEvesDij_Click);
    // Key presses go to the table inside the grid, not to this window, so Delete is caught by
    // filtering that table's events.
    grdEvesDijak->table()->installEventFilter(this);
    connect(cmdRosszJut, &QPushButton::clicked, this, &JutEllTavrin::cmdRosszJut_Click);
    connect(cmbValtas, &QPushButton::clicked, this, &JutEllTavrin::cmbValtas_Click);
    connect(cmdListaNyomtat, &QPushButton::clicked, this, &JutEllTavrin::cmdListaNyomtat_Click);

    Form_Load();
}

JutEllTavrin::~JutEllTavrin() = default;

// Takes a grid back to its heading row: the row count of 1 drops the data rows, then the columns
// and headings are set and those in rejtett get width 0. The four lists of the check pass through
// here before each refill, so rows of the previous query cannot remain below a shorter or empty
// result.
void JutEllTavrin::listaFejlec(Racs& g, const QStringList& fejlec, const QList<int>& rejtett) {
    g.setRows(1);
    g.setCols(int(fejlec.size()));
    g.setHeadings(fejlec);
    for (int c : rejtett) g.setColWidth(c, 0);
}

void JutEllTavrin::Form_Load() {
    cmbEvfordulo->setCurrentIndex(0);
    guardAction(
        QStringLiteral("Hiba történt az ablak betöltése közben."),
        [&] {
            db::Connection& conn = munkamenet().fo();
            db::ResultSet biztositok = insurersWithModes(conn);
            KomboToltesRekordbol(biztositok, cmbBiztosito, QStringLiteral("biztkod"), ElsoSorNincs,
                                 QStringLiteral("Biztneve"));
            // No insurer is preselected, so the mode list stays empty until the user chooses one.
            cmbBiztosito->setCurrentIndex(-1);
            const db::ResultSet idoszakok = closingPeriods(conn);
            // With no closing periods there is nothing to select, and both period combos stay
            // empty.
            if (idoszakok.recordCount() == 0) return;
            for (QComboBox* c : {cmbZarasID1, cmbZarasID2}) {
                c->clear();
                // Column 0, the Zaras_ID, becomes the item's data and column 1, the period's name,
                // its text. The text is more than a label: cmdSzures_Click works out the first day
                // of the range from it.
                for (int i = 0; i < idoszakok.recordCount(); ++i)
                    c->addItem(idoszakok.at(i, 1).toString(), idoszakok.at(i, 0));
            }
            cmbZarasID1->setCurrentIndex(0);
            // The periods come newest first, so position 0 makes both ends of the range the newest
            // period.
            cmbZarasID2->setCurrentIndex(0);
        },
        caption());
}

void JutEllTavrin::cmbBiztosito_Click() {
    guardAction(
        QStringLiteral("Hiba történt a módozatok betöltése közben."),
        [&] {
            db::ResultSet modok = insurerModes(munkamenet().fo(), KomboItemDataOlvas(cmbBiztosito));
            KomboToltesRekordbol(modok, cmbModozat, QStringLiteral("modkod"), ElsoSorNincs,
                                 QStringLiteral("modneve"));
        },
        caption());
}

void JutEllTavrin::cmbZarasID_Click() {
    const int i = cmbZarasID1->currentIndex();
    if (i >= 0) cmbZarasID2->setCurrentIndex(lastPeriodPosition(i));
}

// The filter is read from the controls before the guarded part starts. elsoNap comes from the
// displayed name of the first period, not from its number, and is invalid when that name does not
// begin with a year and a month.
void JutEllTavrin::cmdSzures_Click() {
    AnniversaryFilter f;
    f.elsoIdoszak = KomboItemDataOlvas(cmbZarasID1);
    f.utolsoIdoszak = KomboItemDataOlvas(cmbZarasID2);
    f.honap = cmbEvfordulo->currentIndex() + 1;
    f.modozat = KomboItemDataOlvas(cmbModozat);
    f.elsoNap = periodFirstDay(cmbZarasID1->currentText());
    // One field list serves both grids, in the order of kEredmenyFejlec. Entry 3 is left empty
    // because the expected rate has a different field name in each query; it is filled in before
    // each use.
    const QStringList mezok{QStringLiteral("ktvszam"), QStringLiteral("kezdet"),
                            QStringLiteral("edij"),    QString(),
                            QStringLiteral("Jutalek"), QStringLiteral("KapottJut"),
                            QStringLiteral("SzerzID"), QStringLiteral("Storno")};
    guardAction(
        QStringLiteral("Hiba történt a jutalékok ellenőrzése közben."),
        [&] {
            db::Connection& conn = munkamenet().fo();
            // Each query runs before its own grid is emptied, so when one fails, that grid keeps
            // its earlier rows. If the second fails, the acquisition list is already the new one.
            db::ResultSet kotesi = acquisitionCheck(conn, f);
            QStringList k = mezok;
            k[3] = QStringLiteral("modjutkpri");
            listaFejlec(*grdKotesiJutalek, kEredmenyFejlec, {kSzerzOszlop});
            RacsToltesRekordbol(4, *grdKotesiJutalek, kotesi, k);
            // Placed between the two queries, so it applies from the maintenance query on; the
            // acquisition query above runs under the setting the connection had before.
            conn.setCommandTimeout(0);
            db::ResultSet fennt = maintenanceCheck(conn, f);
            k[3] = QStringLiteral("MODFENPRI");
            listaFejlec(*grdFenntJutalek, kEredmenyFejlec, {kSzerzOszlop});
            RacsToltesRekordbol(4, *grdFenntJutalek, fennt, k);
        },
        caption());
}

// Shared by the double clicks of both result lists. The policy number is shown even when the
// contract cell holds no number, but then the remembered contract stays as it was and nothing is
// loaded.
void JutEllTavrin::tetelesJutalek(Racs& lista) {
    if (!dataRow(lista)) return;
    const int r = lista.row();
    Text1->setText(lista.textMatrix(r, 0));
    bool ok = false;
    const qint64 szerz = lista.textMatrix(r, kSzerzOszlop).toLongLong(&ok);
    if (!ok) return;
    // The contract and the policy number are remembered as a pair, before the query, so they hold
    // even if loading fails. A policy number may belong to several contracts, and the pair lets
    // cmbEvesDij_Click use the one clicked without a search.
    sourceContract_ = szerz;
    // Read back from Text1 rather than from the cell, since the later comparison is with what the
    // field holds.
    sourcePolicy_ = Text1->text();
    guardAction(
        QStringLiteral("Hiba történt a kapott jutalékok betöltése közben."),
        [&] {
            db::ResultSet rs = itemisedReceived(munkamenet().fo(), szerz, KomboItemDataOlvas(cmbZarasID1),
                                                KomboItemDataOlvas(cmbZarasID2));
            listaFejlec(*grdTetelesJutalek, kTetelesFejlec, {kSzerzOszlop});
            RacsToltesRekordbol(
                4, *grdTetelesJutalek, rs,
                {QStringLiteral("ktvszam"), QStringLiteral("evesdij"), QStringLiteral("jutalap"),
                 QStringLiteral("szazalek"), QStringLiteral("osszeg"), QStringLiteral("juttipus"),
                 QStringLiteral("Szerződéssorszáma"), QStringLiteral("TERHKEZD"), QStringLiteral("TERHVEGE"),
                 QStringLiteral("IdoszakNev")});
        },
        caption());
}

// Does the single click's work itself, so the premium history and the itemised list belong to the
// same contract whatever click signals came before.
void JutEllTavrin::grdKotesiJutalek_DblClick() {
    grdKotesiJutalek_Click();
    tetelesJutalek(*grdKotesiJutalek);
}

void JutEllTavrin::grdKotesiJutalek_Click() {
    if (!dataRow(*grdKotesiJutalek)) return;
    // Offers a start date twelve months from today; 29 February becomes 28 February, as addMonths
    // falls back to the month's last day. This happens before the contract number is checked, so
    // the date changes even for a row without one.
    txtEvesDijErv->setText(legacy::shortDateText(clock::today().addMonths(12)));
    bool ok = false;
    const qint64 szerz = grdKotesiJutalek->textMatrix(grdKotesiJutalek->row(), kSzerzOszlop).toLongLong(&ok);
    if (ok) evesDijak(szerz);
}

void JutEllTavrin::evesDijak(qint64 szerzodes) {
    // Remembered so that grdEvesDijak_KeyDown can reload the same contract's history after a
    // deletion.
    historyContract_ = szerzodes;
    guardAction(
        QStringLiteral("Hiba történt az éves díjak betöltése közben."),
        [&] {
            db::ResultSet rs = premiumHistory(munkamenet().fo(), szerzodes);
            listaFejlec(*grdEvesDijak, kEvesDijFejlec, {0});
            RacsToltesRekordbol(4, *grdEvesDijak, rs,
                                {QStringLiteral("szerzid"), QStringLiteral("ErvenyesKezdete"),
                                 QStringLiteral("ErvenyesVege"), QStringLiteral("evesdij")});
        },
        caption());
}

// Column 1 of the itemised list is the annual premium. It is only copied into the field; nothing
// is stored until cmbEvesDij is pressed.
void JutEllTavrin::grdTetelesJutalek_DblClick() {
    if (dataRow(*grdTetelesJutalek))
        ÉvesDíj->setText(grdTetelesJutalek->textMatrix(grdTetelesJutalek->row(), 1));
}

void JutEllTavrin::cmbEvesDij_Click() {
    guardAction(
        QStringLiteral("Hiba történt az éves díj rögzítése közben."),
        [&] {
            db::Connection& conn = munkamenet().fo();
            // The contract of the row the policy number came from; a typed number must name one.
            QVariant szerz = sourceContract_ >= 0 ? QVariant(sourceContract_) : QVariant();
            // Example: a double click brings in contract 812 with its policy number, and the
            // premium goes to 812 while Text1 is unchanged. Once the number is edited,
            // contractsOfPolicy decides: one contract is used, several stop the recording with a
            // warning, and none passes an invalid contract on to recordPremium.
            if (sourceContract_ < 0 || Text1->text() != sourcePolicy_) {
                const QList<QVariant> talalt = contractsOfPolicy(conn, Text1->text());
                if (talalt.size() > 1) {
                    showMessage(severalContractsMessage(), caption(), Icon::Warning);
                    return;
                }
                szerz = talalt.isEmpty() ? QVariant() : talalt.first();
            }
            // When the field yields no value, its raw text is passed on instead, so recordPremium
            // gets what was typed and not an invented 0. Its answer is either a message to show or
            // nothing.
            const QVariant dij = ÉvesDíj->value();
            const PremiumEntry e{szerz, dij.isNull() ? ÉvesDíj->text() : legacy::generalText(dij.toDouble()),
                                 txtEvesDijErv->text()};
            if (const auto uzenet = recordPremium(conn, e)) showMessage(*uzenet, caption(), Icon::Warning);
        },
        caption());
}

void JutEllTavrin::grdEvesDijak_KeyDown(int keyCode) {
    // 46 is the code eventFilter passes for Delete; other keys arrive as 0 and end here.
    if (keyCode != 46 || !dataRow(*grdEvesDijak)) return;
    const int r = grdEvesDijak->row();
    bool ok = false;
    const qint64 szerz = grdEvesDijak->textMatrix(r, 0).toLongLong(&ok);
    // The first ten characters are the date in "yyyy.mm.dd". Contract and first day together pick
    // the records to remove, so both must be readable before the user is asked.
    const auto kezdete = legacy::parseDate(grdEvesDijak->textMatrix(r, 1).left(10));
    if (!ok || !kezdete) return;
    if (!askYesNo(QStringLiteral("Kitöröljem a kijelölt sort?"), caption())) return;
    // The list is reloaded only after a deletion that succeeded; after a failure it stays as
    // shown.
    if (guardAction(
            QStringLiteral("Hiba történt az éves díj törlése közben."),
            [&] { deleteAnnualPremium(munkamenet().fo(), szerz, *kezdete); }, caption()))
        evesDijak(historyContract_);
}

// The key is only observed: the event still goes to the base class, whose result is returned, so
// the table keeps handling its own keys.
bool JutEllTavrin::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grdEvesDijak->table() && event->type() == QEvent::KeyPress)
        grdEvesDijak_KeyDown(static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete ? 46 : 0);
    return QWidget::eventFilter(watched, event);
}

// Loads the itemised list only. The premium history and the offered start date stay with the
// acquisition row clicked last.
void JutEllTavrin::grdFenntJutalek_DblClick() {
    tetelesJutalek(*grdFenntJutalek);
}

void JutEllTavrin::cmdRosszJut_Click() {
    const QString t = Text1->text();
    Racs* forras = nullptr;
    // The complaint's source is the list whose current row shows the policy number in Text1. The
    // acquisition list is tried first and wins when both match; with no match, for instance after
    // Text1 was edited, nothing is recorded.
    for (Racs* g : {grdKotesiJutalek, grdFenntJutalek})
        if (!forras && dataRow(*g) && g->textMatrix(g->row(), 0) == t) forras = g;
    if (!forras) return;
    const int r = forras->row();
    bool ok = false;
    Complaint c;
    c.szerzodes = forras->textMatrix(r, kSzerzOszlop).toLongLong(&ok);
    if (!ok) return;
    c.ktvszam = t;
    c.elsoIdoszak = KomboItemDataOlvas(cmbZarasID1);
    c.utolsoIdoszak = KomboItemDataOlvas(cmbZarasID2);
    // The figures are taken as displayed. With 12000 in column 4 and 9000 in column 5, the
    // complaint holds 12000 as expected and 9000 as received.
    c.szamolt = cellNumber(*forras, r, 4);
    c.kapott = cellNumber(*forras, r, 5);
    c.evesDij = cellNumber(*forras, r, 2);
    c.vartSzazalek = cellNumber(*forras, r, 3);
    // The confirmation follows every run that did not fail, whether recordComplaint added a row or
    // found one for the same contract and range.
    if (guardAction(
            QStringLiteral("Hiba történt a reklamáció rögzítése közben."),
            [&] { recordComplaint(munkamenet().fo(), c, munkamenet().FelhasznaloKod); }, caption()))
        showMessage(QStringLiteral("A tételt rögzítettem."), caption());
}

void JutEllTavrin::cmbValtas_Click() {
    // isVisibleTo asks whether the frame would show along with the window, so the switch also
    // works while the window itself is not on screen, when isVisible would be false.
    if (fraJutEll->isVisibleTo(this)) {
        fraJutEll->hide();
        guardAction(
            QStringLiteral("Hiba történt a reklamációk betöltése közben."),
            [&] {
                db::ResultSet rs = complaintList(munkamenet().fo());
                // Only the row count is reset: the headings and column widths were set once in the
                // constructor and must stay.
                grdReklamacio->setRows(1);
                RacsToltesRekordbol(
                    4, *grdReklamacio, rs,
                    {QStringLiteral("ktvszam"), QStringLiteral("IdoszakKezd"), QStringLiteral("IdoszakVege"),
                     QStringLiteral("EvesDij"), QStringLiteral("VartJutSz"), QStringLiteral("SzamoltJut"),
                     QStringLiteral("KapottJut"), QStringLiteral("SzerzID"), QStringLiteral("ID"),
                     QStringLiteral("Elteres"), QStringLiteral("Statusz")});
            },
            caption());
        // Outside the guarded part, so the view switches even when loading the complaints failed.
        // The button's text names the view it leads to.
        fraReklamacio->show();
        cmbValtas->setText(QStringLiteral("Jutalék ellenőrzés"));
    } else {
        // Going back loads nothing; the check's lists are as they were left.
        fraJutEll->show();
        fraReklamacio->hide();
        cmbValtas->setText(QStringLiteral("Reklamált jutalékok"));
    }
}

// The request carries a report code and this window but no rows, so the selection in the grid
// plays no part in it.
void JutEllTavrin::cmdListaNyomtat_Click() {
    reports::ReportRequest keres;
    keres.code = 25;
    keres.caller = this;
    guardAction(
        QStringLiteral("Hiba történt a lista nyomtatása közben."), [&] { reports::openReport(keres); },
        caption());
}

}  // namespace kelvora::commission::checking
