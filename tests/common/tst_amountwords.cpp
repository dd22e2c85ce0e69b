/*
 * Turns numbers into Hungarian words and compares the text with tables of expected strings. Each
 * method ending in _data fills rows, and QTest runs the method of the same name once per row,
 * looking columns up by their string names. Whole numbers go through SzamBetuvelIr, amounts with
 * hundredths through OsszegBetuvelIr, and amountInWordsWithCurrency puts a currency after the
 * latter's form. Input that cannot be written is expected to throw legacy::RuntimeError. The tests
 * share no fields, so their order does not matter.
 */
#include "common/rules/amountwords.h"
#include "common/rules/legacy.h"

#include <QTest>
#include <cmath>

using namespace kelvora;

class TstAmountWords : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void wholeNumbers_data() {
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("words");
        QTest::newRow("1") << 1.0 << "Egy";
        QTest::newRow("2") << 2.0 << "Kettő";
        QTest::newRow("10") << 10.0 << "Tíz";
        QTest::newRow("11") << 11.0 << "Tizenegy";
        QTest::newRow("12") << 12.0 << "Tizenkettő";
        QTest::newRow("20") << 20.0 << "Húsz";
        // Ten and twenty change when a unit follows (Tíz to Tizenegy, Húsz to Huszonegy), while
        // thirty and above simply take the unit, as in Harmincegy.
        QTest::newRow("21") << 21.0 << "Huszonegy";
        QTest::newRow("30") << 30.0 << "Harminc";
        QTest::newRow("31") << 31.0 << "Harmincegy";
        QTest::newRow("40") << 40.0 << "Negyven";
        QTest::newRow("45") << 45.0 << "Negyvenöt";
        QTest::newRow("50") << 50.0 << "Ötven";
        QTest::newRow("60") << 60.0 << "Hatvan";
        QTest::newRow("70") << 70.0 << "Hetven";
        QTest::newRow("80") << 80.0 << "Nyolcvan";
        QTest::newRow("90") << 90.0 << "Kilencven";
        QTest::newRow("99") << 99.0 << "Kilencvenkilenc";
        QTest::newRow("100") << 100.0 << "Egyszáz";
        QTest::newRow("110") << 110.0 << "Egyszáztíz";
        QTest::newRow("200") << 200.0 << "Kettőszáz";
        QTest::newRow("222") << 222.0 << "Kettőszázhuszonkettő";
        QTest::newRow("1000") << 1000.0 << "Egyezer";
        // A hyphen stands only between groups of three digits that are not zero: 1000 has none,
        // 12345 splits into 12 and 345, and 1000001 skips its empty thousands.
        QTest::newRow("1001") << 1001.0 << "Egyezer-egy";
        QTest::newRow("1010") << 1010.0 << "Egyezer-tíz";
        QTest::newRow("1100") << 1100.0 << "Egyezer-egyszáz";
        QTest::newRow("2000") << 2000.0 << "Kettőezer";
        QTest::newRow("12345") << 12345.0 << "Tizenkettőezer-háromszáznegyvenöt";
        QTest::newRow("100000") << 100000.0 << "Egyszázezer";
        QTest::newRow("120000") << 120000.0 << "Egyszázhúszezer";
        QTest::newRow("1000000") << 1000000.0 << "Egymillió";
        QTest::newRow("1000001") << 1000001.0 << "Egymillió-egy";
        QTest::newRow("1000500") << 1000500.0 << "Egymillió-ötszáz";
        QTest::newRow("1001000") << 1001000.0 << "Egymillió-egyezer";
        QTest::newRow("21000000") << 21000000.0 << "Huszonegymillió";
        QTest::newRow("999999999")
            << 999999999.0
            << "Kilencszázkilencvenkilencmillió-kilencszázkilencvenkilencezer-kilencszázkilencvenkilenc";
        QTest::newRow("-5") << -5.0 << "Mínusz Öt";
        QTest::newRow("-1000") << -1000.0 << "Mínusz Egyezer";
        QTest::newRow("-999999999")
            << -999999999.0
            << "Mínusz "
               "Kilencszázkilencvenkilencmillió-kilencszázkilencvenkilencezer-kilencszázkilencvenkilenc";
        // Zero gives an empty string, not a word, so a caller that needs "Nulla" has to supply it.
        QTest::newRow("0") << 0.0 << "";
    }
    void wholeNumbers() {
        QFETCH(double, number);
        QTEST(SzamBetuvelIr(number), "words");
    }

    void wholeNumberErrors_data() {
        QTest::addColumn<double>("number");
        QTest::addColumn<int>("kind");
        QTest::newRow("1 000 000 000") << 1e9 << int(legacy::RuntimeError::OutOfRange);
        QTest::newRow("-1 000 000 000") << -1e9 << int(legacy::RuntimeError::OutOfRange);
        // A fraction is refused, not rounded; OsszegBetuvelIr takes the same 12.5.
        QTest::newRow("fraction") << 12.5 << int(legacy::RuntimeError::TypeMismatch);
        // Ordering comparisons with NaN are false, so a plain range check would let it through; it
        // has to end as TypeMismatch.
        QTest::newRow("not a number") << std::nan("") << int(legacy::RuntimeError::TypeMismatch);
    }
    void wholeNumberErrors() {
        QFETCH(double, number);
        QFETCH(int, kind);
        try {
            SzamBetuvelIr(number);
            // Reached only when nothing was thrown. An exception of another type passes the
            // handler below, so it is not taken for the expected one.
            QFAIL("no words expected");
        } catch (const legacy::RuntimeError& e) {
            QCOMPARE(int(e.kind()), kind);
            QVERIFY(!e.description().isEmpty());
        }
    }

    void amounts_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("words");
        // Exact zero is the one amount without the "azaz, " in front.
        QTest::newRow("0") << 0.0 << "Nulla 0/100";
        QTest::newRow("1234") << 1234.0 << "azaz, Egyezer-kettőszázharmincnégy 0/100";
        QTest::newRow("12.5") << 12.5 << "azaz, Tizenkettő 50/100";
        // Hundredths are padded to two digits, yet an amount without any is written 0/100.
        QTest::newRow("1234.05") << 1234.05 << "azaz, Egyezer-kettőszázharmincnégy 05/100";
        QTest::newRow("1000000.75") << 1000000.75 << "azaz, Egymillió 75/100";
        QTest::newRow("-12.5") << -12.5 << "azaz, Mínusz Tizenkettő 50/100";
        // The two spaces are expected: the whole part is zero, its words are empty, and the spaces
        // on both sides of it remain.
        QTest::newRow("0.5") << 0.5 << "azaz,  50/100";
        QTest::newRow("three decimals") << 12.345 << "azaz, Tizenkettő 35/100";
        QTest::newRow("three decimals down") << 12.344 << "azaz, Tizenkettő 34/100";
        // 1.999 rounds to 200 hundredths, so the whole part grows from 1 to 2. The remainder is
        // then written 00, unlike the 0 of an amount that was whole from the start.
        QTest::newRow("cents carry into the whole part") << 1.999 << "azaz, Kettő 00/100";
        // The whole part of -0.5 is zero and has no sign of its own, so the minus must come from
        // the amount itself.
        QTest::newRow("negative below one") << -0.5 << "azaz, Mínusz 50/100";
        QTest::newRow("largest") << 999999999.5
                                 << "azaz, Kilencszázkilencvenkilencmillió-kilencszázkilencvenkilencezer-"
                                    "kilencszázkilencvenkilenc 50/100";
    }
    void amounts() {
        QFETCH(double, amount);
        QTEST(OsszegBetuvelIr(amount), "words");
    }

    void amountTooLarge() {
        QVERIFY_THROWS_EXCEPTION(legacy::RuntimeError, OsszegBetuvelIr(1e9));
        // Below the limit as given, but rounding to hundredths carries it to 1000000000, which is
        // out of range.
        QVERIFY_THROWS_EXCEPTION(legacy::RuntimeError, OsszegBetuvelIr(999999999.999));
        QVERIFY_THROWS_EXCEPTION(legacy::RuntimeError, OsszegBetuvelIr(-1234567890.5));
    }

    // The currency an amount in words ends with, by the code or the printed name an invoice carries.
    void amountsWithTheirCurrency_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<QString>("words");
        QTest::newRow("forint by its code") << 1234.0 << "HUF"
                                            << "azaz, Egyezer-kettőszázharmincnégy 0/100 forint";
        QTest::newRow("forint by its printed name") << 12.5 << "Ft"
                                                    << "azaz, Tizenkettő 50/100 forint";
        // The blanks around the name must not reach the result: one space stands before the
        // currency and none after it.
        QTest::newRow("forint, any letter case") << 1.0 << " forint "
                                                 << "azaz, Egy 0/100 forint";
        QTest::newRow("a credit note's negative total") << -42.0 << "HUF"
                                                        << "azaz, Mínusz Negyvenkettő 0/100 forint";
        QTest::newRow("euro") << 10.0 << "EUR"
                              << "azaz, Tíz 0/100 euró";
        QTest::newRow("another currency by its own text") << 10.0 << "SEK"
                                                          << "azaz, Tíz 0/100 SEK";
        // Without a currency the text ends at the hundredths, with no trailing space.
        QTest::newRow("no currency") << 10.0 << ""
                                     << "azaz, Tíz 0/100";
    }
    void amountsWithTheirCurrency() {
        QFETCH(double, amount);
        QFETCH(QString, currency);
        QFETCH(QString, words);
        QCOMPARE(amountInWordsWithCurrency(amount, currency), words);
    }

    void wordTables() {
        const SzamszoTablak& t = SzamszoTablaFeltolt();
        // Ten entries let the digit itself be the index: Egyesek[2] is two and Tizesek[9] is
        // ninety. The words are in lower case here, so the capital in "Kettő" is not from the
        // table.
        QCOMPARE(t.Egyesek.size(), 10);
        QCOMPARE(t.Tizesek.size(), 10);
        QCOMPARE(t.KerekSzavak.size(), 5);
        QCOMPARE(t.Egyesek[2], QStringLiteral("kettő"));
        QCOMPARE(t.Tizesek[9], QStringLiteral("kilencven"));
        QCOMPARE(t.KerekSzavak[4], QStringLiteral("millió"));
    }
};

// No widgets are used, so an application object without a GUI is enough. The .moc include after it
// is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstAmountWords)
#include "tst_amountwords.moc"
