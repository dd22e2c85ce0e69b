#include "common/rules/prompt.h"
#include "scriptedprompter.h"

#include <QProcess>
#include <QTest>

using namespace kelvora;

class TestScriptedPrompter : public QObject {
    Q_OBJECT
  private slots:
    // A question nobody scripted fails its test with the question's text, and is declined so that
    // a loop asking until it hears No ends; an answer no question took, or one of the other kind
    // than its question (the questions came in another order), fails the test too. Each probe
    // function makes one such mistake; it must end by itself and be told once.
    void scriptMistakeFailsTheTest_data() {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("failure");
        QTest::newRow("retry loop") << "retryLoopWithoutAnswer"
                                    << "No answer scripted for the question \"Hiba történt az adatok "
                                       "letöltése közben.\nA hiba leírása: A kapcsolat "
                                       "megszakadt.\n\nMegpróbálja újból a letöltést?\"";
        QTest::newRow("ok or cancel") << "okCancelWithoutAnswer"
                                      << "No answer scripted for the question \"Folytatja a listázást?\"";
        QTest::newRow("second question")
            << "secondQuestionForgotten"
            << "No answer scripted for the question \"Törli a következő tételt is?\"";
        QTest::newRow("unused answer") << "answerLeftUnused"
                                       << "Answers queued and not used by any question: Yes";
        QTest::newRow("out of order")
            << "answersOutOfOrder"
            << "The answer Ok was queued for the Yes/No question \"Felülírja a fájlt?\"";
        QTest::newRow("cleared unused") << "answerClearedUnused"
                                        << "Answers queued and not used by any question: Cancel";
    }
    void scriptMistakeFailsTheTest() {
        QFETCH(QString, function);
        QFETCH(QString, failure);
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
        QVERIFY2(out.contains(failure), qPrintable(out));
        QCOMPARE(out.count(failure), 1);
    }

    // A message takes no answer from the queue: the answer queued for the question after it
    // reaches that question.
    void aMessageLeavesTheQueuedAnswers() {
        test::ScriptedPrompter p;
        p.answer(Answer::No);
        p.answer(Answer::Yes);
        showMessage(QStringLiteral("Az éves díj mező kitöltése kötelező!"));
        QVERIFY(!askYesNo(QStringLiteral("első")));
        showMessage(QStringLiteral("Kész."), programTitle(), Icon::Warning);
        QVERIFY(askYesNo(QStringLiteral("második")));
        QCOMPARE(p.texts().size(), 4);
        QCOMPARE(p.requests().first().kind, PromptRequest::Message);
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
