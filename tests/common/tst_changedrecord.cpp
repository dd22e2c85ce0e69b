// The window's side of a store refused over a record another workstation changed: the question
// names the record, Yes reads it again, No leaves the window as it is, and any other failure goes
// on to the action's guard.
#include "common/rules/changedrecord.h"
#include "scriptedprompter.h"

#include <QTest>

using namespace kelvora;

class TestChangedRecord : public QObject {
    Q_OBJECT

  private slots:
    void refusalOffersToReadAgain_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes reads again") << true;
        QTest::newRow("no leaves it") << false;
    }
    void refusalOffersToReadAgain() {
        QFETCH(bool, yes);
        test::ScriptedPrompter p;
        p.answer(yes ? Answer::Yes : Answer::No);
        int reloads = 0;
        const bool stored = storeOrOfferReload([] { throw db::RowChanged(QStringLiteral("„ABC” ügyfél")); },
                                               [&] { ++reloads; }, QStringLiteral("Ügyfél"));
        QVERIFY(!stored);
        QCOMPARE(reloads, yes ? 1 : 0);
        QCOMPARE(p.requests().size(), 1);
        QCOMPARE(p.requests().first().kind, PromptRequest::YesNo);
        QCOMPARE(p.requests().first().title, QStringLiteral("Ügyfél"));
        QCOMPARE(p.lastText(), QStringLiteral("A(z) „ABC” ügyfél adatait közben egy másik munkaállomás "
                                              "módosította; a mentés nem történt meg.\nBetöltsem újra?"));
    }

    void otherOutcomesAreNotAsked() {
        test::ScriptedPrompter p;
        int reloads = 0;
        QVERIFY(storeOrOfferReload([] {}, [&] { ++reloads; }));
        QVERIFY_THROWS_EXCEPTION(
            db::DbError,
            storeOrOfferReload([] { throw db::DbError(QStringLiteral("hiba")); }, [&] { ++reloads; }));
        QCOMPARE(reloads, 0);
        QVERIFY(p.requests().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestChangedRecord)
#include "tst_changedrecord.moc"
