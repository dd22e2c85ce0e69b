/*
 * Checks that firstFailure walks a list of named checks in list order and returns the message of
 * the first one that objects, or no value when none does. A shared list of three checks over a
 * number and a text feeds a table of cases, and a second list counts its own calls to show where
 * the walk ends.
 */
#include "common/rules/namedchecks.h"

#include <QTest>

using namespace kelvora;

namespace {
// Three checks of a number and a text, in the order a save would run them.
const NamedChecks<int, QString>& checks() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid from row to row.
    static const NamedChecks<int, QString> l = {
        {QStringLiteral("positive"),
         [](const int& n, const QString&) -> std::optional<QString> {
             if (n <= 0) return QStringLiteral("not positive");
             return std::nullopt;
         }},
        {QStringLiteral("named"),
         [](const int&, const QString& s) -> std::optional<QString> {
             if (s.isEmpty()) return QStringLiteral("no name");
             return std::nullopt;
         }},
        {QStringLiteral("small"),
         [](const int& n, const QString&) -> std::optional<QString> {
             if (n > 10) return QStringLiteral("too large");
             return std::nullopt;
         }},
    };
    return l;
}
}  // namespace

class TstNamedChecks : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void firstFailureWins_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");  // empty: every check passes
        QTest::newRow("all pass") << 5 << "a"
                                  << "";
        QTest::newRow("first fails, later too") << 0 << ""
                                                << "not positive";
        // 11 passes the first check, then an empty text and a number above 10 would both object;
        // the earlier check in the list supplies the message.
        QTest::newRow("second fails before third") << 11 << ""
                                                   << "no name";
        QTest::newRow("last fails") << 11 << "a"
                                    << "too large";
    }
    void firstFailureWins() {
        QFETCH(int, number);
        QFETCH(QString, text);
        QFETCH(QString, message);
        const std::optional<QString> got = firstFailure(checks(), number, text);
        // Presence is compared apart from the text because value_or turns a missing message into
        // an empty one.
        QCOMPARE(got.has_value(), !message.isEmpty());
        QCOMPARE(got.value_or(QString()), message);
    }

    // A check after the failing one does not run.
    void laterChecksDoNotRun() {
        int ran = 0;
        const NamedChecks<int> l = {
            {QStringLiteral("fails"),
             [&](const int&) -> std::optional<QString> {
                 ++ran;
                 return QStringLiteral("x");
             }},
            {QStringLiteral("never"),
             [&](const int&) -> std::optional<QString> {
                 ++ran;
                 return std::nullopt;
             }},
        };
        QCOMPARE(firstFailure(l, 1).value_or(QString()), QStringLiteral("x"));
        QCOMPARE(ran, 1);
        // With no checks there is nothing to fail, so the answer holds no value.
        QVERIFY(!firstFailure(NamedChecks<int>{}, 1));
    }
};

QTEST_APPLESS_MAIN(TstNamedChecks)
#include "tst_namedchecks.moc"
