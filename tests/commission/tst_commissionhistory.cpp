// A contract's commission history and its corrections on both backends: the received rows of a
// closing beside the recorded premium and rates in force (the instalment, the reversal, halves to
// the even neighbour), the period detail with its zero groups, the totals, the checked entries of
// premium, rates and termination, and the two lists of suspicious contracts.
#include "checkfixture.h"
#include "commission/checking/commissionhistory.h"
#include "commission/checking/historyblock.h"
#include "commission/checking/historycorrections.h"
#include "commission/checking/historylists.h"
#include "common/rules/dateinput.h"

#include <QComboBox>
#include <QTest>

namespace tst_commissionhistory {

using namespace kelvora;
using namespace kelvora::commission::checking;
using test::addReceived;
using test::ex;
using test::fo;

namespace {

// Joins the cells of each history line with "|", so that a whole history is compared as one string
// list and a mismatch shows the complete row.
QStringList lines(const History& h) {
    QStringList out;
    for (const auto& l : h.lines) out << l.cells().join(QLatin1Char('|'));
    return out;
}

// Looks the ID up by its text, so the tests need not know the number the backend gave it. A text
// that is not in the table leaves the result without a usable ID, which is why
// terminationNeedsItsReason() checks it before the entry that must succeed.
QVariant reasonId(const QString& text) {
    return fo().scalar(QStringLiteral("SELECT ID FROM D_TorlesOkok WHERE Megnevezes = ?"), {text});
}

}  // namespace

// Each test starts from the two contracts that init() writes, adds received rows or corrections of
// its own, and reads the outcome back through contractHistory(), periodDetail() or the lists. The
// record functions return a message on refusal and nothing on success, so a plain negation in a
// QVERIFY means "was stored".
class TstCommissionHistory : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() { test::registerCheckTestModules(); }
    // Qt Test calls this before every test function and every data row, so rows written by one
    // case do not reach the next. Contract 2 reuses the struct of contract 1: a field that is not
    // assigned again keeps the value contract 1 had.
    void init() {
        test::freshCommissionSession();
        test::addInsurer(5, QStringLiteral("Generali Zrt."), QStringLiteral("GEN"));
        test::addInsurer(6, QStringLiteral("Allianz Zrt."), QStringLiteral("ALL"));
        test::addMode(10, QStringLiteral("Casco"), 10.0, 12.5, QVariant(), 0);
        test::addClosing(1, QStringLiteral("2023.06 június"));
        test::Szerzodes s;
        s.sorszam = 1;
        s.ktv = QStringLiteral("KTV-1");
        // Paid quarterly, this gives 100002 / 4 = 25000.5, an exact half whose even neighbour is
        // 25000. A premium divisible by 4 would no longer test the rounding of the instalment.
        s.edij = 100002;
        s.fizutem = 4;
        test::addContract(s);
        s.sorszam = 2;
        s.ktv = QStringLiteral("KTV-2");
        s.edij = 120000;
        s.fizutem = 12;
        test::addContract(s);
    }

    // The history groups received rows by period and type. For each group it sets the received
    // sums beside an amount calculated from the premium and the rate in force on the period's
    // first day.
    void historyShowsWhatTheRecordsGive() {
        const QDate m1(2023, 3, 1), e1(2023, 5, 31), m2(2023, 6, 1), e2(2023, 8, 31);
        addReceived(1, QStringLiteral("KTV-1"), m1, e1, 1, 2600, 1, 100002, 10, 26000);
        addReceived(1, QStringLiteral("KTV-1"), m2, e2, 2, 3000, 1, 100002, 12.5, 25000);
        // Same period, type and closing as the row above, so the two merge: 3000 + 100 = 3100
        // received, on a base of 25000 + 800 = 25800.
        addReceived(1, QStringLiteral("KTV-1"), m2, e2, 2, 100, 1, 100002, 12.5, 800);  // same group
        // The null in place of the closing marks the row as undistributed. It appears neither in
        // the lines nor in the received total.
        addReceived(1, QStringLiteral("KTV-1"), QDate(2023, 9, 1), QDate(2023, 11, 30), 2, 500, QVariant());
        addReceived(1, QStringLiteral("KTV-1"), QDate(2023, 12, 1), QDate(2024, 2, 29), 1, 700, 1);
        // Cancels the row above, 700 - 700 = 0, and the history drops a group that sums to zero.
        // periodDetail() keeps such a group.
        addReceived(1, QStringLiteral("KTV-1"), QDate(2023, 12, 1), QDate(2024, 2, 29), 1, -700, 1);
        // A premium from the second period's first day and one after it; rates from that day.
        ex(QStringLiteral(
               "INSERT INTO SzerzodesEvesdij (SzerzID, EvesDij, ErvenyesKezdete) VALUES (1, 200000, ?), "
               "(1, 999999, ?)"),
           {m2, QDate(2023, 6, 2)});
        // The second period starts on this very day, so the rates already apply to it. Its type is
        // 2, which takes the maintenance rate 15 and not the acquisition rate 20. The first period
        // began earlier and stays at 10.
        ex(QStringLiteral("INSERT INTO SzerzodesJutszazalek (SzerzID, KotesiSzazalek, FenntartasiSzazalek, "
                          "ErvenyesKezdete) VALUES (1, 20, 15, ?)"),
           {m2});
        // The policy number is stored as "KTV-1"; the lower-case spelling checks that the look-up
        // ignores case.
        const History h = contractHistory(fo(), QStringLiteral("ktv-1"));
        // The first line: the contract's own premium by quarters, 25000.5 shown as 25000, 10 % of
        // it 2500.05 gives 2500. The second: the recorded 200000 by quarters, the recorded
        // maintenance rate 15. The undistributed and the zero groups are absent.
        QCOMPARE(lines(h),
                 (QStringList{
                     "2023.03.01|2023.05.31|100002|26000|10|2600|1|2023.06 június|100002|25000|10|2500",
                     "2023.06.01|2023.08.31|100002|25800|12,5|3100|2|2023.06 június|200000|50000|15|7500"}));
        // The sum of the calculated amounts of the two lines, 2500 + 7500.
        QCOMPARE(h.expected, 10000.0);
        // 2600 + 3100. The undistributed 500 would make it 6200.
        QCOMPARE(h.received, 5700.0);
    }

    // Each row sets the premium and payment frequency of contract 2 and one received amount, then
    // names the instalment shown and the amount calculated from it. The rates are those of the
    // mode: 10 for type 1 and 12.5 for type 2.
    void reversalAndEvenHalves_data() {
        QTest::addColumn<double>("premium");
        QTest::addColumn<int>("frequency");
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("calculated");
        // 120000 / 12 = 10000, and 12.5 % of it is 1250. The received amount is negative, so the
        // calculated one takes the minus sign too, while the instalment stays positive.
        QTest::newRow("monthly reversal at 12.5") << 120000.0 << 12 << 2 << -3000.0 << "10000" << -1250.0;
        // 10 % is 1234.5, which goes down to the even 1234; in the next row 1235.5 goes up to
        // 1236. Both are needed: rounding halves up would give 1235 here, and cutting off the
        // decimals would give 1235 there.
        QTest::newRow("12345 at 10") << 12345.0 << 1 << 1 << 1000.0 << "12345" << 1234.0;
        QTest::newRow("12355 at 10") << 12355.0 << 1 << 1 << 1000.0 << "12355" << 1236.0;
    }
    void reversalAndEvenHalves() {
        QFETCH(double, premium);
        QFETCH(int, frequency);
        QFETCH(int, type);
        QFETCH(double, amount);
        QFETCH(QString, shown);
        QFETCH(double, calculated);
        ex(QStringLiteral("UPDATE szerzek SET EDIJ = ?, FIZUTEM = ? WHERE \"Szerződéssorszám\" = 2"),
           {premium, frequency});
        addReceived(2, QStringLiteral("KTV-2"), QDate(2023, 1, 1), QDate(2023, 1, 31), type, amount);
        const History h = contractHistory(fo(), QStringLiteral("KTV-2"));
        // QCOMPARE leaves the test function on failure, so the accesses to the first line below
        // are not reached when the history is empty.
        QCOMPARE(h.lines.size(), 1);
        // Cell 9 is the instalment, the annual premium divided by the payment frequency.
        QCOMPARE(h.lines[0].cells().at(9), shown);
        QCOMPARE(h.lines[0].calculated.toDouble(), calculated);
        QCOMPARE(h.expected, calculated);
    }

    void unknownPolicyAndUndistributedRowsGiveAnEmptyHistory() {
        addReceived(1, QStringLiteral("KTV-1"), QDate(2023, 3, 1), QDate(2023, 5, 31), 1, 2600, QVariant());
        // Three ways to an empty result: a contract whose only row has no closing, a policy number
        // that does not exist, and an empty one. The empty text must not match any contract.
        for (const char* p : {"KTV-1", "NINCS", ""}) {
            const History h = contractHistory(fo(), QString::fromUtf8(p));
            QVERIFY(h.lines.isEmpty());
            QCOMPARE(h.expected, 0.0);
            QCOMPARE(h.received, 0.0);
        }
    }

    // Unlike the history, the detail lists a group whose sum is zero. It takes the periods that
    // overlap the given range, both end days included.
    void periodDetailKeepsZeroGroups() {
        // This period ends on 2023.05.31, the first day of the range asked for, so the overlap is
        // a single day. With the reversal below it the group sums to 0 and is still expected.
        addReceived(1, QStringLiteral("KTV-1"), QDate(2023, 3, 1), QDate(2023, 5, 31), 1, 700);
        addReceived(1, QStringLiteral("KTV-1"), QDate(2023, 3, 1), QDate(2023, 5, 31), 1, -700);
        addReceived(1, QStringLiteral("KTV-1"), QDate(2023, 5, 1), QDate(2023, 7, 31), 2, 300);
        // Starts after the last day of the range, 2023.07.01, so it is left out.
        addReceived(1, QStringLiteral("KTV-1"), QDate(2023, 8, 1), QDate(2023, 9, 30), 2, 400);
        addReceived(1, QStringLiteral("KTV-1"), QDate(2023, 4, 1), QDate(2023, 4, 30), 2, 50, QVariant());
        const auto rs = periodDetail(fo(), 1, QDate(2023, 5, 31), QDate(2023, 7, 1));
        QStringList got;
        for (int i = 0; i < rs.recordCount(); ++i)
            got << rs.at(i, QStringLiteral("terhkezd")).toDate().toString(Qt::ISODate) + QLatin1Char('|') +
                       QString::number(rs.at(i, QStringLiteral("osszeg")).toDouble());
        QCOMPARE(got, (QStringList{"2023-03-01|0", "2023-05-01|300"}));
        // Only the first eight field names and their order are fixed here; whatever follows them
        // is not compared.
        QCOMPARE(rs.fields().mid(0, 8), periodDetailFields());
    }

    // The cells are display texts. An empty cell adds nothing and a blank inside the digits is
    // skipped, so the first sum is 2500 + 0 + 1250 - 300 = 3450.
    void columnTotalsReadLeadingNumbers() {
        QCOMPARE(
            columnTotal({QStringLiteral("2500"), QString(), QStringLiteral("1 250"), QStringLiteral("-300")}),
            qint64(3450));
        // Halves go to the even neighbour at each step: 0.5 becomes 0, then 0 + 1.5 becomes 2.
        // Rounding halves up at each step would end at 3.
        QCOMPARE(columnTotal({QStringLiteral("0.5"), QStringLiteral("1.5")}), qint64(2));  // 0, then 2
        // A comma ends the number, so "12,7" counts as 12; read as a decimal comma it would round
        // to 13. A text without leading digits adds 0.
        QCOMPARE(columnTotal({QStringLiteral("12,7"), QStringLiteral("x")}), qint64(12));
    }

    // The row exists only when the period starts on the contract's first day and the third
    // argument is null or 0. It spans to the same day of the next year, not to the day before it.
    void firstYearRow() {
        const QDate start(2023, 3, 1);
        // Both premium cells show 120000, but the commission comes from the other amount: 12.5 %
        // of 100000 is 12500. An absent row turns into an empty list, so it fails the comparison
        // instead of reading an empty optional.
        QCOMPARE(firstYearAcquisitionRow(start, start, QVariant(), 120000.0, 100000.0, 12.5)
                     .value_or(QStringList()),
                 (QStringList{"2023.03.01", "2024.03.01", "120000", "120000", "12,5", "12500", "kötési"}));
        // A null rate does not suppress the row; the rate and the amount are shown as 0.
        QCOMPARE(
            firstYearAcquisitionRow(start, start, 0, 120000.0, 100000.0, QVariant()).value_or(QStringList()),
            (QStringList{"2023.03.01", "2024.03.01", "120000", "120000", "0", "0", "kötési"}));
        QVERIFY(!firstYearAcquisitionRow(start, start, 1, 120000.0, 100000.0, 10.0));
        QVERIFY(!firstYearAcquisitionRow(start.addDays(1), start, 0, 120000.0, 100000.0, 10.0));
    }

    // An empty message column stands for an entry that must be stored. Every other row breaks
    // exactly one condition, so the message expected belongs to that condition.
    void premiumEntriesAreCheckedBeforeWriting_data() {
        QTest::addColumn<QVariant>("contract");
        QTest::addColumn<QString>("premium");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("message");
        QTest::newRow("no contract") << QVariant() << "1000"
                                     << "2023.01.01" << noContractMessage();
        QTest::newRow("empty") << QVariant(1) << ""
                               << "2023.01.01" << premiumRequiredMessage();
        QTest::newRow("zero") << QVariant(1) << "0"
                              << "2023.01.01" << premiumRequiredMessage();
        QTest::newRow("negative") << QVariant(1) << "-5"
                                  << "2023.01.01" << premiumRequiredMessage();
        QTest::newRow("text") << QVariant(1) << "abc"
                              << "2023.01.01" << premiumRequiredMessage();
        // Well formed, but February has no 30th day: the date must exist in the calendar, not just
        // match the pattern.
        QTest::newRow("bad date") << QVariant(1) << "1000"
                                  << "2023.02.30" << hibasDatumSzoveg();
        QTest::newRow("empty date") << QVariant(1) << "1000"
                                    << "" << hibasDatumSzoveg();
        QTest::newRow("good") << QVariant(1) << "150000.5"
                              << "2023.06.01" << QString();
    }
    void premiumEntriesAreCheckedBeforeWriting() {
        QFETCH(QVariant, contract);
        QFETCH(QString, premium);
        QFETCH(QString, from);
        QFETCH(QString, message);
        const auto m = recordPremium(fo(), {contract, premium, from});
        QCOMPARE(m.value_or(QString()), message);
        // A refused entry must leave the table empty, so the count shows that the check comes
        // before the write.
        QCOMPARE(test::count(QStringLiteral("SzerzodesEvesdij")), message.isEmpty() ? 1 : 0);
        if (!message.isEmpty()) return;
        const auto rs =
            fo().query(QStringLiteral("SELECT SzerzID, EvesDij, ErvenyesKezdete FROM SzerzodesEvesdij"));
        QCOMPARE(rs.at(0, 0).toInt(), 1);
        QCOMPARE(rs.at(0, 1).toDouble(), 150000.5);
        QCOMPARE(rs.at(0, 2).toDate().toString(QStringLiteral("yyyy.MM.dd")), from);
    }

    // Both rates are required together and must lie within 0 to 100. Zero is a valid rate here,
    // whereas a premium of zero is refused. The bounds are tested from outside with 150 and -1.
    void rateEntriesAreCheckedBeforeWriting_data() {
        QTest::addColumn<QString>("acquisition");
        QTest::addColumn<QString>("maintenance");
        QTest::addColumn<QString>("from");
        QTest::addColumn<bool>("stored");
        QTest::newRow("both") << "20"
                              << "12.5"
                              << "2023.06.01" << true;
        QTest::newRow("zero rates") << "0"
                                    << "0"
                                    << "2023.06.01" << true;
        QTest::newRow("one missing") << "20"
                                     << ""
                                     << "2023.06.01" << false;
        QTest::newRow("above 100") << "150"
                                   << "10"
                                   << "2023.06.01" << false;
        QTest::newRow("negative") << "-1"
                                  << "10"
                                  << "2023.06.01" << false;
        QTest::newRow("bad date") << "20"
                                  << "10"
                                  << "2023.13.01" << false;
    }
    void rateEntriesAreCheckedBeforeWriting() {
        QFETCH(QString, acquisition);
        QFETCH(QString, maintenance);
        QFETCH(QString, from);
        QFETCH(bool, stored);
        const auto m = recordRates(fo(), {1, acquisition, maintenance, from});
        QCOMPARE(!m.has_value(), stored);
        QCOMPARE(test::count(QStringLiteral("SzerzodesJutszazalek")), stored ? 1 : 0);
    }

    // The corrections are recorded after the received row and still change its line, because the
    // history works out the premium and rate when it is read.
    void correctionsShowInTheHistory() {
        addReceived(1, QStringLiteral("KTV-1"), QDate(2023, 6, 1), QDate(2023, 8, 31), 2, 3000);
        QVERIFY(!recordPremium(fo(), {1, QStringLiteral("80000"), QStringLiteral("2023.06.01")}));
        // The row is of type 2, so the 5 applies: 20000 × 5 % = 1000. Taking the acquisition rate
        // 20 would give 4000.
        QVERIFY(
            !recordRates(fo(), {1, QStringLiteral("20"), QStringLiteral("5"), QStringLiteral("2023.01.01")}));
        const History h = contractHistory(fo(), QStringLiteral("KTV-1"));
        QCOMPARE(h.lines.size(), 1);
        const QStringList c = h.lines[0].cells();
        // Cells 8 to 11 are the calculated side: annual premium, instalment (80000 / 4 = 20000),
        // rate and amount.
        QCOMPARE(c.mid(8), (QStringList{"80000", "20000", "5", "1000"}));
        // Of two rows of one first day the one recorded last applies.
        QVERIFY(!recordPremium(fo(), {1, QStringLiteral("40000"), QStringLiteral("2023.06.01")}));
        QCOMPARE(contractHistory(fo(), QStringLiteral("KTV-1")).lines[0].cells().at(8),
                 QStringLiteral("40000"));
    }

    // A termination writes the date and the reason together. Both are read back as one string, so
    // a refused entry that changed just one of them would be noticed.
    void terminationNeedsItsReason() {
        auto stored = [] {
            const auto rs = fo().query(
                QStringLiteral("SELECT storno, TorlesOka FROM szerzek WHERE \"Szerződéssorszám\" = 1"));
            return rs.at(0, 0).toDate().toString(Qt::ISODate) + QLatin1Char('|') + rs.at(0, 1).toString();
        };
        const QString before = stored();
        QCOMPARE(recordTermination(fo(), {1, QStringLiteral("2023.09.30"), -1}).value_or(QString()),
                 reasonRequiredMessage());
        QCOMPARE(recordTermination(fo(), {1, QStringLiteral("2023.09.30"), QVariant()}).value_or(QString()),
                 reasonRequiredMessage());
        QCOMPARE(recordTermination(fo(), {1, QStringLiteral("2023.09.30"), 9999}).value_or(QString()),
                 reasonRequiredMessage());
        // The reason is valid this time, so the refusal can only come from the date, which is not
        // in the year.month.day form.
        QCOMPARE(recordTermination(fo(), {1, QStringLiteral("30/09"), reasonId(QStringLiteral("érdekmúlás"))})
                     .value_or(QString()),
                 hibasDatumSzoveg());
        // After four refused entries the contract must hold exactly what it held before.
        QCOMPARE(stored(), before);
        const QVariant reason = reasonId(QStringLiteral("érdekmúlás"));
        // Without this check a reason text missing from the table would show up below as a refused
        // termination, hiding the real cause.
        QVERIFY(reason.isValid() && !reason.isNull());
        QVERIFY(!recordTermination(fo(), {1, QStringLiteral("2023.09.30"), reason}));
        QCOMPARE(stored(), QStringLiteral("2023-09-30|") + reason.toString());
    }

    // Contracts 11 to 18 differ in one condition each, and both lists are asked for the same
    // insurer and range of start dates. A contract ended within ten days of its start is expected
    // in neither list.
    void listsOfSuspiciousContracts() {
        // The policy number "L-<id>" must match the one passed to addReceived() for the same
        // contract. Insurer 5 is the default because the lists are asked for GEN.
        auto contract = [](int id, const QDate& start, int insurer = 5, const QVariant& storno = {}) {
            test::Szerzodes s;
            s.sorszam = id;
            s.ktv = QStringLiteral("L-%1").arg(id);
            s.kezdet = start;
            s.biztosit = insurer;
            s.storno = storno;
            test::addContract(s);
        };
        const QDate y(2004, 1, 1);
        contract(11, y);                         // a gap after March
        contract(12, y);                         // no commission at all
        contract(13, y);                         // negative in sum
        contract(14, y);                         // positive
        contract(15, y, 5, QDate(2004, 1, 8));   // ended within ten days of its start
        contract(16, y, 6);                      // another main insurer
        contract(17, QDate(2006, 1, 1));         // outside the range
        contract(18, y, 5, QDate(2004, 1, 20));  // ended later: counted
        addReceived(11, QStringLiteral("L-11"), QDate(2004, 1, 1), QDate(2004, 3, 31), 1, 100);
        // The previous period ended on 2004.03.31, so April is uncovered. The next period starts
        // on the day after 2004.06.30 and closes up, and its doubled row must not count as another
        // gap.
        addReceived(11, QStringLiteral("L-11"), QDate(2004, 5, 1), QDate(2004, 6, 30), 2, 100);
        addReceived(11, QStringLiteral("L-11"), QDate(2004, 7, 1), QDate(2004, 12, 31), 2, 100);
        addReceived(11, QStringLiteral("L-11"), QDate(2004, 7, 1), QDate(2004, 12, 31), 2, 100);
        addReceived(13, QStringLiteral("L-13"), QDate(2004, 1, 1), QDate(2004, 3, 31), 1, 100);
        // This row has no closing, yet it counts: 100 - 200 = -100 puts the contract on the list.
        // Counting distributed rows alone would give +100 and leave it out.
        addReceived(13, QStringLiteral("L-13"), QDate(2004, 1, 1), QDate(2004, 3, 31), 1, -200, QVariant());
        addReceived(14, QStringLiteral("L-14"), QDate(2004, 1, 1), QDate(2004, 3, 31), 1, 50);
        // The same gap in April as contract 11, but under insurer 6, so only the insurer filter
        // keeps it out of the result.
        addReceived(16, QStringLiteral("L-16"), QDate(2004, 1, 1), QDate(2004, 3, 31), 1, 100);
        addReceived(16, QStringLiteral("L-16"), QDate(2004, 5, 1), QDate(2004, 6, 30), 1, 100);

        const auto range = startRange(QStringLiteral("1980.01.01"), QStringLiteral("2005.12.31"));
        QVERIFY(range);
        QVERIFY(!startRange(QStringLiteral("1980.01.01"), QStringLiteral("2005.13.31")));
        // The lists filter by the main insurer's ID, which is looked up by its short name and is
        // not the insurer number 5 given to addInsurer().
        const QVariant gen = test::mainInsurerId(QStringLiteral("GEN"));

        const auto gaps = gapRows(fo(), gen, *range);
        QCOMPARE(gaps.recordCount(), 1);
        QCOMPARE(gaps.value(QStringLiteral("Szerződéssorszám")).toInt(), 11);
        // The gap is reported by the last covered day before it.
        QCOMPARE(gaps.value(QStringLiteral("terhvege")).toDate(), QDate(2004, 3, 31));
        QVERIFY(gaps.fields().contains(QStringLiteral("fobiztosito")));

        const auto bad = noOrNegativeRows(fo(), gen, *range);
        QStringList got;
        for (int i = 0; i < bad.recordCount(); ++i)
            got << bad.at(i, QStringLiteral("Szerződéssorszám")).toString() + QLatin1Char('|') +
                       QString::number(bad.at(i, QStringLiteral("KapottJutalék")).toDouble());
        // Sorting makes the comparison independent of the row order of the query. Contracts
        // without a received row appear with 0.
        got.sort();
        QCOMPARE(got, (QStringList{"12|0", "13|-100", "18|0"}));
    }

    // The gap list offers only the main insurers whose statement layout places both period
    // dates; the no-or-negative list offers every main insurer.
    void gapListOffersInsurersWithPeriodColumns() {
        // Writes a statement layout with the two period columns. They are bound as variants so
        // that a column can also be left null.
        const auto layout = [](const char* insurer, const QVariant& from, const QVariant& to) {
            ex(QStringLiteral("INSERT INTO D_BiztJutalek_Param (FoBiztKod, ErvTol, ErvIg) VALUES (?, ?, ?)"),
               {QString::fromLatin1(insurer), from, to});
        };
        layout("GEN", QStringLiteral("5"), QStringLiteral("6"));
        // A layout with "-1" for the start, or a null end as in the next row, does not place both
        // dates, so neither insurer may be offered.
        layout("AHB", QStringLiteral("-1"), QStringLiteral("6"));
        layout("AXA", QStringLiteral("5"), QVariant(QMetaType::fromType<QString>()));
        const QString generali =
            fo().scalar(QStringLiteral(
                            "SELECT \"BiztosítóNeve\" FROM \"főbiztosító\" WHERE \"RövidNév\" = 'GEN'"))
                .toString();
        // Guards the comparison below: with an empty name, an entry without text would pass as the
        // right one.
        QVERIFY(!generali.isEmpty());
        CommissionHistoryBlock block(CommissionHistoryBlock::Host::ContractCheck);
        block.fillLists();
        QCOMPARE(block.BiztositoCB2->count(), 1);
        QCOMPARE(block.BiztositoCB2->itemText(0), generali);
        QCOMPARE(block.BiztositoCB2->itemData(0).toInt(), test::mainInsurerId(QStringLiteral("GEN")).toInt());
        QCOMPARE(block.BiztositoCB->count(), mainInsurerRows(fo()).recordCount());
        // Makes sure that the full list really is longer than the filtered one; otherwise a
        // missing filter could go unnoticed.
        QVERIFY(block.BiztositoCB->count() > 2);
        QCOMPARE(block.BiztositoCB->currentIndex(), 0);
        QCOMPARE(block.BiztositoCB2->currentIndex(), 0);
    }
};

}  // namespace tst_commissionhistory

// The block holds combo boxes, and widgets need a QApplication, which this macro creates before
// the tests run.
QTEST_MAIN(tst_commissionhistory::TstCommissionHistory)
#include "tst_commissionhistory.moc"
