// The list grid and its filler from result sets.
#include "common/rules/legacy.h"
#include "common/widgets/grid.h"
#include "common/widgets/gridfill.h"
#include "db/dberror.h"
#include "db/resultset.h"
#include "scriptedprompter.h"
#include "textcontrastcheck.h"
#include "windowwaits.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTest>

using namespace kelvora;

namespace {

// Null values that still carry a type, as a database column gives them. cellFormats expects all
// three to leave an empty text, while a variant holding an empty QString is not null and is
// formatted as a text.
const QVariant kNull = QVariant(QMetaType(QMetaType::QString));
const QVariant kNullInt = QVariant(QMetaType(QMetaType::Int));
const QVariant kNullDate = QVariant(QMetaType(QMetaType::QDate));
// The two alignments a fill gives to cells: right for numbers and number-like texts, left for
// other texts, both centred vertically.
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
const Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;

// Each inner vector is one record, its values in the order of the field names.
db::ResultSet set(const QStringList& fields, const QVector<QVector<QVariant>>& rows) {
    return db::ResultSet(fields, rows);
}

// Records count from 1, so record n reads n and "név n". The first field is a whole number and the
// second a text, which gives a filled grid one right-aligned and one left-aligned column.
db::ResultSet numbered(int count) {
    QVector<QVector<QVariant>> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) rows.append({i + 1, QStringLiteral("név %1").arg(i + 1)});
    return set({QStringLiteral("azon"), QStringLiteral("nev")}, rows);
}

// A grid as the list windows prepare it: one heading row, the headings, no data rows.
std::unique_ptr<Racs> grid(int cols, int rows = 1) {
    // The row count includes the heading row: grid(2) has no data row, grid(1, 2) has one. The
    // headings F0, F1 and so on let a test see whether a fill has touched row 0.
    auto g = std::make_unique<Racs>();
    g->setCols(cols);
    g->setRows(rows);
    for (int c = 0; c < cols; ++c) g->setTextMatrix(0, c, QStringLiteral("F%1").arg(c));
    return g;
}

// Each kind has two shades, picked by the parity of the grid row with the heading rows counted in:
// row 1 takes entry 1, row 2 entry 0. The table holds zeros until initTestCase has filled it.
QColor shade(int kind, int gridRow) {
    return szinErtekbol(RacsSzinTabla()[kind][gridRow % 2]);
}

}  // namespace

// Qt Test runs initTestCase first, then the other slots in their order here. A slot ending in
// _data supplies the rows for the slot of the same name, which runs once for each row. The colour
// table is shared by the tests, whereas each test builds its own grid.
class TstGrid : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase();

    // From here to missingFieldLeavesGrid the tests concern filling from a result set; those after
    // it concern the grid's own rows, headings, colours, selection and painting.
    void emptySet_data();
    void emptySet();
    void recordLimit_data();
    void recordLimit();
    void cellFormats_data();
    void cellFormats();
    void parityShades_data();
    void parityShades();
    void schemes_data();
    void schemes();
    void commissionTextColours_data();
    void commissionTextColours();
    void appendTwice();
    void refillOverwrites();
    void endsOnFirstRecord();
    void missingFieldLeavesGrid();

    void fixedRowsMoveTexts();
    void widthsAndHeadings();
    void headingColours();
    void colouredTextsStandOut_data();
    void colouredTextsStandOut();
    void userSelectionFollows();
    void headingWidthsFollowTexts();
    void cellsPaintAsTheStyle_data();
    void cellsPaintAsTheStyle();
    void repeatedTextsPaintAsTheStyle();
    void gridLinesAsTheView_data();
    void gridLinesAsTheView();
};

// The shade table starts zeroed and is filled by one call, so this has to run before anything that
// uses shade(). The first loop would fail if the table had been filled earlier in the process.
void TstGrid::initTestCase() {
    for (const auto& kind : RacsSzinTabla())
        for (quint32 v : kind) QCOMPARE(v, 0u);
    RacsSzinekBeallit();
    // Counts the entries that are not zero: seven kinds with two shades each make 14. Entry 6 is a
    // gap in the numbering and stays zero, which the last check pins down.
    int used = 0;
    for (const auto& kind : RacsSzinTabla())
        for (quint32 v : kind) used += v != 0;
    QCOMPARE(used, 14);
    QCOMPARE(shade(Feher, 1), QColor(236, 236, 236));
    QCOMPARE(shade(Pala, 0), QColor(153, 181, 195));
    QCOMPARE(RacsSzinTabla()[6][0], 0u);
}

// The grid holds a heading and two records before the empty fill. Mode 4 drops the records and
// leaves 1 row; mode 104 keeps them, 3 rows.
void TstGrid::emptySet_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("rowsAfter");
    QTest::newRow("ordinary list") << 4 << 1;
    QTest::newRow("appending keeps the rows") << 104 << 3;
}

// The first fill puts the grid into row selection, so the checks after the empty fill show a real
// change: back to free selection, the thin focus frame and no column span.
void TstGrid::emptySet() {
    QFETCH(int, mode);
    QFETCH(int, rowsAfter);
    auto g = grid(2);
    db::ResultSet two = numbered(2);
    RacsToltesRekordbol(4, *g, two, two.fields());
    QCOMPARE(g->selectionMode(), Racs::SoronkentiKijeloles);
    // Selects from column 1 back to column 0. Without this span the later check that colSel equals
    // col could pass with nothing having been collapsed.
    g->setCol(1);
    g->setColSel(0);

    db::ResultSet empty = set({QStringLiteral("azon"), QStringLiteral("nev")}, {});
    RacsToltesRekordbol(mode, *g, empty, empty.fields());
    QCOMPARE(g->rows(), rowsAfter);
    QCOMPARE(g->textMatrix(0, 1), QStringLiteral("F1"));
    QCOMPARE(g->selectionMode(), Racs::SzabadKijeloles);
    QCOMPARE(g->focusRect(), Racs::VekonyFokuszKeret);
    QCOMPARE(g->colSel(), g->col());
    QVERIFY(empty.eof());
    // A widget counts as hidden until something shows it, and this test does not call show(), so
    // the check holds only if filling leaves the grid shown.
    QVERIFY(!g->isHidden());
}

// The two counts stand on either side of the limit, which is on records and not on grid rows:
// 10000 records with the heading make 10001 rows and still load.
void TstGrid::recordLimit_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("10000 are loaded") << 10000 << true;
    QTest::newRow("10001 are refused") << 10001 << false;
}

// A fill within the limit replaces the three records without a message. One beyond it returns
// false, raises one message and leaves the earlier rows, texts and cell colours in place, with the
// grid still visible.
void TstGrid::recordLimit() {
    QFETCH(int, count);
    QFETCH(bool, loaded);
    // Collects the message the refused fill raises, so it has to exist before the fill runs.
    test::ScriptedPrompter prompts;
    auto g = grid(2);
    db::ResultSet first = numbered(3);
    RacsToltesRekordbol(4, *g, first, first.fields());
    // A colour that no fill gives. Mode 4 would paint its own shade over it, so finding magenta
    // afterwards proves that the refused fill did not reach the cells.
    g->setCellBackColor(2, 1, Qt::magenta);
    g->show();

    db::ResultSet many = numbered(count);
    QCOMPARE(RacsToltesRekordbol(4, *g, many, many.fields()), loaded);
    QVERIFY(g->isVisible());
    if (loaded) {
        QVERIFY(prompts.requests().isEmpty());
        QCOMPARE(g->rows(), 10001);
        QCOMPARE(g->textMatrix(10000, 1), QStringLiteral("név 10000"));
        return;
    }
    QCOMPARE(prompts.requests().size(), 1);
    const PromptRequest& box = prompts.requests().first();
    QCOMPARE(box.kind, PromptRequest::Message);
    QCOMPARE(box.text, QStringLiteral("Túl sok adatot válogatott le, nem sikerült betölteni a táblázatba!"));
    QCOMPARE(box.title, programTitle());
    // The heading and the three records of the first fill.
    QCOMPARE(g->rows(), 4);
    QCOMPARE(g->textMatrix(3, 1), QStringLiteral("név 3"));
    QCOMPARE(g->cellBackColor(2, 1), QColor(Qt::magenta));
}

// Each row gives a value, the text expected in its cell and the alignment the fill should set.
void TstGrid::cellFormats_data() {
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("alignment");  // 0: the cell keeps the alignment it had
    const int right = int(kRight), left = int(kLeft);
    const QDate day(2014, 3, 5);
    // A null clears the text but sets no alignment, unlike the empty text further down, which is a
    // value and aligns left.
    QTest::newRow("null text") << kNull << QString() << 0;
    QTest::newRow("null number") << kNullInt << QString() << 0;
    QTest::newRow("null date") << kNullDate << QString() << 0;
    // The hour and minute decide whether the time is shown. 00:00:40 has both at zero, so the date
    // stands alone, while 00:07 is written out. Seconds are cut, not rounded: 14:07:59 reads
    // 14:07.
    QTest::newRow("seconds after midnight") << QVariant(QDateTime(day, QTime(0, 0, 40))) << "2014.03.05" << 0;
    QTest::newRow("afternoon") << QVariant(QDateTime(day, QTime(14, 7, 59))) << "2014.03.05 14:07" << 0;
    QTest::newRow("minutes after midnight")
        << QVariant(QDateTime(day, QTime(0, 7))) << "2014.03.05 00:07" << 0;
    QTest::newRow("date") << QVariant(day) << "2014.03.05" << 0;
    // A text made of digits, with or without a decimal comma, aligns right like a number but keeps
    // its characters, leading zeros included. One letter, as in 12A, makes it an ordinary text.
    QTest::newRow("digits in a text") << QVariant(QStringLiteral("00123")) << "00123" << right;
    QTest::newRow("digits and a letter") << QVariant(QStringLiteral("12A")) << "12A" << left;
    QTest::newRow("decimal comma text") << QVariant(QStringLiteral("12,5")) << "12,5" << right;
    QTest::newRow("empty text") << QVariant(QString()) << QString() << left;
    QTest::newRow("whole number") << QVariant(-42) << "-42" << right;
    QTest::newRow("large whole number") << QVariant(qlonglong(12345678901LL)) << "12345678901" << right;
    // Numbers get a decimal comma and no thousands separator, and a double without a fraction
    // shows no decimals: 1500000.0 reads 1500000.
    QTest::newRow("fraction") << QVariant(1234.5) << "1234,5" << right;
    QTest::newRow("whole double, no grouping") << QVariant(1500000.0) << "1500000" << right;
    QTest::newRow("text") << QVariant(QStringLiteral("Kovács Éva")) << "Kovács Éva" << left;
}

// The cell starts with an old text and a centred alignment that no fill sets, so a text left
// behind or an alignment kept shows up. The fill and RacsCellaFormaz have to agree on the text.
void TstGrid::cellFormats() {
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QFETCH(int, alignment);
    auto g = grid(1, 2);
    g->setTextMatrix(1, 0, QStringLiteral("régi"));
    g->setCellAlignment(1, 0, Qt::AlignCenter);
    db::ResultSet rs = set({QStringLiteral("ertek")}, {{value}});
    RacsToltesRekordbol(4, *g, rs, rs.fields());
    QCOMPARE(g->textMatrix(1, 0), text);
    // Zero in the data means the alignment was to be kept, so the centred one set above is
    // expected.
    QCOMPARE(int(g->cellAlignment(1, 0)), alignment == 0 ? int(Qt::AlignCenter) : alignment);
    const RacsCella cella = RacsCellaFormaz(value);
    QCOMPARE(cella.szoveg, text);
}

// The mode passed to the fill chooses the kind of shade: 4 white, 3 blue, 5 yellow, while 1 and 2
// leave the cells in the default colour.
void TstGrid::parityShades_data() {
    QTest::addColumn<int>("fixedRows");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("kind");  // -1: the grid's default colour
    QTest::newRow("one heading row, white") << 1 << 4 << int(Feher);
    QTest::newRow("two heading rows, white") << 2 << 4 << int(Feher);
    QTest::newRow("blue") << 1 << 3 << int(Kek);
    QTest::newRow("yellow") << 1 << 5 << int(Sarga);
    QTest::newRow("no scheme") << 1 << 1 << -1;
    QTest::newRow("no scheme 2") << 1 << 2 << -1;
}

// Parity follows the grid row, not the record. With one heading row the first record lands in row
// 1 and takes the odd shade; with two it lands in row 2 and takes the even one.
void TstGrid::parityShades() {
    QFETCH(int, fixedRows);
    QFETCH(int, mode);
    QFETCH(int, kind);
    auto g = grid(2);
    g->setFixedRows(fixedRows);
    db::ResultSet rs = numbered(3);
    RacsToltesRekordbol(mode, *g, rs, rs.fields());
    QCOMPARE(g->rows(), fixedRows + 3);
    QCOMPARE(g->textMatrix(fixedRows, 0), QStringLiteral("1"));
    // An invalid QColor stands for a cell without a colour of its own, which is what the modes
    // without a scheme have to leave.
    for (int r = fixedRows; r < fixedRows + 3; ++r)
        for (int c = 0; c < 2; ++c) QCOMPARE(g->cellBackColor(r, c), kind < 0 ? QColor() : shade(kind, r));
    if (kind == Feher && fixedRows == 1) {
        QCOMPARE(g->cellBackColor(1, 0), QColor(236, 236, 236));  // the first record: odd shade
        QCOMPARE(g->cellBackColor(2, 0), QColor(255, 255, 255));  // the second: even shade
    }
}

// Modes 7 to 14 choose the kind for each record from its fields. Each row lists the fields a mode
// reads, their values and the kind expected, and several rows satisfy two conditions at once to
// fix which one wins.
void TstGrid::schemes_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<int>("kind");
    const QStringList f7{"STATUSZ", "TELJ", "FIZHAT"};
    // Due dates are counted from the day of the run, so yesterday is overdue whenever the tests
    // are run.
    const QDate today = QDate::currentDate();
    // In mode 7 a STATUSZ of 1 wins over TELJ and over a past date. TELJ comes next, then FIZHAT
    // before today. Days are compared, not times: yesterday 23:59 is overdue, today 10:00 is not.
    // Nulls count as not set.
    QTest::newRow("7 status") << 7 << f7 << QVariantList{1, 1, today.addDays(-1)} << int(Kek);
    QTest::newRow("7 status null, done") << 7 << f7 << QVariantList{kNullInt, 1, kNullDate} << int(Zold);
    QTest::newRow("7 overdue") << 7 << f7 << QVariantList{0, 0, today.addDays(-1)} << int(Piros);
    QTest::newRow("7 overdue by time")
        << 7 << f7 << QVariantList{0, 0, QDateTime(today.addDays(-1), QTime(23, 59))} << int(Piros);
    QTest::newRow("7 due today") << 7 << f7 << QVariantList{0, 0, QDateTime(today, QTime(10, 0))}
                                 << int(Feher);
    QTest::newRow("7 all null") << 7 << f7 << QVariantList{kNullInt, kNullInt, kNullDate} << int(Feher);
    QTest::newRow("8 cancelled") << 8 << QStringList{"de_storno"} << QVariantList{1} << int(Kek);
    QTest::newRow("8 null") << 8 << QStringList{"de_storno"} << QVariantList{kNullInt} << int(Feher);
    // BETOLTVE wins over the amount: a loaded record of -5 is green. Otherwise a negative OSSZEG
    // gives yellow with ERTEK 1, and with ERTEK 2 the record stays white.
    const QStringList f10{"BETOLTVE", "OSSZEG", "ERTEK"};
    QTest::newRow("10 loaded") << 10 << f10 << QVariantList{1, -5.0, 1} << int(Zold);
    QTest::newRow("10 negative") << 10 << f10 << QVariantList{0, -5.0, 1} << int(Sarga);
    QTest::newRow("10 negative, other kind") << 10 << f10 << QVariantList{0, -5.0, 2} << int(Feher);
    QTest::newRow("10 null amount") << 10 << f10 << QVariantList{kNullInt, kNullInt, 1} << int(Feher);
    QTest::newRow("11 credit") << 11 << QStringList{"EGYENLEG"} << QVariantList{0.5} << int(Zold);
    QTest::newRow("11 debit") << 11 << QStringList{"EGYENLEG"} << QVariantList{-0.5} << int(Piros);
    QTest::newRow("11 zero") << 11 << QStringList{"EGYENLEG"} << QVariantList{0} << int(Feher);
    // The remark is matched with regard to case: the lower-case spelling of the first one stays
    // white. Two different remarks share blue.
    const QStringList f12{QStringLiteral("Megjegyzés")};
    QTest::newRow("12 over") << 12 << f12 << QVariantList{QStringLiteral("Felüljutalék")} << int(Zold);
    QTest::newRow("12 lower case") << 12 << f12 << QVariantList{QStringLiteral("felüljutalék")} << int(Feher);
    QTest::newRow("12 reserve") << 12 << f12 << QVariantList{QStringLiteral("Sztornótartalék")} << int(Piros);
    QTest::newRow("12 payable") << 12 << f12 << QVariantList{QStringLiteral("Kifizethető jutalék")}
                                << int(Kek);
    QTest::newRow("12 negative") << 12 << f12 << QVariantList{QStringLiteral("Negatív jutalék")} << int(Kek);
    QTest::newRow("12 null") << 12 << f12 << QVariantList{kNull} << int(Feher);
    // In mode 14 a null ttt gives red for juttipus 1 and gold for 2; a filled ttt gives white for
    // juttipus 1 and slate for a null one. The six numbers are zero, so no stored value differs
    // from its computed one.
    const QStringList f14{"ttt",       "juttipus",      "jutalap",   "JutAlapKalk",
                          "jutszazal", "JutSzazalKalk", "jutosszeg", "JutOsszegKalk"};
    QTest::newRow("14 open, kind 1") << 14 << f14 << QVariantList{kNull, 1, 0, 0, 0, 0, 0, 0} << int(Piros);
    QTest::newRow("14 open, other") << 14 << f14 << QVariantList{kNull, 2, 0, 0, 0, 0, 0, 0} << int(Arany);
    QTest::newRow("14 checked, kind 1") << 14 << f14 << QVariantList{"x", 1, 0, 0, 0, 0, 0, 0} << int(Feher);
    QTest::newRow("14 checked, null kind")
        << 14 << f14 << QVariantList{"x", kNullInt, 0, 0, 0, 0, 0, 0} << int(Pala);
}

// Fills the same record twice, so that both the odd and the even shade of the expected kind are
// checked.
void TstGrid::schemes() {
    QFETCH(int, mode);
    QFETCH(QStringList, fields);
    QFETCH(QVariantList, values);
    QFETCH(int, kind);
    // Two records: the first lands in odd row 1, the second in even row 2.
    QStringList all = QStringList{QStringLiteral("azon")} + fields;
    QVector<QVariant> row{1};
    for (const QVariant& v : values) row.append(v);
    // The copy differs in its azon alone, so the scheme has to reach the same kind for it.
    QVector<QVariant> second = row;
    second[0] = 2;
    db::ResultSet rs = set(all, {row, second});
    auto g = grid(8);
    RacsToltesRekordbol(mode, *g, rs, {QStringLiteral("azon")});  // the scheme reads fields it does not show
    QCOMPARE(g->cellBackColor(1, 0), shade(kind, 1));
    QCOMPARE(g->cellBackColor(2, 0), shade(kind, 2));
    QCOMPARE(g->cellBackColor(1, 1), QColor());  // beyond the listed fields: not touched
}

// Values come in pairs, stored then computed, and a text turns red when the pair differs too much.
// A base apart by 10 passes and by 10.5 does not; an amount apart by 5 passes and by 5.5 does not;
// a percentage of 12.5 against 12.0 is already red.
void TstGrid::commissionTextColours_data() {
    QTest::addColumn<QVariantList>(
        "values");  // jutalap, JutAlapKalk, jutszazal, JutSzazalKalk, jutosszeg, JutOsszegKalk
    QTest::addColumn<QList<bool>>("red");  // columns 5, 6, 7
    QTest::newRow("within the limits")
        << QVariantList{100, 110, 12.5, 12.5, 100, 105} << QList<bool>{false, false, false};
    QTest::newRow("beyond the limits")
        << QVariantList{100, 110.5, 12.5, 12.0, 100, 94.5} << QList<bool>{true, true, true};
    // A pair with a null on either side is not compared, however large the other value: 500
    // against null stays in the default colour.
    QTest::newRow("null operands") << QVariantList{kNullInt, 500, 10, kNullInt, 0, kNullInt}
                                   << QList<bool>{false, false, false};
    // The difference counts in both directions: 120.5 against 110 and 94 against 100 are both red,
    // with the computed value below the stored one in the first and above it in the second.
    QTest::newRow("computed below stored")
        << QVariantList{120.5, 110, 1, 1, 94, 100} << QList<bool>{true, false, true};
}

// Checks the text colours of columns 5 to 7 and that neighbouring column 4 keeps its default. The
// record also has a null ttt and juttipus 1, so its background is the red kind.
void TstGrid::commissionTextColours() {
    QFETCH(QVariantList, values);
    QFETCH(QList<bool>, red);
    // The stored values sit at positions 5 to 7, the columns whose texts are coloured. The
    // computed ones follow after position 8 and are read without being shown.
    QStringList fields{"c0",           "c1",        "c2",  "c3",       "c4",          "jutalap",
                       "jutszazal",    "jutosszeg", "ttt", "juttipus", "JutAlapKalk", "JutSzazalKalk",
                       "JutOsszegKalk"};
    // Takes the pairs apart: values 0, 2 and 4 go to the stored fields, 1, 3 and 5 to the computed
    // ones.
    QVector<QVariant> row{"a",       "b",   "c", "d",       "e",       values[0], values[2],
                          values[4], kNull, 1,   values[1], values[3], values[5]};
    db::ResultSet rs = set(fields, {row});
    auto g = grid(8);
    g->setCellForeColor(1, 5, Qt::blue);  // a colour from before is replaced, not kept
    RacsToltesRekordbol(14, *g, rs, fields.mid(0, 8));
    for (int k = 0; k < 3; ++k) QCOMPARE(g->cellForeColor(1, 5 + k), red[k] ? QColor(255, 0, 0) : QColor());
    QCOMPARE(g->cellForeColor(1, 4), QColor());
    QCOMPARE(g->cellBackColor(1, 0), shade(Piros, 1));
}

// Mode 104 adds rows below those already there: 1 heading and twice 3 records make 7 rows. The
// same set can be filled twice because a fill reads it from its first record wherever it stood.
void TstGrid::appendTwice() {
    auto g = grid(2);
    db::ResultSet rs = numbered(3);
    RacsToltesRekordbol(104, *g, rs, rs.fields());
    RacsToltesRekordbol(104, *g, rs, rs.fields());
    QCOMPARE(g->rows(), 7);
    for (int i = 0; i < 3; ++i) {
        // Row 1 + i comes from the first fill and row 4 + i from the second, with the same record
        // in both.
        QCOMPARE(g->textMatrix(1 + i, 1), g->textMatrix(4 + i, 1));
        QCOMPARE(g->cellBackColor(4 + i, 0), QColor());
    }
    QCOMPARE(g->textMatrix(6, 0), QStringLiteral("3"));
    // The current row is the first data row of the whole grid, not the first of the appended ones.
    QCOMPARE(g->row(), 1);
}

// A refill reuses the rows that remain, so what the earlier fill or the window set on them has to
// be replaced: text, alignment and strike-through in the listed columns. A column beyond the
// fields keeps its content.
void TstGrid::refillOverwrites() {
    auto g = grid(3);
    db::ResultSet three = numbered(3);
    RacsToltesRekordbol(4, *g, three, three.fields());
    g->setCellStrikeThrough(1, 0, true);
    g->setTextMatrix(1, 2, QStringLiteral("saját"));
    QVERIFY(g->cellStrikeThrough(1, 0));

    // The types are exchanged against numbered(): texts in azon and numbers in nev, so an
    // alignment left over from the first fill would be wrong in both columns. One record fewer
    // also makes the grid shrink from 4 rows to 3.
    db::ResultSet two = set({QStringLiteral("azon"), QStringLiteral("nev")},
                            {{QStringLiteral("x"), 7}, {QStringLiteral("y"), 8}});
    RacsToltesRekordbol(4, *g, two, two.fields());
    QCOMPARE(g->rows(), 3);
    QCOMPARE(g->textMatrix(1, 0), QStringLiteral("x"));
    QCOMPARE(g->cellAlignment(1, 0), kLeft);  // was a number, now a text
    QCOMPARE(g->textMatrix(2, 1), QStringLiteral("8"));
    QVERIFY(!g->cellStrikeThrough(1, 0));
    QCOMPARE(g->textMatrix(1, 2), QStringLiteral("saját"));  // beyond the listed fields
}

// After a fill both the set and the grid stand on the first record, the row is selected and the
// focus frame is off. Listeners to rowColChange hear of one move, not one for every row written.
void TstGrid::endsOnFirstRecord() {
    auto g = grid(3);
    g->show();
    QSignalSpy moved(g.get(), &Racs::rowColChange);
    // Starting from the heading row makes the fill's step to row 1 a real change. The spy is then
    // cleared so that this call is not counted.
    g->setRow(0);
    moved.clear();
    db::ResultSet rs = numbered(4);
    RacsToltesRekordbol(4, *g, rs, rs.fields());
    QCOMPARE(rs.position(), 0);
    QCOMPARE(g->row(), 1);
    QCOMPARE(g->rowSel(), 1);
    QCOMPARE(g->col(), 0);
    // The set has two fields and the grid three columns, so the span ends on column 1, the last
    // one filled.
    QCOMPARE(g->colSel(), 1);
    QCOMPARE(g->selectionMode(), Racs::SoronkentiKijeloles);
    QCOMPARE(g->focusRect(), Racs::NincsFokuszKeret);
    QCOMPARE(moved.count(), 1);  // once, when the fill is done
    // The table counts data rows alone, so its row 0 is grid row 1. The row has to be selected in
    // full there, including column 2 outside the span.
    QVERIFY(g->table()->selectionModel()->isRowSelected(0, {}));
    QCOMPARE(g->table()->currentRow(), 0);
    QVERIFY(g->isVisible());
}

// A fill that cannot succeed throws before it changes anything: the grid keeps its heading and two
// records, where the set of five would have made 6 rows, and it stays visible.
void TstGrid::missingFieldLeavesGrid() {
    auto g = grid(2);
    db::ResultSet rs = numbered(2);
    RacsToltesRekordbol(4, *g, rs, rs.fields());
    g->show();
    db::ResultSet other = numbered(5);
    // Three ways to fail: a listed field the set lacks, a field that mode 7 needs and the set
    // lacks, and three listed fields for a grid of two columns. The last is a range error, not a
    // database one.
    QVERIFY_THROWS_EXCEPTION(db::DbError, RacsToltesRekordbol(4, *g, other, {"azon", "nincsilyen"}));
    QVERIFY_THROWS_EXCEPTION(db::DbError, RacsToltesRekordbol(7, *g, other, {"azon"}));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, RacsToltesRekordbol(4, *g, other, {"azon", "nev", "azon"}));
    QCOMPARE(g->rows(), 3);
    QVERIFY(g->isVisible());
    // With no record to read, field names are not looked up, so mode 7 passes without its fields
    // and the rows are cleared.
    db::ResultSet empty = set({QStringLiteral("azon")}, {});
    RacsToltesRekordbol(7, *g, empty, {"azon"});  // nothing read, nothing missing
    QCOMPARE(g->rows(), 1);
}

// Heading rows live in the table's header and the others in its body, while grid row numbers run
// through both. Changing the number of fixed rows moves texts across without changing the grid row
// they are read by.
void TstGrid::fixedRowsMoveTexts() {
    auto g = grid(2, 3);
    g->setTextMatrix(1, 0, QStringLiteral("első"));
    g->setTextMatrix(2, 0, QStringLiteral("második"));
    g->setFixedRows(2);
    QCOMPARE(g->rows(), 3);
    QCOMPARE(g->textMatrix(1, 0), QStringLiteral("első"));
    // Three grid rows less two fixed ones leave a single row in the table; the two heading texts
    // of a column become two lines of one header item.
    QCOMPARE(g->table()->rowCount(), 1);
    QCOMPARE(g->table()->horizontalHeaderItem(0)->text(), QStringLiteral("F0\nelső"));
    g->setFixedRows(0);
    QCOMPARE(g->table()->rowCount(), 3);
    QCOMPARE(g->textMatrix(0, 0), QStringLiteral("F0"));
    QCOMPARE(g->textMatrix(2, 0), QStringLiteral("második"));
    g->setRows(0);
    QCOMPARE(g->rows(), 0);
}

// Two headings for three columns leave the third as it was. A width of 0 hides the column, and
// setting a width again brings that width back.
void TstGrid::widthsAndHeadings() {
    auto g = grid(3);
    g->setHeadings({QStringLiteral("Biztosító neve"), QStringLiteral("Kód")});
    QCOMPARE(g->table()->horizontalHeaderItem(0)->text(), QStringLiteral("Biztosító neve"));
    QCOMPARE(g->textMatrix(0, 2), QStringLiteral("F2"));
    g->setColWidthTwips(0, 1500);
    // A twip is 1/1440 inch, so at 96 dots per inch 1500 twips make 100 pixels.
    QCOMPARE(g->colWidth(0), qRound(1500 * g->logicalDpiX() / 1440.0));
    g->setColWidth(1, 0);
    QCOMPARE(g->colWidth(1), 0);
    QVERIFY(g->table()->isColumnHidden(1));
    g->setColWidth(1, 80);
    QCOMPARE(g->colWidth(1), 80);
}

// A fixed row's background colours its column's heading; the default colour gives the heading back
// its own. Refilling the data rows leaves the headings' colours.
void TstGrid::headingColours() {
    auto g = grid(3);
    g->setCellBackColor(0, 1, QColor(0x80, 0x80, 0xFF));
    QCOMPARE(g->cellBackColor(0, 1), QColor(0x80, 0x80, 0xFF));
    QCOMPARE(g->table()->horizontalHeaderItem(1)->background().color(), QColor(0x80, 0x80, 0xFF));
    QCOMPARE(g->cellBackColor(0, 0), QColor());
    // The mode used here shades the data rows, so the colour read back from row 0 shows that
    // shading stops below the heading.
    db::ResultSet rs = numbered(2);
    RacsToltesRekordbol(4, *g, rs, rs.fields());
    QCOMPARE(g->cellBackColor(0, 1), QColor(0x80, 0x80, 0xFF));
    QCOMPARE(g->textMatrix(0, 1), QStringLiteral("F1"));
    g->setCellBackColor(0, 1, QColor());
    QCOMPARE(g->cellBackColor(0, 1), QColor());
    // The role has to be empty, not hold an invalid colour, for the header to fall back to its own
    // background.
    QVERIFY(!g->table()->horizontalHeaderItem(1)->data(Qt::BackgroundRole).isValid());
    g->setCellBackColor(0, 7, Qt::red);  // beyond the columns: nothing
    QCOMPARE(g->cellBackColor(0, 7), QColor());
}

// Five backgrounds on two desktops, enabled and disabled, give 20 rows.
void TstGrid::colouredTextsStandOut_data() {
    QTest::addColumn<QColor>("back");
    QTest::addColumn<bool>("dark");     // a desktop of light texts on dark controls
    QTest::addColumn<bool>("enabled");  // a disabled grid greys its texts
    // The last entry reads the shade table. That works because initTestCase has run by the time Qt
    // Test asks for this data.
    const QList<QPair<const char*, QColor>> backs = {{"orange", QColor(255, 128, 0)},
                                                     {"navy", QColor(0, 0, 128)},
                                                     {"yellow", QColor(Qt::yellow)},
                                                     {"dark red", QColor(139, 0, 0)},
                                                     {"blue shade", shade(Kek, 1)}};
    for (const auto& [name, back] : backs)
        for (bool dark : {false, true})
            for (bool enabled : {true, false})
                QTest::addRow("%s, %s, %s", name, dark ? "dark desktop" : "light desktop",
                              enabled ? "enabled" : "disabled")
                    << back << dark << enabled;
}

// A heading and a cell that a window colours (the active list's orange heading, a row's colour)
// show their texts clearly apart from that colour, on a light or a dark desktop, in a grid that is
// enabled or disabled.
void TstGrid::colouredTextsStandOut() {
    // Row 1 and the headings get the colour, and row 2 stays uncoloured for comparison. Contrast
    // is measured from the painted grid, which therefore has to be on screen first.
    QFETCH(QColor, back);
    QFETCH(bool, dark);
    QFETCH(bool, enabled);
    auto g = grid(2, 3);
    g->setTextMatrix(0, 0, QStringLiteral("Kötvényszám"));
    g->setColWidth(0, 140);
    g->setCell(1, 0, QStringLiteral("Kiss Anna"), std::nullopt, back);
    g->setCell(2, 0, QStringLiteral("Kiss Anna"), std::nullopt, QColor());
    for (int c = 0; c < 2; ++c) g->setCellBackColor(0, c, back);
    if (dark) {
        QPalette p = g->palette();
        for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
            p.setColor(role, QColor(45, 45, 45));
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(role, QColor(235, 235, 235));
        // Setting a role without a group sets it for all groups, the disabled one included, so the
        // grey for disabled texts has to come after the loop above.
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(QPalette::Disabled, role, QColor(130, 130, 130));
        g->setPalette(p);
    }
    g->setEnabled(enabled);
    // Moves the current row off row 1, whose own colour is to be measured and not that of a
    // selection.
    g->setRow(2);
    g->resize(300, 160);
    g->show();
    QVERIFY(test::waitExposed(g.get()));
    // (the guidelines' 4.5 is the text's colour; its antialiased edges read a little less)
    const double heading = test::headingTextContrast(*g, 0);
    QVERIFY2(heading >= 4.2, qPrintable(QString::number(heading)));
    const double cell = test::cellTextContrast(*g, 1, 0);
    QVERIFY2(cell >= 4.2, qPrintable(QString::number(cell)));
    // a cell the window does not colour keeps the desktop's own colours
    QCOMPARE(g->table()->item(1, 0)->data(Qt::ForegroundRole), QVariant());
}

// Covers both directions: a click or key in the table moves the grid's row and rowSel, and a block
// set through the grid selects the table's cells.
void TstGrid::userSelectionFollows() {
    auto g = grid(3);
    db::ResultSet rs = numbered(5);
    g->resize(400, 300);
    g->show();
    QVERIFY(test::waitExposed(g.get()));
    RacsToltesRekordbol(4, *g, rs, rs.fields());
    QSignalSpy moved(g.get(), &Racs::rowColChange);
    QTableWidget* t = g->table();
    // visualRect gives viewport coordinates, so the click below is sent to the viewport and not to
    // the table.
    const QRect cell = t->visualRect(t->model()->index(2, 1));
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(g->row(), 3);  // table row 2 below the heading row
    QCOMPARE(g->rowSel(), 3);
    QCOMPARE(moved.count(), 1);
    QTest::keyClick(t, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(g->row(), 4);
    // row() follows the moving end of the selection, now 4, while rowSel() stays at the row first
    // clicked, 3.
    QCOMPARE(std::min(g->row(), g->rowSel()), 3);

    // With free selection the block runs from the row and column to rowSel and colSel: grid rows 2
    // and 3, columns 0 and 1. The colour reaches those cells, and row 4 keeps its white-kind
    // shade.
    g->setSelectionMode(Racs::SzabadKijeloles);
    g->setRow(2);
    g->setCol(0);
    g->setRowSel(3);
    g->setColSel(1);
    g->setSelectionBackColor(Qt::yellow);
    QCOMPARE(g->cellBackColor(3, 1), QColor(Qt::yellow));
    QCOMPARE(g->cellBackColor(3, 0), QColor(Qt::yellow));
    QCOMPARE(g->cellBackColor(4, 1), shade(Feher, 4));
    // Table row 2 is grid row 3; column 1 lies in the block and column 2 just outside it.
    QVERIFY(t->selectionModel()->isSelected(t->model()->index(2, 1)));
    QVERIFY(!t->selectionModel()->isSelected(t->model()->index(2, 2)));
}

// A shown column is as wide as its heading needs, measured again whenever the heading's texts or
// its font change, also when the same headings are written again after a font change.
void TstGrid::headingWidthsFollowTexts() {
    // Width 10 is less than the headings used here need, so the column's real width in the table
    // comes from the heading and can be compared exactly.
    auto g = grid(2);
    g->setColWidth(0, 10);
    QHeaderView* header = g->table()->horizontalHeader();
    // The width of the text in the header's font plus the style's header margin on both sides. It
    // reads the font on each call, so it follows a font change.
    const auto need = [&](const QString& text) {
        QStyleOptionHeader opt;
        opt.initFrom(header);
        return QFontMetrics(header->font()).horizontalAdvance(text) +
               2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, &opt, header);
    };
    const QString shortText = QStringLiteral("Kód"), longText = QStringLiteral("Biztosító teljes neve");
    g->setHeadings({shortText});
    QCOMPARE(g->table()->columnWidth(0), need(shortText));
    g->setHeadings({longText});
    QCOMPARE(g->table()->columnWidth(0), need(longText));
    g->setHeadings({shortText});
    QCOMPARE(g->table()->columnWidth(0), need(shortText));
    g->setFixedRows(2);
    g->setTextMatrix(1, 0, longText);  // a second heading line: the wider of the two
    QCOMPARE(g->table()->columnWidth(0), need(longText));
    // Going back to one fixed row moves the long text into the data rows, where it no longer
    // widens the column.
    g->setFixedRows(1);
    QCOMPARE(g->table()->columnWidth(0), need(shortText));
    const int before = g->table()->columnWidth(0);
    QFont bigger = header->font();
    bigger.setPointSizeF(bigger.pointSizeF() * 2);
    header->setFont(bigger);
    // The text is the one already there, so a width kept because the text is unchanged would fail
    // the check below.
    g->setHeadings({shortText});
    QVERIFY(g->table()->columnWidth(0) > before + 10);
}

void TstGrid::cellsPaintAsTheStyle_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("focusRect");
    QTest::newRow("fusion") << QStringLiteral("Fusion") << int(Racs::VekonyFokuszKeret);
    QTest::newRow("windows") << QStringLiteral("Windows") << int(Racs::VekonyFokuszKeret);
    QTest::newRow("fusion, no focus frame") << QStringLiteral("Fusion") << int(Racs::NincsFokuszKeret);
}

// The grid paints its cells itself where they hold a line of text only: the pixels are those the
// style paints for the same cells (texts left, right, top and bottom aligned, elided, coloured,
// struck through, a selected row, the current cell, a picture, two lines, an empty cell).
void TstGrid::cellsPaintAsTheStyle() {
    // Paints the viewport twice, once with the grid's own delegate and once with a plain
    // QStyledItemDelegate, and compares the pictures pixel by pixel.
    QFETCH(QString, style);
    QFETCH(int, focusRect);
    // setStyle does not take ownership, so the style is declared before the grid and outlives it.
    std::unique_ptr<QStyle> own(QStyleFactory::create(style));
    QVERIFY(own);
    auto g = grid(4, 8);
    g->setStyle(own.get());
    // A style set on a widget does not pass to its children, so the table and its viewport each
    // get it too.
    g->table()->setStyle(own.get());
    g->table()->viewport()->setStyle(own.get());
    g->setColWidth(0, 60);
    g->setColWidth(1, 90);
    g->setColWidth(2, 120);
    g->setColWidth(3, 50);
    g->resize(400, 260);
    const QStringList texts = {QStringLiteral("Kovács Árpád és társa Kft."),
                               QStringLiteral("1 234 567,89"),
                               QStringLiteral("2014.01.31"),
                               QString(),
                               QStringLiteral("ŐŰ őű gyq"),
                               QStringLiteral("két\nsor"),
                               QStringLiteral("-12"),
                               QStringLiteral("egy nagyon hosszú szöveg, amely nem fér el")};
    const Qt::Alignment alignments[] = {kLeft, kRight, Qt::AlignHCenter | Qt::AlignTop,
                                        Qt::AlignLeft | Qt::AlignBottom};
    // The different steps mix texts, alignments and colours. Row 1, column 2 takes text 5 (two
    // lines), alignment 3 (bottom left) and no colour, as 1 + 2 divides by 3; row 1, column 0
    // takes the empty text, right aligned, on blue.
    for (int r = 1; r < 8; ++r)
        for (int c = 0; c < 4; ++c)
            g->setCell(r, c, texts[(r * 3 + c) % texts.size()], alignments[(r + c) % 4],
                       (r + c) % 3 == 0 ? QColor() : shade(r % 2 ? Kek : Zold, r));
    g->setCellForeColor(2, 1, Qt::red);
    g->setCellStrikeThrough(3, 2, true);
    g->setCellTick(4, 3, true);
    g->setCellTick(5, 0, false);
    g->setSelectionMode(Racs::SoronkentiKijeloles);
    g->setFocusRect(Racs::FocusRect(focusRect));
    g->setRow(3);
    g->setCol(1);
    g->show();
    QVERIFY(test::waitExposed(g.get()));
    // The view draws a focus frame only while it has the focus, so without this the frame would be
    // missing from both pictures.
    g->table()->setFocus();
    QWidget* viewport = g->table()->viewport();
    const QImage quick = viewport->grab().toImage();
    // The view does not own its delegate. The grid's own is kept here and put back after the
    // second picture, because the plain one is a local that goes before the grid does.
    QAbstractItemDelegate* shown = g->table()->itemDelegate();
    QStyledItemDelegate styled;
    g->table()->setItemDelegate(&styled);
    const QImage painted = viewport->grab().toImage();
    g->table()->setItemDelegate(shown);
    if (focusRect == Racs::VekonyFokuszKeret) QCOMPARE(quick, painted);
    // without the focus frame the current cell differs from the style's own, the rest does not
    const QRect current = g->table()->visualRect(g->table()->model()->index(2, 1));
    // The picture is in device pixels and the cell's rectangle in logical ones, hence the division
    // by the pixel ratio.
    for (int y = 0; y < quick.height(); ++y)
        for (int x = 0; x < quick.width(); ++x)
            if (!current.contains(QPoint(x, y) / quick.devicePixelRatio()) &&
                quick.pixel(x, y) != painted.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 differs").arg(x).arg(y)));
}

// A text that many cells show is laid out once for each font, width, alignment and eliding it is
// shown with: every cell still paints as the style paints it, also after its column's width, its
// alignment or the grid's font has changed.
void TstGrid::repeatedTextsPaintAsTheStyle() {
    std::unique_ptr<QStyle> own(QStyleFactory::create(QStringLiteral("Fusion")));
    auto g = grid(3, 13);
    g->table()->setStyle(own.get());
    g->table()->viewport()->setStyle(own.get());
    // Columns 0 and 1 start equally wide and can share a laid-out text; column 2 is wider, so the
    // same text needs another layout there.
    g->setColWidth(0, 60);
    g->setColWidth(1, 60);
    g->setColWidth(2, 140);
    const QString texts[] = {QStringLiteral("Kovács Árpád és társa"), QStringLiteral("2014.01.31")};
    // Two texts alternate over twelve data rows and every third row is right aligned, so the same
    // text comes up with both alignments in each column.
    for (int r = 1; r < 13; ++r)
        for (int c = 0; c < 3; ++c) g->setCell(r, c, texts[r % 2], r % 3 ? kLeft : kRight, QColor());
    g->setCellStrikeThrough(2, 1, true);
    g->setCellForeColor(4, 2, Qt::red);
    g->resize(300, 300);
    g->show();
    QVERIFY(test::waitExposed(g.get()));
    QWidget* viewport = g->table()->viewport();
    QAbstractItemDelegate* shown = g->table()->itemDelegate();
    QStyledItemDelegate styled;
    // Takes the grid's picture and the style's, puts the grid's delegate back and tells whether
    // they match. The swap is undone on each call, so the next one starts from the grid's painting
    // again.
    const auto same = [&] {
        const QImage quick = viewport->grab().toImage();
        g->table()->setItemDelegate(&styled);
        const QImage painted = viewport->grab().toImage();
        g->table()->setItemDelegate(shown);
        return quick == painted;
    };
    QVERIFY(same());
    QVERIFY(same());  // painted again from the texts laid out before
    // Column 1 no longer matches column 0, and cell 5, 2 turns from left to right aligned. A
    // layout reused by its text alone would now paint in the wrong place or elide wrongly.
    g->setColWidth(1, 100);
    g->setCellAlignment(5, 2, kRight);
    QVERIFY(same());
    QFont bigger = g->table()->font();
    bigger.setPointSizeF(bigger.pointSizeF() * 1.5);
    g->table()->setFont(bigger);
    QVERIFY(same());
}

// The scrolled rows cut cells off at the left or top edge, and the partial ones make the painting
// begin or end inside a cell.
void TstGrid::gridLinesAsTheView_data() {
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("scrollX");
    QTest::addColumn<int>("scrollY");
    QTest::addColumn<QRect>("part");  // the part of the viewport painted (empty: all of it)
    QTest::newRow("fusion") << QStringLiteral("Fusion") << 0 << 0 << QRect();
    QTest::newRow("windows") << QStringLiteral("Windows") << 0 << 0 << QRect();
    QTest::newRow("scrolled") << QStringLiteral("Fusion") << 37 << 5 << QRect();
    QTest::newRow("a part") << QStringLiteral("Fusion") << 0 << 2 << QRect(13, 7, 150, 61);
    QTest::newRow("a part of the edge") << QStringLiteral("Windows") << 0 << 0 << QRect(0, 0, 40, 30);
}

// The grid draws its lines itself: the pixels are those of the view's own solid lines, with hidden
// rows and columns, scrolled, past the last row and column, and where only a part is painted.
void TstGrid::gridLinesAsTheView() {
    // Takes one picture with the grid's lines and one with the view's and compares them, then does
    // so again with few rows, where the lines have to stop above the bottom edge.
    QFETCH(QString, style);
    QFETCH(int, scrollX);
    QFETCH(int, scrollY);
    QFETCH(QRect, part);
    std::unique_ptr<QStyle> own(QStyleFactory::create(style));
    QVERIFY(own);
    auto g = grid(6, 40);
    g->table()->setStyle(own.get());
    g->table()->viewport()->setStyle(own.get());
    // The widths run from 45 to 130. Without hidden column 2 they add up to 446, more than the
    // grid's 420, so there is something to scroll sideways.
    for (int c = 0; c < 6; ++c) g->setColWidth(c, 45 + 17 * c);
    g->setColWidth(2, 0);
    // Table row 3 is grid row 4, as the heading row is not counted in the table.
    g->table()->setRowHidden(3, true);
    for (int r = 1; r < 40; ++r)
        for (int c = 0; c < 6; ++c)
            g->setCell(r, c, QStringLiteral("%1.%2").arg(r).arg(c), kLeft,
                       (r + c) % 4 == 0 ? shade(Kek, r) : QColor());
    g->setSelectionMode(Racs::SoronkentiKijeloles);
    g->setRow(4);
    g->resize(420, 300);
    g->show();
    QVERIFY(test::waitExposed(g.get()));
    // Set after the grid is shown and laid out, as a scroll bar clamps its value to the range it
    // has at that moment.
    g->table()->horizontalScrollBar()->setValue(scrollX);
    g->table()->verticalScrollBar()->setValue(scrollY);
    QWidget* viewport = g->table()->viewport();
    // The window background is left out, so whatever is not painted stays magenta and a line
    // missing or drawn too far shows up. An empty region makes render() paint the whole viewport.
    const auto paint = [&] {
        QImage image(viewport->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::magenta);
        viewport->render(&image, {}, part.isEmpty() ? QRegion() : QRegion(part), QWidget::DrawChildren);
        return image;
    };
    const QImage drawn = paint();
    g->table()->setGridStyle(Qt::SolidLine);  // the view's own lines
    const QImage view = paint();
    // Turns the view's lines off again, so that the next picture shows the grid's own.
    g->table()->setGridStyle(Qt::NoPen);
    // A null picture has no pixels for the loop below to compare and would pass unnoticed.
    QVERIFY(drawn != QImage());
    for (int y = 0; y < view.height(); ++y)
        for (int x = 0; x < view.width(); ++x)
            if (drawn.pixel(x, y) != view.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 differs").arg(x).arg(y)));
    // the rows end above the viewport's bottom, and the lines with them
    const QImage whole = [&] {
        // Scrolls to the top and keeps the heading and three data rows, which leaves an empty area
        // below them in the viewport.
        g->table()->verticalScrollBar()->setValue(0);
        g->setRows(4);
        return paint();
    }();
    g->table()->setGridStyle(Qt::SolidLine);
    QCOMPARE(whole, paint());
}

// The class is declared in a source file, so its moc output has to be included after it; without
// that the meta-object would be missing when linking.
QTEST_MAIN(TstGrid)
#include "tst_grid.moc"
