// A report laid out from its rows as they are read, on both backends: the pages (and the page
// count, "…" until the end) are those of the report laid out from all its rows at once, its first
// pages come from its first rows, and a report whose first page shows every row (a chart) reads
// them all first.
#include "db/connection.h"
#include "db/rowcursor.h"
#include "db/transaction.h"
#include "laidpages.h"
#include "reports/reportdata.h"
#include "reports/reportdefinition.h"
#include "reports/reportlayout.h"
#include "testdb.h"

#include <QDate>
#include <QTest>

namespace tst_reportrows {

using namespace kelvora;
using namespace kelvora::reports;

namespace {

// The title and the footer name row fields as well, so what they print must not depend on how many
// rows have been read so far.
const QByteArray kList = R"({
 "title": "Lista {ugynok}",
 "groups": [{"field": "ugynok", "heading": "Üzletkötő: {ugynok}"}],
 "columns": [{"field": "ugyfel", "heading": "Ügyfél", "width": 60},
             {"field": "osszeg", "heading": "Összeg", "width": 30, "format": "#,##0 Ft", "total": true},
             {"field": "datum", "heading": "Dátum", "width": 25}],
 "footer": "Utolsó: {ugyfel}"
})";

// The chart stands on the first page and draws a point for each row, so this page cannot be laid
// out from a part of the rows.
const QByteArray kChart = R"({
 "title": "Statisztika",
 "chart": {"title": "Összegek", "category": "ugyfel", "height": 60, "series": [{"field": "osszeg", "title": "Összeg"}]},
 "columns": [{"field": "ugyfel", "heading": "Ügyfél", "width": 60},
             {"field": "osszeg", "heading": "Összeg", "width": 30, "total": true}]
})";

const QByteArray kForm = R"({"kind": "form",
 "fields": [{"x": 20, "y": 20, "text": "Csekk: {ugyfel}", "size": 12, "bold": true},
            {"x": 20, "y": 40, "text": "{osszeg|#,##0 Ft}", "size": 9}]
})";

// Sorting by agent keeps each group's rows together, and the ID after it fixes the order within a
// group, so the query and the cursor return the same sequence on either backend.
const QString kRows =
    QStringLiteral("SELECT ugynok, ugyfel, osszeg, datum FROM proba_lista ORDER BY ugynok, ID");

void store(db::Connection& c, int rows) {
    c.execute(
        QStringLiteral("CREATE TABLE proba_lista (ID INTEGER PRIMARY KEY, ugynok VARCHAR(30), ugyfel "
                       "VARCHAR(60), osszeg DOUBLE PRECISION, datum DATE)"));
    db::Transaction tx(c);
    // The agent changes after every 170 rows, so 1500 rows make 9 groups, numbered 0 to 8, the
    // last one shorter. Amounts repeat after 13 rows and dates after 300.
    for (int i = 0; i < rows; ++i)
        c.execute(QStringLiteral("INSERT INTO proba_lista VALUES (?, ?, ?, ?, ?)"),
                  {i, QStringLiteral("Üzletkötő %1").arg(i / 170), QStringLiteral("Ügyfél Őry %1").arg(i),
                   1000.0 * (i % 13 + 1), QDate(2014, 3, 1).addDays(i % 300)});
    tx.commit();
}

// The default of 0 pages stands for the whole report.
QStringList described(const ReportLayout& layout, int pages = 0) {
    return test::describedPages(layout, pages);
}

}  // namespace

class TestReportRows : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    // Rows added here are global in Qt Test: every test runs once for each backend, and within
    // that once for each of its own rows.
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() { test::freshDataFolder(); }

    void rowsReadInPartsGiveThePagesOfOneRun_data() {
        QTest::addColumn<QByteArray>("definition");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("firstPages");
        QTest::addColumn<bool>("everyRowFirst");
        QTest::newRow("long list, groups over the parts") << kList << 1500 << 2 << false;
        QTest::newRow("list of one part") << kList << 100 << 2 << false;
        // The edge case: a full part does not show by itself whether more rows follow, yet with
        // none left the report has to end correctly.
        QTest::newRow("list of exactly one part") << kList << kReportRowsPerRead << 1 << false;
        QTest::newRow("list without rows") << kList << 0 << 2 << false;
        QTest::newRow("a chart over every row") << kChart << 900 << 1 << true;
        QTest::newRow("form, a page a row") << kForm << 700 << 2 << false;
        QTest::newRow("form without rows") << kForm << 0 << 2 << false;
    }
    void rowsReadInPartsGiveThePagesOfOneRun() {
        QFETCH(QByteArray, definition);
        QFETCH(int, rows);
        QFETCH(int, firstPages);
        QFETCH(bool, everyRowFirst);
        const ReportDefinition def = parseReportDefinition(definition, QStringLiteral("R"));
        auto c = test::openFresh(false);
        store(*c, rows);
        ReportData whole;
        // The reference reads all rows at once and lays them out in one run, over the same
        // connection and the same query.
        whole.main = c->query(kRows);
        const ReportLayout expected = layoutReport(def, whole);

        ReportData data;
        // main starts out empty and is filled from this cursor while pages are laid out. The
        // cursor reads through the connection c, which is declared earlier and therefore outlives
        // it.
        data.mainRest = std::make_shared<db::RowCursor>(*c, kRows);
        ReportLayout parts;
        ReportLayouter layouter(def, data, parts);
        const bool done = layouter.layOut(firstPages);
        QCOMPARE(done, parts.pagesKnown);
        // Done has to coincide with having all pages: neither stopping short with a final count
        // nor reaching the last page without knowing that it is the last.
        QCOMPARE(done, parts.pageCount() == expected.pageCount());
        // the first pages from the first rows, unless the first page shows every row
        if (everyRowFirst || rows <= kReportRowsPerRead)
            QCOMPARE(data.main.recordCount(), rows);
        else
            QVERIFY2(data.main.recordCount() < rows, qPrintable(QString::number(data.main.recordCount())));
        QCOMPARE(described(parts, firstPages), described(expected, firstPages));
        // Reads the remaining rows and lays out the remaining pages; for a report that is already
        // complete it must leave everything as it is.
        layouter.finish();
        QVERIFY(parts.pagesKnown);
        QCOMPARE(described(parts), described(expected));
        QCOMPARE(parts.styles, expected.styles);
        // the data holds every row once it is laid out
        QVERIFY(!data.mainRest);
        // The rows read in parts were appended to main in order, with none lost or doubled where
        // one part meets the next.
        QCOMPARE(data.main.rows(), whole.main.rows());
    }
};

}  // namespace tst_reportrows

QTEST_MAIN(tst_reportrows::TestReportRows)
#include "tst_reportrows.moc"
