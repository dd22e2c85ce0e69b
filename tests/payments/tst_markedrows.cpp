// The marked rows of the payer and breakdown lists and their total, read from plain cell texts.
#include "payments/bank/markedrows.h"

#include <QTest>

using namespace kelvora::payments;

namespace {

// One data row as a test writes it. cells() turns a vector of these into the cell reader that the
// tested functions take, so no grid widget is needed.
struct Row {
    QString mark;
    QString amount;
};

}  // namespace

// Lets QVector<Row> travel through the data table and QFETCH. The macro has to stand at global
// scope, which is why the unnamed namespace closes before it and opens again after it.
Q_DECLARE_METATYPE(Row)

namespace {

// A list whose row 0 is the headings and whose data rows hold a mark and an amount.
CellText cells(const QVector<Row>& rows) {
    // The rows are captured by value, so the reader stays usable after the caller's vector is
    // gone. Row 1 reads index 0, since row 0 is the heading.
    return [rows](int row, int column) {
        // The heading of the mark column has the text of a mark itself, so a scan that began at
        // row 0 would wrongly report it.
        if (row == 0) return column == kMarkColumn ? QStringLiteral("A") : QStringLiteral("Akt.");
        const Row& r = rows.at(row - 1);
        if (column == kMarkColumn) return r.mark;
        if (column == kMarkedAmountColumn) return r.amount;
        return QStringLiteral("x");
    };
}

}  // namespace

class TestMarkedRows : public QObject {
    Q_OBJECT
  private slots:
    void rowsAndTotal_data() {
        QTest::addColumn<QVector<Row>>("rows");
        QTest::addColumn<QVector<int>>("marked");
        QTest::addColumn<double>("total");
        QTest::newRow("empty list") << QVector<Row>{} << QVector<int>{} << 0.0;
        QTest::newRow("none marked") << QVector<Row>{{"", "6000"}, {"", "-4000"}} << QVector<int>{} << 0.0;
        // The expected numbers are list rows counted from 1: rows 1 and 3 give 6000 - 4000 = 2000,
        // and the unmarked 999 stays out.
        QTest::newRow("signed amounts")
            << QVector<Row>{{"A", "6000"}, {"", "999"}, {"A", "-4000"}} << QVector<int>{1, 3} << 2000.0;
        // A mark is the exact text: a small letter, a leading blank or a doubled letter does not
        // count.
        QTest::newRow("only A marks")
            << QVector<Row>{{"a", "1"}, {" A", "2"}, {"AA", "3"}, {"A", "4"}} << QVector<int>{4} << 4.0;
        QTest::newRow("marked without amount")
            << QVector<Row>{{"A", ""}, {"A", "100"}} << QVector<int>{1, 2} << 100.0;
        QTest::newRow("decimal comma")
            << QVector<Row>{{"A", "1500,5"}, {"A", "0,25"}} << QVector<int>{1, 2} << 1500.75;
        QTest::newRow("decimal point") << QVector<Row>{{"A", "1500.5"}} << QVector<int>{1} << 1500.5;
        QTest::newRow("grouped") << QVector<Row>{{"A", "12 345,67"}} << QVector<int>{1} << 12345.67;
        // Text without a leading number adds 0 and a trailing unit is ignored, yet both rows still
        // count as marked.
        QTest::newRow("not a number")
            << QVector<Row>{{"A", "n/a"}, {"A", "10 Ft"}} << QVector<int>{1, 2} << 10.0;
    }
    void rowsAndTotal() {
        QFETCH(QVector<Row>, rows);
        QFETCH(QVector<int>, marked);
        QFETCH(double, total);
        // The count includes the heading row, so an empty list has a count of 1.
        const int count = int(rows.size()) + 1;
        QCOMPARE(markedRows(count, cells(rows)), marked);
        QCOMPARE(markedTotal(count, cells(rows)), total);
    }

    void marks() {
        QVERIFY(isMark(markText(true)));
        QVERIFY(!isMark(markText(false)));
        QCOMPARE(markText(false), QString());
        QVERIFY(!isMark(QString()));
    }

    void totalText_data() {
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << 0.0 << "Összesen : 0";
        QTest::newRow("whole, no grouping") << 1234567.0 << "Összesen : 1234567";
        QTest::newRow("negative") << -2000.0 << "Összesen : -2000";
        QTest::newRow("fraction with comma") << 1500.5 << "Összesen : 1500,5";
    }
    void totalText() {
        QFETCH(double, total);
        QFETCH(QString, text);
        QCOMPARE(markedTotalText(total), text);
    }
};

QTEST_GUILESS_MAIN(TestMarkedRows)
#include "tst_markedrows.moc"
