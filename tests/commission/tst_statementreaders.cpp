// The statement readers' rules line by line, without a database: the amount, base and percentage
// rules of text and fixed-width lines in both windows, the commission kind, the period, and the
// workbook row rules; and the faults of a layout or a line that end the load.
#include "commission/import/europarow.h"
#include "commission/import/layoutprofile.h"
#include "commission/import/rowtablesort.h"
#include "commission/import/statementreader.h"
#include "imports/delimited.h"

#include <QRandomGenerator>
#include <QTest>

namespace tst_statementreaders {

using namespace kelvora;
using namespace kelvora::commission::import;
using imports::Cell;
using imports::Row;

namespace {

// Contracts and received commission as the Europa sheet tests give them.
class FakeContracts final : public ContractLookup {
  public:
    // Each map stands for one lookup, so a test shows which one was used by filling just that map.
    // The key of `byContract` is the first value of `ContractFacts`, 7 for policy K1 below.
    QMap<QString, ContractFacts> contracts;
    QMap<QString, QDate> byPolicy;
    QMap<int, QDate> byContract;
    // A policy number missing from the map gives `nullopt`, which is how the tests reach the
    // branch for a sheet row without a contract.
    std::optional<ContractFacts> contractByPolicy(const QString& p) override {
        if (!contracts.contains(p)) return std::nullopt;
        return contracts.value(p);
    }
    // An invalid QVariant means nothing has been received yet; the period then starts at the
    // contract's own date instead of at the last received day.
    QVariant latestReceivedEndByPolicy(const QString& p) override {
        return byPolicy.contains(p) ? QVariant(byPolicy.value(p)) : QVariant();
    }
    // The key arrives as a QVariant and is read with `toInt()`, so a value that is no number would
    // be looked up as 0.
    QVariant latestReceivedEndByContract(const QVariant& s) override {
        return byContract.contains(s.toInt()) ? QVariant(byContract.value(s.toInt())) : QVariant();
    }
};

// Columns 1 to 17 of a sheet row: the policy number in column 2, acquisition bases and amounts in
// 4 to 9, maintenance in 10 to 15.
QVariantList europaRow(const QString& policy, QList<double> acq, QList<double> maint) {
    // Three entries go in before the figures, so list index is column number less one: the policy
    // at index 1, acquisition at 3 to 8, maintenance at 9 to 14.
    QVariantList c{QStringLiteral("x"), policy, QStringLiteral("y")};
    // `value(i)` gives 0.0 past the end of a list, so a test names just the leading pairs: {3, 1}
    // is base 3, amount 1 and two more pairs of zeros. A cell that is truly empty has to be set on
    // the returned row afterwards.
    for (int i = 0; i < 6; ++i) c << acq.value(i);
    for (int i = 0; i < 6; ++i) c << maint.value(i);
    c << QStringLiteral("p") << QStringLiteral("q");
    return c;
}

// Columns a test doesn't name get "-1", the layout's mark for not given. A misspelt column name
// therefore raises no error here and simply leaves that column at "-1". A name mapped to a null
// QVariant stays null, because the test is `contains` and not validity.
StatementLayout layoutOf(const QMap<QString, QVariant>& values) {
    StatementLayout l;
    for (int i = 0; i < kLayoutColumnCount; ++i) {
        const QString c = layoutColumns()[i].column;
        l.values[i] = values.contains(c) ? values.value(c) : QVariant(QStringLiteral("-1"));
    }
    return l;
}

// For layouts that must prepare: a refusal ends the whole run through `qFatal`, before the
// optional is dereferenced. A test that expects a refusal has to call `prepareLayout` itself, as
// `faultyLayoutLists` does. `second` selects the rules of the second window.
PreparedLayout prepared(const QMap<QString, QVariant>& values, bool second = false) {
    auto r = prepareLayout(layoutOf(values), second);
    if (!r.layout) qFatal("layout: %s", qPrintable(r.error));
    return *r.layout;
}

// A separated line carries both its raw text and its cells; a fixed-width one gets the raw text
// alone, since its ranges are cut from `raw` and it has no fields to number.
Row textRow(const QString& line, const QString& delimiter) {
    Row r;
    r.line = 1;
    r.raw = line;
    if (delimiter != QLatin1String("fix")) r.cells = imports::splitFields(line, delimiter);
    return r;
}

// Separated layout over "policy;name;base;pct;amount;from;to;type".
QMap<QString, QVariant> semicolons(const QString& alap, const QString& szazal, const QString& osszeg) {
    // Field numbers count from 0, so the policy number is field 0 and the commission type field 7.
    // The three parameters are the columns the amount tests vary; "-1" in one of them means that
    // figure must be worked out from the other two.
    return {{QStringLiteral("Ktvszam"), QStringLiteral("0")},
            {QStringLiteral("UgNev"), QStringLiteral("1")},
            {QStringLiteral("JutAlap"), alap},
            {QStringLiteral("JutSzazal"), szazal},
            {QStringLiteral("JutOsszeg"), osszeg},
            {QStringLiteral("ErvTol"), QStringLiteral("5")},
            {QStringLiteral("ErvIg"), QStringLiteral("6")},
            {QStringLiteral("JutTipus"), QStringLiteral("7")},
            {QStringLiteral("KotesiKodok"), QStringLiteral("SZ,K")},
            {QStringLiteral("Elvalaszto"), QStringLiteral(";")},
            {QStringLiteral("FajlTipus"), QStringLiteral("txt")},
            {QStringLiteral("Feluljutalek"), QStringLiteral("N")}};
}

}  // namespace

// Qt Test runs the private slots in the order they are declared and calls `x_data` before `x` to
// supply its rows. The class is declared in a .cpp file, so the moc output has to be included at
// the end for the `Q_OBJECT` code to link.
class TstStatementReaders : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // `alap`, `szazal` and `osszeg` are layout entries, `line` is the input, and the doubles are
    // what the item must hold. Rows that differ only in `second` pin down where the two windows
    // read the same text differently.
    void separatedAmounts_data() {
        QTest::addColumn<bool>("second");
        QTest::addColumn<QString>("alap");
        QTest::addColumn<QString>("szazal");
        QTest::addColumn<QString>("osszeg");
        QTest::addColumn<QString>("line");
        QTest::addColumn<double>("base");
        QTest::addColumn<double>("pct");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>(
            "secondAmount");  // -1: not two-amount (or the Harmulek items are not looked at)
        // 10000 * 15 / 100 = 1500; the amount column is "-1", so the line itself gives no amount.
        QTest::newRow("amount worked out") << false << "2"
                                           << "3"
                                           << "-1"
                                           << "P;N;10000;15;;;;" << 10000.0 << 15.0 << 1500.0 << -1.0;
        // 10 * 25 / 100 = 2.5 and the amount stored is 2, where rounding halves upwards would give
        // 3.
        QTest::newRow("half to even") << false << "2"
                                      << "3"
                                      << "-1"
                                      << "P;N;10;25;;;;" << 10.0 << 25.0 << 2.0 << -1.0;
        // 2000 / 10000 * 100 = 20.
        QTest::newRow("percent worked out") << false << "2"
                                            << "-1"
                                            << "4"
                                            << "P;N;10000;;2000;;;" << 10000.0 << 20.0 << 2000.0 << -1.0;
        // 1500 / 15 * 100 = 10000, here because the layout names no base column at all.
        QTest::newRow("base worked out") << false << "-1"
                                         << "3"
                                         << "4"
                                         << "P;N;;15;1500;;;" << 10000.0 << 15.0 << 1500.0 << -1.0;
        // The layout does name a base column, but the field is empty on this line; the result is
        // the same as with "-1", not a base of 0.
        QTest::newRow("empty base field") << false << "2"
                                          << "3"
                                          << "4"
                                          << "P;N;;15;1500;;;" << 10000.0 << 15.0 << 1500.0 << -1.0;
        // A percentage below 1 is taken as a share and multiplied by 100, so 0,15 becomes 15. The
        // next two rows fix the edges: a point with no leading digit works as well, and exactly 1
        // is already a percentage and stays 1.
        QTest::newRow("comma percent") << false << "2"
                                       << "3"
                                       << "4"
                                       << "P;N;100;0,15;15;;;" << 100.0 << 15.0 << 15.0 << -1.0;
        QTest::newRow("point percent") << false << "2"
                                       << "3"
                                       << "4"
                                       << "P;N;100;.15;15;;;" << 100.0 << 15.0 << 15.0 << -1.0;
        QTest::newRow("one stays one") << false << "2"
                                       << "3"
                                       << "4"
                                       << "P;N;100;1;1;;;" << 100.0 << 1.0 << 1.0 << -1.0;
        QTest::newRow("percent sign") << false << "2"
                                      << "3"
                                      << "4"
                                      << "P;N;100;15%;15;;;" << 100.0 << 15.0 << 15.0 << -1.0;
        // The first window cuts the amount at the comma, 1234,56 to 1234 (rounding would give
        // 1235), while the second keeps the decimals. The base follows the same split in the two
        // rows after these.
        QTest::newRow("comma amount, first window")
            << false << "2"
            << "3"
            << "4"
            << "P;N;100;15;1234,56;;;" << 100.0 << 15.0 << 1234.0 << -1.0;
        QTest::newRow("comma amount, second window")
            << true << "2"
            << "3"
            << "4"
            << "P;N;100;15;1234,56;;;" << 100.0 << 15.0 << 1234.56 << -1.0;
        QTest::newRow("comma base, first window")
            << false << "2"
            << "3"
            << "4"
            << "P;N;10000,5;15;15;;;" << 10000.0 << 15.0 << 15.0 << -1.0;
        QTest::newRow("comma base, second window")
            << true << "2"
            << "3"
            << "4"
            << "P;N;10000,5;15;15;;;" << 10000.5 << 15.0 << 15.0 << -1.0;
        // In the second window the amount column may hold two entries around ";". Field 4 gives
        // the first item 700; "-1" makes the second item's amount 10000 * 15 / 100 = 1500.
        QTest::newRow("two amounts") << true << "2"
                                     << "3"
                                     << "4;-1"
                                     << "P;N;10000;15;700;;;" << 10000.0 << 15.0 << 700.0 << 1500.0;
        // 10003 * 15 / 100 = 1500.45, stored as 1500: a worked-out second amount is a whole number
        // too.
        QTest::newRow("two amounts, rounded") << true << "2"
                                              << "3"
                                              << "4;-1"
                                              << "P;N;10003;15;700;;;" << 10003.0 << 15.0 << 700.0 << 1500.0;
        QTest::newRow("two amounts, half to even") << true << "2"
                                                   << "3"
                                                   << "4;-1"
                                                   << "P;N;10;25;700;;;" << 10.0 << 25.0 << 700.0 << 2.0;
        // The entries swapped: the first item is now worked out, 1500, and the second reads field
        // 4, which is 9. Order in the layout decides which item gets which figure.
        QTest::newRow("negative first amount") << true << "2"
                                               << "3"
                                               << "-1;4"
                                               << "P;N;10000;15;9;;;" << 10000.0 << 15.0 << 1500.0 << 9.0;
        // "4;" leaves the second entry empty, and an empty entry counts as field number 0. The
        // policy number in that field is therefore a digit here, and its 7 turns up as the second
        // amount.
        QTest::newRow("trailing semicolon reads field 0")
            << true << "2"
            << "3"
            << "4;"
            << "7;N;10000;15;9;;;" << 10000.0 << 15.0 << 9.0 << 7.0;
    }
    void separatedAmounts() {
        QFETCH(bool, second);
        QFETCH(QString, alap);
        QFETCH(QString, szazal);
        QFETCH(QString, osszeg);
        QFETCH(QString, line);
        QFETCH(double, base);
        QFETCH(double, pct);
        QFETCH(double, amount);
        QFETCH(double, secondAmount);
        const auto l = prepared(semicolons(alap, szazal, osszeg), second);
        QVector<StatementItem> items;
        ReadContext ctx;
        // The -1 in `secondAmount` doubles as a switch: rows with a real second amount, 0
        // included, turn `harmulek` on and expect two items.
        ctx.harmulek = secondAmount >= 0;
        // `readTextLine` returns the fault, if there is one, so the negated result means that the
        // line was read.
        QVERIFY(!readTextLine(l, textRow(line, QStringLiteral(";")), ctx, items));
        QVERIFY(!items.isEmpty());
        QCOMPARE(items[0].jutalap, base);
        QCOMPARE(items[0].jutszazal, pct);
        QCOMPARE(items[0].jutosszeg, amount);
        if (secondAmount >= 0) {
            QCOMPARE(items.size(), 2);
            QCOMPARE(items[0].juttipus, QStringLiteral("1"));
            QCOMPARE(items[1].juttipus, QStringLiteral("2"));
            QCOMPARE(items[1].jutosszeg, secondAmount);
            // The second item's base is its own amount and not the base of the line: in "two
            // amounts" it is 1500 while the first item's is 10000. The percentage is the same in
            // both.
            QCOMPARE(items[1].jutalap, secondAmount);
            QCOMPARE(items[1].jutszazal, pct);
        }
    }

    // `tipus` is the layout's type column, `codes` its code list, `field` the text put in field 7
    // and `chosen` the sheet name. The expected kind is "1" when a rule matches and "2" otherwise.
    void commissionKind_data() {
        QTest::addColumn<QString>("tipus");
        QTest::addColumn<QString>("codes");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("kind");
        // The codes are searched for inside the text without regard to case, so " ksz " matches
        // although it equals neither SZ nor K.
        QTest::newRow("code found") << "7"
                                    << "SZ,K"
                                    << " ksz "
                                    << ""
                                    << "1";
        QTest::newRow("no code") << "7"
                                 << "SZ,K"
                                 << "F"
                                 << ""
                                 << "2";
        // F contains neither SZ nor X, so the match comes from the empty entry between the commas.
        // The next row shows the limit: with an empty field even that entry finds nothing.
        QTest::newRow("empty entry finds any text") << "7"
                                                    << "SZ,,X"
                                                    << "F"
                                                    << ""
                                                    << "1";
        QTest::newRow("empty entry, empty field") << "7"
                                                  << "SZ,,X"
                                                  << ""
                                                  << ""
                                                  << "2";
        // With type column "0" and the single code K the kind is "1" whatever the line says;
        // neither P in field 0 nor F in field 7 contains a K. The row after it points the type
        // column at field 7, and K is then an ordinary code that F doesn't contain.
        QTest::newRow("K for every item") << "0"
                                          << "K"
                                          << "F"
                                          << ""
                                          << "1";
        QTest::newRow("K does not beat a type column") << "7"
                                                       << "K"
                                                       << "F"
                                                       << ""
                                                       << "2";
        // Type column "-2" takes the kind from `chosenName` instead of from the line, so the code
        // list and the field can stay empty.
        QTest::newRow("sheet name") << "-2"
                                    << ""
                                    << ""
                                    << "Szerzési jutalék"
                                    << "1";
        QTest::newRow("other sheet") << "-2"
                                     << ""
                                     << ""
                                     << "Jutalék"
                                     << "2";
    }
    void commissionKind() {
        QFETCH(QString, tipus);
        QFETCH(QString, codes);
        QFETCH(QString, field);
        QFETCH(QString, chosen);
        QFETCH(QString, kind);
        auto v = semicolons(QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"));
        v[QStringLiteral("JutTipus")] = tipus;
        v[QStringLiteral("KotesiKodok")] = codes;
        QVector<StatementItem> items;
        ReadContext ctx;
        ctx.chosenName = chosen;
        // The fixed part ends in the delimiter after field 6, so whatever `field` holds becomes
        // field 7, the one "7" points at.
        QVERIFY(!readTextLine(prepared(v),
                              textRow(QStringLiteral("P;N;100;15;15;;;") + field, QStringLiteral(";")), ctx,
                              items));
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0].juttipus, kind);
    }

    void periodsAndPolicyNumbers() {
        auto v = semicolons(QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"));
        // A comma list joins several fields into one policy number. Field 1 is also the customer's
        // name, and both columns read it independently.
        v[QStringLiteral("Ktvszam")] = QStringLiteral("0,1");
        QVector<StatementItem> items;
        QVERIFY(!readTextLine(
            prepared(v), textRow(QStringLiteral("AB 12;34;100;15;15;2014-01-31;n/a;"), QStringLiteral(";")),
            {}, items));
        QCOMPARE(items[0].ktvszam,
                 QStringLiteral("AB12 34"));  // blanks inside a piece go, one between pieces
        QCOMPARE(items[0].ugnev, QStringLiteral("34"));
        QCOMPARE(items[0].ervtol, QDate(2014, 1, 31));
        // Text that is no date leaves the period's end unset and is not a fault; the "0" in the
        // line below does the same for the start.
        QVERIFY(!items[0].ervig);
        // The same vector is passed again and index 0 then holds the new line's item, so the
        // reader replaces the earlier items and doesn't append to them.
        QVERIFY(!readTextLine(prepared(v), textRow(QStringLiteral(";;100;15;15;0;;"), QStringLiteral(";")),
                              {}, items));
        QCOMPARE(items[0].ktvszam, QString());  // stored with an empty policy number
        QVERIFY(!items[0].ervtol);
    }

    void fixedWidthRanges() {
        // A range is a start counted from 1 and a length. In "xxxx0123456789 120", "5,10" takes
        // characters 5 to 14, the ten digits, and "15,4" takes " 120" with its leading blank.
        QMap<QString, QVariant> v{{QStringLiteral("Ktvszam"), QStringLiteral("5,10")},
                                  {QStringLiteral("JutOsszeg"), QStringLiteral("15,4")},
                                  {QStringLiteral("Elvalaszto"), QStringLiteral("fix")},
                                  {QStringLiteral("FajlTipus"), QStringLiteral("txt")},
                                  {QStringLiteral("Feluljutalek"), QStringLiteral("N")},
                                  {QStringLiteral("KotesiKodok"), QStringLiteral("")}};
        QVector<StatementItem> items;
        QVERIFY(!readTextLine(
            prepared(v), textRow(QStringLiteral("xxxx0123456789 120"), QStringLiteral("fix")), {}, items));
        QCOMPARE(items[0].ktvszam, QStringLiteral("0123456789"));
        QCOMPARE(items[0].jutosszeg, 120.0);
        // The layout gives neither base nor percentage, both being "-1", so the base is set to the
        // amount and the percentage to 100.
        QCOMPARE(items[0].jutalap, 120.0);
        QCOMPARE(items[0].jutszazal, 100.0);

        // A field number where a fixed-width line has no fields, and a range without a length.
        auto bad = v;
        // Both faults below pass `prepareLayout` and appear when a line is read; otherwise
        // `prepared` would end the run. The fault's `field` is the label shown to users, with its
        // accents, and not the layout column's name.
        bad[QStringLiteral("Feluljutalek")] = QStringLiteral("3");
        auto e = readTextLine(
            prepared(bad), textRow(QStringLiteral("xxxx0123456789 120"), QStringLiteral("fix")), {}, items);
        QVERIFY(e);
        QCOMPARE(e->field, QStringLiteral("Felüljutalék"));
        bad = v;
        bad[QStringLiteral("Ktvszam")] = QStringLiteral("5");
        e = readTextLine(prepared(bad), textRow(QStringLiteral("xxxx0123456789 120"), QStringLiteral("fix")),
                         {}, items);
        QVERIFY(e);
        QCOMPARE(e->field, QStringLiteral("Kötvényszám"));

        // The second window writes the amount's range with ";".
        auto second = v;
        // The same "15,4" that the first window accepts is refused in the second; only the
        // amount's separator changes, and the policy range keeps its comma.
        QVERIFY(readTextLine(prepared(second, true),
                             textRow(QStringLiteral("xxxx0123456789 120"), QStringLiteral("fix")), {},
                             items));
        second[QStringLiteral("JutOsszeg")] = QStringLiteral("15;4");
        QVERIFY(!readTextLine(prepared(second, true),
                              textRow(QStringLiteral("xxxx0123456789 120"), QStringLiteral("fix")), {},
                              items));
        QCOMPARE(items[0].jutosszeg, 120.0);
    }

    void faultyLayoutLists() {
        auto v = semicolons(QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"));
        // The trailing comma leaves an empty entry in the list. For the name column that is a
        // fault at the first line, unlike the empty entry after ";" in the amount column, which
        // reads field 0.
        v[QStringLiteral("UgNev")] = QStringLiteral("1,");
        QVector<StatementItem> items;
        const auto e = readTextLine(
            prepared(v), textRow(QStringLiteral("P;N;100;15;15;;;"), QStringLiteral(";")), {}, items);
        QVERIFY(e);
        QCOMPARE(e->field, QStringLiteral("Ügyfél neve"));
        // A null column is refused earlier, when the layout is prepared, so no line is needed to
        // see it.
        v[QStringLiteral("UgNev")] = QVariant();
        QVERIFY(!prepareLayout(layoutOf(v), false).layout);
    }

    void workbookRows() {
        // No base column, so the base comes from the other two: 1500 / 15 * 100 = 10000. Columns
        // count from 0 here as well.
        QMap<QString, QVariant> v{{QStringLiteral("Ktvszam"), QStringLiteral("0")},
                                  {QStringLiteral("JutAlap"), QStringLiteral("-1")},
                                  {QStringLiteral("JutSzazal"), QStringLiteral("1")},
                                  {QStringLiteral("JutOsszeg"), QStringLiteral("2")},
                                  {QStringLiteral("FajlTipus"), QStringLiteral("xls")},
                                  {QStringLiteral("KotesiKodok"), QStringLiteral("")},
                                  {QStringLiteral("Elvalaszto"), QStringLiteral("tab")}};
        // `width` is set apart from the cells: three are given in a row said to be four wide. A
        // `Cell` is its text, its null flag and, for numeric cells, the number.
        auto row = [](QVector<Cell> cells) {
            Row r;
            r.line = 2;
            r.width = 4;
            r.cells = cells;
            return r;
        };
        QVector<StatementItem> items;
        auto l = prepared(v);
        // The "x" stands in the percentage column, and text that is no number there ends the row
        // with a fault.
        QVERIFY(readWorkbookRow(l, row({Cell{"A1"}, Cell{"x"}, Cell{"1500", false, 1500}}), {}, items));
        QVERIFY(!readWorkbookRow(l, row({Cell{"A1"}, Cell{"15", false, 15}, Cell{"1500", false, 1500}}), {},
                                 items));
        QCOMPARE(items[0].jutalap, 10000.0);
        QCOMPARE(items[0].jutszazal, 15.0);
        // The row is accepted, yet the item left over from the call before is gone, so an empty
        // result clears the vector.
        QVERIFY(
            !readWorkbookRow(l, row({Cell{"A1"}, Cell{"15", false, 15}, Cell{"0", false, 0}}), {}, items));
        QVERIFY(items.isEmpty());  // an amount of 0 stores nothing
        // No number comes with this cell, so its text is parsed: the blank groups thousands and
        // the comma is the decimal sign.
        QVERIFY(!readWorkbookRow(l, row({Cell{"A1"}, Cell{"15", false, 15}, Cell{"1 500,5"}}), {}, items));
        QCOMPARE(items[0].jutosszeg, 1500.5);  // a text cell by the workstation's number settings
        const auto e = readWorkbookRow(l, row({Cell{"A1"}, Cell{"15", false, 15}, Cell{"sok"}}), {}, items);
        QVERIFY(e);
        QCOMPARE(e->field, QStringLiteral("Jutalék összeg"));
        v[QStringLiteral("FajlTipus")] = QStringLiteral("xla");
        v[QStringLiteral("juttop")] = QStringLiteral("9");
        // Column "9" is beyond this row. The message counts columns from 1 as a user does, hence
        // "10. oszlop" for index 9.
        const auto missing = readWorkbookRow(
            prepared(v), row({Cell{"A1"}, Cell{"15", false, 15}, Cell{"1", false, 1}}), {}, items);
        QVERIFY(missing);
        QVERIFY(missing->message.contains(QStringLiteral("10. oszlop")));
    }

    void europaSheetRows() {
        FakeContracts k;
        const QDate today(2014, 8, 5);
        // 7 is the key into `byContract`, 36500 the yearly figure the period divides by, and the
        // date the contract's start.
        k.contracts.insert(QStringLiteral("K1"), ContractFacts{7, 36500, QDate(2014, 1, 1)});
        // Bases and amounts interleave: base, amount, base, amount, base, amount.
        auto a = europaArguments(europaRow(QStringLiteral("K1"), {200, 10, 100, 5, 0, 0}, {}), k, today);
        // The 17 sheet columns come first, so indexes 0 to 16 match the row; the worked-out values
        // follow: kind at 17, percentage 18, amount 19, base 20, period 21 and 22. Here 10 + 5 =
        // 15 over 200 + 100 = 300 gives 5 percent.
        QCOMPARE(a.size(), 23);
        QCOMPARE(a[17].toInt(), 1);
        QCOMPARE(a[19].toDouble(), 15.0);
        QCOMPARE(a[20].toDouble(), 300.0);
        QCOMPARE(a[18].toDouble(), 5.0);
        QCOMPARE(a[1].toString(), QStringLiteral("K1"));
        QCOMPARE(a[16].toString(), QStringLiteral("q"));
        a = europaArguments(europaRow(QStringLiteral("K1"), {3, 1}, {}), k, today);
        QCOMPARE(a[18].toDouble(), 33.33);  // cut, not rounded
        // 2 / 3 is 66.666..., where rounding would give 66.67.
        a = europaArguments(europaRow(QStringLiteral("K1"), {3, 2}, {}), k, today);
        QCOMPARE(a[18].toDouble(), 66.66);
        // The cut goes downwards and not towards zero: -33.333... becomes -33.34. Truncating
        // instead would break negative commission by a hundredth.
        a = europaArguments(europaRow(QStringLiteral("K1"), {3, -1}, {}), k, today);
        QCOMPARE(a[18].toDouble(), -33.34);
        // Maintenance wins over acquisition.
        a = europaArguments(europaRow(QStringLiteral("K1"), {3, 1}, {50, 2}), k, today);
        QCOMPARE(a[17].toInt(), 2);
        QCOMPARE(a[20].toDouble(), 50.0);
        // The period: D = 1000 / 36500 * 365 = 10 days from the start, or from the last received day.
        a = europaArguments(europaRow(QStringLiteral("K1"), {1000, 50}, {}), k, today);
        QCOMPARE(a[21].toDate(), QDate(2014, 1, 1));
        QCOMPARE(a[22].toDate(), QDate(2014, 1, 11));
        // Once something has been received, the new period begins on that last day itself, not on
        // the day after: 31 March plus 10 days is 10 April.
        k.byContract.insert(7, QDate(2014, 3, 31));
        a = europaArguments(europaRow(QStringLiteral("K1"), {1000, 50}, {}), k, today);
        QCOMPARE(a[21].toDate(), QDate(2014, 3, 31));
        QCOMPARE(a[22].toDate(), QDate(2014, 4, 10));
        // A maintenance row looks up by the policy number, which has no received rows here.
        a = europaArguments(europaRow(QStringLiteral("K1"), {}, {1000, 50}), k, today);
        QCOMPARE(a[21].toDate(), QDate(2014, 1, 1));
        // No contract: today twice; all amounts zero: nothing worked out.
        a = europaArguments(europaRow(QStringLiteral("NINCS"), {}, {1000, 50}), k, today);
        QCOMPARE(a[21].toDate(), today);
        QCOMPARE(a[22].toDate(), today);
        a = europaArguments(europaRow(QStringLiteral("K1"), {}, {}), k, today);
        // Kind and start are invalid QVariants, not zeros, even though the contract exists.
        QVERIFY(!a[17].isValid() && !a[21].isValid());
        // An empty cell makes its sum empty, which counts as zero for the choice.
        auto row = europaRow(QStringLiteral("K1"), {1000, 50}, {10, 5});
        // Index 12 is the second maintenance amount. Emptying it empties the whole sum, so the 5
        // in the first pair no longer counts and acquisition is chosen, kind 1.
        row[12] = QVariant();
        QCOMPARE(europaArguments(row, k, today)[17].toInt(), 1);
    }

    // Layout rows are outside input as well: random layouts over random lines, with a fixed seed.
    // No crash, and every refusal names a field with a message.
    void randomLayoutsAndLines() {
        // `QString()` and the empty literal are both here on purpose of coverage: the null one
        // becomes a null QVariant below, the other an empty text, and layouts treat the two as
        // separate cases.
        const QStringList tokens{
            QStringLiteral("-1"),    QStringLiteral("0"),          QStringLiteral("1"),
            QStringLiteral("2,3"),   QStringLiteral("5R1,10"),     QString(),
            QStringLiteral(""),      QStringLiteral("abc"),        QStringLiteral("1e999"),
            QStringLiteral("30;10"), QStringLiteral("fix"),        QStringLiteral("tab"),
            QStringLiteral("I"),     QStringLiteral("N"),          QStringLiteral("K"),
            QStringLiteral("3,"),    QStringLiteral("-2"),         QStringLiteral("7;-1"),
            QStringLiteral("2.5"),   QStringLiteral("99999999999")};
        const QStringList pieces{
            QStringLiteral("000123"),     QStringLiteral("Árvíz"), QStringLiteral("1 234,5"),
            QStringLiteral(".15"),        QStringLiteral("15%"),   QString(),
            QStringLiteral("2014-01-31"), QStringLiteral("Y9"),    QStringLiteral("1e308"),
            QStringLiteral("-0"),         QStringLiteral("ksz"),   QStringLiteral("'")};
        // Each draw moves the generator on, so adding or reordering a `bounded` call changes all
        // the rounds after it.
        QRandomGenerator g(16101);
        int refused = 0;
        for (int round = 0; round < 3000; ++round) {
            QMap<QString, QVariant> v;
            for (const auto& c : layoutColumns()) {
                const QString t = tokens[g.bounded(int(tokens.size()))];
                v.insert(c.column, t.isNull() ? QVariant() : QVariant(t));
            }
            const auto prep = prepareLayout(layoutOf(v), g.bounded(2) == 1);
            if (!prep.layout) {
                // A refused layout is a valid outcome as long as it says why; the round ends there
                // because there is nothing to read lines with.
                QVERIFY(!prep.error.isEmpty());
                continue;
            }
            QStringList fields;
            for (int i = 0, n = g.bounded(14); i < n; ++i) fields << pieces[g.bounded(int(pieces.size()))];
            // Fixed-width pieces are joined with nothing between them, so ranges may start or end
            // in the middle of a piece or beyond the line.
            const QString line = fields.join(prep.layout->fixedWidth ? QString() : prep.layout->delimiter);
            QVector<StatementItem> items;
            ReadContext ctx;
            ctx.harmulek = g.bounded(2) == 1;
            const auto e = readTextLine(
                *prep.layout,
                textRow(line, prep.layout->fixedWidth ? QStringLiteral("fix") : prep.layout->delimiter), ctx,
                items);
            if (e) {
                ++refused;
                QVERIFY(!e->field.isEmpty() && !e->message.isEmpty());
            }
            Row r;
            // The width stays 8 while 0 to 13 cells are given, which covers rows both shorter and
            // longer than they claim. The cells carry no number, so their text has to be parsed.
            r.width = 8;
            for (const QString& f : fields) r.cells << Cell{f, f.isNull(), std::nullopt};
            const auto w = readWorkbookRow(*prep.layout, r, ctx, items);
            if (w) QVERIFY(!w->field.isEmpty() && !w->message.isEmpty());
            HoldingsLine h;
            // The line is split at ";" whatever delimiter it was joined with, so the holdings
            // reader often gets one long field. Its faults are checked for a message only.
            const auto hl = readHoldingsLine(*prep.layout, textRow(line, QStringLiteral(";")), h);
            if (hl) QVERIFY(!hl->message.isEmpty());
        }
        // Guards the loop itself: if no line were ever refused, the checks on faults would have
        // passed without running.
        QVERIFY(refused > 0);
    }

    void rowTableOrder() {
        RowTable t(5, QVector<QVariant>(18));
        t[1][3] = 3;
        t[2][3] = 1;
        t[3][3] = 2;
        // The second argument is one past the last filled row, so 4 sorts rows 1 to 3 by column 3.
        // Values 3, 1, 2 give the order 2, 3, 1. Row 4 is blank and would count as 0, so it would
        // come first if it were included.
        const auto order = sortedOrder(t, 4, 3);
        QCOMPARE((QVector<int>{order[1], order[2], order[3]}), (QVector<int>{2, 3, 1}));
        t[1][4] = QStringLiteral("b");
        t[2][4] = QStringLiteral("B");
        t[3][4] = QStringLiteral("a");
        // Texts compare by character code: capital B comes before both small letters.
        const auto texts = sortedOrder(t, 4, 4);
        QCOMPARE((QVector<int>{texts[1], texts[2], texts[3]}), (QVector<int>{2, 3, 1}));  // B, a, b
        QCOMPARE(*compareCells(5, QStringLiteral("a")), -1);              // a number below any text
        QCOMPARE(*compareCells(QVariant(), 0), 0);                        // empty counts as 0
        // An untyped QVariant counts as 0, but a typed null can't be compared at all and gives an
        // empty result. Dereference the result only where neither side can be such a null.
        QVERIFY(!compareCells(QVariant(QMetaType::fromType<int>()), 1));  // null: never exchanged
        QCOMPARE(sortedOrder(t, 1, 3).size(), 2);                         // an empty table sorts nothing
        // The column decides, not the text: column 3 turns the decimal comma into a point, column
        // 6 leaves the same text alone.
        QCOMPARE(gridValue(3, QStringLiteral("1,5")).toString(), QStringLiteral("1.5"));
        QCOMPARE(gridValue(6, QStringLiteral("1,5")).toString(), QStringLiteral("1,5"));
        QCOMPARE(gridValue(1, QVariant(QMetaType::fromType<QString>())).toString(), QString());
    }
};

}  // namespace tst_statementreaders

// Runs with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(tst_statementreaders::TstStatementReaders)
#include "tst_statementreaders.moc"
