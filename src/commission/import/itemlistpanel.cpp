/*
 * Shows the loaded commission items in a summary grid, the items behind the chosen summary record
 * in a detail grid, and contracts that may belong to a chosen item in a third. A move in the
 * summary sets the current record of OsszesitoRekordhalmaz, from which the detail query takes its
 * keys; a double click on a detail row searches the candidates. Rewriting a policy number from a
 * candidate reloads the first two grids and then the other open panels. While ToltesSzamlalo is
 * below zero, moves in the summary are ignored.
 */
#include "commission/import/itemlistpanel.h"

#include "commission/import/candidatesearch.h"
#include "commission/import/itemlistfields.h"
#include "commission/import/itemlists.h"
#include "common/rules/actionguard.h"
#include "common/rules/listexport.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "common/widgets/gridparts.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "reports/reportrequest.h"
#include "reports/reportrunner.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kelvora::commission::import {

namespace {

// Leaves one row for the headings. Grid column i is entry i of the column array, so the fixed
// column numbers used further down depend on the order of that array.
template <std::size_t N>
void setUpGrid(Racs& grid, const std::array<ListColumn, N>& columns) {
    grid.setRows(1);
    grid.setCols(int(N));
    QStringList headings;
    for (const auto& c : columns) headings << QString::fromUtf8(c.heading);
    grid.setHeadings(headings);
    for (int i = 0; i < int(N); ++i) grid.setColWidthTwips(i, columns[i].twips);
}

// The names come in grid column order, which is how the fill knows which field belongs in which
// column.
template <std::size_t N>
QStringList fieldNames(const std::array<ListColumn, N>& columns) {
    QStringList out;
    for (const auto& c : columns) out << QString::fromUtf8(c.field);
    return out;
}

// Lowers the fill counter while a grid fills, so that the summary grid's moves are not taken
// for the user's; restored however the fill ends.
struct FillGuard {
    int& counter;
    // Subtracting and adding back the same amount lets guards nest: an inner one goes from -100 to
    // -200 and back, and the outer one still holds.
    explicit FillGuard(int& c) : counter(c) { counter -= 100; }
    ~FillGuard() { counter += 100; }
};

// The statement windows' lists open now: both windows list the same loaded items.
QList<ItemListPanel*>& openPanels() {
    static QList<ItemListPanel*> panels;
    return panels;
}

}  // namespace

// The widgets are created from the field table, then fetched by name and laid out. text1 belongs
// to the caller and is written by FGData_Click, so it has to outlive the panel's use.
ItemListPanel::ItemListPanel(QLineEdit* text1, QWidget* parent) : QWidget(parent), text1_(text1) {
    openPanels().append(this);
    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    mezok_ = std::make_unique<FieldForm>(this, itemListFields());
    const FieldForm& f = *mezok_;
    const auto jelolo = [&f](const char* nev) { return f.as<QCheckBox>(QString::fromUtf8(nev)); };
    const auto gomb = [&f](const char* nev) { return f.as<QPushButton>(QString::fromUtf8(nev)); };
    chkBeazon = jelolo("chkBeazon");
    chkCsakAktualis = jelolo("chkCsakAktualis");
    cmbJutListaExcelbe = gomb("cmbJutListaExcelbe");
    CmdB[0] = gomb("CmdB(0)");
    chkHibaListaExcelbe = jelolo("chkHibaListaExcelbe");
    cmdDuplaTetelek = gomb("cmdDuplaTetelek");
    for (int i = 0; i < 2; ++i) FGData[i] = f.as<Racs>(QStringLiteral("FGData(%1)").arg(i));
    grdSzerzodesek = f.as<Racs>(QStringLiteral("grdSzerzodesek"));

    auto* filters = new QHBoxLayout;
    filters->addWidget(chkBeazon);
    filters->addWidget(chkCsakAktualis);
    filters->addStretch(1);
    filters->addWidget(cmbJutListaExcelbe);
    filters->addWidget(CmdB[0]);
    filters->addWidget(chkHibaListaExcelbe);
    filters->addWidget(cmdDuplaTetelek);
    top->addLayout(filters);

    setUpGrid(*FGData[0], summaryColumns());
    setUpGrid(*FGData[1], detailColumns());
    grdSzerzodesek->setRows(1);
    grdSzerzodesek->setCols(int(candidateColumns().size()));
    auto* grids = new QHBoxLayout;
    grids->addWidget(FGData[0], 2);
    grids->addWidget(FGData[1], 3);
    top->addLayout(grids, 3);
    top->addWidget(grdSzerzodesek, 1);

    // The clicked signal comes from the user's clicks and not from setChecked, so setting a box in
    // code does not start a query.
    connect(chkBeazon, &QCheckBox::clicked, this, [this] { JutTetelekReszletes(); });
    connect(chkCsakAktualis, &QCheckBox::clicked, this, [this] { JutTetelekOsszesito(); });
    connect(cmbJutListaExcelbe, &QPushButton::clicked, this, [this] { cmbJutListaExcelbe_Click(); });
    connect(CmdB[0], &QPushButton::clicked, this, [this] { HibaListaKeszit(); });
    connect(cmdDuplaTetelek, &QPushButton::clicked, this, [this] { cmdDuplaTetelek_Click(); });
    // Connected after the grids were set up, so the setup itself cannot reach the handler.
    connect(FGData[0], &Racs::rowColChange, this, [this] { FGData_RowColChange(); });
    for (Racs* g : FGData) connect(g->table(), &QTableWidget::cellClicked, this, [this] { FGData_Click(); });
    connect(FGData[1], &Racs::dblClick, this, [this] { FGData_DblClick(); });
    connect(grdSzerzodesek, &Racs::dblClick, this, [this] { grdSzerzodesek_DblClick(); });
}

ItemListPanel::~ItemListPanel() {
    // Without this, itemsChangedHere in another panel would call into a destroyed one.
    openPanels().removeAll(this);
}

QString ItemListPanel::caption() const {
    return window()->windowTitle();
}

// Keeps the result set beside the grid, because the other methods find a record by its grid row
// less the fixed rows. The detail grid is not reloaded here; callers that need it call
// JutTetelekReszletes afterwards.
void ItemListPanel::JutTetelekOsszesito() {
    guardAction(
        QStringLiteral("A betöltött tételek összesítése nem sikerült."),
        [&] {
            OsszesitoRekordhalmaz = summaryRows(munkamenet().fo(), chkCsakAktualis->isChecked());
            FillGuard guard(ToltesSzamlalo);
            RacsToltesRekordbol(4, *FGData[0], OsszesitoRekordhalmaz, fieldNames(summaryColumns()));
        },
        caption());
}

// Loads the items behind the summary's current record, so the caller must have moved
// OsszesitoRekordhalmaz to the chosen row first. The candidate grid is emptied as well, since its
// contracts were found for an item of the previous list.
void ItemListPanel::JutTetelekReszletes() {
    // the rest of the list shown is not read for nothing
    RacsToltesElhagyasa(*FGData[1]);
    grdSzerzodesek->setRows(1);
    if (OsszesitoRekordhalmaz.recordCount() == 0) {
        FGData[1]->setRows(1);
        ReszletesRekordhalmaz = {};
        return;
    }
    const db::ResultSet& s = OsszesitoRekordhalmaz;
    guardAction(
        [&] {
            // Shared with the callback, because later portions arrive after this method has
            // returned.
            auto rows = std::make_shared<db::ResultSet>();
            FillGuard guard(ToltesSzamlalo);
            // the first screen now, the rest once it is painted
            RacsToltesReszenkent(
                14, *FGData[1],
                detailItemRows(munkamenet().fo(), s.value(QStringLiteral("biztosítóneve")).toString(),
                               s.value(QStringLiteral("uzletkotokod")), s.value(QStringLiteral("betoltes")),
                               chkBeazon->isChecked()),
                fieldNames(detailColumns()), rows, [this, rows](int first, int last) {
                    // Runs for each portion filled, so ReszletesRekordhalmaz holds the rows read
                    // so far; wholeDetail completes it for a caller that needs the full list.
                    ReszletesRekordhalmaz = *rows;
                    for (int r = first; r <= last; ++r)
                        FGData[1]->setCellAlignment(r, 9, Qt::AlignLeft | Qt::AlignVCenter);
                });
        },
        [](std::exception_ptr failure) -> QList<FailureMessage> {
            return {{describeFailure(failure), Icon::Critical}};
        },
        caption());
}

// Reloads both lists and finds the chosen record again by its three key fields, because its
// position may have moved: a new group sorted before record 4 makes it record 5. The key is read
// before the reload replaces the record set.
void ItemListPanel::refreshKeepingChoice() {
    const int chosen = FGData[0]->row() - FGData[0]->fixedRows();
    QVariantList key;
    const QStringList keyFields{QStringLiteral("biztosítóneve"), QStringLiteral("uzletkotokod"),
                                QStringLiteral("betoltes")};
    if (chosen >= 0 && chosen < OsszesitoRekordhalmaz.recordCount())
        for (const QString& f : keyFields) key << OsszesitoRekordhalmaz.at(chosen, f);
    JutTetelekOsszesito();
    for (int r = 0; !key.isEmpty() && r < OsszesitoRekordhalmaz.recordCount(); ++r) {
        QVariantList here;
        for (const QString& f : keyFields) here << OsszesitoRekordhalmaz.at(r, f);
        if (here != key) continue;
        // setRow would otherwise count as a user's move and load the detail once more; the record
        // is moved by hand instead, and the one load follows after the loop.
        FillGuard guard(ToltesSzamlalo);
        FGData[0]->setRow(r + FGData[0]->fixedRows());
        OsszesitoRekordhalmaz.moveTo(r);
        break;
    }
    JutTetelekReszletes();
}

// Skips this panel, whose own lists the caller has already reloaded.
void ItemListPanel::itemsChangedHere() {
    for (ItemListPanel* other : openPanels())
        if (other != this) other->refreshKeepingChoice();
}

// Finishes a fill still under way before giving the rows. The reference is to the member, so the
// next detail load changes what it shows.
const db::ResultSet& ItemListPanel::wholeDetail() {
    RacsToltesBefejezese(*FGData[1]);
    return ReszletesRekordhalmaz;
}

// Serves both grids: a click in the summary also gives the number in column 0 of the detail grid's
// current row.
void ItemListPanel::FGData_Click() {
    const Racs& d = *FGData[1];
    text1_->setText(d.textMatrix(d.row(), 0));
}

void ItemListPanel::FGData_RowColChange() {
    if (ToltesSzamlalo < 0) return;
    const int record = FGData[0]->row() - FGData[0]->fixedRows();
    // The heading row gives a negative record, and a row without a record behind it lies past the
    // end; both leave the detail as it is.
    if (record < 0 || record >= OsszesitoRekordhalmaz.recordCount()) return;
    OsszesitoRekordhalmaz.moveTo(record);
    JutTetelekReszletes();
}

// Sets the headings anew at each search, because a finished rewrite blanks them.
void ItemListPanel::writeCandidateHeadings() {
    grdSzerzodesek->setRows(1);
    const auto& cols = candidateColumns();
    grdSzerzodesek->setCols(int(cols.size()));
    QStringList headings;
    for (const auto& c : cols) headings << QString::fromUtf8(c.heading);
    grdSzerzodesek->setHeadings(headings);
    for (int i = 0; i < int(cols.size()); ++i) grdSzerzodesek->setColWidthTwips(i, cols[i].twips);
}

void ItemListPanel::FGData_DblClick() {
    writeCandidateHeadings();
    const Racs& summary = *FGData[0];
    const Racs& detail = *FGData[1];
    // Checked after the headings are written, so a double click without an item leaves the
    // candidate grid empty but headed.
    if (detail.row() < detail.fixedRows() || detail.rows() <= detail.fixedRows()) return;
    const QString insurer = summary.textMatrix(summary.row(), 0);
    const QString client = detail.textMatrix(detail.row(), 1);
    const QString plate = detail.textMatrix(detail.row(), 8);
    Munkamenet& m = munkamenet();
    guardAction(
        QStringLiteral("A szerződések keresése nem sikerült."),
        [&] {
            // The result goes into the session's shared record set, so each search replaces what
            // was there before.
            m.MegosztottRekordhalmaz = candidateContracts(m.fo(), insurer, client, plate);
            RacsToltesRekordbol(3, *grdSzerzodesek, m.MegosztottRekordhalmaz, fieldNames(candidateColumns()));
        },
        caption());
}

// Gives the chosen candidate contract the policy number of the detail grid's current row.
// Candidate column 1 holds the present number, 6 the contract's id and 8 the vehicle line.
void ItemListPanel::grdSzerzodesek_DblClick() {
    const Racs& c = *grdSzerzodesek;
    const Racs& detail = *FGData[1];
    if (c.row() < c.fixedRows() || c.rows() <= c.fixedRows()) return;
    const QString current = withoutBlanks(c.textMatrix(c.row(), 1));
    const QString fresh = withoutBlanks(detail.textMatrix(detail.row(), 0));
    bool ok = false;
    const qlonglong contract = withoutBlanks(c.textMatrix(c.row(), 6)).toLongLong(&ok);
    // An empty or non-numeric id cell makes the conversion fail, so no rewrite starts without a
    // contract and a new number.
    if (!ok || fresh.isEmpty()) return;
    // A fleet contract's row stands for one vehicle line, whose own number is rewritten.
    bool lineOk = false;
    const qlonglong line = withoutBlanks(c.textMatrix(c.row(), 8)).toLongLong(&lineOk);
    if (!askYesNo(rewriteQuestion(current, fresh), caption())) return;
    if (!guardAction(
            QStringLiteral("A kötvényszám átírása nem sikerült."),
            [&] {
                // A blank line cell is passed as a null value, which tells the rewrite that no
                // vehicle line was chosen.
                rewritePolicyNumber(munkamenet().fo(), contract, lineOk ? QVariant(line) : QVariant(), fresh);
            },
            caption()))
        return;
    // Reached only after a successful rewrite; on refusal or failure the candidates stay for
    // another try.
    grdSzerzodesek->setRows(1);
    grdSzerzodesek->setHeadings(QStringList(grdSzerzodesek->cols(), QString()));
    const int summaryRow = FGData[0]->row();
    JutTetelekOsszesito();
    // The summary row is kept by position here, and only if the reloaded list is still long
    // enough.
    if (summaryRow < FGData[0]->rows()) FGData[0]->setRow(summaryRow);
    const int record = FGData[0]->row() - FGData[0]->fixedRows();
    if (record >= 0 && record < OsszesitoRekordhalmaz.recordCount()) OsszesitoRekordhalmaz.moveTo(record);
    JutTetelekReszletes();
    itemsChangedHere();
}

void ItemListPanel::exportList(db::ResultSet rows, const QString& name) {
    Munkamenet& m = munkamenet();
    m.ExportFajlNev = name;
    ListaExcelbeMent(rows, m.ExportFajlNev);
    // The name is read again after the save, and an empty one means there is no file to open.
    if (!m.ExportFajlNev.isEmpty()) ListaFajlMegnyit(m.ExportFajlNev);
}

void ItemListPanel::cmbJutListaExcelbe_Click() {
    guardAction(
        QStringLiteral("A jutalékeltérés-lista nem készült el."),
        [&] { exportList(differenceRows(munkamenet().fo()), QStringLiteral("JutalékeltérésLista")); },
        caption());
}

void ItemListPanel::HibaListaKeszit() {
    // The check box picks the form of the error list: a file written from the missing policies, or
    // report 508 opened for this window.
    if (chkHibaListaExcelbe->isChecked()) {
        guardAction(
            QStringLiteral("A hibalista nem készült el."),
            [&] { exportList(missingPolicyRows(munkamenet().fo()), QStringLiteral("jutalék_hibalista")); },
            caption());
        return;
    }
    reports::ReportRequest request;
    request.code = 508;
    request.caller = window();
    reports::openReport(request);
}

void ItemListPanel::cmdDuplaTetelek_Click() {
    // An exception from the query or from writing the file ends in this one message.
    guardAction(
        QStringLiteral("A dupla tételek listája nem készült el."),
        [&] { exportList(duplicateRows(munkamenet().fo()), QStringLiteral("DuplaTetelek")); }, caption());
}

}  // namespace kelvora::commission::import
