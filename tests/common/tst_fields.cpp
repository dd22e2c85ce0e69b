// The shared fields: the date field, the date picker that can hold no date, and the amount field.
#include "common/rules/legacy.h"
#include "common/widgets/amountfield.h"
#include "common/widgets/datefield.h"
#include "common/widgets/dateinputfield.h"
#include "common/widgets/nullabledate.h"
#include "common/widgets/optiongroup.h"
#include "windowwaits.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QGroupBox>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace kelvora;

namespace {

// A shown, active window with a field and a second control to move the focus to.
struct FocusWindow {
    // Held by value, so the window and all its children are destroyed at the end of the test that
    // declares it.
    QWidget window;
    QLineEdit* other = nullptr;

    // Adding the field to the layout makes it a child of the window, which then deletes it.
    // Callers must therefore create it with new and not delete it themselves. Activation is only
    // requested here; a test waits for it before relying on focus.
    explicit FocusWindow(QWidget* field) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        other = new QLineEdit(&window);
        layout->addWidget(other);
        window.show();
        QApplication::setActiveWindow(&window);
    }
};

}  // namespace

// Reading and setting values is tried on fields without a window. Tests that depend on gaining or
// losing the focus put the field in a FocusWindow. Each changed value is announced by
// ertekValtozott, which the tests count with a QSignalSpy set up just before the part of interest.
class TstFields : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    // A hook that does nothing keeps a wrong date from opening the message window, which would
    // stop the run until somebody closed it.
    void init() {
        setDatumUzenetHook([](const QString&, const QString&) {});
    }
    void cleanup() { setDatumUzenetHook({}); }

    // ---- DatumMezo ----

    void dateFieldReading_data() {
        // Empty and unreadable are separate outcomes: only the empty text has "empty" set, while a
        // wrong text has it false and an invalid date beside it.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<QDate>("date");
        const QDate d(2014, 8, 5);
        QTest::newRow("empty") << "" << true << QDate();
        QTest::newRow("stored form") << "2014.08.05" << false << d;
        QTest::newRow("eight digits") << "20140805" << false << d;
        QTest::newRow("six digits") << "140805" << false << d;
        QTest::newRow("trailing point") << "2014.08.05." << false << d;
        QTest::newRow("with time") << "2014.08.05 10:30" << false << d;
        // Eight characters are treated as compact digits, so this text fails although a person
        // would read it as a date.
        QTest::newRow("short parts") << "2014.8.5" << false << QDate();
        QTest::newRow("no such day") << "2014.02.30" << false << QDate();
        QTest::newRow("seven characters") << "2014.08" << false << QDate();
    }
    void dateFieldReading() {
        QFETCH(QString, text);
        QFETCH(bool, empty);
        QFETCH(QDate, date);
        const DatumMezoTartalom t = datumMezoTartalom(text);
        QCOMPARE(t.ures, empty);
        // A missing date is turned into an invalid QDate, so one column can describe both
        // outcomes.
        QCOMPARE(t.datum.value_or(QDate()), date);
        DatumMezo field;
        field.setText(text);
        // The value is of the QDate type even when there is no date, in which case it is null.
        QCOMPARE(field.value().typeId(), int(QMetaType::QDate));
        QCOMPARE(field.value().isNull(), !date.isValid());
        QCOMPARE(field.value().toDate(), date);
        // Empty counts as valid, 2014.02.30 does not, and both give a null value. Only this call
        // tells them apart.
        QCOMPARE(field.ervenyes(), empty || date.isValid());
    }

    // A day, a date with time, a text or nothing may be set. The time is dropped and compact
    // digits get their points; text that is no date is refused with false.
    void dateFieldValue() {
        DatumMezo field;
        QSignalSpy changes(&field, &DatumMezo::ertekValtozott);
        QVERIFY(field.setValue(QDate(2014, 8, 5)));
        QCOMPARE(field.text(), QStringLiteral("2014.08.05"));
        QVERIFY(field.setValue(QDateTime(QDate(2015, 1, 2), QTime(10, 30))));
        QCOMPARE(field.text(), QStringLiteral("2015.01.02"));
        QVERIFY(field.setValue(QStringLiteral("20160229")));
        QCOMPARE(field.text(), QStringLiteral("2016.02.29"));
        QVERIFY(!field.setValue(QStringLiteral("abc")));  // not a date: nothing changes
        // 2015 is no leap year, so 29 February is refused, while the same day of 2016 was accepted
        // above.
        QVERIFY(!field.setValue(QStringLiteral("2015.02.29")));
        QCOMPARE(field.text(), QStringLiteral("2016.02.29"));
        QVERIFY(field.setValue(QVariant()));
        QCOMPARE(field.text(), QString());
        QVERIFY(field.value().isNull());
        // Four accepted settings, each with a new value, give four signals. The two refused ones
        // give none.
        QCOMPARE(changes.size(), 4);
        QVERIFY(changes.last().at(0).isNull());
    }

    void dateFieldTyping() {
        auto* field = new DatumMezo;
        FocusWindow w(field);
        QVERIFY(test::waitActive(&w.window));
        // Filled before the focus comes, because entering an empty date field could put today's
        // date in.
        field->setValue(QDate(2014, 8, 5));
        field->setFocus(Qt::MouseFocusReason);
        QSignalSpy changes(field, &DatumMezo::ertekValtozott);
        field->setCursorPosition(9);
        QTest::keyClick(field, Qt::Key_7);  // overtypes the last digit
        QCOMPARE(field->text(), QStringLiteral("2014.08.07"));
        QTest::keyClick(field, Qt::Key_A);  // refused
        QCOMPARE(field->text(), QStringLiteral("2014.08.07"));
        // The refused letter changes nothing and so sends no signal; the one counted here belongs
        // to the 7.
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes.last().at(0).toDate(), QDate(2014, 8, 7));
        QTest::keyClick(field, Qt::Key_Delete, Qt::ShiftModifier);  // empties the field
        QVERIFY(field->value().isNull());
        QVERIFY(field->ervenyes());
    }

    // ---- NullableDatumValaszto ----

    void nullablePickerStartsEmpty() {
        // A new picker has its box shown but not ticked: the value is a null QDate, and the date
        // editor is disabled until the box is ticked.
        NullableDatumValaszto p;
        QVERIFY(p.checkBox());
        QVERIFY(p.property("CheckBox").toBool());
        QVERIFY(!p.isChecked());
        QCOMPARE(p.value().typeId(), int(QMetaType::QDate));
        QVERIFY(p.value().isNull());
        QVERIFY(!p.dateEdit()->isEnabled());
    }

    void nullablePickerValues() {
        NullableDatumValaszto p;
        QSignalSpy changes(&p, &NullableDatumValaszto::ertekValtozott);
        // Setting a date also ticks the box. Both changes must be reported as one, or a listener
        // would see a state in between.
        QVERIFY(p.setValue(QDate(2014, 8, 5)));
        QVERIFY(p.isChecked());
        QCOMPARE(p.value().toDate(), QDate(2014, 8, 5));
        QCOMPARE(changes.size(), 1);  // date and box together: one change
        QVERIFY(p.setValue(QStringLiteral("2014.09.01")));
        QCOMPARE(p.value().toDate(), QDate(2014, 9, 1));
        QVERIFY(p.setValue(QVariant()));
        QVERIFY(p.value().isNull());
        QVERIFY(!p.dateEdit()->isEnabled());
        QCOMPARE(p.date(), QDate(2014, 9, 1));  // the date stays shown, greyed
        // Wrong values change nothing.
        QVERIFY(!p.setValue(QStringLiteral("abc")));
        // 1 January 1500 lies below the picker's range and is refused without a change, whereas
        // 1800 is accepted at the end of this test.
        QVERIFY(!p.setValue(QDate(1500, 1, 1)));
        QVERIFY(p.value().isNull());
        // Two dates and one emptying make three; the refused values add nothing.
        QCOMPARE(changes.size(), 3);
        // The user ticks the box: the date shown becomes the value.
        p.checkBoxWidget()->click();
        QCOMPARE(p.value().toDate(), QDate(2014, 9, 1));
        p.dateEdit()->setDate(QDate(2014, 9, 2));
        QCOMPARE(p.value().toDate(), QDate(2014, 9, 2));
        // The tick and the new date each add one signal to the three before.
        QCOMPARE(changes.size(), 5);
        QVERIFY(p.setValue(QDate(1800, 1, 1)));  // the oldest dates fit
    }

    // Without the box there is no way to show "no date", so the picker counts as ticked, already
    // has a date, and refuses an empty value.
    void pickerWithoutCheckBox() {
        NullableDatumValaszto p;
        p.setProperty("CheckBox", false);
        QVERIFY(!p.checkBox());
        QVERIFY(p.isChecked());
        QVERIFY(!p.value().isNull());  // always a date
        QVERIFY(!p.setValue(QVariant()));
        QVERIFY(!p.value().isNull());
        QVERIFY(p.setValue(QDate(2014, 8, 5)));
        QCOMPARE(p.value().toDate(), QDate(2014, 8, 5));
    }

    // ---- OsszegMezo ----

    void amountReading_data() {
        QTest::addColumn<QString>("text");
        // An invalid variant in this column stands for "no number"; the other rows give the number
        // expected.
        QTest::addColumn<QVariant>("value");
        const QVariant none;
        QTest::newRow("empty") << "" << none;
        QTest::newRow("blanks") << "   " << none;
        QTest::newRow("decimal comma") << "1234,5" << QVariant(1234.5);
        QTest::newRow("grouped") << "1 234,50" << QVariant(1234.5);
        QTest::newRow("no-break blank") << QStringLiteral("1\u00a0234") << QVariant(1234.0);
        QTest::newRow("point") << "12.25" << QVariant(12.25);
        QTest::newRow("negative") << "-12" << QVariant(-12.0);
        // A separator needs digits on one side only: "12," is 12 and ",5" is 0.5.
        QTest::newRow("separator last") << "12," << QVariant(12.0);
        QTest::newRow("separator first") << ",5" << QVariant(0.5);
        QTest::newRow("letters") << "12a" << none;
        QTest::newRow("two separators") << "1,2,3" << none;
        QTest::newRow("minus alone") << "-" << none;
        QTest::newRow("minus inside") << "1-2" << none;
    }
    void amountReading() {
        QFETCH(QString, text);
        QFETCH(QVariant, value);
        const auto d = osszegSzovegbol(text);
        QCOMPARE(d.has_value(), value.isValid());
        if (d) QCOMPARE(*d, value.toDouble());
        OsszegMezo field;
        field.setText(text);
        // The type is Double even when there is no number, and the value is then null.
        QCOMPARE(field.value().typeId(), int(QMetaType::Double));
        QCOMPARE(field.value().isNull(), !value.isValid());
        // Blanks alone count as empty and are valid. "12a" gives the same null value but is not
        // valid.
        QCOMPARE(field.ervenyes(), value.isValid() || text.trimmed().isEmpty());
    }

    void amountTyping_data() {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("negative");
        QTest::addColumn<QString>("text");
        QTest::newRow("point becomes comma") << "1234.5" << 2 << true << "1234,5";
        // The second comma is refused and typing goes on, so the 3 joins the decimals already
        // there.
        QTest::newRow("one separator") << "12,5,3" << 2 << true << "12,53";
        QTest::newRow("letters refused") << "12a3 " << 2 << true << "123";
        // The minus is typed behind the 5 but goes to the front, wherever the caret is.
        QTest::newRow("minus goes in front") << "5-" << 2 << true << "-5";
        QTest::newRow("minus refused") << "5-" << 2 << false << "5";
        // With no decimals allowed, both separators are refused and the digits close up: 1,5.0
        // becomes 150.
        QTest::newRow("whole numbers") << "1,5.0" << 0 << true << "150";
    }
    void amountTyping() {
        QFETCH(QString, keys);
        QFETCH(int, decimals);
        QFETCH(bool, negative);
        QFETCH(QString, text);
        OsszegMezo field;
        // Decimals and sign are set before the keys, because each key is judged as it is typed.
        field.setTizedesek(qint16(decimals));
        field.setNegativ(negative);
        QTest::keyClicks(&field, keys);
        QCOMPARE(field.text(), text);
    }

    void amountShowsItsFormat() {
        auto* field = new OsszegMezo;
        FocusWindow w(field);
        QVERIFY(test::waitActive(&w.window));
        QSignalSpy changes(field, &OsszegMezo::ertekValtozott);
        field->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(field, QStringLiteral("1234.5"));
        QCOMPARE(field->value().toDouble(), 1234.5);
        w.other->setFocus(Qt::MouseFocusReason);
        // Losing the focus swaps the typed text for the display format: blanks between thousands
        // and two decimals. The number behind it stays 1234.5.
        QCOMPARE(field->text(), QStringLiteral("1 234,50"));
        QCOMPARE(field->value().toDouble(), 1234.5);
        field->setFocus(Qt::MouseFocusReason);  // back to the number as typed
        QCOMPARE(field->text(), QStringLiteral("1234,5"));
        w.other->setFocus(Qt::MouseFocusReason);
        // Every change of the number is signalled once; the change of form is not.
        QCOMPARE(changes.size(), 5);
        QCOMPARE(changes.last().at(0).toDouble(), 1234.5);

        // A format with a unit; the number keeps its decimals.
        field->setFormatum(QStringLiteral("#,##0 Ft"));
        // The display rounds 1234.5 up to 1 235, but the value is not read back from that text, so
        // the half is not lost.
        QCOMPARE(field->text(), QStringLiteral("1 235 Ft"));
        QCOMPARE(field->value().toDouble(), 1234.5);
        QVERIFY(field->setValue(-98765.432));
        QCOMPARE(field->text(), QStringLiteral("-98 765 Ft"));
        QCOMPARE(field->value().toDouble(), -98765.432);
        QVERIFY(field->setValue(QStringLiteral("1 000,5")));
        QCOMPARE(field->value().toDouble(), 1000.5);
        QVERIFY(!field->setValue(QStringLiteral("sok")));  // not a number: nothing changes
        QCOMPARE(field->value().toDouble(), 1000.5);
        QVERIFY(field->setValue(QVariant()));
        QCOMPARE(field->text(), QString());
        QVERIFY(field->value().isNull());

        // A text put in while the display format is shown (an editor putting a value back) is the
        // number from then on, not the one typed before it.
        field->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(field, QStringLiteral("16000"));
        w.other->setFocus(Qt::MouseFocusReason);
        QCOMPARE(field->value().toDouble(), 16000.0);
        // The kept 16000 must give way to the new text, even though the field is without focus.
        // Emptying the text below must likewise drop the number.
        field->setText(QStringLiteral("17 000"));
        QCOMPARE(field->value().toDouble(), 17000.0);
        field->setText(QString());
        QVERIFY(field->value().isNull());
    }

    // A code combo row shown as radio buttons: named by the field, numbered by position.
    void optionGroupOfAField() {
        QWidget w;
        // The items come from a function called for the list, so the buttons follow what it
        // returns: two texts, two buttons.
        const FieldSpec f{
            .control = "Valaszto", .kind = FieldKind::CodeCombo, .caption = "Ő és Ű", .items = [] {
                return QStringList{QStringLiteral("első"), QStringLiteral("második")};
            }};
        OptionGroup g = makeOptionGroup(f, &w);
        QCOMPARE(g.box->title(), QStringLiteral("Ő és Ű"));
        QCOMPARE(g.buttons.size(), 2);
        // Both buttons can carry the field's control name, as the "index" property tells which
        // position a button stands for.
        QCOMPARE(g.buttons[1]->objectName(), QStringLiteral("Valaszto"));
        QCOMPARE(g.buttons[1]->property("index").toInt(), 1);
        QCOMPARE(g.value(), -1);
        g.setValue(1);
        QCOMPARE(g.value(), 1);
        g.buttons[0]->click();
        QCOMPARE(g.value(), 0);  // the buttons exclude each other
        // Exclusive radio buttons do not normally let the last ticked one be cleared, so returning
        // to "none chosen", -1, is tested on its own.
        g.setValue(-1);
        QCOMPARE(g.value(), -1);
        g.setValue(0);
        QCOMPARE(g.value(), 0);
        // one below the other unless asked to stand side by side
        QCOMPARE(qobject_cast<QBoxLayout*>(g.box->layout())->direction(), QBoxLayout::TopToBottom);
        const OptionGroup side = makeOptionGroup(f, &w, Qt::Horizontal);
        QCOMPARE(qobject_cast<QBoxLayout*>(side.box->layout())->direction(), QBoxLayout::LeftToRight);
        // Layout position 1 for the second button means that the buttons fill the layout from the
        // start, in the order of the items.
        QCOMPARE(side.box->layout()->indexOf(side.buttons[1]), 1);
    }

    void amountPaste() {
        auto* field = new OsszegMezo;
        FocusWindow w(field);
        QVERIFY(test::waitActive(&w.window));
        field->setFocus(Qt::MouseFocusReason);
        QApplication::clipboard()->setText(QStringLiteral("1 234,5"));
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        // The grouping blank is dropped on pasting, so the field holds the form used for typing.
        QCOMPARE(field->text(), QStringLiteral("1234,5"));
        QApplication::clipboard()->setText(QStringLiteral("12 Ft"));
        field->selectAll();
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        // The paste is refused as a whole: neither the 12 goes in nor is the selected text
        // deleted.
        QCOMPARE(field->text(), QStringLiteral("1234,5"));  // refused
        // The selection is replaced: a separator is judged on what stays.
        field->selectAll();
        // The selected 1234,5 already has a comma. Judged on that text the new comma would be a
        // second one and refused; as the selection is about to go, it is accepted.
        QTest::keyClicks(field, QStringLiteral(",75"));
        QCOMPARE(field->text(), QStringLiteral(",75"));
        QCOMPARE(field->value().toDouble(), 0.75);
    }
};

// Widgets and the clipboard need a QApplication, which this macro creates before running the
// tests.
QTEST_MAIN(TstFields)
#include "tst_fields.moc"
