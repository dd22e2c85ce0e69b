// The expected commission schedule of a contract by its mode's payment rules, on the cases the
// per-contract check is known by (today being 2014.08.05).
#include "commission/checking/expectedschedule.h"

#include <QTest>

// Lets the input travel through the columns of the data table to QFETCH. The macro has to stand at
// global scope, hence the full name.
Q_DECLARE_METATYPE(kelvora::commission::checking::ExpectedScheduleInput)

namespace tst_expectedschedule {

using namespace kelvora::commission;
using namespace kelvora::commission::checking;

namespace {

// Today is passed in with the input and never read from a clock, so the expected rows hold on
// whatever day the tests run.
const QDate kMa(2014, 8, 5);

// Builds the input of a contract in force whose commission is due from its start; cases that need
// a termination or a later due day change the result afterwards. a is the acquisition rate and m
// the maintenance rate, and either may be missing.
ExpectedScheduleInput contract(const QDate& kezdet, double edij, std::optional<int> fizutem, int kotUt,
                               int fentUt, std::optional<double> a, std::optional<double> m) {
    ExpectedScheduleInput in;
    in.kezdet = kezdet;
    in.edij = edij;
    in.fizutem = fizutem;
    in.vege = QDateTime(kMa, QTime(10, 30));  // in force: the server's now
    in.jutErvKezd = kezdet;
    in.kotUt = kotUt;
    in.fentUt = fentUt;
    in.kotesiSzazalek = a;
    in.fenntartasiSzazalek = m;
    in.ma = kMa;
    return in;
}

// One row as "start|end|base|amount|kind" ("k" acquisition, "f" maintenance).
QStringList describe(const QVector<ExpectedRow>& rows) {
    // Amounts are printed without decimals, so a fraction would not show in these texts. The total
    // compared in schedule() reveals it: an unrounded 20000.4 would give 27500.4 instead of 27500.
    QStringList out;
    for (const ExpectedRow& r : rows)
        out << QStringLiteral("%1|%2|%3|%4|%5")
                   .arg(r.kezdete.toString(QStringLiteral("yyyy.MM.dd")),
                        r.vege.toString(QStringLiteral("yyyy.MM.dd")))
                   .arg(r.alap, 0, 'f', 0)
                   .arg(r.osszeg, 0, 'f', 0)
                   .arg(r.tipus == ExpectedKind::Kotesi ? QStringLiteral("k") : QStringLiteral("f"));
    return out;
}

}  // namespace

// Pure calculation on values, with no database or window. The table in schedule_data() fixes the
// rows and totals; the two tests after it look at fields and roundings that the table does not
// show.
class TestExpectedSchedule : public QObject {
    Q_OBJECT

  private slots:
    void schedule_data() {
        QTest::addColumn<ExpectedScheduleInput>("input");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<double>("total");

        // Acquisition is 20% of 100002, rounded to 20000. Each quarter has the base 25000 (25000.5
        // rounded to even) and 5% of it, 1250; the six quarters started by today make 27500 in
        // all.
        const auto first = contract(QDate(2012, 3, 15), 100002, 4, 0, 0, 20.0, 5.0);
        QTest::newRow("yearly acquisition, quarterly maintenance")
            << first
            << QStringList{"2012.03.15|2013.03.15|100002|20000|k", "2013.03.15|2013.06.15|25000|1250|f",
                           "2013.06.15|2013.09.15|25000|1250|f",   "2013.09.15|2013.12.15|25000|1250|f",
                           "2013.12.15|2014.03.15|25000|1250|f",   "2014.03.15|2014.06.15|25000|1250|f",
                           "2014.06.15|2014.09.15|25000|1250|f"}
            << 27500.0;

        auto late = first;
        // A row counts by its start: the quarter from 2013.03.15 is dropped although it runs past
        // 2013.05.01. Five rows of 1250 remain.
        late.jutErvKezd = QDate(2013, 5, 1);
        QTest::newRow("commission due from a later day")
            << late
            << QStringList{"2013.06.15|2013.09.15|25000|1250|f", "2013.09.15|2013.12.15|25000|1250|f",
                           "2013.12.15|2014.03.15|25000|1250|f", "2014.03.15|2014.06.15|25000|1250|f",
                           "2014.06.15|2014.09.15|25000|1250|f"}
            << 6250.0;

        // With kind 1 the acquisition commission comes in instalments: 120000 / 12 = 10000, of
        // which 12% is 1200. The next start, 2014.08.20, is after today.
        QTest::newRow("monthly acquisition up to today")
            << contract(QDate(2014, 5, 20), 120000, 12, 1, 0, 12.0, 5.0)
            << QStringList{"2014.05.20|2014.06.20|10000|1200|k", "2014.06.20|2014.07.20|10000|1200|k",
                           "2014.07.20|2014.08.20|10000|1200|k"}
            << 3600.0;

        // Kind 2 draws maintenance rows from the first day and no acquisition. Half of 50001 is
        // 25000.5, rounded to 25000. The termination is moved onto a period start, where no
        // further row may begin.
        auto ended = contract(QDate(2013, 1, 10), 50001, 2, 2, 0, 20.0, 10.0);
        ended.vege = QDateTime(QDate(2014, 1, 10), QTime(0, 0));
        QTest::newRow("maintenance from the start, up to the termination")
            << ended
            << QStringList{"2013.01.10|2013.07.10|25000|2500|f", "2013.07.10|2014.01.10|25000|2500|f"}
            << 5000.0;

        // Each period starts at the end of the one before, not at a multiple of months from the
        // first day. So once February has cut the 31st to the 28th, the later periods stay on the
        // 28th.
        QTest::newRow("month ends carried from period to period")
            << contract(QDate(2014, 1, 31), 120000, 12, 1, 0, 12.0, 5.0)
            << QStringList{"2014.01.31|2014.02.28|10000|1200|k", "2014.02.28|2014.03.28|10000|1200|k",
                           "2014.03.28|2014.04.28|10000|1200|k", "2014.04.28|2014.05.28|10000|1200|k",
                           "2014.05.28|2014.06.28|10000|1200|k", "2014.06.28|2014.07.28|10000|1200|k",
                           "2014.07.28|2014.08.28|10000|1200|k"}
            << 8400.0;

        // A missing rate does not remove the rows: they are drawn with their base and an amount of
        // 0.
        QTest::newRow("no acquisition rate, yearly row")
            << contract(QDate(2014, 2, 1), 60000, 4, 0, 0, std::nullopt, 5.0)
            << QStringList{"2014.02.01|2015.02.01|60000|0|k"} << 0.0;
        QTest::newRow("no acquisition rate, instalments")
            << contract(QDate(2014, 2, 1), 60000, 4, 1, 0, std::nullopt, 5.0)
            << QStringList{"2014.02.01|2014.05.01|15000|0|k", "2014.05.01|2014.08.01|15000|0|k",
                           "2014.08.01|2014.11.01|15000|0|k"}
            << 0.0;

        // A frequency of 3 and a missing one are both handled as yearly, so even the instalment
        // kind gives a single row for the first year. 3600 + 1800 = 5400.
        for (const auto& [name, f] : {std::pair{"frequency 3", std::optional<int>(3)},
                                      std::pair{"no frequency", std::optional<int>()}})
            QTest::newRow(name) << contract(QDate(2012, 9, 1), 36000, f, 1, 0, 10.0, 5.0)
                                << QStringList{"2012.09.01|2013.09.01|36000|3600|k",
                                               "2013.09.01|2014.09.01|36000|1800|f"}
                                << 5400.0;

        // Instalments are drawn only once their start is reached, while the single yearly row of
        // the next case is drawn even for a contract that has not begun.
        QTest::newRow("future start, instalments")
            << contract(QDate(2014, 9, 1), 12000, 12, 1, 0, 10.0, 5.0) << QStringList{} << 0.0;
        QTest::newRow("future start, one yearly row")
            << contract(QDate(2014, 9, 1), 12000, 12, 0, 0, 10.0, 5.0)
            << QStringList{"2014.09.01|2015.09.01|12000|1200|k"} << 1200.0;

        // A final setting of 1 turns maintenance off, so only the first year is left after more
        // than four years; together with kind 2 nothing remains.
        QTest::newRow("no maintenance commission")
            << contract(QDate(2010, 1, 1), 12000, 1, 0, 1, 10.0, 5.0)
            << QStringList{"2010.01.01|2011.01.01|12000|1200|k"} << 1200.0;
        QTest::newRow("no maintenance, maintenance from the start")
            << contract(QDate(2010, 1, 1), 12000, 1, 2, 1, 10.0, 5.0) << QStringList{} << 0.0;

        // Maintenance begins only after more than 365 days. Here the anniversary is today and
        // there is no maintenance row yet; one day earlier, in the next case, the row from
        // 2014.08.04 appears with 5% of 12000, 600.
        QTest::newRow("started exactly 365 days ago")
            << contract(QDate(2013, 8, 5), 12000, 1, 0, 0, 10.0, 5.0)
            << QStringList{"2013.08.05|2014.08.05|12000|1200|k"} << 1200.0;
        QTest::newRow("started 366 days ago")
            << contract(QDate(2013, 8, 4), 12000, 1, 0, 0, 10.0, 5.0)
            << QStringList{"2013.08.04|2014.08.04|12000|1200|k", "2014.08.04|2015.08.04|12000|600|f"}
            << 1800.0;

        QTest::newRow("acquisition kind 3 draws nothing")
            << contract(QDate(2014, 1, 1), 12000, 1, 3, 1, 10.0, 5.0) << QStringList{} << 0.0;
    }

    // Runs once for each row of schedule_data(). Rows and total are taken from the same result, so
    // they cannot come from different calculations.
    void schedule() {
        QFETCH(ExpectedScheduleInput, input);
        QFETCH(QStringList, rows);
        QFETCH(double, total);
        const QVector<ExpectedRow> got = expectedSchedule(input);
        QCOMPARE(describe(got), rows);
        QCOMPARE(expectedTotal(got), total);
    }

    void rowsCarryThePremiumAndRate() {
        // The maintenance rate is left out to see how a missing one is carried: the row keeps an
        // empty rate, not 0, though its amount is 0.
        const auto rows = expectedSchedule(contract(QDate(2012, 3, 15), 100002, 4, 0, 0, 20.0, std::nullopt));
        QCOMPARE(rows.size(), 7);
        QCOMPARE(rows[0].evesDij, 100002.0);
        QCOMPARE(rows[0].szazalek, std::optional<double>(20.0));
        QCOMPARE(rows[1].evesDij, 100002.0);
        QVERIFY(!rows[1].szazalek);  // no maintenance rate: rows drawn with 0
        QCOMPARE(rows[1].osszeg, 0.0);
        QCOMPARE(expectedKindText(rows[0].tipus), QStringLiteral("kötési"));
        QCOMPARE(expectedKindText(rows[1].tipus), QStringLiteral("fenntartási"));
    }

    // The step is 12 months divided by the frequency, and the base is the premium divided by it,
    // rounded to whole units with halves going to the even neighbour. Both halves are needed:
    // plain rounding up would make 10000.5 into 10001, and cutting off would make 25001.5 into
    // 25001.
    void instalmentSteps() {
        QCOMPARE(instalmentStep(12, 120006).months, 1);
        QCOMPARE(instalmentStep(12, 120006).alap, 10000.0);  // 10000.5 to the even neighbour
        QCOMPARE(instalmentStep(2, 50003).alap, 25002.0);    // 25001.5
        QCOMPARE(instalmentStep(4, 10).months, 3);
        // A frequency of 0 gives one yearly period with the whole premium, so it must not reach
        // the division.
        QCOMPARE(instalmentStep(0, 10).months, 12);
        QCOMPARE(instalmentStep(0, 10).alap, 10.0);
    }
};

}  // namespace tst_expectedschedule

// No application object is created, so tests added here must not use widgets or an event loop.
QTEST_APPLESS_MAIN(tst_expectedschedule::TestExpectedSchedule)
#include "tst_expectedschedule.moc"
