// The commission entry's arithmetic on the examples of its rules: base × key, the typed amount
// back to the base, the payment-frequency proposal and the period proposal of a look-up.
#include "commission/entry/recalculation.h"

#include <QTest>

namespace tst_commissionrecalc {

using namespace kelvora::commission;

// The functions under test take texts and values and return results without a window or database,
// so no set-up is needed between the tests. Amounts are compared as texts because the results are
// the texts themselves, including an empty one for "nothing to show".
class TestCommissionRecalc : public QObject {
    Q_OBJECT

  private slots:
    // The amount is base × key / 100, rounded to a whole number with halves going up. An empty
    // field gives an empty amount, while a text without a number counts as 0 and gives "0".
    void amountFromBase_data() {
        QTest::addColumn<QString>("alap");
        QTest::addColumn<QString>("kulcs");
        QTest::addColumn<QString>("osszeg");
        QTest::newRow("10 %") << "100000"
                              << "10"
                              << "10000";
        QTest::newRow("key emptied") << "100000"
                                     << ""
                                     << "";
        QTest::newRow("base emptied") << ""
                                      << "10"
                                      << "";
        QTest::newRow("49.975 rounds up") << "1999"
                                          << "2.5"
                                          << "50";
        // 1010 × 5 % = 50.5. Rounding to the even neighbour would give 50, so this row tells the
        // two rules apart.
        QTest::newRow("50.5 rounds up") << "1010"
                                        << "5"
                                        << "51";
        QTest::newRow("decimal comma in the key") << "1999"
                                                  << "2,5"
                                                  << "50";
        // Only the leading number counts, so the base is 1000.
        QTest::newRow("text after the number") << "1000 Ft"
                                               << "10"
                                               << "100";
        QTest::newRow("not a number reads as 0") << "abc"
                                                 << "10"
                                                 << "0";
        QTest::newRow("negative base") << "-1000"
                                       << "10"
                                       << "-100";
        // Halves go up towards the larger number for negative amounts too: -2.5 becomes -2, where
        // rounding away from zero would give -3. The next row shows that -2.6, past the half, does
        // become -3.
        QTest::newRow("-2.5 rounds up to -2") << "-10"
                                              << "25"
                                              << "-2";
        QTest::newRow("-2.6 rounds to -3") << "-26"
                                           << "10"
                                           << "-3";
    }
    void amountFromBase() {
        QFETCH(QString, alap);
        QFETCH(QString, kulcs);
        QFETCH(QString, osszeg);
        QCOMPARE(osszegAlapbol(alap, kulcs), osszeg);
    }

    // The reverse calculation is amount / key × 100, so 12000 at 8 % gives 150000. The flag
    // separates a key of zero, which cannot be divided by, from a field that is merely empty; both
    // return no value.
    void baseFromAmount() {
        // Starts as true so that the check after the first call proves that the function clears
        // it.
        bool nulla = true;
        QCOMPARE(alapOsszegbol("12000", "8", &nulla).value_or("?"), QStringLiteral("150000"));
        QVERIFY(!nulla);
        QVERIFY(!alapOsszegbol("12000", "0", &nulla));
        QVERIFY(nulla);
        // An empty amount also gives no base, but the flag must go back to false after the zero
        // key before it.
        QVERIFY(!alapOsszegbol("", "8", &nulla));
        QVERIFY(!nulla);
        QVERIFY(!alapOsszegbol("12000", "", &nulla));
    }

    // The index 0 to 3 stands for 12, 4, 2 and 1 payments a year. The base is the annual premium
    // divided by that number, and the end is the start plus the matching number of months, less
    // one day.
    void paymentFrequency_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("eves");
        QTest::addColumn<QString>("tol");
        QTest::addColumn<QString>("alap");
        QTest::addColumn<QDate>("vege");
        // 12345 / 12 = 1028.75 gives 1029. A month after 31 January is clipped to 29 February
        // 2024, and the day before that is the 28th.
        QTest::newRow("Havi, month end") << 0 << "12345"
                                         << "2024.01.31"
                                         << "1029" << QDate(2024, 2, 28);
        QTest::newRow("Negyedéves") << 1 << "100000"
                                    << "2024.03.01"
                                    << "25000" << QDate(2024, 5, 31);
        // 100001 / 2 = 50000.5, and the half goes up.
        QTest::newRow("Féléves rounds") << 2 << "100001"
                                        << "2024.01.01"
                                        << "50001" << QDate(2024, 6, 30);
        QTest::newRow("Éves unrounded") << 3 << "100000"
                                        << "2024.01.15"
                                        << "100000" << QDate(2025, 1, 14);
        // The yearly premium passes through without rounding. A year after 29 February 2024 is
        // clipped to 28 February 2025, so the period ends on the 27th.
        QTest::newRow("Éves keeps decimals") << 3 << "1234.5"
                                             << "2024.02.29"
                                             << "1234.5" << QDate(2025, 2, 27);
    }
    void paymentFrequency() {
        QFETCH(int, index);
        QFETCH(QString, eves);
        QFETCH(QString, tol);
        QFETCH(QString, alap);
        QFETCH(QDate, vege);
        const auto j = fizetesiUtemJavaslat(index, eves, tol);
        // The result is optional; this check comes before it is dereferenced.
        QVERIFY(j);
        QCOMPARE(j->alap, alap);
        QCOMPARE(j->vege, vege);
    }
    // Without a start there is no period to propose, and a date that does not exist counts as
    // none.
    void paymentFrequencyNeedsAStart() {
        QVERIFY(!fizetesiUtemJavaslat(0, "12000", ""));
        QVERIFY(!fizetesiUtemJavaslat(0, "12000", "2024.02.30"));
    }

    // Only 1, 2, 4 and 12 have a word of their own; any other number and a null share the last
    // text.
    void frequencyWords() {
        QCOMPARE(fizetesiUtemSzoveg(1), QStringLiteral("éves"));
        QCOMPARE(fizetesiUtemSzoveg(2), QStringLiteral("féléves"));
        QCOMPARE(fizetesiUtemSzoveg(4), QStringLiteral("negyedéves"));
        QCOMPARE(fizetesiUtemSzoveg(12), QStringLiteral("havi"));
        QCOMPARE(fizetesiUtemSzoveg(3), QStringLiteral("egyszeri vagy ismeretlen"));
        QCOMPARE(fizetesiUtemSzoveg(QVariant()), QStringLiteral("egyszeri vagy ismeretlen"));
    }

    // Each row gives the end of the latest recorded period and the three settings of the mode,
    // then the proposal expected. An invalid QDate means "nothing recorded" on the input side and
    // "no end proposed" on the result side.
    void periodProposal_data() {
        QTest::addColumn<QDate>("legutobbi");
        QTest::addColumn<QVariant>("jalpri");
        QTest::addColumn<QVariant>("kotut");
        QTest::addColumn<QVariant>("fentut");
        QTest::addColumn<bool>("kotesi");
        QTest::addColumn<QDate>("tol");
        QTest::addColumn<QString>("alap");
        QTest::addColumn<QDate>("vege");
        QTest::addColumn<bool>("nemJar");
        const QVariant n;
        // the contract: start 2023.03.01, premium 12000, four payments a year, BOSSZEG 5000000
        QTest::newRow("nothing recorded: binding year")
            << QDate() << QVariant(0) << QVariant(0) << QVariant(0) << true << QDate(2023, 3, 1) << "12000"
            << QDate(2024, 2, 29) << false;
        // The recorded period ends on the last day of the first year, so maintenance follows from
        // the next day: 12000 / 4 = 3000 for three months.
        QTest::newRow("a year recorded: maintenance quarter")
            << QDate(2024, 2, 29) << QVariant(0) << QVariant(0) << QVariant(0) << false << QDate(2024, 3, 1)
            << "3000" << QDate(2024, 5, 31) << false;
        // One day less and the first year is not complete, so the binding proposal starts over
        // from the contract's start and not from 2024.02.29.
        QTest::newRow("a day short of a year: binding again")
            << QDate(2024, 2, 28) << QVariant(0) << QVariant(0) << QVariant(0) << true << QDate(2023, 3, 1)
            << "12000" << QDate(2024, 2, 29) << false;
        QTest::newRow("no binding commission (ModKotUt 2)")
            << QDate() << QVariant(0) << QVariant(2) << QVariant(0) << false << QDate(2023, 3, 1) << "3000"
            << QDate(2023, 5, 31) << false;
        // A later recorded period does not move the start. The base is the constant 1, and no end
        // is proposed.
        QTest::newRow("fixed base (ModJAlPri 2): always the start")
            << QDate(2025, 1, 1) << QVariant(2) << QVariant(2) << QVariant(2) << false << QDate(2023, 3, 1)
            << "1" << QDate() << false;
        // The base comes from BOSSZEG instead of the premium: 5000000 / 4 = 1250000 for one
        // quarter.
        QTest::newRow("BOSSZEG base, binding per instalment")
            << QDate() << QVariant(1) << QVariant(1) << QVariant(1) << true << QDate(2023, 3, 1) << "1250000"
            << QDate(2023, 5, 31) << false;
        QTest::newRow("no maintenance commission (ModFentUt 1)")
            << QDate() << QVariant(0) << QVariant(2) << QVariant(1) << false << QDate(2023, 3, 1) << "0"
            << QDate() << true;
        // The annual premium is given undivided, since there is no known instalment to divide it
        // by, and the end stays empty.
        QTest::newRow("other maintenance rhythm: neither base nor end")
            << QDate() << QVariant(5) << QVariant(2) << QVariant(5) << false << QDate(2023, 3, 1) << "12000"
            << QDate() << false;
        QTest::newRow("empty base kind: base 1")
            << QDate() << n << n << n << true << QDate(2023, 3, 1) << "1" << QDate(2024, 2, 29) << false;
    }
    void periodProposal() {
        QFETCH(QDate, legutobbi);
        QFETCH(QVariant, jalpri);
        QFETCH(QVariant, kotut);
        QFETCH(QVariant, fentut);
        IdoszakBemenet be;
        be.kezdet = QDate(2023, 3, 1);
        be.legutobbiVege = legutobbi;
        be.edij = 12000.0;
        be.bosszeg = 5000000.0;
        be.fizutem = 4;
        be.modJAlPri = jalpri;
        be.modKotUt = kotut;
        be.modFentUt = fentut;
        const IdoszakJavaslat j = idoszakJavaslat(be);
        // QTEST compares the value with the column of that name in the current data row, so the
        // expected columns are not fetched above.
        QTEST(j.kotesi, "kotesi");
        QTEST(j.tol, "tol");
        QTEST(j.alap, "alap");
        QTEST(j.vege, "vege");
        QTEST(j.nemJarFenntartasi, "nemJar");
    }

    // A null frequency counts as one payment a year, so the instalment is the whole 12000 and
    // lasts until 2024.12.31. With 12 payments the same input gives 1000 and ends on 2024.01.31.
    void instalmentsOfAContractWithoutPayments() {
        IdoszakBemenet be;
        be.kezdet = QDate(2024, 1, 1);
        be.edij = 12000.0;
        be.fizutem = QVariant();  // unknown: one payment a year
        be.modJAlPri = 0;
        // With 1 the binding commission runs per instalment; with 0 it would cover the full year
        // and the frequency would not change the end.
        be.modKotUt = 1;
        be.modFentUt = 0;
        const IdoszakJavaslat j = idoszakJavaslat(be);
        QCOMPARE(j.alap, QStringLiteral("12000"));
        QCOMPARE(j.vege, QDate(2024, 12, 31));
        be.fizutem = 12;
        QCOMPARE(idoszakJavaslat(be).vege, QDate(2024, 1, 31));
        QCOMPARE(idoszakJavaslat(be).alap, QStringLiteral("1000"));
    }
};

}  // namespace tst_commissionrecalc

// No application object is created, which is enough while the tests use neither widgets nor an
// event loop.
QTEST_APPLESS_MAIN(tst_commissionrecalc::TestCommissionRecalc)
#include "tst_commissionrecalc.moc"
