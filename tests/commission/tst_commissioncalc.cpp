// The commission rules of the check windows as plain functions, and their SQL forms held to the
// same table of cases on both backends: whole 30-day months, the calculated base, rate and amount
// of a loaded item (halves away from zero), the instalment premium and the commission of a history
// line (halves to the even neighbour).
#include "commission/calculation/commissioncalc.h"
#include "db/connection.h"
#include "db/coreschema.h"
#include "testdb.h"

#include <QTest>

namespace tst_commissioncalc {

using namespace kelvora;
using namespace kelvora::commission::calculation;

namespace {

std::optional<double> opt(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return std::nullopt;
    return v.toDouble();
}

}  // namespace

// The data tables fix the expected numbers for the plain functions by hand. The last test then
// runs similar cases through SQL and compares them with the functions, not with literals, so it
// proves agreement only and relies on the tables for correctness. Two roundings live side by side:
// loaded items round halves away from zero, history lines round halves to the even neighbour, and
// they must not be merged into one helper.
class TstCommissionCalc : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // The backend rows are global data, so the tests of the plain functions repeat for each
    // backend too, although only the last test opens a database.
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() { db::registerCoreSchema(); }

    // Month and day must have two digits each, and the date must exist in the calendar: "2013.1.5"
    // and "2013.02.30" both give no date. Text after a complete date is ignored, which lets a time
    // of day through.
    void periodDatesAsInsurersWriteThem_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("date");
        QTest::newRow("points") << "2013.01.15" << QDate(2013, 1, 15);
        QTest::newRow("slashes") << "2013/02/15" << QDate(2013, 2, 15);
        QTest::newRow("digits") << "20131231" << QDate(2013, 12, 31);
        QTest::newRow("trailing text") << "2013.01.15 00:00" << QDate(2013, 1, 15);
        QTest::newRow("short") << "2013.1.5" << QDate();
        QTest::newRow("no date") << "2013.02.30" << QDate();
        QTest::newRow("letters") << "abcdefgh" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void periodDatesAsInsurersWriteThem() {
        QFETCH(QString, text);
        QFETCH(QDate, date);
        const auto d = periodDate(text);
        // A refused text comes back as an empty optional, and value_or turns it into the invalid
        // QDate that the data rows use for "no date".
        QCOMPARE(d.value_or(QDate()), date);
    }

    // Months are days divided by 30, rounded with halves away from zero: 364 / 30 = 12.13 gives
    // 12, 45 / 30 = 1.5 gives 2, 14 / 30 = 0.47 gives 0, and -15 / 30 = -0.5 gives -1.
    void monthsOfAPeriod_data() {
        QTest::addColumn<qint64>("days");
        QTest::addColumn<qint64>("months");
        QTest::newRow("364 days, a year") << qint64(364) << qint64(12);
        QTest::newRow("31 days") << qint64(31) << qint64(1);
        QTest::newRow("45 days") << qint64(45) << qint64(2);
        QTest::newRow("14 days") << qint64(14) << qint64(0);
        QTest::newRow("15 days, a half up") << qint64(15) << qint64(1);
        QTest::newRow("0 days") << qint64(0) << qint64(0);
        QTest::newRow("-15 days, away from zero") << qint64(-15) << qint64(-1);
    }
    void monthsOfAPeriod() {
        QFETCH(qint64, days);
        QFETCH(qint64, months);
        QCOMPARE(periodMonths(days), months);
    }

    // The base is the yearly premium times the months over 12, and the amount is that base times
    // the rate over 100, each rounded to a whole number. Type "1" takes the first-year rate; "2"
    // and "9" both take the maintenance rate.
    void itemRules_data() {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QVariant>("premium");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QVariant>("base");
        QTest::addColumn<QVariant>("rate");
        QTest::addColumn<QVariant>("amount");
        const QVariant none;
        // Modes: first-year rate 20, maintenance rate 10.
        QTest::newRow("a year is the whole premium")
            << QDate(2013, 1, 1) << QDate(2013, 12, 31) << QVariant(36000.0) << "1" << QVariant(36000.0)
            << QVariant(20.0) << QVariant(7200.0);
        QTest::newRow("one month by slashes, maintenance")
            << QDate(2013, 1, 15) << QDate(2013, 2, 15) << QVariant(36000.0) << "2" << QVariant(3000.0)
            << QVariant(10.0) << QVariant(300.0);
        // 45 days make two months, so the base is 36000 * 2 / 12 = 6000 and the amount 600.
        QTest::newRow("45 days, two months") << QDate(2013, 3, 1) << QDate(2013, 4, 15) << QVariant(36000.0)
                                             << "2" << QVariant(6000.0) << QVariant(10.0) << QVariant(600.0);
        // Days are the plain difference of the dates, 14 here. Counting both ends would give 15
        // days, which rounds up to one month and a base of 3000.
        QTest::newRow("14 days, none") << QDate(2013, 5, 1) << QDate(2013, 5, 15) << QVariant(36000.0) << "2"
                                       << QVariant(0.0) << QVariant(10.0) << QVariant(0.0);
        QTest::newRow("a month of 10001 rounds down")
            << QDate(2013, 1, 15) << QDate(2013, 2, 15) << QVariant(10001.0) << "9" << QVariant(833.0)
            << QVariant(10.0) << QVariant(83.0);
        // 30 / 12 = 2.5 goes up to 3. The amount is taken from the rounded base, 3 * 20 % = 0.6,
        // and rounds to 1.
        QTest::newRow("a half base goes up") << QDate(2013, 1, 15) << QDate(2013, 2, 15) << QVariant(30.0)
                                             << "1" << QVariant(3.0) << QVariant(20.0) << QVariant(1.0);
        // 300 / 12 = 25 exactly, and 10 % of it is 2.5, which rounds to 3. Rounding to even would
        // give 2.
        QTest::newRow("amount half goes up") << QDate(2013, 1, 15) << QDate(2013, 2, 15) << QVariant(300.0)
                                             << "2" << QVariant(25.0) << QVariant(10.0) << QVariant(3.0);
        // A missing premium leaves the base empty, and an empty base leaves the amount empty,
        // while the rate is still found because it depends on the type alone.
        QTest::newRow("no premium, no base or amount")
            << QDate(2013, 1, 1) << QDate(2013, 12, 31) << none << "1" << none << QVariant(20.0) << none;
    }
    void itemRules() {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QVariant, premium);
        QFETCH(QString, type);
        QFETCH(QVariant, base);
        QFETCH(QVariant, rate);
        QFETCH(QVariant, amount);
        const auto b = jutAlapKalk(opt(premium), from, to);
        const auto r = jutSzazalKalk(type, 20.0, 10.0);
        // The amount is fed with the base and rate just calculated, so the rows test the chain of
        // the three functions and not the last step by itself.
        const auto a = jutOsszegKalk(b, r);
        QCOMPARE(b, opt(base));
        QCOMPARE(r, opt(rate));
        QCOMPARE(a, opt(amount));
    }

    // The instalment is the yearly premium divided by 2, 4 or 12 and is not rounded, as 100002 / 4
    // = 25000.5 shows. One instalment, no value or a number such as 3 leaves the premium whole.
    void historyRules_data() {
        QTest::addColumn<double>("premium");
        QTest::addColumn<QVariant>("instalments");
        QTest::addColumn<double>("rate");
        QTest::addColumn<bool>("reversal");
        QTest::addColumn<double>("instalment");
        QTest::addColumn<double>("commission");
        QTest::newRow("quarterly 100002 at 10")
            << 100002.0 << QVariant(4) << 10.0 << false << 25000.5 << 2500.0;
        // 12345 at 10 % is 1234.5 and goes down to the even 1234, while the next row's 1235.5 goes
        // up to the even 1236. Together they tell rounding to even from rounding up and from
        // cutting off.
        QTest::newRow("12345 at 10, half to even")
            << 12345.0 << QVariant(1) << 10.0 << false << 12345.0 << 1234.0;
        QTest::newRow("12355 at 10, half to even")
            << 12355.0 << QVariant() << 10.0 << false << 12355.0 << 1236.0;
        // 120000 / 12 = 10000, at 12.5 % that is 1250, and a reversal only turns the sign.
        QTest::newRow("reversal, monthly at 12.5")
            << 120000.0 << QVariant(12) << 12.5 << true << 10000.0 << -1250.0;
        QTest::newRow("half-yearly") << 1000.0 << QVariant(2) << 10.0 << false << 500.0 << 50.0;
        QTest::newRow("other frequency keeps the premium")
            << 1000.0 << QVariant(3) << 10.0 << false << 1000.0 << 100.0;
    }
    void historyRules() {
        QFETCH(double, premium);
        QFETCH(QVariant, instalments);
        QFETCH(double, rate);
        QFETCH(bool, reversal);
        QFETCH(double, instalment);
        QFETCH(double, commission);
        const double i = instalmentPremium(premium, instalments);
        QCOMPARE(i, instalment);
        QCOMPARE(historyCommission(rate, i, reversal), commission);
    }

    // The SQL forms give what the functions give, on each backend.
    void sqlFormsAgreeWithTheFunctions() {
        auto conn = test::openFresh();
        conn->execute(
            QStringLiteral("CREATE TABLE calc_case (n INTEGER, f DATE, t DATE, p DOUBLE PRECISION, "
                           "ty VARCHAR(2), r1 DOUBLE PRECISION, r2 DOUBLE PRECISION)"));
        struct Case {
            QDate from, to;
            QVariant premium;
            QString type;
        };
        // The cases follow those of itemRules, with one added at the exact half month: 15 days
        // count as one month, so 720 gives 60 and 10 % of it 6. The missing premium is a null with
        // the type double, so that it is bound as a number.
        const QList<Case> cases{{{2013, 1, 1}, {2013, 12, 31}, 36000.0, "1"},
                                {{2013, 1, 15}, {2013, 2, 15}, 36000.0, "2"},
                                {{2013, 3, 1}, {2013, 4, 15}, 36000.0, "2"},
                                {{2013, 5, 1}, {2013, 5, 15}, 36000.0, "2"},
                                {{2013, 1, 15}, {2013, 2, 15}, 10001.0, "9"},
                                {{2013, 1, 15}, {2013, 2, 15}, 30.0, "1"},
                                {{2013, 1, 15}, {2013, 2, 15}, 300.0, "2"},
                                {{2013, 1, 1}, {2013, 1, 16}, 720.0, "2"},
                                {{2013, 1, 1}, {2013, 12, 31}, QVariant(QMetaType::fromType<double>()), "1"}};
        // The column n keeps the position in the list, and the query orders by it, so result row n
        // belongs to cases[n]. The literal 20 and 10 must stay equal to the rates passed to
        // jutSzazalKalk in the comparison.
        for (int n = 0; n < cases.size(); ++n)
            conn->execute(QStringLiteral("INSERT INTO calc_case VALUES (?, ?, ?, ?, ?, 20, 10)"),
                          {n, cases[n].from, cases[n].to, cases[n].premium, cases[n].type});
        // The rules come back as SQL expressions over the given column names, written for the
        // connection's dialect, so one SELECT can evaluate all four for every row.
        const CalculatedSql c =
            calculatedSql(conn->dialect(), QStringLiteral("f"), QStringLiteral("t"), QStringLiteral("p"),
                          QStringLiteral("ty"), QStringLiteral("r1"), QStringLiteral("r2"));
        const auto rs =
            conn->query(QStringLiteral("SELECT %1 AS m, %2 AS b, %3 AS r, %4 AS a FROM calc_case ORDER BY n")
                            .arg(c.months, c.base, c.rate, c.amount));
        QCOMPARE(rs.recordCount(), cases.size());
        for (int n = 0; n < cases.size(); ++n) {
            const Case& k = cases[n];
            const auto base = jutAlapKalk(opt(k.premium), k.from, k.to);
            const auto rate = jutSzazalKalk(k.type, 20.0, 10.0);
            QCOMPARE(rs.at(n, QStringLiteral("m")).toLongLong(), periodMonths(periodDays(k.from, k.to)));
            // Passing the result through opt makes a SQL null count as "no value", so the case
            // without a premium fails if a backend returns 0 for it.
            QCOMPARE(opt(rs.at(n, QStringLiteral("b"))), base);
            QCOMPARE(opt(rs.at(n, QStringLiteral("r"))), rate);
            QCOMPARE(opt(rs.at(n, QStringLiteral("a"))), jutOsszegKalk(base, rate));
        }
    }
};

}  // namespace tst_commissioncalc

// No widget is used here, so a main without a GUI application is enough.
QTEST_GUILESS_MAIN(tst_commissioncalc::TstCommissionCalc)
#include "tst_commissioncalc.moc"
