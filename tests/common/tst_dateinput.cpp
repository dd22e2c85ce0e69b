/*
 * Exercises the date-entry rules at two levels. Plain functions come first, called on a
 * TextFieldState or a string from tables of cases; after them wireDateField() attaches the same
 * rules to real line edits in a shown window, driven by keys, clicks and focus changes. Wrong-date
 * messages reach a hook set before each test, which gathers them in one shared list, so a test can
 * demand a message or its absence. The check-only rule and the rewriting leave check ask through a
 * message box instead, recorded by a ScriptedPrompter. Results that depend on today's date get the
 * day as an argument or from a fixed clock.
 */
#include "common/rules/legacy.h"
#include "common/widgets/dateinputfield.h"
#include "common/widgets/messageboxes.h"
#include "common/widgets/modal.h"
#include "common/widgets/widgetdefaults.h"
#include "db/clock.h"
#include "scriptedprompter.h"
#include "windowwaits.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

using namespace kelvora;

// Qt Test runs each private slot as a test, and once per row where a slot of the same name ending
// in _data supplies a table. init() and cleanup() then run around every row, so no row sees the
// messages of the one before.
class TstDateInput : public QObject {
    Q_OBJECT

    QStringList messages;

  private Q_SLOTS:
    // The program's start-up puts the windows behind the rules' seams.
    void initTestCase() { installWidgetDefaults(); }
    // Starts each row with an empty list and a hook that stores header and text as one string,
    // "header|text". While the hook is set, a wrong date opens no window, which would wait for a
    // click.
    void init() {
        messages.clear();
        setDatumUzenetHook([this](const QString& text, const QString& header) {
            messages << header + QLatin1Char('|') + text;
        });
    }
    // The hook's lambda holds this, so it must not stay installed once the tests are over. An
    // empty function restores the default way of showing the message.
    void cleanup() { setDatumUzenetHook({}); }

    // Today goes in only when the text is empty. Content of any kind blocks it, even "x", which is
    // no date. The caret stays at 0 after filling, so the next digit typed overtypes the first
    // digit of the year.
    void focusFillsToday() {
        TextFieldState empty;
        DatumMezoMaiNapTolt(empty, QDate(2014, 8, 5));
        QCOMPARE(empty.text, QStringLiteral("2014.08.05"));
        QCOMPARE(empty.caret, 0);
        TextFieldState filled;
        filled.text = QStringLiteral("2001.01.01");
        DatumMezoMaiNapTolt(filled, QDate(2014, 8, 5));
        QCOMPARE(filled.text, QStringLiteral("2001.01.01"));
        TextFieldState anyText;
        anyText.text = QStringLiteral("x");
        DatumMezoMaiNapTolt(anyText, QDate(2014, 8, 5));
        QCOMPARE(anyText.text, QStringLiteral("x"));
        // without a date of the caller's: today by the program's clock
        clock::Fixed morning(QDateTime(QDate(2014, 8, 5), QTime(10, 0)));
        // The call without a day asks the program's clock, which the object above holds at 5
        // August 2014; the expected text would otherwise change from day to day.
        TextFieldState byClock;
        DatumMezoMaiNapTolt(byClock);
        QCOMPARE(byClock.text, QStringLiteral("2014.08.05"));
    }

    // Good input ends as yyyy.mm.dd, and an empty field is accepted as it is. Six digits are read
    // as year, month and day within the 2000s, so 140805 becomes 2014.08.05. Rejected input stays
    // in the field for the user to correct.
    void validation_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");  // the field's text afterwards
        QTest::addColumn<bool>("rejected");
        QTest::newRow("eight digits") << "20140805"
                                      << "2014.08.05" << false;
        QTest::newRow("six digits") << "140805"
                                    << "2014.08.05" << false;
        QTest::newRow("trailing point") << "2014.08.05."
                                        << "2014.08.05" << false;
        // Leaving a field keeps the day only. The normalising function tested further down returns
        // the same input with its time.
        QTest::newRow("time dropped") << "2014.08.05 10:30"
                                      << "2014.08.05" << false;
        QTest::newRow("dashes") << "2014-08-05"
                                << "2014.08.05" << false;
        QTest::newRow("empty") << ""
                               << "" << false;
        // Eight characters are taken for eight digits, so points already present do harm: 2014.8.5
        // is cut 4-2-2 into "2014", ".8" and ".5", which joined by points gives 2014..8..5, no
        // date. The field still shows what was typed, not this intermediate text.
        QTest::newRow("one-digit parts") << "2014.8.5"
                                         << "2014.8.5" << true;
        QTest::newRow("no such day") << "2014.02.30"
                                     << "2014.02.30" << true;
        QTest::newRow("seven characters") << "2014.08"
                                          << "2014.08" << true;
        // One trailing point is cut before the check and the cut stays even on rejection: twelve
        // characters go in, eleven remain, and these are still no date.
        QTest::newRow("two trailing points") << "2014.08.05.."
                                             << "2014.08.05." << true;
        QTest::newRow("six letters") << "abcdef"
                                     << "abcdef" << true;
    }
    // Runs the leave check on one field. Text, cancel flag and focus request are compared for
    // every row; the caret, the selection and the message depend on whether the date was rejected.
    void validation() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, rejected);
        TextFieldState field;
        field.text = typed;
        // A starting caret other than 0 makes the later check meaningful: on rejection the 0 must
        // have been written by the function.
        field.caret = 3;
        bool cancel = false;
        DatumMezoErvenyesit(field, cancel);
        QCOMPARE(field.text, shown);
        QCOMPARE(cancel, rejected);
        // The cancel flag and the focus request have to agree: a rejected date both stops the
        // leaving and asks for the focus back.
        QCOMPARE(field.focusRequested, rejected);
        if (rejected) {
            QCOMPARE(field.caret, 0);
            // The selection covers the text as it stands after the check, so the next entry can
            // replace it whole. For 2014.08.05.. that is 11 characters, not the 12 typed.
            QCOMPARE(field.selectionLength, int(shown.size()));
            QCOMPARE(messages, QStringList{QStringLiteral("Hibás adatbevitel|Nem jó dátumot adott meg")});
        } else {
            QVERIFY(messages.isEmpty());
        }
    }

    // The function answers twice: "result" is what it returns and "rewritten" is what it leaves in
    // its argument. The two differ in several rows, so a caller has to know which one it needs. A
    // ß at the end of the returned text marks a failure.
    void normalising_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("rewritten");
        QTest::addColumn<int>("shownMessages");
        QTest::newRow("empty") << ""
                               << ""
                               << "" << 0;
        // The century appears only in the returned text. The argument merely gets its points,
        // 140805 to 14.08.05.
        QTest::newRow("six digits") << "140805"
                                    << "2014.08.05"
                                    << "14.08.05" << 0;
        QTest::newRow("eight digits") << "20140805"
                                      << "2014.08.05"
                                      << "2014.08.05" << 0;
        QTest::newRow("ten characters") << "2014.08.05"
                                        << "2014.08.05"
                                        << "2014.08.05" << 0;
        // Text longer than ten characters passes with its time when it reads as a date and time.
        QTest::newRow("with time") << "2014.08.05 10:30"
                                   << "2014.08.05 10:30"
                                   << "2014.08.05 10:30" << 0;
        // Seven characters fit none of the accepted lengths: the input comes back with ß appended,
        // and the argument is emptied.
        QTest::newRow("wrong length") << "2014.08"
                                      << "2014.08ß"
                                      << "" << 1;
        // The 4-2-2 cut can be seen here, because the argument keeps the joined text 2014..8..5
        // while the returned value is a bare ß.
        QTest::newRow("points not examined") << "2014.8.5"
                                             << "ß"
                                             << "2014..8..5" << 1;
        // Ten characters are taken as already having their points, so the argument stays untouched
        // and only the returned ß and the message report the failure.
        QTest::newRow("not a date") << "abcdefghij"
                                    << "ß"
                                    << "abcdefghij" << 1;
    }
    // The function writes into its argument, so it works on a copy of the row's input. The return
    // value is compared first, then the copy, then the number of messages.
    void normalising() {
        QFETCH(QString, input);
        QFETCH(QString, rewritten);
        QFETCH(int, shownMessages);
        QString text = input;
        QTEST(DatumBevitelIgazit(text), "result");
        QCOMPARE(text, rewritten);
        QCOMPARE(int(messages.size()), shownMessages);
    }

    // Without a hook the wrong date goes to the program's one-button message window.
    void defaultMessageWindow() {
        // init() has just set the collecting hook; it has to go before the default route can be
        // reached.
        setDatumUzenetHook({});
        QStringList shown;
        // The handler receives the dialog in place of a user, so nothing waits for a click. It
        // reads the caption and the text from the message window and ignores dialogs of other
        // types.
        setModalHandler([&shown](QDialog& dialog) {
            if (auto* box = qobject_cast<FrmMsgbox*>(&dialog))
                shown << box->Fejlec->text() + QLatin1Char('|') + box->Info->text();
        });
        QString text = QStringLiteral("2014.08");
        QCOMPARE(DatumBevitelIgazit(text), QStringLiteral("2014.08ß"));
        // The handler refers to the local list, so it must not be left installed when this
        // function is over.
        setModalHandler({});
        QCOMPARE(shown, QStringList{QStringLiteral("Hibás adatbevitel|Nem jó dátumot adott meg")});
    }

    // Typing overwrites instead of inserting. A digit replaces the character at the caret, and the
    // caret then moves one place, or two if a point comes next: '9' at 3 turns 2014 into 2019 and
    // the caret goes to 5, past the point at 4.
    void typing_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("typed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("caretAfter");
        // At position 0 only 1 and 2 lead to a change; a refused key leaves both the text and the
        // caret as they were.
        QTest::newRow("year must start with 1 or 2") << "2014.08.05" << 0 << int('3') << "2014.08.05" << 0;
        QTest::newRow("first digit 1") << "2014.08.05" << 0 << int('1') << "1014.08.05" << 1;
        QTest::newRow("caret skips the point") << "2014.08.05" << 3 << int('9') << "2019.08.05" << 5;
        QTest::newRow("month digit skips the point") << "2014.08.05" << 6 << int('9') << "2014.09.05" << 8;
        // A half-typed month may be impossible, as 18 is here, because the second digit is still
        // to come. Whether the date exists is decided on leaving.
        QTest::newRow("month not checked while typing") << "2014.08.05" << 5 << int('1') << "2014.18.05" << 6;
        QTest::newRow("on the point") << "2014.08.05" << 4 << int('5') << "2014.08.05" << 4;
        QTest::newRow("at the end") << "2014.08.05" << 10 << int('1') << "2014.08.05" << 10;
        // Nine characters with the caret behind them: the digit is appended, since there is
        // nothing to overwrite. In the row before, ten characters are already complete and the
        // digit is refused.
        QTest::newRow("completing the day") << "2014.08.0" << 9 << int('5') << "2014.08.05" << 10;
        QTest::newRow("letter") << "2014.08.05" << 2 << int('a') << "2014.08.05" << 2;
        QTest::newRow("backspace character") << "2014.08.05" << 2 << 8 << "2014.08.05" << 2;
        // Text longer than a date is not edited at all, apart from the single trailing point of
        // the next row, which is cut first.
        QTest::newRow("time part cannot be typed")
            << "2014.08.05 10:30" << 0 << int('1') << "2014.08.05 10:30" << 0;
        // The text looks unchanged because '1' overwrites the '1' at position 2; the caret at 3
        // shows that the key was accepted.
        QTest::newRow("regional trailing point cut") << "2014.08.05." << 2 << int('1') << "2014.08.05" << 3;
        // Two steps happen in one key: the empty field gets 2014.08.05, then '1' overwrites its
        // first digit. The next row shows that a refused key still leaves today's date behind.
        QTest::newRow("empty field gets today") << "" << 0 << int('1') << "1014.08.05" << 1;
        QTest::newRow("empty field, refused key") << "" << 0 << int('x') << "2014.08.05" << 0;
    }
    void typing() {
        QFETCH(QString, before);
        QFETCH(int, caret);
        QFETCH(int, typed);
        TextFieldState field;
        field.text = before;
        field.caret = caret;
        qint16 key = static_cast<qint16>(typed);
        DatumMezoGepelesSegit(field, key, QDate(2014, 8, 5));
        // The key comes back as 0 in every row, accepted or refused. The function has already
        // edited the text itself, so passing the character on would enter it a second time.
        QCOMPARE(key, qint16(0));
        QTEST(field.text, "after");
        QTEST(field.caret, "caretAfter");
        // A refused key is silent; no message interrupts typing.
        QVERIFY(messages.isEmpty());
    }

    // A keyAfter of 0 means the key is swallowed, and an unchanged code means it goes on to the
    // field. The shift values add up, Shift 1, Ctrl 2 and Alt 4, so 3 is Shift with Ctrl.
    void keyDown_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("shift");
        QTest::addColumn<int>("keyAfter");
        QTest::addColumn<QString>("textAfter");
        QTest::newRow("Delete swallowed") << 46 << 0 << 0 << "2014.08.05";
        // Backspace turns into the Left key, code 37: the caret steps back and no character is
        // lost, which keeps the points in place.
        QTest::newRow("Backspace becomes Left") << 8 << 0 << 37 << "2014.08.05";
        // Only Shift alone empties the field. With Ctrl added, two rows below, the text stays. The
        // key itself is passed on in both cases.
        QTest::newRow("Shift+Delete empties") << 46 << 1 << 46 << "";
        QTest::newRow("Ctrl+Delete passes") << 46 << 2 << 46 << "2014.08.05";
        QTest::newRow("Alt+Delete passes") << 46 << 4 << 46 << "2014.08.05";
        QTest::newRow("Shift+Ctrl+Delete passes") << 46 << 3 << 46 << "2014.08.05";
        QTest::newRow("Shift+Backspace passes") << 8 << 1 << 8 << "2014.08.05";
        QTest::newRow("other key") << 65 << 0 << 65 << "2014.08.05";
    }
    // Key and modifiers are both handed over by reference; the key may be replaced, but the
    // modifiers must come back as they were.
    void keyDown() {
        QFETCH(int, key);
        QFETCH(int, shift);
        TextFieldState field;
        field.text = QStringLiteral("2014.08.05");
        qint16 k = static_cast<qint16>(key), s = static_cast<qint16>(shift);
        DatumMezoBillentyuKezel(field, k, s);
        QTEST(int(k), "keyAfter");
        QTEST(field.text, "textAfter");
        QCOMPARE(s, qint16(shift));
    }

    // The type of the returned value tells the outcome: a null string for empty text, the number 0
    // for no date, a QDate for a day, and a QDateTime when a time was given.
    void checkOnly_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("result");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("boxShown");
        QTest::newRow("empty") << "" << QVariant(QString()) << "" << false;
        QTest::newRow("text") << "abc" << QVariant(0) << "0" << true;
        QTest::newRow("date") << "2014.08.05" << QVariant(QDate(2014, 8, 5)) << "2014.08.05" << false;
        QTest::newRow("regional date")
            << "2014.08.05." << QVariant(QDate(2014, 8, 5)) << "2014.08.05" << false;
        QTest::newRow("date and time")
            << "2014.08.05 10:30" << QVariant(QDateTime(QDate(2014, 8, 5), QTime(10, 30))) << "2014.08.05"
            << false;
        // No points are put into compact digits here, so 20140805 fails, although the leave check
        // and the normalising function both accept it.
        QTest::newRow("digits are read unchanged") << "20140805" << QVariant(0) << "0" << true;
    }
    void checkOnly() {
        QFETCH(QString, text);
        QFETCH(QVariant, result);
        QFETCH(bool, boxShown);
        // This rule reports through the prompter and not through the hook, which is why the
        // message list must still be empty at the end.
        test::ScriptedPrompter prompter;
        const QVariant got = DatumEllenoriz(text);
        QCOMPARE(got, result);
        // Variants holding different number types can compare equal, so the type is checked
        // separately from the value.
        QCOMPARE(got.typeId(), result.typeId());
        // The written form has the day only: a QDateTime of 10:30 gives just 2014.08.05, and the
        // failure value 0 gives "0".
        QTEST(DatumEllenorizSzoveg(got), "written");
        QCOMPARE(prompter.requests().size(), boxShown ? 1 : 0);
        if (boxShown) {
            QCOMPARE(prompter.lastText(), QStringLiteral("Nem jó dátumot adott meg"));
            QCOMPARE(prompter.requests().last().title, programTitle());
        }
        QVERIFY(messages.isEmpty());
    }

    // Mode 1 counts working days, passing over Saturday and Sunday; modes 0 and 2 both count
    // calendar days. Tuesday 5 August plus 5 working days passes the 6th, 7th, 8th and 11th and
    // ends on the 12th.
    void dueDates_data() {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("Friday plus 1 working day") << QDate(2014, 8, 8) << 1 << 1 << QDate(2014, 8, 11);
        QTest::newRow("Saturday plus 1 working day") << QDate(2014, 8, 9) << 1 << 1 << QDate(2014, 8, 11);
        QTest::newRow("Sunday plus 1 working day") << QDate(2014, 8, 10) << 1 << 1 << QDate(2014, 8, 11);
        // No step means no move, so a weekend start is returned as it is and not shifted to
        // Monday.
        QTest::newRow("0 working days on a weekend") << QDate(2014, 8, 9) << 0 << 1 << QDate(2014, 8, 9);
        QTest::newRow("5 working days") << QDate(2014, 8, 5) << 5 << 1 << QDate(2014, 8, 12);
        QTest::newRow("working days back") << QDate(2014, 8, 11) << -1 << 1 << QDate(2014, 8, 8);
        QTest::newRow("30 calendar days") << QDate(2014, 8, 5) << 30 << 0 << QDate(2014, 9, 4);
        QTest::newRow("other mode is calendar") << QDate(2014, 8, 5) << 30 << 2 << QDate(2014, 9, 4);
        QTest::newRow("calendar days back") << QDate(2014, 8, 5) << -30 << 0 << QDate(2014, 7, 6);
    }
    void dueDates() {
        QFETCH(QDate, start);
        QFETCH(int, days);
        QFETCH(int, mode);
        // The count is passed by reference and needs a variable of its own. Working-day mode uses
        // it up, leaving 0, while the other modes leave it unchanged, so a caller cannot rely on
        // it after the call.
        qint32 count = days;
        QTEST(DatumLeptet(start, count, static_cast<qint16>(mode)), "expected");
        QCOMPARE(count, mode == 1 ? 0 : days);
    }

    // One step beyond 31 December 9999 throws in both modes instead of returning a later or an
    // invalid date.
    void dueDateOutOfRange() {
        qint32 one = 1;
        QVERIFY_THROWS_EXCEPTION(legacy::RuntimeError, DatumLeptet(QDate(9999, 12, 31), one, 0));
        // Set again because the call above had access to the variable, and this one must also
        // start from exactly one day.
        one = 1;
        QVERIFY_THROWS_EXCEPTION(legacy::RuntimeError, DatumLeptet(QDate(9999, 12, 31), one, 1));
    }

    // A date the clerk emptied in the field stays empty when she goes to another window (or opens
    // a menu) and comes back with the focus still in it; entering the field again fills it.
    void emptiedDateStaysEmptyOverAnotherWindow() {
        clock::Fixed morning(QDateTime(QDate(2014, 8, 5), QTime(10, 0)));
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* date = new QLineEdit(&window);
        auto* other = new QLineEdit(&window);
        layout->addWidget(date);
        layout->addWidget(other);
        wireDateField(date);
        window.show();
        QVERIFY(test::waitActive(&window));
        date->setFocus(Qt::MouseFocusReason);
        QCOMPARE(date->text(), QStringLiteral("2014.08.05"));
        // Emptied by the program here, standing in for the clerk; from now on any text in the
        // field must come from the focus handling.
        date->clear();
        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        // Activation arrives through the event loop. Without the wait, the return below could
        // happen before the field had lost its focus at all.
        QVERIFY(test::waitActive(&elsewhere));
        window.activateWindow();
        QVERIFY(test::waitActive(&window));
        // Qt gives the focus back to the same field when its window becomes active, so the field
        // does get a focus event here. The empty text on the next line shows that this event does
        // not count as entering.
        QCOMPARE(QApplication::focusWidget(), date);
        QCOMPARE(date->text(), QString());
        // A real departure and return inside the window. The empty field may be left, and coming
        // back fills it again.
        other->setFocus(Qt::TabFocusReason);
        date->setFocus(Qt::BacktabFocusReason);
        QCOMPARE(date->text(), QStringLiteral("2014.08.05"));
    }

    // The procedures wired to a real line edit.
    void lineEditField() {
        // Fixes the day that entering the field puts in, so that the texts below can be written
        // out in full.
        clock::Fixed morning(QDateTime(QDate(2014, 8, 5), QTime(10, 0)));
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* date = new QLineEdit(&window);
        auto* other = new QLineEdit(&window);
        layout->addWidget(date);
        layout->addWidget(other);
        wireDateField(date);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(test::waitActive(&window));

        date->setFocus(Qt::MouseFocusReason);
        QCOMPARE(date->text(), QStringLiteral("2014.08.05"));

        date->setText(QStringLiteral("2014.08.05"));
        // setText() leaves the caret at the end, where a digit would be refused; the overtyping
        // below needs it at the start.
        date->setCursorPosition(0);
        QTest::keyClick(date, Qt::Key_1);
        QCOMPARE(date->text(), QStringLiteral("1014.08.05"));
        QCOMPARE(date->cursorPosition(), 1);
        QTest::keyClick(date, Qt::Key_3);  // caret at 1: the second digit of the year
        QCOMPARE(date->text(), QStringLiteral("1314.08.05"));
        // The caret stood at 2 after the '3'. Backspace acts as Left, so it goes back to 1 and the
        // text is kept.
        QTest::keyClick(date, Qt::Key_Backspace);
        QCOMPARE(date->text(), QStringLiteral("1314.08.05"));
        QCOMPARE(date->cursorPosition(), 1);
        QTest::keyClick(date, Qt::Key_Delete);
        QCOMPARE(date->text(), QStringLiteral("1314.08.05"));
        QTest::keyClick(date, Qt::Key_A);
        QCOMPARE(date->text(), QStringLiteral("1314.08.05"));
        QTest::keyClick(date, Qt::Key_Delete, Qt::ShiftModifier);
        QCOMPARE(date->text(), QString());

        // A wrong date keeps the focus on Tab, selected, with the message.
        date->setText(QStringLiteral("2014.02.30"));
        QTest::keyClick(date, Qt::Key_Tab);
        QVERIFY(date->hasFocus());
        QCOMPARE(date->selectedText(), QStringLiteral("2014.02.30"));
        // The hook collected the message instead of a window. The list is not cleared within a
        // test, so the click case at the end expects 2.
        QCOMPARE(messages.size(), 1);

        // A compact date is written back and the focus moves on.
        date->setText(QStringLiteral("140805"));
        QTest::keyClick(date, Qt::Key_Tab);
        QCOMPARE(date->text(), QStringLiteral("2014.08.05"));
        QVERIFY(other->hasFocus());

        // Leaving by a click with a wrong date takes the focus back.
        date->setFocus(Qt::MouseFocusReason);
        date->setText(QStringLiteral("2014.8"));
        other->setFocus(Qt::MouseFocusReason);
        // The other field has the focus for a moment before it is taken back, so the check repeats
        // until the event loop has done its work.
        QTRY_VERIFY(date->hasFocus());
        QCOMPARE(date->selectedText(), QStringLiteral("2014.8"));
        QCOMPARE(messages.size(), 2);
    }

    // A field with the leave check only, and one that is a plain line edit while its window says
    // so: the options of one widget.
    void leaveCheckAndPlainFields() {
        // The plainWhile lambda captures nothing and can read this flag only because it is static.
        // A static also keeps its value between calls, hence the reset at the end.
        static bool plain = true;
        test::ScriptedPrompter prompter;  // the leave check's message box
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* checked = new QLineEdit(&window);
        auto* loan = new QLineEdit(&window);
        auto* other = new QLineEdit(&window);
        for (QLineEdit* e : {checked, loan, other}) layout->addWidget(e);
        // Without the typing aid the keys go in unchanged, and the rewriting check on leaving is
        // more lenient than the default one: 2014.8.5, refused elsewhere, becomes 2014.08.05.
        wireDateField(checked,
                      {.fillToday = DateFill::Never, .onLeave = DateLeave::Rewrite, .typingAid = false});
        wireDateField(loan, {.fillToday = DateFill::OnKey,
                             .deleteClears = true,
                             .onLeave = DateLeave::NormaliseRewrite,
                             .plainWhile = [](int) { return plain; }});
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(test::waitActive(&window));

        // keys go in as typed; leaving rewrites a good date, keeps a wrong one with its message
        checked->setFocus(Qt::MouseFocusReason);
        QCOMPARE(checked->text(), QString());
        QTest::keyClicks(checked, "2014.8.5");
        QCOMPARE(checked->text(), QStringLiteral("2014.8.5"));
        QTest::keyClick(checked, Qt::Key_Tab);
        QCOMPARE(checked->text(), QStringLiteral("2014.08.05"));
        // Tab follows the order in which the fields were created, so a successful leave lands in
        // the second one.
        QVERIFY(loan->hasFocus());
        checked->setFocus(Qt::MouseFocusReason);
        checked->setText(QStringLiteral("2014.13.01"));
        QTest::keyClick(checked, Qt::Key_Tab);
        QVERIFY(checked->hasFocus());
        QCOMPARE(checked->selectedText(), QStringLiteral("2014.13.01"));
        QCOMPARE(prompter.texts().size(), 1);

        // plain while the window says so: no today, any text, no check
        loan->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(loan, "abc");
        QCOMPARE(loan->text(), QStringLiteral("abc"));
        QTest::keyClick(loan, Qt::Key_Tab);
        QVERIFY(other->hasFocus());
        // a date field again: the first key puts today in, Delete empties, leaving normalises
        // and checks
        plain = false;
        loan->clear();
        loan->setFocus(Qt::MouseFocusReason);
        // With DateFill::OnKey, entering alone brings in no date.
        QCOMPARE(loan->text(), QString());
        // A key would normally bring today in, but Delete has to end with an empty field even when
        // it is the first key.
        QTest::keyClick(loan, Qt::Key_Delete);
        QCOMPARE(loan->text(), QString());
        loan->setText(QStringLiteral("140805"));
        QTest::keyClick(loan, Qt::Key_Tab);
        QCOMPARE(loan->text(), QStringLiteral("2014.08.05"));
        QVERIFY(other->hasFocus());
        plain = true;
    }

    // A whole date typed into a field that took today's date on entering replaces the text,
    // wherever the click left the caret; six digits mean the same date in every kind of field.
    void wholeDateTyped_data() {
        QTest::addColumn<bool>("typingAid");
        QTest::addColumn<int>("clickAt");  // where the click puts the caret: 0 start, 1 middle, 2 end
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("dotted, middle") << true << 1 << "2020.01.01"
                                        << "2020.01.01";
        QTest::newRow("dotted, end") << true << 2 << "2020.01.01"
                                     << "2020.01.01";
        // Overtyping alone would give 1405.01.05, the six digits laid over 2014.08.05 from the
        // left. The field must therefore recognise the keys as one whole date, 2014.05.01.
        QTest::newRow("six digits, start") << true << 0 << "140501"
                                           << "2014.05.01";
        QTest::newRow("six digits, middle") << true << 1 << "140501"
                                            << "2014.05.01";
        // With the caret at the end, a single digit is refused as the text is full, yet the whole
        // date must still get in.
        QTest::newRow("eight digits, end") << true << 2 << "20140501"
                                           << "2014.05.01";
        // This field starts empty and takes the digits as typed; the century and the points come
        // from the rewriting on leaving.
        QTest::newRow("six digits, plain field") << false << 0 << "140501"
                                                 << "2014.05.01";
    }
    void wholeDateTyped() {
        QFETCH(bool, typingAid);
        QFETCH(int, clickAt);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        test::ScriptedPrompter prompter;
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* date = new QLineEdit(&window);
        auto* other = new QLineEdit(&window);
        layout->addWidget(date);
        layout->addWidget(other);
        if (typingAid)
            wireDateField(date);
        else
            wireDateField(date,
                          {.fillToday = DateFill::Never, .onLeave = DateLeave::Rewrite, .typingAid = false});
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(test::waitActive(&window));
        // The click has to be what enters the date field, so the focus is put elsewhere first.
        other->setFocus();

        // Aims one pixel inside the left edge, at a quarter of the width, or near the right edge.
        // The text is short, so a click far to the right puts the caret behind it.
        const int x = clickAt == 0 ? 1 : clickAt == 1 ? date->width() / 4 : date->width() - 2;
        QTest::mouseClick(date, Qt::LeftButton, {}, QPoint(x, date->height() / 2));
        QVERIFY(date->hasFocus());
        QTest::keyClicks(date, typed);
        QTest::keyClick(date, Qt::Key_Tab);
        QCOMPARE(date->text(), shown);
        QVERIFY(other->hasFocus());
        QVERIFY(messages.isEmpty());
        // Both message routes must stay silent, as the two kinds of field report wrong dates
        // differently.
        QVERIFY(prompter.texts().isEmpty());

        if (!typingAid) return;
        // an edit after the caret moved is still an overtype of the date shown
        date->setFocus();
        // Position 8 is the first digit of the day. Typing 15 there turns 2020.01.01 into
        // 2020.01.15; after the caret has been moved, digits change only their own places.
        date->setCursorPosition(8);
        QTest::keyClicks(date, "15");
        QTest::keyClick(date, Qt::Key_Tab);
        QCOMPARE(date->text(), shown.left(8) + QStringLiteral("15"));
    }
};

QTEST_MAIN(TstDateInput)
#include "tst_dateinput.moc"
