/*
 * Checks what the user sees when an action throws, and that nothing is shown when it does not.
 * Each test creates a ScriptedPrompter first, lets the code under test raise its messages, then
 * reads the recorded requests for text, title and icon. Most tests call guardAction directly,
 * whose result tells whether the action ran to its end. The last one throws from a button's slot
 * with no guard around it, which is why main builds the program's own Application.
 */
#include "common/rules/actionguard.h"
#include "common/rules/legacy.h"
#include "common/widgets/application.h"
#include "db/dberror.h"
#include "scriptedprompter.h"
#include "windowwaits.h"

#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace kelvora;

class TestActionGuard : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test runs this before the test of the same name and then repeats that test once per row.
    void failureIsShownInThePattern_data();
    void failureIsShownInThePattern();
    void successShowsNothing();
    void wordedFailureShowsItsOwnBoxes();
    void failureEscapingAHandlerKeepsTheProgramRunning();
};

// kind selects what is thrown, and description is the text expected after the fixed lead-in. For
// the first three rows it is also the text put into the exception; in the last row nothing carries
// it, so it has to come from guardAction itself.
void TestActionGuard::failureIsShownInThePattern_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("description");
    QTest::newRow("database") << 0 << QStringLiteral("a kapcsolat megszakadt");
    QTest::newRow("runtime helper") << 1 << QStringLiteral("Típuseltérés");
    QTest::newRow("standard exception") << 2 << QStringLiteral("bad thing");
    QTest::newRow("anything else") << 3 << QStringLiteral("Ismeretlen hiba.");
}

void TestActionGuard::failureIsShownInThePattern() {
    QFETCH(int, kind);
    QFETCH(QString, description);
    test::ScriptedPrompter p;
    const bool ran = guardAction(
        QStringLiteral("Hiba történt a mentés közben."),
        [&] {
            switch (kind) {
                case 0:
                    // The second argument must not reach the user: the expected message below
                    // holds only the description.
                    throw db::DbError(description, QStringLiteral("08006"));
                case 1:
                    throw legacy::RuntimeError(legacy::RuntimeError::TypeMismatch, description);
                case 2:
                    throw std::runtime_error(description.toStdString());
                default:
                    // An int is not a std::exception, so a handler for that base class alone would
                    // miss it.
                    throw 42;
            }
        },
        QStringLiteral("Ablak"));
    QVERIFY(!ran);
    QCOMPARE(p.requests().size(), 1);
    // The caller's sentence, a line break, then the description; for the database row the second
    // line reads "A hiba leírása: a kapcsolat megszakadt".
    QCOMPARE(p.lastText(), QStringLiteral("Hiba történt a mentés közben.\nA hiba leírása: ") + description);
    QCOMPARE(p.requests().first().title, QStringLiteral("Ablak"));
    QCOMPARE(p.requests().first().icon, Icon::Critical);
}

void TestActionGuard::successShowsNothing() {
    test::ScriptedPrompter p;
    int runs = 0;
    // The title is left out here, as no box is expected.
    QVERIFY(guardAction(QStringLiteral("munka"), [&] { ++runs; }));
    QCOMPARE(runs, 1);
    QVERIFY(p.requests().isEmpty());
}

// A window that words its failure itself: its boxes in order under the title, the failure's own
// fields read through failureAs, and a failure of another kind worded in general terms.
void TestActionGuard::wordedFailureShowsItsOwnBoxes() {
    // The return type is written out because a braced list gives a lambda nothing to deduce from.
    // failureAs tests false for a failure of another type, and that case falls through to the
    // general wording.
    const auto wording = [](std::exception_ptr failure) -> QList<FailureMessage> {
        if (const auto e = failureAs<legacy::RuntimeError>(failure))
            return {{e->description()}, {QString::number(e->number()), Icon::Warning}};
        return {{QStringLiteral("Nem sikerült: ") + describeFailure(failure), Icon::Critical}};
    };
    test::ScriptedPrompter p;
    // In this form the action comes first and the wording function replaces the fixed sentence.
    // One failure yields two boxes: the description without an icon, then the number as a warning.
    QVERIFY(!guardAction(
        [] { throw legacy::RuntimeError(legacy::RuntimeError::Overflow, QStringLiteral("Túlcsordulás")); },
        wording, QStringLiteral("Ablak")));
    QCOMPARE(p.requests().size(), 2);
    QCOMPARE(p.requests()[0].text, QStringLiteral("Túlcsordulás"));
    QCOMPARE(p.requests()[0].icon, Icon::None);
    QCOMPARE(p.requests()[1].text, QStringLiteral("6"));
    QCOMPARE(p.requests()[1].icon, Icon::Warning);
    QCOMPARE(p.requests()[1].title, QStringLiteral("Ablak"));

    // Drops the two earlier requests, so that the count and the first request below belong to the
    // next failure.
    p.clear();
    QVERIFY(
        !guardAction([] { throw db::DbError(QStringLiteral("zárolva")); }, wording, QStringLiteral("Ablak")));
    QCOMPARE(p.requests().size(), 1);
    QCOMPARE(p.lastText(), QStringLiteral("Nem sikerült: zárolva"));
    QCOMPARE(p.requests().first().icon, Icon::Critical);

    p.clear();
    int runs = 0;
    // When the action succeeds, the wording must add no boxes.
    QVERIFY(guardAction([&] { ++runs; }, wording));
    QCOMPARE(runs, 1);
    QVERIFY(p.requests().isEmpty());
}

void TestActionGuard::failureEscapingAHandlerKeepsTheProgramRunning() {
    test::ScriptedPrompter p;
    QWidget window;
    window.setWindowTitle(QStringLiteral("Ügyfelek"));
    auto* button = new QPushButton(QStringLiteral("&Mentés"), &window);
    (new QVBoxLayout(&window))->addWidget(button);
    int clicks = 0;
    // The exception leaves the slot uncaught, so it travels up through Qt's event delivery until
    // the application object deals with it.
    connect(button, &QPushButton::clicked, this, [&] {
        ++clicks;
        throw db::DbError(QStringLiteral("a tábla zárolva"));
    });
    window.show();
    // The window has to be on screen before a click is simulated on it.
    QVERIFY(test::waitExposed(&window));
    QTest::mouseClick(button, Qt::LeftButton);
    // Shows that the slot really ran, so the message below comes from its throw. The button's text
    // appears there without the ampersand that marks its shortcut.
    QCOMPARE(clicks, 1);
    // the message names the window and the button it came from
    QCOMPARE(p.lastText(),
             QStringLiteral("Váratlan hiba történt (ablak: Ügyfelek, művelet: „Mentés” gomb).\nA hiba "
                            "leírása: a tábla zárolva"));
    // the event loop goes on: the next click arrives and fails the same way
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicks, 2);
    QCOMPARE(p.requests().size(), 2);
}

// The program's own application object, so that the last-resort handler is the one under test.
int main(int argc, char** argv) {
    // Must exist before any widget is created. QTEST_MAIN would build a plain QApplication
    // instead, hence the handwritten main.
    Application app(argc, argv);
    TestActionGuard t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_actionguard.moc"
