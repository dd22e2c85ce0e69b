/*
 * Runs the review on screen: a query fills the upper grid, the row chosen there fills the lower
 * grid and the two labels, and a double-click or the bulk button turns items into binding ones.
 * The upper grid is also the working state, since the handlers read the item, contract and fleet
 * line ids back from its zero-width columns. Two members support this: one holds back the row
 * handler during a fill, the other remembers the date text the list was made with.
 */
#include "commission/structures/bindingreviewwindow.h"

#include "commission/import/statementinsurers.h"
#include "commission/structures/bindingreview.h"
#include "commission/structures/bindingreviewfields.h"
#include "common/rules/actionguard.h"
#include "common/rules/listexport.h"
#include "common/rules/prompt.h"
#include "common/rules/rights.h"
#include "common/rules/scopedvalue.h"
#include "common/rules/session.h"
#include "common/widgets/datefield.h"
#include "common/widgets/formbuilder.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/namedcontrol.h"
#include "common/widgets/windowregistry.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvora::commission::structures {

namespace {

// field is the column name in the result set, and twips the width, 1440 to the inch. A width of 0
// keeps a column out of sight while its text can still be read.
struct GridColumn {
    const char* heading;
    const char* field;
    int twips;
};

// Has to keep the order of BindingColumn, whose numbers the handlers use on this grid: entry 11 is
// the item id, 12 the fleet line and 13 the contract.
constexpr GridColumn kItemColumns[] = {
    {"Szerződés kezdete", "kezdet", 1440}, {"Biztosító", "biztneve", 2000},
    {"Módozat", "modneve", 1650},          {"Kötvényszám", "ktvszam", 1650},
    {"Ügyfél neve", "ugnev", 1320},        {"Rendszám", "rendszam", 915},
    {"Jutalék alap", "jutalap", 960},      {"Jutalék %", "jutszazal", 825},
    {"Jutalék összeg", "jutosszeg", 1140}, {"Érvényes -tól", "ervtol", 1100},
    {"Érvényes -ig", "ervig", 1100},       {"id", "id", 0},
    {"b_szerz_id", "b_szerzodesid", 0},    {"szerzid", "szerzid", 0},
    {"Üzletkötő", "ukneve1", 2000},
};

// The field names are the aliases in receivedOnContract(); an alias changed there has to change
// here.
constexpr GridColumn kReceivedColumns[] = {
    {"Időszak kezdete", "terhkezd", 1440},
    {"Időszak vége", "terhvege", 1125},
    {"Jutalék alap", "jutalap", 990},
    {"Jutalék %", "szazalek", 900},
    {"Jutalék összeg", "osszeg", 1320},
    {"Jutalék típus", "juttipus", 1050},
    {"Elszámolási időszak", "idoszaknev", 1530},
};

const QColor kTurned = QColor(0x80, 0x80, 0x80);
const QString kTitle = QStringLiteral("Kötési jutalékok");

// N is deduced from the array, so the column count follows the table. Cutting the grid to one row
// drops the data of the previous fill, and the returned names tell the fill which field goes into
// which column.
template <size_t N>
QStringList prepare(Racs& grid, const GridColumn (&columns)[N]) {
    grid.setRows(1);
    grid.setCols(int(N));
    QStringList headings, fields;
    for (size_t i = 0; i < N; ++i) {
        grid.setColWidthTwips(int(i), columns[i].twips);
        headings << QString::fromUtf8(columns[i].heading);
        fields << QString::fromUtf8(columns[i].field);
    }
    grid.setHeadings(headings);
    return fields;
}

}  // namespace

fraKotesiJutalekok::fraKotesiJutalekok(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fraKotesiJutalekok"));
    setWindowTitle(kTitle);

    mezok_ = std::make_unique<FieldForm>(this, bindingReviewWindowFields());
    const FieldForm& f = *mezok_;
    const auto gomb = [&f](const char* nev) { return f.as<QPushButton>(QString::fromUtf8(nev)); };
    FőBizt = f.as<TobboszlopKombo>(QStringLiteral("FőBizt"));
    Kezdete = f.as<DatumMezo>(QStringLiteral("Kezdete"));
    cmdLekerdez = gomb("cmdLekerdez");
    // Stays disabled until the date text first changes; nothing disables it again afterwards.
    cmdLekerdez->setEnabled(false);
    FGData0 = f.as<Racs>(QStringLiteral("FGData(0)"));
    FGData0->setSelectionMode(Racs::SoronkentiKijeloles);
    cmdAtallit = gomb("cmdAtallit");
    cmdAtallit->setEnabled(false);
    cmdExcelÁtadás = gomb("cmdExcelÁtadás");
    FGData1 = f.as<Racs>(QStringLiteral("FGData(1)"));
    FGData1->setSelectionMode(Racs::SoronkentiKijeloles);
    Label1_3 = f.as<QLabel>(QStringLiteral("Label1(3)"));
    Label1_4 = f.as<QLabel>(QStringLiteral("Label1(4)"));

    auto* filter = new QHBoxLayout;
    filter->addWidget(f.caption(QStringLiteral("FőBizt")));
    filter->addWidget(FőBizt, 1);
    filter->addWidget(f.caption(QStringLiteral("Kezdete")));
    filter->addWidget(Kezdete);
    filter->addWidget(cmdLekerdez);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdAtallit);
    buttons->addWidget(cmdExcelÁtadás);
    buttons->addStretch();

    auto* main = new QVBoxLayout(this);
    main->addLayout(filter);
    main->addWidget(new QLabel(
        QStringLiteral(
            "Jutaléktételek, melyek fenntartásiként kerültek be a feldolgozásba, de kötésinek látszanak:"),
        this));
    main->addWidget(FGData0, 3);
    main->addLayout(buttons);
    main->addWidget(
        new QLabel(QStringLiteral("A kiválasztott szerződésre eddig befolyt és elszámolt jutalékok:"), this));
    main->addWidget(FGData1, 2);
    main->addWidget(Label1_3);
    main->addWidget(Label1_4);

    // Set up before any query, so that the headings already show over empty grids.
    prepare(*FGData0, kItemColumns);
    prepare(*FGData1, kReceivedColumns);

    connect(Kezdete, &QLineEdit::textChanged, this, [this] { cmdLekerdez->setEnabled(true); });
    // Wraps a handler so that it runs inside guardAction(). The returned lambda copies the member
    // pointer, because the parameter no longer exists when the signal arrives.
    auto guarded = [this](void (fraKotesiJutalekok::*handler)()) {
        return [this, handler] {
            guardAction(
                kTitle, [&] { (this->*handler)(); }, kTitle);
        };
    };
    connect(cmdLekerdez, &QPushButton::clicked, this, guarded(&fraKotesiJutalekok::cmdLekerdez_Click));
    connect(cmdAtallit, &QPushButton::clicked, this, guarded(&fraKotesiJutalekok::cmdAtallit_Click));
    connect(cmdExcelÁtadás, &QPushButton::clicked, this, guarded(&fraKotesiJutalekok::cmdExcelÁtadás_Click));
    connect(FGData0, &Racs::rowColChange, this, guarded(&fraKotesiJutalekok::FGData_Click));
    connect(FGData0, &Racs::dblClick, this, guarded(&fraKotesiJutalekok::FGData_DblClick));

    guardAction(
        kTitle, [this] { Form_Load(); }, kTitle);
}

fraKotesiJutalekok::~fraKotesiJutalekok() = default;

// Name first, code second, in the column order the picker's field entry relies on. Clearing first
// keeps a repeated call from doubling the list.
void fraKotesiJutalekok::Form_Load() {
    FőBizt->clear();
    for (const auto& i : import::statementInsurers(munkamenet().fo())) FőBizt->addRow({i.name, i.code});
}

// With nothing chosen the empty string makes bindingCandidates() leave out the insurer condition.
QString fraKotesiJutalekok::insurer() const {
    if (FőBizt->listIndex() < 0) return {};
    return FőBizt->value().toString().trimmed();
}

// Text that yields no date becomes an invalid QDate, which bindingCandidates() takes as no lower
// limit.
QDate fraKotesiJutalekok::after() const {
    const DatumMezoTartalom t = datumMezoTartalom(Kezdete->text());
    return t.datum.value_or(QDate());
}

void fraKotesiJutalekok::showList() {
    db::ResultSet rows = bindingCandidates(munkamenet().fo(), {insurer(), after()});
    munkamenet().MegosztottRekordhalmaz = rows;
    const QStringList fields = prepare(*FGData0, kItemColumns);
    // Taken at the moment of listing, so the bulk question names the day behind the rows on show
    // even if the field has been edited since.
    listedDateText_ = Kezdete->text();
    {
        // Row changes during the fill would otherwise start FGData_Click() and its queries on a
        // half-filled grid.
        ScopedValue filling(filling_, true);
        RacsToltesRekordbol(4, *FGData0, rows, fields);
    }
    cmdAtallit->setEnabled(FGData0->rows() > FGData0->fixedRows());
}

void fraKotesiJutalekok::cmdLekerdez_Click() {
    showList();
}

// Shows the details of the current row. It leaves early during a fill, on an empty grid and on the
// heading row, where there are no ids to read.
void fraKotesiJutalekok::FGData_Click() {
    if (filling_) return;
    const int row = FGData0->row();
    if (FGData0->rows() <= FGData0->fixedRows() || row < FGData0->fixedRows()) return;
    const QString contract = FGData0->textMatrix(row, ColSzerzodes);
    // kHoldings gives a NULL here when the holding is the contract itself; both lookups treat a
    // blank or zero as no fleet line.
    const QString fleet = FGData0->textMatrix(row, ColFlotta);
    db::ResultSet received = receivedOnContract(munkamenet().fo(), contract, fleet);
    const QStringList fields = prepare(*FGData1, kReceivedColumns);
    Label1_3->clear();
    RacsToltesRekordbol(4, *FGData1, received, fields);
    Label1_3->setText(receivedLabel(received));
    if (const auto label = calculatedBindingLabel(munkamenet().fo(), contract, fleet))
        Label1_4->setText(*label);
}

void fraKotesiJutalekok::FGData_DblClick() {
    const int row = FGData0->row();
    if (FGData0->rows() <= FGData0->fixedRows() || row < FGData0->fixedRows()) return;
    const QString id = FGData0->textMatrix(row, ColId);
    // -1 marks a row already turned in this listing, so the question isn't asked again.
    if (id == QLatin1String("-1") || id.isEmpty()) return;
    if (!askYesNo(itemQuestion(FGData0->textMatrix(row, ColKotvenyszam), FGData0->textMatrix(row, ColOsszeg)),
                  kTitle))
        return;
    setItemBinding(munkamenet().fo(), id.toInt());
    for (int c = 0; c <= ColId; ++c) FGData0->setCellBackColor(row, c, kTurned);
    // Overwritten only after the update, which needs the real id. From then on both this handler
    // and the bulk change pass over the row. Another row of the same item keeps its id, but
    // turning it again changes nothing in the table.
    FGData0->setTextMatrix(row, ColId, QStringLiteral("-1"));
}

void fraKotesiJutalekok::cmdAtallit_Click() {
    if (!askYesNo(bulkQuestion(listedDateText_), kTitle)) return;
    // Only the items of the list shown, the turned ones (-1) left out.
    QVector<int> ids;
    for (int r = FGData0->fixedRows(); r < FGData0->rows(); ++r) {
        const QString id = FGData0->textMatrix(r, ColId);
        if (!id.isEmpty() && id != QLatin1String("-1")) ids << id.toInt();
    }
    setListedItemsBinding(munkamenet().fo(), ids);
    // Queries again with the fields as they stand now; the items just turned drop out, since only
    // kind '2' is listed.
    showList();
    showMessage(QStringLiteral("Az átállítás megtörtént"), kTitle);
}

// Runs the query again instead of copying the grid, so the export follows the current filter
// fields and the current data, and can differ from the list on show.
void fraKotesiJutalekok::cmdExcelÁtadás_Click() {
    const db::ResultSet rows = bindingCandidates(munkamenet().fo(), {insurer(), after()});
    munkamenet().MegosztottRekordhalmaz = rows;
    munkamenet().ExportFajlNev = QStringLiteral("KötésiJutalékok");
    ListaExcelbeMent(rows, munkamenet().ExportFajlNev);
    // The name is read back from the session after the save; an empty one means there is no file
    // to open.
    if (!munkamenet().ExportFajlNev.isEmpty()) ListaFajlMegnyit(munkamenet().ExportFajlNev);
}

// Has to run before the window is asked for by name. The factory makes a new window without a
// parent at each call.
void registerBindingReviewWindow() {
    registerBindingReviewSchema();
    WindowRegistry::registerForm(QStringLiteral("fraKotesiJutalekok"), [] { return new fraKotesiJutalekok; });
}

}  // namespace kelvora::commission::structures
