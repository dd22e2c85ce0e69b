#include "common/rules/prompt.h"
#include "scriptedprompter.h"

#include <QProcess>
#include <QTest>

using namespace kelvora;

class TestScriptedPrompter : public QObject {
    Q_OBJECT
  private slots:
    // A question nobody scripted fails its test with the question's text, and is declined so that
    // a loop asking until it hears No ends. The probe program forgets its answers; it must end by
    // itself and name the question once.
    void forgottenAnswerFailsNamingTheQuestion_data() {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("question");
        QTest::newRow("retry loop") << "retryLoopWithoutAnswer"
                                    << "Hiba történt az adatok letöltése közben.\nA hiba leírása: "
                                       "A kapcsolat megszakadt.\n\nMegpróbálja újból a letöltést?";
        QTest::newRow("ok or cancel") << "okCancelWithoutAnswer"
                                      << "Folytatja a listázást?";
        QTest::newRow("second question") << "secondQuestionForgotten"
                                         << "Törli a következő tételt is?";
    }
    void forgottenAnswerFailsNamingTheQuestion() {
        QFETCH(QString, function);
        QFETCH(QString, question);
        QProcess probe;
        probe.setProcessChannelMode(QProcess::MergedChannels);
        probe.start(QStringLiteral(KELVORA_PROMPTER_PROBE), {function});
        QVERIFY2(probe.waitForStarted(), qPrintable(probe.errorString()));
        // The probe asks once and ends; a prompter that keeps answering Yes never lets it.
        if (!probe.waitForFinished(60000)) {
            probe.kill();
            probe.waitForFinished();
            QFAIL("the probe is still asking");
        }
        const QString out = QString::fromUtf8(probe.readAll());
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QVERIFY2(probe.exitCode() != 0, qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("FAIL!  : ScriptedPrompterProbe::%1()").arg(function)),
                 qPrintable(out));
        QVERIFY2(out.contains(QStringLiteral("No answer scripted for the question \"%1\"").arg(question)),
                 qPrintable(out));
        QCOMPARE(out.count(QStringLiteral("No answer scripted")), 1);
    }

    // Messages need no answer; answerAlways() answers every question the queue leaves, by its kind;
    // the queue comes first.
    void answersWithoutFailing() {
        test::ScriptedPrompter p;
        showMessage(QStringLiteral("Kész."));
        p.answerAlways(Answer::Yes);
        p.answer(Answer::No);
        QVERIFY(!askYesNo(QStringLiteral("első")));
        QVERIFY(askYesNo(QStringLiteral("második")));
        QVERIFY(askYesNo(QStringLiteral("harmadik")));
        QVERIFY(askOkCancel(QStringLiteral("negyedik")));
        p.clear();
        QVERIFY(askOkCancel(QStringLiteral("a standing answer outlives clear()")));
        p.answerAlways(Answer::Cancel);
        QVERIFY(!askYesNo(QStringLiteral("ötödik")));
        QVERIFY(!askOkCancel(QStringLiteral("hatodik")));
        QCOMPARE(p.texts().size(), 3);
    }
};

QTEST_GUILESS_MAIN(TestScriptedPrompter)
#include "tst_scriptedprompter.moc"
