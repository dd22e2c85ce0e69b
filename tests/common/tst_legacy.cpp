/*
 * Pins down number parsing, rounding, date recognition and text formatting in kelvora::legacy,
 * mostly by tables of input and expected output. A slot ending in _data fills the rows, and the
 * slot of the same name runs once per row, fetching the columns by name. The rounding tests keep
 * three tie rules apart: to even, away from zero, and upwards. Conversions that come in pairs,
 * such as isNumeric and numericValue, are held to the same row so that they cannot drift apart.
 * The one state shared between tests is the default locale, set before the first of them.
 */
#include "common/rules/legacy.h"

#include <QLocale>
#include <QTest>
#include <cmath>

using namespace kelvora::legacy;

class TstLegacy : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // Qt Test runs this once, ahead of the test slots. US English writes 1,234.50 and "August"
    // where the tables expect "1 234,50" and "augusztus", so a conversion that took its separators
    // or names from the default locale would fail.
    void initTestCase() {
        // Nothing here may depend on the machine's locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    // Reading goes from the left and stops at the first character that cannot continue the number.
    // Only the point is a decimal mark here, and a text that yields no digits gives 0 instead of
    // an error.
    void leadingNumber_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        QTest::newRow("digits") << "12" << 12.0;
        QTest::newRow("stops at a letter") << "  12.5abc" << 12.5;
        // The blank is dropped, so 1 and 234 join to 1234; the comma then ends the number and 50
        // is never read.
        QTest::newRow("blanks inside are skipped, comma ends") << "1 234,50" << 1234.0;
        QTest::newRow("layout text") << "5R1,10" << 5.0;
        QTest::newRow("decimal comma ends") << "3,4" << 3.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("no number") << "abc" << 0.0;
        QTest::newRow("sign and point") << "-.5" << -0.5;
        QTest::newRow("plus") << "+7" << 7.0;
        QTest::newRow("second point ends") << "1.2.3" << 1.2;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        // D marks an exponent just as E does: 12 times 10 squared is 1200.
        QTest::newRow("exponent D") << "12d2" << 1200.0;
        // An exponent mark with no digits after it is ignored, and the 1 read before it stands.
        QTest::newRow("exponent without digits") << "1e" << 1.0;
        // Tabs and line feeds are skipped like blanks, even between the sign and its digit.
        QTest::newRow("tab and line feed") << "\t-\n3" << -3.0;
        QTest::newRow("lone point") << "." << 0.0;
        QTest::newRow("minus zero") << "-0" << 0.0;
    }
    void leadingNumber() {
        QFETCH(QString, text);
        QFETCH(double, expected);
        QCOMPARE(val(text), expected);
    }

    void leadingNumberVariants() {
        // With the comma as decimal mark the reading goes on to 12.5 and stops at the F; val would
        // stop at the comma and give 12.
        QCOMPARE(valDecimalComma(QStringLiteral("12,5 Ft")), 12.5);
        // 1e999 is beyond the range of a double (about 1.8e308); it must throw, not come back as
        // infinity.
        QVERIFY_THROWS_EXCEPTION(RuntimeError, val(QStringLiteral("1e999")));
    }

    // Unlike val, this test wants the whole text to be a number. Comma and point both serve as
    // decimal mark, but only one may occur, and blanks may stand around the number or after its
    // sign, not between digits. The value in rows that are not numeric is a filler that is never
    // compared.
    void numericTest_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("numeric");
        QTest::addColumn<double>("value");
        QTest::newRow("whole") << "12" << true << 12.0;
        QTest::newRow("blanks around") << "  12  " << true << 12.0;
        QTest::newRow("decimal comma") << "12,5" << true << 12.5;
        QTest::newRow("decimal point") << "12.5" << true << 12.5;
        QTest::newRow("negative") << "-3" << true << -3.0;
        QTest::newRow("sign and blank") << "- 3" << true << -3.0;
        QTest::newRow("plus") << "+3" << true << 3.0;
        QTest::newRow("leading separator") << ",5" << true << 0.5;
        QTest::newRow("exponent") << "1E5" << true << 100000.0;
        // Leading zeros do not make the text unfit, but they are lost in the value: 00123456
        // becomes 123456.
        QTest::newRow("policy number") << "00123456" << true << 123456.0;
        QTest::newRow("empty") << "" << false << 0.0;
        QTest::newRow("blanks") << "   " << false << 0.0;
        QTest::newRow("trailing letter") << "12a" << false << 0.0;
        QTest::newRow("two separators") << "1,2,3" << false << 0.0;
        QTest::newRow("mixed separators") << "1.2,3" << false << 0.0;
        QTest::newRow("blank inside") << "1 234" << false << 0.0;
        QTest::newRow("exponent without digits") << "1E" << false << 0.0;
        QTest::newRow("lone sign") << "-" << false << 0.0;
        // An exponent out of range makes the text not numeric, without an exception, where val
        // throws for the same text.
        QTest::newRow("too large") << "1e999" << false << 0.0;
    }
    void numericTest() {
        QFETCH(QString, text);
        QFETCH(bool, numeric);
        QFETCH(double, value);
        QCOMPARE(isNumeric(text), numeric);
        const auto v = numericValue(text);
        // A failed QCOMPARE leaves the test here, so the optional is dereferenced below only when
        // it holds a value.
        QCOMPARE(v.has_value(), numeric);
        if (numeric) QCOMPARE(*v, value);
    }

    // The same questions asked of a QVariant, where the type counts as well as the text: a bool is
    // a number, a date and a null are not.
    void numericVariants() {
        QVERIFY(!isNumeric(QVariant()));
        QVERIFY(isNumeric(QVariant(5)));
        QVERIFY(isNumeric(QVariant(true)));
        QVERIFY(!isNumeric(QVariant(QDate(2014, 8, 5))));
        QVERIFY(isNumeric(QVariant(QStringLiteral("12,5"))));
        QCOMPARE(toDouble(QVariant(QStringLiteral(" 12,5 "))), 12.5);
        // True converts to -1, not 1, so a sum over converted flags comes out negative.
        QCOMPARE(toDouble(QVariant(true)), -1.0);
        // Written out as try and catch because the kind of the error is checked too. QFAIL is
        // reached only if the call returns without throwing.
        try {
            toDouble(QVariant());
            QFAIL("a null is no number");
        } catch (const RuntimeError& e) {
            QCOMPARE(e.kind(), RuntimeError::InvalidUseOfNull);
        }
        try {
            toDouble(QVariant(QStringLiteral("abc")));
            QFAIL("a text is no number");
        } catch (const RuntimeError& e) {
            QCOMPARE(e.kind(), RuntimeError::TypeMismatch);
            QCOMPARE(e.number(), 13);
        }
    }

    // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The values stay within 16 bits
    // once rounded, because each row goes through both toInt16 and toInt32.
    void wholeNumbers_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("2.5 to even") << 2.5 << 2;
        QTest::newRow("3.5 to even") << 3.5 << 4;
        QTest::newRow("-2.5 to even") << -2.5 << -2;
        QTest::newRow("0.5") << 0.5 << 0;
        QTest::newRow("1.5") << 1.5 << 2;
        QTest::newRow("above half") << 2.51 << 3;
        QTest::newRow("1234.5") << 1234.5 << 1234;
        QTest::newRow("computed half") << 12345 * 0.1 << 1234;
        QTest::newRow("1500.45") << 1500.45 << 1500;
        QTest::newRow("60.5") << 60.5 << 60;
        QTest::newRow("16-bit top") << 32766.5 << 32766;
        // The value lies below the 16-bit range, but its tie goes to the even -32768, which fits.
        // The range must therefore be checked after rounding, not before.
        QTest::newRow("16-bit bottom") << -32768.5 << -32768;
        QTest::newRow("small negative") << -0.3 << 0;
    }
    void wholeNumbers() {
        QFETCH(double, value);
        QFETCH(int, expected);
        QCOMPARE(int(toInt16(value)), expected);
        QCOMPARE(int(toInt32(value)), expected);
        QCOMPARE(roundHalfEven(value), double(expected));
        // Comparison takes -0.0 and 0.0 as equal, so the sign bit is looked at directly. For -0.3
        // the expected value is 0, and a result of -0.0 would fail here.
        QVERIFY(!std::signbit(roundHalfEven(value)) || expected < 0);  // no negative zero
    }

    // Rounding to whole numbers beyond the 16-bit range, near halves and near wholes.
    void wholeRounding_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        // the value read to fifteen digits is what is rounded: a tie there goes to even
        QTest::newRow("half in fifteen digits") << 3.4999999999999996 << 4.0;
        // To fifteen digits this reads 1000.50000000000, a tie, and 1000 is the even neighbour.
        QTest::newRow("half in fifteen digits, thousands") << 1000.4999999999999 << 1000.0;
        // Fifteen digits give -2.50000000000000, so the tie goes to -2; rounding the raw double,
        // which lies just past the half, would give -3.
        QTest::newRow("half in fifteen digits, negative") << -2.5000000000000004 << -2.0;
        QTest::newRow("a twelfth") << 1976.0 / 12 << 165.0;
        QTest::newRow("a twelfth, below") << 13000.0 / 12 << 1083.0;
        QTest::newRow("a twelfth, negative") << -1976.0 / 12 << -165.0;
        QTest::newRow("near a whole") << 2.9999999999999996 << 3.0;
        QTest::newRow("just above a whole") << 7.000000000000001 << 7.0;
        // Twelve digits before the point leave three after it: .500 is a tie and goes to the even
        // ...012. In the next row .520 is above the half and goes up to ...013.
        QTest::newRow("large, half in fifteen digits") << 123456789012.50002 << 123456789012.0;
        QTest::newRow("large, above half") << 123456789012.52 << 123456789013.0;
        QTest::newRow("fifteen digits") << 123456789012345.4 << 123456789012345.0;
    }
    void wholeRounding() {
        QFETCH(double, value);
        QFETCH(double, expected);
        QCOMPARE(roundHalfEven(value), expected);
        // Leaving out the number of decimals must mean the same as giving 0.
        QCOMPARE(roundHalfEven(value, 0), expected);
    }

    // What counts is the rounded value, not the one passed in. 32767.5 is a tie that goes to the
    // even 32768, one past the 16-bit top.
    void wholeNumberOverflow_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("int16Overflows");
        QTest::addColumn<bool>("int32Overflows");
        QTest::newRow("32767.5 rounds up") << 32767.5 << true << false;
        QTest::newRow("-32769") << -32769.0 << true << false;
        // The tie goes to the even 2147483648, one more than 32 bits can hold.
        QTest::newRow("32-bit top") << 2147483647.5 << true << true;
        // Below the 32-bit bottom as given, but it rounds to -2147483648, which still fits; only
        // the 16-bit conversion overflows.
        QTest::newRow("32-bit bottom stays") << -2147483648.4 << true << false;
        // There is no whole number to round to, and both conversions report that as an overflow.
        QTest::newRow("not a number") << std::nan("") << true << true;
    }
    void wholeNumberOverflow() {
        QFETCH(double, value);
        QFETCH(bool, int16Overflows);
        QFETCH(bool, int32Overflows);
        bool overflowed = false;
        try {
            toInt16(value);
        } catch (const RuntimeError& e) {
            // An error of another kind leaves the flag false, so a row that expects an overflow
            // fails on it.
            overflowed = e.kind() == RuntimeError::Overflow;
        }
        QCOMPARE(overflowed, int16Overflows);
        // Without this reset the 16-bit overflow would carry over, and a row such as 32767.5,
        // which fits 32 bits, would fail.
        overflowed = false;
        try {
            toInt32(value);
        } catch (const RuntimeError& e) {
            overflowed = e.kind() == RuntimeError::Overflow;
        }
        QCOMPARE(overflowed, int32Overflows);
    }

    void wholeNumberOfTaggedValues() {
        QCOMPARE(toInt16(QVariant(QStringLiteral("12,5"))), qint16(12));
        QCOMPARE(toInt32(QVariant(QStringLiteral("13.5"))), 14);
        QVERIFY_THROWS_EXCEPTION(RuntimeError, toInt32(QVariant()));
        QCOMPARE(roundHalfEven(0.125, 2), 0.12);
        QCOMPARE(roundHalfEven(0.135, 2), 0.14);
        // Negative decimals round to the left of the point: 1250 is 12.5 hundreds, the tie goes to
        // the even 12, and the result is 1200.
        QCOMPARE(roundHalfEven(1250, -2), 1200.0);
    }

    // The position is the power of ten that is kept: 0 for whole units, -2 for hundredths, 1 for
    // tens. Ties go away from zero, so 2.5 gives 3 and -2.5 gives -3, unlike roundHalfEven.
    void moneyRounding_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        QTest::newRow("2.5") << 0 << 2.5 << 3.0;
        QTest::newRow("-2.5") << 0 << -2.5 << -3.0;
        QTest::newRow("7.49") << 0 << 7.49 << 7.0;
        QTest::newRow("0.125") << -2 << 0.125 << 0.13;
        QTest::newRow("-0.125") << -2 << -0.125 << -0.13;
        // 149 is 14.9 tens, which rounds to 15 tens.
        QTest::newRow("tens") << 1 << 149.0 << 150.0;
        QTest::newRow("tenths") << -1 << 1.25 << 1.3;
        QTest::newRow("zero") << -2 << 0.0 << 0.0;
        // The nearest double to 1.005 lies slightly below it, so rounding the binary value would
        // give 1.00. The decimal reading is what counts.
        QTest::newRow("1.005 is a half in decimal") << -2 << 1.005 << 1.01;
        QTest::newRow("computed net") << -2 << 19.99 * 3 << 59.97;
        QTest::newRow("computed VAT") << -2 << 0.27 * 59.97 << 16.19;
        // 5 percent of 250 is 12.5, a tie that goes up to 13; rounding to even would give 12.
        QTest::newRow("5 percent of 250") << 0 << 0.05 * 250 << 13.0;
        QTest::newRow("18 percent of 25") << 0 << 0.18 * 25 << 5.0;
        // Ten to the 400th does not fit a double, yet the call must not fail: 5 is far less than
        // half of such a step, so the result is 0.
        QTest::newRow("huge position") << 400 << 5.0 << 0.0;
    }
    void moneyRounding() {
        QFETCH(int, position);
        QFETCH(double, value);
        QFETCH(double, expected);
        QCOMPARE(roundAtPosition(position, value), expected);
        // roundMoney counts decimals, the opposite sign of a position: position -2 is 2 decimals,
        // position 1 is -1 decimals.
        QCOMPARE(roundMoney(value, -position), expected);
    }

    // Ties go upwards, towards the larger number, on both sides of zero: 2.5 gives 3 but -2.5
    // gives -2, where roundMoney gives -3. Only ties differ; -2.6 still goes to -3.
    void halfUp_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("expected");
        QTest::newRow("2.5") << 2.5 << 0 << 3.0;
        QTest::newRow("-2.5") << -2.5 << 0 << -2.0;
        QTest::newRow("-2.6") << -2.6 << 0 << -3.0;
        QTest::newRow("-2.4") << -2.4 << 0 << -2.0;
        QTest::newRow("-1172.5") << -1172.5 << 0 << -1172.0;
        // 1010 * 5 / 100 is 50.5, which goes up to 51.
        QTest::newRow("computed half") << 1010 * 5 / 100.0 << 0 << 51.0;
        QTest::newRow("shown half below zero") << -0.1 * 12345 << 0 << -1234.0;
        QTest::newRow("hundredths") << -0.125 << 2 << -0.12;
        QTest::newRow("zero") << 0.0 << 0 << 0.0;
    }
    void halfUp() {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(double, expected);
        QCOMPARE(roundHalfUp(value, decimals), expected);
    }

    void moneyRoundingPositionOverflow() {
        // -32768 is the lowest 16-bit number, and its negation, 32768, no longer fits 16 bits.
        // Such a position throws, where the large position 400 above quietly gives 0.
        QVERIFY_THROWS_EXCEPTION(RuntimeError, roundAtPosition(-32768, 1.0));
        QVERIFY_THROWS_EXCEPTION(RuntimeError, roundMoney(std::nan(""), 2));
    }

    // The invoice line amounts, each rounded from the rounded result before it.
    void invoiceLineChain_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("unitPrice");
        QTest::addColumn<double>("net");
        QTest::addColumn<double>("vat");
        QTest::addColumn<double>("gross");
        QTest::newRow("whole units") << 0 << 10.0 << 3.0 << 27.0 << 10.0 << 30.0 << 8.0 << 38.0;
        // The VAT is 12.5 and goes to 13, which makes the gross 263; rounding to even would give
        // 12 and 262.
        QTest::newRow("half away from zero") << 0 << 250.0 << 1.0 << 5.0 << 250.0 << 250.0 << 13.0 << 263.0;
        // The price is rounded before it is multiplied: 12.5 becomes 13, and twice 13 is 26.
        // Rounding only the product would give 25. The VAT is then 27 percent of 26, 7.02, so 7.
        QTest::newRow("unit price first") << 0 << 12.5 << 2.0 << 27.0 << 13.0 << 26.0 << 7.0 << 33.0;
        // 19.99 * 3 is 59.97; 27 percent of that is 16.1919, kept as 16.19, and the two add up to
        // 76.16.
        QTest::newRow("hundredths") << -2 << 19.99 << 3.0 << 27.0 << 19.99 << 59.97 << 16.19 << 76.16;
        QTest::newRow("negative quantity")
            << 0 << 100.0 << -1.0 << 27.0 << 100.0 << -100.0 << -27.0 << -127.0;
    }
    void invoiceLineChain() {
        QFETCH(int, position);
        QFETCH(double, price);
        QFETCH(double, quantity);
        QFETCH(double, rate);
        QFETCH(double, gross);
        // The order of these three steps is what is tested: the net uses the rounded unit price,
        // and the VAT uses the rounded net.
        const double ar = roundAtPosition(position, 1.0 * price / 1.0);
        const double nert = roundAtPosition(position, ar * quantity);
        const double aert = roundAtPosition(position, (rate / 100) * nert);
        // QTEST compares with the named column of the current row, which is why only the gross is
        // fetched by hand.
        QTEST(ar, "unitPrice");
        QTEST(nert, "net");
        QTEST(aert, "vat");
        QCOMPARE(nert + aert, gross);  // the gross amount is not rounded again
    }

    // Only the order year, month, day is accepted, with the same separator between the parts;
    // one-digit parts, a trailing point and a time may occur. An invalid QDateTime in the last
    // column means that the text must be refused.
    void dateRecognition_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<QDateTime>("expected");  // invalid: not a date
        const QDateTime aug5(QDate(2014, 8, 5), QTime(0, 0));
        QTest::newRow("system form") << "2014.08.05" << false << aug5;
        QTest::newRow("trailing point") << "2014.08.05." << false << aug5;
        QTest::newRow("dashes") << "2014-08-05" << false << aug5;
        QTest::newRow("slashes") << "2014/08/05" << false << aug5;
        QTest::newRow("one-digit parts") << "2014.8.5" << false << aug5;
        QTest::newRow("regional form with blanks") << "2014. 08. 05." << false << aug5;
        QTest::newRow("blanks around") << " 2014.08.05 " << false << aug5;
        QTest::newRow("two-digit year 14") << "14.08.05" << false << aug5;
        // The century turns between 29 and 30: 30 is read as 1930, and 29 in the next row as 2029.
        QTest::newRow("two-digit year 30")
            << "30.01.02" << false << QDateTime(QDate(1930, 1, 2), QTime(0, 0));
        QTest::newRow("two-digit year 29")
            << "29.01.02" << false << QDateTime(QDate(2029, 1, 2), QTime(0, 0));
        QTest::newRow("with time") << "2014.08.05 10:30" << false
                                   << QDateTime(QDate(2014, 8, 5), QTime(10, 30));
        QTest::newRow("with seconds")
            << "2014.08.05 10:30:15" << false << QDateTime(QDate(2014, 8, 5), QTime(10, 30, 15));
        QTest::newRow("point and time")
            << "2014.08.05. 9:07:00" << false << QDateTime(QDate(2014, 8, 5), QTime(9, 7));
        QTest::newRow("30th of February") << "2014.02.30" << false << QDateTime();
        QTest::newRow("month 13") << "2014.13.01" << false << QDateTime();
        QTest::newRow("hour 24") << "2014.08.05 24:00" << false << QDateTime();
        QTest::newRow("no day") << "2014.08" << false << QDateTime();
        QTest::newRow("day first") << "05.08.2014" << false << QDateTime();
        QTest::newRow("mixed separators") << "2014-08.05" << false << QDateTime();
        QTest::newRow("text") << "abc" << false << QDateTime();
        QTest::newRow("empty") << "" << false << QDateTime();
        // Four digits are taken as the full year, so 0099 is not read as 1999, and years that
        // early are refused.
        QTest::newRow("before year 100") << "0099.01.01" << false << QDateTime();
        QTest::newRow("compact not by default") << "20140805" << false << QDateTime();
        QTest::newRow("compact eight digits") << "20140805" << true << aug5;
        // Six digits split into 14, 08 and 05, and the two-digit year then follows the same
        // century rule, giving 2014.
        QTest::newRow("compact six digits") << "140805" << true << aug5;
        QTest::newRow("compact wrong day") << "20140230" << true << QDateTime();
    }
    void dateRecognition() {
        QFETCH(QString, text);
        QFETCH(bool, compact);
        QFETCH(QDateTime, expected);
        const auto got = parseDateTime(text, compact ? DateForms::AllowCompact : DateForms::Separated);
        // An empty result and an invalid expected date must go together, so a refusal is tested as
        // strictly as a match.
        QCOMPARE(got.has_value(), expected.isValid());
        if (got) QCOMPARE(*got, expected);
        QCOMPARE(isDate(text, compact ? DateForms::AllowCompact : DateForms::Separated), expected.isValid());
    }

    // Patterns are written with a comma for groups and a point for decimals, but the output has
    // blanks for groups and a comma for decimals. Ties are rounded away from zero as the digits
    // are shown.
    void numberFormats_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        QTest::newRow("amount Ft") << 1234.5 << "#,##0.00 Ft"
                                   << "1 234,50 Ft";
        QTest::newRow("zero Ft") << 0.0 << "#,##0.00 Ft"
                                 << "0,00 Ft";
        QTest::newRow("negative amount") << -1234.567 << "#,##0.00"
                                         << "-1 234,57";
        QTest::newRow("millions") << 1234567.891 << "#,##0.00"
                                  << "1 234 567,89";
        QTest::newRow("small amount") << 999.0 << "#,##0.00"
                                      << "999,00";
        QTest::newRow("half cent away from zero") << 0.005 << "#,##0.00"
                                                  << "0,01";
        // The double nearest to 2.675 lies just below it; the expected 2,68 shows that the decimal
        // reading is rounded here too.
        QTest::newRow("decimal half") << 2.675 << "0.00"
                                      << "2,68";
        // Once the digits round to zero, the minus sign must go as well.
        QTest::newRow("negative rounding to zero") << -0.001 << "0.00"
                                                   << "0,00";
        QTest::newRow("seven digits") << 4711.0 << "0000000"
                                      << "0004711";
        QTest::newRow("longer keeps digits") << 12345678.0 << "0000000"
                                             << "12345678";
        QTest::newRow("six digits") << 123.0 << "000000"
                                    << "000123";
        QTest::newRow("two digits") << 5.0 << "00"
                                    << "05";
        // Blanks between the # places act as group separators, and those to the left of the first
        // digit vanish: 12345 fills two groups, with no blank in front.
        QTest::newRow("groups of three") << 12345.0 << "### ### ###"
                                         << "12 345";
        // A # shows no digit for zero, and this pattern has no 0 place, so the text is empty. The
        // pattern ending in ##0 further down gives "0".
        QTest::newRow("groups, zero") << 0.0 << "### ### ###"
                                      << "";
        QTest::newRow("bank amount") << 12345.0 << "# ##0 Ft"
                                     << "12 345 Ft";
        QTest::newRow("bank amount small") << 5.0 << "# ##0 Ft"
                                           << "5 Ft";
        QTest::newRow("whole forints zero") << 0.0 << "### ### ### ##0"
                                            << "0";
        QTest::newRow("whole forints") << 1234567.0 << "### ### ### ##0"
                                       << "1 234 567";
        QTest::newRow("grid number") << 20140805.0 << "### ### ### ### ###"
                                     << "20 140 805";
        // The percent sign multiplies by 100 before the decimals are applied: 0.15 becomes 15,00.
        QTest::newRow("percent") << 0.15 << "#,##0.00 %"
                                 << "15,00 %";
        // The second section is for negative values and brings its own marking, so no minus sign
        // is added inside the brackets.
        QTest::newRow("negative section") << -5.0 << "#,##0.00;(#,##0.00)"
                                          << "(5,00)";
        QTest::newRow("positive with negative section") << 5.0 << "#,##0.00;(#,##0.00)"
                                                        << "5,00";
        // A third section, when present, is used for zero, and quoted text in it is put out as it
        // stands.
        QTest::newRow("zero section") << 0.0 << "0;-0;\"nulla\""
                                      << "nulla";
        QTest::newRow("whole half") << 2.5 << "0"
                                    << "3";
        QTest::newRow("negative whole half") << -2.5 << "0"
                                             << "-3";
        QTest::newRow("optional decimal dropped") << 1.5 << "0.0#"
                                                  << "1,5";
        QTest::newRow("optional decimal kept") << 1.25 << "0.0#"
                                               << "1,25";
        // A comma after the last digit place divides by 1000: 1234567 becomes 1234.567, shown as 1
        // 235.
        QTest::newRow("thousands scaling") << 1234567.0 << "#,##0,"
                                           << "1 235";
        // The pattern itself holds one backslash, which makes the character after it plain text.
        QTest::newRow("escaped literal") << 7.0 << "0\\x"
                                         << "7x";
        QTest::newRow("large") << 1e15 << "#,##0"
                               << "1 000 000 000 000 000";
        QTest::newRow("general text") << 1234.5 << ""
                                      << "1234,5";
    }
    void numberFormats() {
        QFETCH(double, value);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(format(value, pattern), expected);
    }

    // The same letters mm stand for the month or for the minutes, depending on their neighbours:
    // after hours or before seconds they are minutes, otherwise the month.
    void dateFormats_data() {
        QTest::addColumn<QDateTime>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("expected");
        // The month (8) and the minutes (7) differ, so a mix-up of the two shows in the result.
        const QDateTime t(QDate(2014, 8, 5), QTime(9, 7, 3));
        QTest::newRow("date") << t << "yyyy.mm.dd"
                              << "2014.08.05";
        // Both meanings in one pattern: the first mm gives the month 08, the one after hh the
        // minutes 07.
        QTest::newRow("date and time") << t << "yyyy.mm.dd hh:mm"
                                       << "2014.08.05 09:07";
        QTest::newRow("minutes in capitals") << t << "yyyy.mm.dd hh:MM"
                                             << "2014.08.05 09:07";
        QTest::newRow("n for minutes") << t << "hh:nn:ss"
                                       << "09:07:03";
        QTest::newRow("minutes before seconds") << t << "mm:ss"
                                                << "07:03";
        QTest::newRow("year and month name") << t << "YYYY.mmmm"
                                             << "2014.augusztus";
        QTest::newRow("short month name") << t << "yyyy. mmm d."
                                          << "2014. aug. 5.";
        QTest::newRow("day name") << t << "dddd"
                                  << "kedd";
        QTest::newRow("two-digit year") << t << "yy"
                                        << "14";
        QTest::newRow("slashes stay") << t << "m/d/yyyy"
                                      << "8/5/2014";
        QTest::newRow("quoted text") << t << "yyyy \"év\""
                                     << "2014 év";
        QTest::newRow("empty pattern") << t << ""
                                       << "2014.08.05 09:07:03";
    }
    void dateFormats() {
        QFETCH(QDateTime, value);
        QFETCH(QString, pattern);
        QFETCH(QString, expected);
        QCOMPARE(format(value, pattern), expected);
    }

    // A tagged value is formatted by what it holds: a numeric text as a number, a text that reads
    // as a date by a date pattern, and a text that fits neither is returned unchanged. A null or
    // an invalid date gives an empty text.
    void taggedFormats() {
        QCOMPARE(format(QVariant(), QStringLiteral("#,##0.00")), QString());
        QCOMPARE(format(QVariant(QStringLiteral("12345")), QStringLiteral("000000")),
                 QStringLiteral("012345"));
        QCOMPARE(format(QVariant(QStringLiteral("12,5")), QStringLiteral("0.00")), QStringLiteral("12,50"));
        QCOMPARE(format(QVariant(QStringLiteral("abc")), QStringLiteral("000000")), QStringLiteral("abc"));
        QCOMPARE(format(QVariant(QStringLiteral("2014-08-05")), QStringLiteral("yyyy.mm.dd")),
                 QStringLiteral("2014.08.05"));
        QCOMPARE(format(QVariant(QDate(2014, 8, 5)), QStringLiteral("yyyy.mm.dd")),
                 QStringLiteral("2014.08.05"));
        QCOMPARE(format(QVariant(4711), QStringLiteral("0000000")), QStringLiteral("0004711"));
        QCOMPARE(format(QDate(), QStringLiteral("yyyy.mm.dd")), QString());
        // Without a pattern a plain date gives no time, whereas the QDateTime in the table above
        // gives one with seconds.
        QCOMPARE(format(QDate(2014, 8, 5), QString()), QStringLiteral("2014.08.05"));
    }

    // At most fifteen significant digits are shown, without grouping. Whole numbers of fifteen
    // digits are written out, and from 1e15 on the exponent form takes over.
    void generalTexts_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("decimal comma") << 1234.5 << "1234,5";
        QTest::newRow("negative") << -0.25 << "-0,25";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("fifteen digits") << 123456789012345.0 << "123456789012345";
        QTest::newRow("fifteen digits, negative") << -999999999999999.0 << "-999999999999999";
        QTest::newRow("whole, negative") << -2500.0 << "-2500";
        QTest::newRow("large") << 1e15 << "1E+15";
        QTest::newRow("large, negative") << -1e15 << "-1E+15";
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("small") << 0.00001 << "1E-05";
        // The sum is 0.30000000000000004 as a double; the stray digit lies beyond the fifteenth
        // and disappears.
        QTest::newRow("binary noise") << 0.1 + 0.2 << "0,3";
        QTest::newRow("third") << 1.0 / 3 << "0,333333333333333";
    }
    void generalTexts() {
        QFETCH(double, value);
        QFETCH(QString, expected);
        QCOMPARE(generalText(value), expected);
    }

    void dateTexts() {
        QCOMPARE(dateText(QDate(2014, 8, 5)), QStringLiteral("2014.08.05"));
        QCOMPARE(dateText(QDate()), QString());
        QCOMPARE(dateText(QDate(1999, 12, 31)), QStringLiteral("1999.12.31"));
        // The year is padded to four digits, so 999 becomes 0999.
        QCOMPARE(dateText(QDate(999, 1, 2)), QStringLiteral("0999.01.02"));
        // A five-digit year is past the fixed-width form; the expected text is taken from Qt's own
        // formatting, so the two must agree.
        QCOMPARE(dateText(QDate(10000, 1, 2)), QDate(10000, 1, 2).toString(QStringLiteral("yyyy.MM.dd")));
        QCOMPARE(dateTimeText(QDateTime(QDate(2014, 8, 5), QTime(9, 7))), QStringLiteral("2014.08.05 09:07"));
        QCOMPARE(shortDateText(QDate(2014, 8, 5)), QStringLiteral("2014.08.05"));
        QCOMPARE(monthName(1), QStringLiteral("január"));
        // A month out of range gives an empty text, not an error.
        QCOMPARE(monthName(13), QString());
        QCOMPARE(dayName(7), QStringLiteral("vasárnap"));
        // 0 and 99 are the outer ends of the two-digit range, on either side of the turn between
        // 29 and 30.
        QCOMPARE(expandTwoDigitYear(0), 2000);
        QCOMPARE(expandTwoDigitYear(99), 1999);
    }
};

// The guiless main creates a QCoreApplication only, so these tests run without a display; a test
// that needed widgets would not work here.
QTEST_GUILESS_MAIN(TstLegacy)
#include "tst_legacy.moc"
