// A database server stopped in the middle of a posting: the user is told in Hungarian what failed,
// nothing of the posting is left, and once the server is back the next posting of the same session
// posts everything. The test runs its own PostgreSQL server (the shared test server is never
// stopped).
#include "closingfixture.h"
#include "commission/closing/closingwindow.h"
#include "commission/closing/periodclosing.h"
#include "common/rules/prompt.h"
#include "db/drivererror.h"
#include "db/schema.h"
#include "scriptedprompter.h"
#include "testserver.h"

#include <QPushButton>
#include <QTest>

using namespace kelvora;
using namespace kelvora::commission::closing;

class TestPostingLostServer : public QObject {
    Q_OBJECT

    test::RestartableServer server_;

    int count(const QString& table, const QString& where = {}) {
        db::Connection c;  // a workstation of its own: the session's connection is left as it is
        c.open(server_.text());
        return c
            .scalar(QStringLiteral("SELECT COUNT(*) FROM %1%2")
                        .arg(table, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where))
            .toInt();
    }

  private slots:
    void initTestCase() {
        if (!test::RestartableServer::available()) QSKIP("no PostgreSQL server binaries here");
        QVERIFY(server_.setUp());
        test::registerClosingTestModules();
    }

    void serverStoppedMidPosting() {
        resetMunkamenet();
        Munkamenet& m = munkamenet();
        m.FoKapcsolat = std::make_unique<db::Connection>();
        m.FoKapcsolat->open(server_.text());
        db::Schema::createNew(*m.FoKapcsolat);
        m.JogLista = db::ResultSet({QStringLiteral("JOG")}, {{QVariant(closingRight())}});
        m.FelhasznaloKod = 7;
        for (int uk : {100, 200}) {
            test::addAgent(uk, QStringLiteral("Agent %1").arg(uk), {});
            test::setAgentSystem(uk, 8);
        }
        test::addSlotContract(1, "K-1", QDate::currentDate().addDays(-30), {100, 200, {}, 60.0, 40.0});
        test::addLoadedItem("K-1", 0, 10, 1000);
        test::addLoadedItem("K-1", 0, 10, 2000);

        test::ScriptedPrompter prompts;
        prompts.answerAlways(kelvora::Answer::Yes);  // each question on the way answered Yes
        ClosingWindow w;
        w.show();
        bool stopped = false;
        test::fo().setStatementObserver([&](const QString& sql, const QVariantList&) {
            if (stopped || !sql.startsWith(QStringLiteral("UPDATE D_BiztJutalek"))) return;
            stopped = server_.stop();
        });
        QTest::mouseClick(w.Command4, Qt::LeftButton);
        test::fo().setStatementObserver({});
        QVERIFY(stopped);
        QVERIFY(server_.start());
        QCOMPARE(
            prompts.lastText(),
            failureText(QStringLiteral("A betöltött jutalékok könyvelése nem sikerült, semmi sem változott."),
                        db::lostConnectionText()));
        QCOMPARE(count("jutprinc"), 0);
        QCOMPARE(count("Jutalek"), 0);
        QCOMPARE(count("D_BiztJutalek", "betoltve = 3"), 0);

        // the same window, the same session's connection: the next posting goes through
        prompts.clear();
        QTest::mouseClick(w.Command4, Qt::LeftButton);
        QVERIFY2(prompts.lastText().startsWith(QStringLiteral("Lekönyvelt tételek: 2, várakozó tételek: 0.")),
                 qPrintable(prompts.texts().join(QStringLiteral(" | "))));
        QCOMPARE(count("jutprinc"), 2);
        QCOMPARE(count("Jutalek"), 4);
        QCOMPARE(count("D_BiztJutalek", "betoltve = 3"), 2);
    }
};

QTEST_MAIN(TestPostingLostServer)
#include "tst_postinglostserver.moc"
