// A test program that forgets to answer: tst_scriptedprompter runs it and reads how it fails.
#include "scriptedprompter.h"
#include "services/serviceerror.h"
#include "services/soapcall.h"

#include <QTest>

using namespace kelvora;

class ScriptedPrompterProbe : public QObject {
    Q_OBJECT
  private slots:
    // The service call's retry loop asks again until it hears No.
    void retryLoopWithoutAnswer() {
        test::ScriptedPrompter p;
        services::Operation op;
        const bool ok =
            op.step([] { throw services::ServiceError(QStringLiteral("A kapcsolat megszakadt.")); });
        QVERIFY(!ok);
    }

    void okCancelWithoutAnswer() {
        test::ScriptedPrompter p;
        QVERIFY(!askOkCancel(QStringLiteral("Folytatja a listázást?"), QStringLiteral("Listák")));
    }

    // One answer scripted, the second question forgotten.
    void secondQuestionForgotten() {
        test::ScriptedPrompter p;
        p.answer(Answer::Yes);
        QVERIFY(askYesNo(QStringLiteral("Törli a tételt?")));
        QVERIFY(!askYesNo(QStringLiteral("Törli a következő tételt is?")));
    }

    // An answer queued for a question the program never asks.
    void answerLeftUnused() {
        test::ScriptedPrompter p;
        p.answer(Answer::No);
        p.answer(Answer::Yes);
        QVERIFY(!askYesNo(QStringLiteral("Menti a változásokat?")));
    }

    // Answers queued in the order the test expected, asked in another: Ok reaches a Yes/No question.
    void answersOutOfOrder() {
        test::ScriptedPrompter p;
        p.answer(Answer::Ok);
        p.answer(Answer::Yes);
        askYesNo(QStringLiteral("Felülírja a fájlt?"));
        askOkCancel(QStringLiteral("Folytatja?"));
    }

    // Answers forgotten by clear() while still waiting for their questions.
    void answerClearedUnused() {
        test::ScriptedPrompter p;
        p.answer(Answer::Cancel);
        p.clear();
    }
};

QTEST_GUILESS_MAIN(ScriptedPrompterProbe)
#include "scriptedprompterprobe.moc"
