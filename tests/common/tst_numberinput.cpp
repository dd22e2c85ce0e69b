/*
 * Checks the number-field filters and the functions that turn values into SQL literals. The text
 * filter repairs a text after a change, while the key filter judges a character before it goes in
 * and may edit the field itself; both are tried as plain functions first and then wired to real
 * line edits. Several of the functions rewrite the argument they are given as well as returning a
 * result, so their tables carry an expected value for both. The last test counts the messages
 * shown for refused characters.
 */
#include "common/rules/legacy.h"
#include "common/widgets/numberinputfield.h"
#include "scriptedprompter.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace kelvora;

class TstNumberInput : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void textFilter_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        // A string literal in a row is read as UTF-8 into a QString, which is the type the column
        // was declared with.
        QTest::newRow("comma becomes point") << "12,"
                                             << "12.";
        // Turned into a point, this comma would be the second one in the text, so it is dropped
        // instead.
        QTest::newRow("comma after a point dropped") << "12.5,"
                                                     << "12.5";
        QTest::newRow("second point dropped") << "12.."
                                              << "12.";
        QTest::newRow("lone minus stays") << "-"
                                          << "-";
        QTest::newRow("minus after a digit dropped") << "1-"
                                                     << "1";
        QTest::newRow("letter dropped") << "12a"
                                        << "12";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("digit stays") << "-12.5"
                                     << "-12.5";
        // The last character is the digit 2, so the letter before it goes unnoticed; the filter
        // therefore has to run after each typed character.
        QTest::newRow("only the last character is examined") << "1a2"
                                                             << "1a2";
    }
    void textFilter() {
        QFETCH(QString, before);
        QString text = before;
        const QString result = SzamSzovegSzur(text);
        QTEST(result, "after");
        QTEST(text, "after");
    }

    void keyFilter_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("typed");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("negatives");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("typedAfter");
        QTest::addColumn<QString>("textAfter");
        QTest::addColumn<int>("caretAfter");
        // Characters are cast to int because the type of a value in a row must match its column
        // exactly. A result of 0 means the key is swallowed; otherwise it is the character to
        // insert.
        QTest::newRow("point becomes comma")
            << "12" << 2 << int('.') << 2 << false << int(',') << int(',') << "12" << 2;
        // The point is turned into a comma before the search for an existing separator, so the
        // typed character comes back changed even though it is refused.
        QTest::newRow("second separator refused")
            << "12," << 3 << int('.') << 2 << false << 0 << int(',') << "12," << 3;
        QTest::newRow("second comma refused")
            << "12," << 3 << int(',') << 2 << false << 0 << int(',') << "12," << 3;
        QTest::newRow("comma after a point refused")
            << "12.5" << 4 << int(',') << 2 << false << 0 << int(',') << "12.5" << 4;
        // With no decimals the refusal comes before the conversion: the point comes back as a
        // point.
        QTest::newRow("no decimals: point")
            << "12" << 2 << int('.') << 0 << false << 0 << int('.') << "12" << 2;
        QTest::newRow("no decimals: comma")
            << "12" << 2 << int(',') << 0 << false << 0 << int(',') << "12" << 2;
        // The filter writes the minus into the text itself and answers 0, or the field would
        // insert it a second time at the caret. The caret moves from 1 to 2 to stay between the
        // same digits.
        QTest::newRow("minus goes to the front")
            << "12" << 1 << int('-') << 2 << true << 0 << int('-') << "-12" << 2;
        QTest::newRow("minus at the end")
            << "12" << 2 << int('-') << 2 << true << 0 << int('-') << "-12" << 3;
        QTest::newRow("minus into empty") << "" << 0 << int('-') << 2 << true << 0 << int('-') << "-" << 1;
        QTest::newRow("second minus does nothing")
            << "-12" << 2 << int('-') << 2 << true << 0 << int('-') << "-12" << 2;
        QTest::newRow("minus not allowed")
            << "12" << 1 << int('-') << 2 << false << 0 << int('-') << "12" << 1;
        QTest::newRow("digit") << "12" << 2 << int('5') << 2 << false << int('5') << int('5') << "12" << 2;
        // Backspace, code 8, passes unchanged; the other control codes below, such as 13, 9 and
        // 22, are swallowed.
        QTest::newRow("backspace") << "12" << 2 << 8 << 0 << false << 8 << 8 << "12" << 2;
        QTest::newRow("letter") << "12" << 2 << int('a') << 2 << true << 0 << int('a') << "12" << 2;
        QTest::newRow("Enter") << "12" << 2 << 13 << 2 << true << 0 << 13 << "12" << 2;
        QTest::newRow("Tab") << "12" << 2 << 9 << 2 << true << 0 << 9 << "12" << 2;
        QTest::newRow("paste") << "12" << 2 << 22 << 2 << true << 0 << 22 << "12" << 2;
        QTest::newRow("copy") << "12" << 2 << 3 << 2 << true << 0 << 3 << "12" << 2;
    }
    void keyFilter() {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(int, typed);
        QFETCH(int, decimals);
        QFETCH(bool, negatives);
        TextFieldState field;
        field.text = text;
        field.caret = caret;
        qint16 ch = static_cast<qint16>(typed);
        QTEST(int(SzamBillentyuSzur(field, ch, static_cast<qint16>(decimals), negatives)), "result");
        QTEST(int(ch), "typedAfter");
        QTEST(field.text, "textAfter");
        QTEST(field.caret, "caretAfter");
    }

    void sqlValue_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("withTime");
        QTest::addColumn<QString>("literal");
        QTest::addColumn<QVariant>("rewritten");
        // The literal has month, day, year order, while the argument is rewritten in place as
        // year, month, day with points.
        QTest::newRow("dashes") << QVariant(QStringLiteral("2014-08-05")) << false << "'08/05/2014'"
                                << QVariant(QStringLiteral("2014.08.05"));
        QTest::newRow("points") << QVariant(QStringLiteral("2014.08.05")) << false << "'08/05/2014'"
                                << QVariant(QStringLiteral("2014.08.05"));
        QTest::newRow("blanks only") << QVariant(QStringLiteral("   ")) << false << "NULL"
                                     << QVariant(QString());
        QTest::newRow("null") << QVariant() << false << "NULL" << QVariant();
        QTest::newRow("date value") << QVariant(QDate(2014, 8, 5)) << false << "'08/05/2014'"
                                    << QVariant(QStringLiteral("2014.08.05"));
        // Blanks are stripped from the rewritten text even between date and time, giving
        // 2014.08.0509:07; the literal leaves the time out because the flag is false.
        QTest::newRow("time dropped") << QVariant(QStringLiteral("2014.08.05 09:07")) << false
                                      << "'08/05/2014'" << QVariant(QStringLiteral("2014.08.0509:07"));
        QTest::newRow("with time") << QVariant(QStringLiteral("2014.08.05 09:07")) << true
                                   << "'08/05/2014 09:07'" << QVariant(QStringLiteral("2014.08.0509:07"));
        // A date-time value is written out with seconds, which the rewritten argument keeps and
        // the literal drops.
        QTest::newRow("date-time value")
            << QVariant(QDateTime(QDate(2014, 8, 5), QTime(9, 7))) << true << "'08/05/2014 09:07'"
            << QVariant(QStringLiteral("2014.08.0509:07:00"));
        QTest::newRow("midnight with time") << QVariant(QStringLiteral("2014.08.05")) << true
                                            << "'08/05/2014 00:00'" << QVariant(QStringLiteral("2014.08.05"));
    }
    void sqlValue() {
        QFETCH(QVariant, value);
        QFETCH(bool, withTime);
        QTEST(SqlErtekFormaz(value, withTime), "literal");
        QTEST(value, "rewritten");
    }

    void sqlValueNotADate() {
        QVariant v(QStringLiteral("abc"));
        // QFAIL leaves the function, so reaching it means that no exception came. Just the start
        // of the message is compared.
        try {
            SqlErtekFormaz(v);
            QFAIL("a text that is no date must raise");
        } catch (const legacy::RuntimeError& e) {
            QVERIFY(e.description().startsWith(QStringLiteral("Nem jó dátumot adott meg")));
        }
    }

    void sqlFileDate_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("withTime");
        QTest::addColumn<QString>("literal");
        QTest::newRow("n/a") << QVariant(QStringLiteral("n/a")) << false << "NULL";
        QTest::newRow("0") << QVariant(QStringLiteral("0")) << false << "NULL";
        QTest::newRow("number 0") << QVariant(0) << false << "NULL";
        QTest::newRow("empty") << QVariant(QString()) << false << "NULL";
        QTest::newRow("null") << QVariant() << false << "NULL";
        QTest::newRow("Nincs") << QVariant(QStringLiteral("Nincs adat")) << false << "NULL";
        // The word wins over the readable date in front of it.
        QTest::newRow("Nincs inside") << QVariant(QStringLiteral("2014.08.05 Nincs")) << false << "NULL";
        QTest::newRow("eight digits") << QVariant(QStringLiteral("20140805")) << false << "'2014.08.05'";
        QTest::newRow("regional form with blanks")
            << QVariant(QStringLiteral("2014. 08. 05.")) << false << "'2014.08.05'";
        QTest::newRow("dashes and time")
            << QVariant(QStringLiteral("2014-08-05 10:30")) << false << "'2014.08.05'";
        // Unlike SqlErtekFormaz, which raises on the same text, this function answers NULL.
        QTest::newRow("letters") << QVariant(QStringLiteral("abc")) << false << "NULL";
        QTest::newRow("no such day") << QVariant(QStringLiteral("2014.02.30")) << false << "NULL";
        QTest::newRow("date value") << QVariant(QDate(2014, 8, 5)) << false << "'2014.08.05'";
        // The flag adds a time part, but the 10:30 of the argument is not carried over: midnight
        // is written.
        QTest::newRow("time flag carries midnight")
            << QVariant(QStringLiteral("2014-08-05 10:30")) << true << "'2014.08.05 00:00'";
    }
    void sqlFileDate() {
        QFETCH(QVariant, value);
        QFETCH(bool, withTime);
        QTEST(SqlDatumFormaz(value, withTime), "literal");
    }

    void sqlFileDateRewritesItsArgument() {
        QVariant v(QStringLiteral("2014-08-05 10:30"));
        // Without the flag the time is cut from the argument too; n/a below turns into an empty
        // text.
        SqlDatumFormaz(v);
        QCOMPARE(v, QVariant(QStringLiteral("2014.08.05")));
        QVariant na(QStringLiteral("n/a"));
        SqlDatumFormaz(na);
        QCOMPARE(na.toString(), QString());
    }

    void sqlDecimal_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("literal");
        QTest::newRow("1234.5") << 1234.5 << "1234.5";
        // Written as 0.0 because an int in a double column makes Qt Test stop the run.
        QTest::newRow("0") << 0.0 << "0";
        QTest::newRow("-0.25") << -0.25 << "-0.25";
        QTest::newRow("no grouping") << 1234567.891 << "1234567.891";
        // The sum is 0.30000000000000004 as a double; the literal must round that tail away.
        QTest::newRow("binary noise") << 0.1 + 0.2 << "0.3";
        // From here the expected form has a capital E and a signed exponent of at least two
        // digits.
        QTest::newRow("exponent") << 1e15 << "1E+15";
        QTest::newRow("small exponent") << 0.000015 << "1.5E-05";
    }
    void sqlDecimal() {
        QFETCH(double, value);
        QTEST(SqlTizedesFormaz(value), "literal");
    }

    void apostrophes_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("replaced");
        QTest::newRow("none") << "Kovács Béla"
                              << "Kovács Béla";
        // Both apostrophes become acute accents, a character that does not end a quoted SQL
        // literal.
        QTest::newRow("several") << "Rock'n'roll"
                                 << "Rock´n´roll";
        QTest::newRow("only apostrophes") << "''"
                                          << "´´";
        QTest::newRow("empty") << ""
                               << "";
    }
    void apostrophes() {
        QFETCH(QString, text);
        const QString before = text;
        QTEST(AposztrofCserel(text), "replaced");
        QCOMPARE(text, before);
    }

    void lineEditFilters() {
        QLineEdit price;
        wireNumberKeyFilter(&price, 2, true);
        price.show();
        // The first point goes in as a comma; the second point and the x are refused.
        QTest::keyClicks(&price, QStringLiteral("12.5.x"));
        QCOMPARE(price.text(), QStringLiteral("12,5"));
        price.setCursorPosition(1);
        QTest::keyClick(&price, Qt::Key_Minus);
        QCOMPARE(price.text(), QStringLiteral("-12,5"));
        QCOMPARE(price.cursorPosition(), 2);

        QLineEdit days;
        wireNumberKeyFilter(&days, 0, false);
        // A field without decimals and without minus keeps just the digits 3 and 0.
        QTest::keyClicks(&days, QStringLiteral("3,0.-"));
        QCOMPARE(days.text(), QStringLiteral("30"));

        QLineEdit amount;
        wireNumberTextFilter(&amount);
        QTest::keyClicks(&amount, QStringLiteral("12,5a"));
        QCOMPARE(amount.text(), QStringLiteral("12.5"));
        // Replacing the text must leave the caret behind its fourth character, where typing goes
        // on.
        QCOMPARE(amount.cursorPosition(), 4);
    }

    // Every character a number field does not take is told: the number kept is the one typed.
    void refusedCharactersAreTold_data() {
        QTest::addColumn<int>(
            "filter");  // 0 the text filter, 1 the key filter (2 places, minus), 2 whole numbers
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("messages");
        QTest::newRow("letter, text filter") << 0 << "12x000"
                                             << "12000" << 1;
        // The second point is dropped and the zeros after it still go in, so 1.000.000 ends as
        // 1.000000.
        QTest::newRow("second point, text filter") << 0 << "1.000.000"
                                                   << "1.000000" << 1;
        QTest::newRow("clean, text filter") << 0 << "-"
                                            << "-" << 0;
        QTest::newRow("letter, key filter") << 1 << "12x000"
                                            << "12000" << 1;
        // The key filter answers 0 here as well, but the minus was moved to the front and not
        // refused, so no message may appear.
        QTest::newRow("minus to the front") << 1 << "12-"
                                            << "-12" << 0;
        QTest::newRow("separator in whole numbers") << 2 << "3,0"
                                                    << "30" << 1;
        QTest::newRow("minus not allowed") << 2 << "-3"
                                           << "3" << 1;
    }
    void refusedCharactersAreTold() {
        QFETCH(int, filter);
        QFETCH(QString, typed);
        // Set up before the typing, since it collects the messages that the filters raise.
        test::ScriptedPrompter prompter;
        QLineEdit field;
        if (filter == 0)
            wireNumberTextFilter(&field);
        else
            wireNumberKeyFilter(&field, filter == 1 ? 2 : 0, filter == 1);
        field.show();
        QTest::keyClicks(&field, typed);
        QTEST(field.text(), "shown");
        QTEST(int(prompter.texts().size()), "messages");
        for (const QString& text : prompter.texts()) QCOMPARE(text, QStringLiteral("Ez nem szám"));
    }
};

QTEST_MAIN(TstNumberInput)
#include "tst_numberinput.moc"
