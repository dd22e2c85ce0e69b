// The period closing on both backends: the period name and default dates, the distribution by the
// contract's agents and shares with the override commissions, the guard against a second closing,
// the backup, a fault in the middle of a closing, and the status report of online contracts.
#include "closingfixture.h"
#include "commission/closing/distribution.h"
#include "commission/closing/periodclosing.h"
#include "commission/closing/periodname.h"
#include "commission/closing/tariffreport.h"
#include "db/databasebackup.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "db/schema.h"
#include "scriptedprompter.h"
#include "together.h"

#include <QMutex>

#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace tst_closing {

using namespace kelvora;
using namespace kelvora::commission::closing;
using test::ex;

namespace {
const QDate kUntil(2014, 7, 31);

// Agents 100 and 200 share contract 1 (60/40 on acquisition, 50/50 on maintenance); contract 2 has
// an agents list (agent 300 alone); contract 3 has no agent and names its concluding agent 400;
// contract 4's only agent 500 is commission-free. Agent 600 receives 10 % over agent 100. The
// agents' commission is set at the contract (system 8): each gets its share of the whole.
void distributionFixture() {
    for (int uk : {100, 200, 300, 400, 500, 600})
        test::addAgent(uk, QStringLiteral("Agent %1").arg(uk), {}, uk == 500 ? 5 : 8);
    test::addInsurer(5, QStringLiteral("Allianz"));
    test::addInsurer(6, QStringLiteral("Generali"));
    test::addSlotContract(1, "K-1", QDate(2014, 1, 1), {100, 200, {}, 60.0, 40.0, {}, 50.0, 50.0, {}});
    test::addSlotContract(2, "K-2", QDate(2014, 1, 1), {700, {}, {}, 100.0});
    ex("INSERT INTO d_szerzuzkot (SzerzID, UkKod, UkResz, Allapot) VALUES (2, 300, 100, 1)");
    test::addSlotContract(3, "K-3", QDate(2014, 1, 1), {});
    test::addSlotContract(4, "K-4", QDate(2014, 1, 1), {500});
    ex("INSERT INTO D_FelulJutSzazalekok (UkKodKap, UkKodAd, Szazalek, ErvTol, ErvIg) VALUES (600, 100, 10, "
       "?, NULL)",
       {QDate(2014, 1, 1)});
    ex("INSERT INTO D_FelulJutSzazalekok (UkKodKap, UkKodAd, Szazalek, ErvTol, ErvIg) VALUES (600, 200, 10, "
       "?, ?)",
       {QDate(2013, 1, 1), QDate(2013, 12, 31)});  // expired: nothing
    test::addReceived(1, "K-1", 30000, 1, QDate(2014, 7, 10));
    test::addReceived(1, "K-1", 2345, 2, QDate(2014, 7, 11));  // 1172.5 each: a half upwards
    test::addReceived(2, "K-2", 10000, 1, QDate(2014, 7, 12), {}, 6);
    test::addReceived(3, "K-3", 5000, 1, QDate(2014, 7, 12), {}, 6, 100000, 20, 400);
    test::addReceived(4, "K-4", 800, 1, QDate(2014, 7, 13));
    test::addReceived(1, "K-1", 999, 1, QDate(2014, 8, 2));                     // after the until date
    test::addReceived(1, "K-1", 111, 1, QDate(2014, 7, 2), QDate(2014, 7, 2));  // paid out already
}

QMap<int, double> expectedSums() {
    return {{100, 18000 + 1173}, {200, 12000 + 1173}, {300, 10000}, {400, 5000}, {600, 1800 + 117}};
}

QStringList itemRows() {
    const db::ResultSet rs = test::fo().query(
        "SELECT JuUkKod, JuOssz, JuSzazal, JuAlap, JuTipus, \"JPriSorszám\", JuKifDat, "
        "\"szerződéssorszáma\", "
        "zaras_id FROM Jutalek ORDER BY \"Sorszám\"");
    QStringList out;
    for (const auto& r : rs.rows()) {
        QStringList cells;
        for (const QVariant& v : r) cells << v.toString();
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

struct Snapshot {
    int items, closings, awaiting, contractsClosed;
    bool operator==(const Snapshot&) const = default;
};
Snapshot snapshot() {
    return {test::count("Jutalek"), test::count("D_Zaras_idoszakok"),
            test::count("jutprinc", "KIFIZDAT IS NULL"), test::count("szerzek", "zaras_id IS NOT NULL")};
}

PeriodClosing quietClosing(int* backups = nullptr) {
    PeriodClosing c(test::fo());
    c.backup = [backups](db::Connection&, const QString&) {
        if (backups) ++*backups;
    };
    c.sendStatus = [](const QString&, const QString&, const QString&, const QString&, const QString&,
                      const QString&) {};
    return c;
}

// The window's request: the clerk's rights and the installation key as the session holds them.
ClosingRequest july(const QString& month = QStringLiteral("07")) {
    ClosingRequest r{QStringLiteral("2014"), month, QString(), QStringLiteral("2014.07.31"), false};
    r.rights = UserRights::munkamenetbol();
    r.cegKulcs = munkamenet().CegKulcs;
    r.tarifaOldal = QStringLiteral("https://tarifa.example/index.php?");
    return r;
}

// Answers Yes for workstations on several threads and keeps what they were told.
class SharedPrompter final : public Prompter {
  public:
    SharedPrompter() { setPrompter(this); }
    ~SharedPrompter() override { setPrompter(nullptr); }
    Answer ask(const PromptRequest& request) override {
        QMutexLocker lock(&mutex_);
        texts_ << request.text;
        return request.kind == PromptRequest::OkCancel ? Answer::Ok : Answer::Yes;
    }
    QStringList texts() {
        QMutexLocker lock(&mutex_);
        return texts_;
    }

  private:
    QMutex mutex_;
    QStringList texts_;
};
}  // namespace

class TestClosing : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() { test::registerClosingTestModules(); }
    void init() {
        // the period names, the advances' default day, the tariff items and the backup names read no
        // database: one backend
        static const QStringList adatbazisNelkul{
            QStringLiteral("periodNames"), QStringLiteral("advancesDefault"), QStringLiteral("tariffItems"),
            QStringLiteral("backupNames"), QStringLiteral("firstPeriodStarts")};
        if (adatbazisNelkul.contains(QString::fromLatin1(QTest::currentTestFunction()))) {
            if (test::currentBackend() == QLatin1String("postgresql")) QSKIP("no database needed");
            return resetMunkamenet();
        }
        // a case that opens its session with rights of its own
        if (QByteArrayView(QTest::currentTestFunction()) == "refusedBeforeStarting") return;
        test::freshCommissionSession({closingRight()});
    }

    void periodNames_data() {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("supplement");
        QTest::addColumn<QString>("name");
        QTest::newRow("two digits") << "2014"
                                    << "07"
                                    << ""
                                    << "2014.07";
        QTest::newRow("one digit") << "2014"
                                   << "7"
                                   << ""
                                   << "2014.07";
        QTest::newRow("supplement") << "2014"
                                    << "7"
                                    << " pótzárás "
                                    << "2014.07 - pótzárás";
        QTest::newRow("month 13") << "2014"
                                  << "13"
                                  << ""
                                  << "";
        QTest::newRow("short year") << "14"
                                    << "07"
                                    << ""
                                    << "";
        QTest::newRow("letters") << "2014"
                                 << "jú"
                                 << ""
                                 << "";
    }
    void periodNames() {
        QFETCH(QString, year);
        QFETCH(QString, month);
        QFETCH(QString, supplement);
        QFETCH(QString, name);
        QCOMPARE(periodName(year, month, supplement).value_or(QString()), name);
        if (!name.isEmpty()) QCOMPARE(normalisedPeriodName(year + "." + month), name.left(7));
    }

    void advancesDefault_data() {
        QTest::addColumn<QDate>("lastEnd");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("month end") << QDate(2014, 6, 30) << QDate(2014, 7, 31);
        QTest::newRow("tenth") << QDate(2014, 6, 10) << QDate(2014, 7, 31);
        QTest::newRow("lands on a first") << QDate(2014, 6, 6) << QDate(2014, 6, 30);
        QTest::newRow("year end") << QDate(2014, 12, 20) << QDate(2015, 1, 31);
    }
    void advancesDefault() {
        QFETCH(QDate, lastEnd);
        QFETCH(QDate, expected);
        QCOMPARE(advancesDefaultDate(lastEnd, QDate(2020, 1, 1)), expected);
        QCOMPARE(advancesDefaultDate(std::nullopt, QDate(2020, 1, 1)), QDate(2020, 1, 1));
    }

    // The first closing's period: what it takes, within the month it is named after.
    void firstPeriodStarts_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDate>("earliest");
        QTest::addColumn<QDate>("until");
        QTest::addColumn<QDate>("expected");
        const QDate until(2026, 12, 26);
        QTest::newRow("nothing dated") << "2026.12" << QDate() << until << QDate(2026, 12, 1);
        QTest::newRow("taken from earlier") << "2026.12" << QDate(2026, 10, 5) << until << QDate(2026, 10, 5);
        QTest::newRow("taken within the month")
            << "2026.12" << QDate(2026, 12, 10) << until << QDate(2026, 12, 1);
        QTest::newRow("one-digit month, supplement")
            << "2026.9 - pót" << QDate() << QDate(2026, 9, 30) << QDate(2026, 9, 1);
        QTest::newRow("named after the until date") << "2027.01" << QDate() << until << until;
        QTest::newRow("a name without a month") << "év vége" << QDate() << until << until;
        QTest::newRow("taken after the until date") << "x" << QDate(2027, 2, 1) << until << until;
    }
    void firstPeriodStarts() {
        QFETCH(QString, name);
        QFETCH(QDate, earliest);
        QFETCH(QDate, until);
        QFETCH(QDate, expected);
        QCOMPARE(
            firstPeriodStart(name, earliest.isValid() ? std::optional<QDate>(earliest) : std::nullopt, until),
            expected);
    }

    void tariffItems_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("kind");
        QTest::newRow("motor") << "k9/12345"
                               << "12345"
                               << "01";
        QTest::newRow("casco") << "c9/777"
                               << "777"
                               << "02";
        QTest::newRow("home, no slash") << "l9555"
                                        << "l9555"
                                        << "03";
        QTest::newRow("casco key holding k9") << "c912/5k95"
                                              << "5k95"
                                              << "02";
        QTest::newRow("capital K skipped") << "K9/12345"
                                           << ""
                                           << "";
        QTest::newRow("other") << "x9/1"
                               << ""
                               << "";
    }
    void tariffItems() {
        QFETCH(QString, id);
        QFETCH(QString, sent);
        QFETCH(QString, kind);
        const std::optional<TariffItem> item = tariffItem(id);
        QCOMPARE(item.has_value(), !kind.isEmpty());
        if (item) {
            QCOMPARE(item->id, sent);
            QCOMPARE(item->modeKind, kind);
        }
    }

    void halfUpInTheDatabase_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("expected");
        QTest::newRow("half") << 1172.5 << 1173.0;
        QTest::newRow("negative half") << -1172.5 << -1172.0;
        QTest::newRow("negative") << -1172.6 << -1173.0;
        QTest::newRow("whole negative") << -5.0 << -5.0;
        QTest::newRow("binary half") << 12345 * 0.1 << 1235.0;  // 1234.5000000000002 or 1234.4999
    }
    void halfUpInTheDatabase() {
        QFETCH(double, value);
        QFETCH(double, expected);
        const QVariant v =
            test::fo().scalar(QStringLiteral("SELECT %1 FROM (SELECT CAST(? AS DOUBLE PRECISION) AS v) t")
                                  .arg(halfUpSql(test::fo(), QStringLiteral("t.v"))),
                              {value});
        QCOMPARE(v.toDouble(), expected);
    }

    // Each agent gets its share; overrides, the concluding agent's fallback, a commission-free agent.
    void distributionByAgentsAndShares() {
        distributionFixture();
        test::ScriptedPrompter prompts;
        prompts.answerAlways(kelvora::Answer::Yes);  // each question on the way answered Yes
        PeriodClosing c = quietClosing();
        const ClosingOutcome out = c.run(july());
        QCOMPARE(out.result, ClosingOutcome::Result::Closed);
        QCOMPARE(test::agentSums(out.zarasId), expectedSums());
        QCOMPARE(prompts.lastText(), QStringLiteral("A zárás befejeződött..."));
        // The closing's row.
        const db::ResultSet z =
            test::fo().query("SELECT IdoszakNev, IdoszakTol, idoszakig FROM D_Zaras_idoszakok");
        QCOMPARE(z.recordCount(), 1);
        QCOMPARE(z.at(0, 0).toString(), QStringLiteral("2014.07"));
        QCOMPARE(z.at(0, 1).toDate(), QDate(2014, 7, 1));
        QCOMPARE(z.at(0, 2).toDate(), kUntil);
        // Taken rows are marked with the closing; the late one and the paid one are not taken.
        QCOMPARE(
            test::count("jutprinc", "zaras_id = ? AND KIFIZDAT = ? AND KIFIZETVE = 1", {out.zarasId, kUntil}),
            5);
        QCOMPARE(test::count("jutprinc", "KIFIZDAT IS NULL"), 1);
        QCOMPARE(test::count("Jutalek", "JuUkKod = 500"), 0);
        QCOMPARE(test::count("Jutalek", "JuTipus = 4"), 2 + 1);  // maintenance: two agents and an override
        QCOMPARE(test::count("szerzek", "zaras_id = ?", {out.zarasId}), 4);
        // An item's percentage of its base gives its amount, overrides included.
        QCOMPARE(test::fo()
                     .scalar("SELECT JuSzazal FROM Jutalek WHERE JuUkKod = 100 AND JuOssz = 18000")
                     .toDouble(),
                 30.0);
        QCOMPARE(test::count("Jutalek", "ABS(JuSzazal * JuAlap / 100 - JuOssz) >= 1"), 0);
    }

    // The same closing on a copy gives the same items.
    void repeatOnACopyGivesTheSame() {
        distributionFixture();
        test::ScriptedPrompter prompts;
        prompts.answerAlways(kelvora::Answer::Yes);  // each question on the way answered Yes
        quietClosing().run(july());
        const QStringList first = itemRows();
        QVERIFY(!first.isEmpty());
        init();
        distributionFixture();
        quietClosing().run(july());
        QCOMPARE(itemRows(), first);
    }

    // A second closing of the same period is refused before the backup, also typed as "2014.7".
    void secondClosingRefusedWithoutBackup() {
        distributionFixture();
        test::ScriptedPrompter prompts;
        prompts.answerAlways(kelvora::Answer::Yes);  // each question on the way answered Yes
        int backups = 0;
        PeriodClosing c = quietClosing(&backups);
        QCOMPARE(c.run(july()).result, ClosingOutcome::Result::Closed);
        QCOMPARE(backups, 1);
        test::addReceived(1, "K-1", 500, 1, QDate(2014, 7, 20));
        const Snapshot before = snapshot();
        prompts.clear();
        QCOMPARE(c.run(july(QStringLiteral("7"))).result, ClosingOutcome::Result::NotStarted);
        QCOMPARE(backups, 1);
        QCOMPARE(prompts.lastText(), QString::fromUtf8(kAlreadyClosedText));
        QCOMPARE(snapshot(), before);
        // The procedure refuses it too (another workstation), inside its own transaction.
        QVERIFY_THROWS_EXCEPTION(db::DbError, db::Procedures::call(test::fo(), "D_JutalekKiosztas",
                                                                   QVariantList{kUntil, "2014.7"}));
        QCOMPARE(snapshot(), before);
    }

    // Two workstations close the same period at the same moment: one closing, distributed once; the
    // other workstation is told the period is closed already.
    void twoWorkstationsCloseOnce() {
        distributionFixture();
        SharedPrompter prompts;
        ClosingOutcome outs[2];
        const QString text = test::lastConnectionText();
        auto workstation = [&](int n) {
            return [&, n] {
                db::Connection c;
                c.open(text);
                PeriodClosing closing(c);
                closing.backup = [](db::Connection&, const QString&) {};
                outs[n] = closing.run(july());
            };
        };
        QCOMPARE(test::runTogether({workstation(0), workstation(1)}), (QStringList{QString(), QString()}));
        QCOMPARE(test::count("D_Zaras_idoszakok"), 1);
        const int closed = outs[0].result == ClosingOutcome::Result::Closed ? 0 : 1;
        QCOMPARE(outs[closed].result, ClosingOutcome::Result::Closed);
        QCOMPARE(outs[1 - closed].result, ClosingOutcome::Result::NotStarted);
        QCOMPARE(prompts.texts().count(QString::fromUtf8(kAlreadyClosedText)), 1);
        QCOMPARE(prompts.texts().count(QStringLiteral("A zárás befejeződött...")), 1);
        QCOMPARE(test::agentSums(outs[closed].zarasId), expectedSums());
        QCOMPARE(test::agentSums(), expectedSums());
    }

    // A period's name is a unique key; an older database holding two closings of one name keeps
    // both, the later one named with its number, once the schema is brought up to date.
    void periodNameIsUnique() {
        const QString insert = QStringLiteral(
            "INSERT INTO D_Zaras_idoszakok (IdoszakNev, IdoszakTol, idoszakig) VALUES (?, ?, ?) RETURNING "
            "Zaras_ID");
        ex(QStringLiteral("DROP INDEX ux_d_zaras_idoszakok_nev"));
        test::fo().scalar(insert, {"2014.07", kUntil, kUntil});
        const int later = test::fo().scalar(insert, {"2014.07", kUntil, kUntil}).toInt();
        test::fo().scalar(insert, {"2014.08", kUntil, kUntil});
        db::Schema::ensure(test::fo());
        const db::ResultSet rs =
            test::fo().query(QStringLiteral("SELECT IdoszakNev FROM D_Zaras_idoszakok ORDER BY Zaras_ID"));
        QCOMPARE(rs.recordCount(), 3);
        QCOMPARE(rs.at(0, 0).toString(), QStringLiteral("2014.07"));
        QCOMPARE(rs.at(1, 0).toString(), QStringLiteral("2014.07 #%1").arg(later));
        QCOMPARE(rs.at(2, 0).toString(), QStringLiteral("2014.08"));
        QVERIFY_THROWS_EXCEPTION(db::DbError, test::fo().scalar(insert, {"2014.08", kUntil, kUntil}));
    }

    void refusedBeforeStarting_data() {
        QTest::addColumn<QStringList>("rights");
        QTest::addColumn<QString>("month");
        QTest::addColumn<bool>("answerNo");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("handed");  // the request carries the session's rights
        QTest::newRow("no right") << QStringList() << "07" << false
                                  << "Nincs jogosultsága a jutalékzárás futtatásához!" << true;
        QTest::newRow("the right not handed over")
            << QStringList{closingRight()} << "07" << false
            << "Nincs jogosultsága a jutalékzárás futtatásához!" << false;
        QTest::newRow("bad month")
            << QStringList{closingRight()} << "13" << false
            << "A zárás időszaka hibás: az év négy számjegy, a hónap 1 és 12 közötti szám legyen!" << true;
        QTest::newRow("answered no") << QStringList{closingRight()} << "07" << true << "" << true;
    }
    void refusedBeforeStarting() {
        QFETCH(QStringList, rights);
        QFETCH(QString, month);
        QFETCH(bool, answerNo);
        QFETCH(QString, message);
        QFETCH(bool, handed);
        test::freshCommissionSession(rights);
        distributionFixture();
        test::ScriptedPrompter prompts;
        if (answerNo) prompts.answer(Answer::No);
        int backups = 0;
        const Snapshot before = snapshot();
        ClosingRequest request = july(month);
        if (!handed) request.rights = UserRights();
        QCOMPARE(quietClosing(&backups).run(request).result, ClosingOutcome::Result::NotStarted);
        QCOMPARE(backups, 0);
        QCOMPARE(snapshot(), before);
        if (!message.isEmpty()) QCOMPARE(prompts.lastText(), message);
        if (answerNo)
            QVERIFY(prompts.lastText().startsWith(QStringLiteral("Lezárja a(z) 2014.07 időszakot")));
    }

    // A fault in the middle (the group commission after the distribution) leaves all as before.
    void faultMidClosingLeavesAllAsBefore() {
        distributionFixture();
        ex("CREATE TABLE D_CsoportJutSzBizt (ID INTEGER, Szazalek DOUBLE PRECISION)");
        ex("INSERT INTO D_CsoportJutSzBizt (ID, Szazalek) VALUES (1, 5)");
        QVariantList seen;
        if (!db::Procedures::exists("D_CsoportJutFelt"))
            db::Procedures::define("D_CsoportJutFelt", {"@ZarasID"},
                                   [](db::Connection&, QVariantList&) { return db::ResultSet(); });
        const db::ProcedureBody old = db::Procedures::replaceBody(
            "D_CsoportJutFelt", [&](db::Connection&, QVariantList& a) -> db::ResultSet {
                seen = a;
                throw db::DbError("injected");
            });
        test::ScriptedPrompter prompts;
        prompts.answerAlways(kelvora::Answer::Yes);  // each question on the way answered Yes
        const Snapshot before = snapshot();
        bool thrown = false;
        try {
            quietClosing().run(july());
        } catch (const db::DbError&) {
            thrown = true;
        }
        db::Procedures::replaceBody("D_CsoportJutFelt", old);
        QVERIFY(thrown);
        QCOMPARE(seen.size(), 1);  // it ran, with the closing's id, after the distribution
        QCOMPARE(snapshot(), before);
        // The same closing then runs through.
        QCOMPARE(quietClosing().run(july()).result, ClosingOutcome::Result::Closed);
        QCOMPARE(test::agentSums(), expectedSums());
    }

    // A fault inside the distribution itself (its last marking statement) leaves all as before.
    void faultInsideDistribution() {
        distributionFixture();
        test::ScriptedPrompter prompts;
        prompts.answerAlways(kelvora::Answer::Yes);  // each question on the way answered Yes
        const Snapshot before = snapshot();
        test::fo().setStatementObserver([](const QString& sql, const QVariantList&) {
            if (sql.startsWith(QLatin1String("UPDATE szerzek SET zaras_id"))) throw db::DbError("injected");
        });
        QVERIFY_THROWS_EXCEPTION(db::DbError, quietClosing().run(july()));
        test::fo().setStatementObserver({});
        QCOMPARE(snapshot(), before);
    }

    // The group step runs only when group rates exist.
    void groupStepOnlyWithGroupRates() {
        distributionFixture();
        if (!db::Procedures::exists("D_CsoportJutFelt"))
            db::Procedures::define("D_CsoportJutFelt", {"@ZarasID"},
                                   [](db::Connection&, QVariantList&) { return db::ResultSet(); });
        int calls = 0;
        const db::ProcedureBody old = db::Procedures::replaceBody(
            "D_CsoportJutFelt", [&](db::Connection&, QVariantList&) -> db::ResultSet {
                ++calls;
                return {};
            });
        test::ScriptedPrompter prompts;
        prompts.answerAlways(kelvora::Answer::Yes);  // each question on the way answered Yes
        quietClosing().run(july());
        QCOMPARE(calls, 0);
        ex("CREATE TABLE D_CsoportJutSzBizt (ID INTEGER)");
        quietClosing().run(july(QStringLiteral("08")));
        QCOMPARE(calls, 0);
        ex("INSERT INTO D_CsoportJutSzBizt (ID) VALUES (1)");
        quietClosing().run(july(QStringLiteral("09")));
        QCOMPARE(calls, 1);
        db::Procedures::replaceBody("D_CsoportJutFelt", old);
    }

    // The real backup with the backend's tool; a failing one asks, and No stops before any write.
    void backupWithTheBackendsTool() {
        distributionFixture();
        test::ScriptedPrompter prompts;
        prompts.answerAlways(kelvora::Answer::Yes);  // each question on the way answered Yes
        PeriodClosing c(test::fo());
        c.now = [] { return QDateTime(QDate(2014, 8, 1), QTime(9, 5)); };
        const ClosingOutcome out = c.run(july());
        QCOMPARE(out.result, ClosingOutcome::Result::Closed);
        QVERIFY(QFileInfo(out.backupFile).size() > 0);
        QVERIFY(out.backupFile.endsWith(QStringLiteral("_20140801_0905.bkp")));
        QVERIFY(QFileInfo(out.backupFile).fileName().startsWith(QStringLiteral("kelvora_")));
    }

    void failedBackupAsks() {
        distributionFixture();
        test::setInstallation(37, 1);
        ex("UPDATE D_Set SET \"Megjegyzés\" = ? WHERE ID = 37", {QDir::tempPath() + "/no/such/folder/"});
        test::ScriptedPrompter prompts;
        prompts.answerAlways(kelvora::Answer::Yes);  // each question on the way answered Yes
        prompts.answer(Answer::Yes);                 // the question before the closing
        prompts.answer(Answer::No);                  // the failed backup
        const Snapshot before = snapshot();
        PeriodClosing c(test::fo());
        QCOMPARE(c.run(july()).result, ClosingOutcome::Result::Stopped);
        QVERIFY(prompts.texts().contains(
            QStringLiteral("Az adatbázismentés nem sikerült. Lefuttatja ennek ellenére a zárást?")));
        QCOMPARE(prompts.lastText(),
                 QStringLiteral("A zárás nem készült el, az adatbázis kézi mentése után futtassa újra!"));
        QCOMPARE(snapshot(), before);
        prompts.clear();
        const ClosingOutcome out = c.run(july());  // Yes, Yes: closed without a backup
        QCOMPARE(out.result, ClosingOutcome::Result::Closed);
        QVERIFY(out.backupFile.isEmpty());
    }

    void backupNames() {
        QVERIFY(db::isValidDatabaseName("kelvora_2"));
        for (const char* bad : {"", "-x", "a b", "a;b", "../x", "a/b", "x\\y", ".hidden"})
            QVERIFY2(!db::isValidDatabaseName(QString::fromUtf8(bad)), bad);
        QVERIFY_THROWS_EXCEPTION(
            db::DbError, db::backupFilePath(QDir::tempPath(), "a;drop", QDateTime::currentDateTime()));
    }

    // Brisel: the settled online contracts are reported, a capital K is selected but skipped.
    void onlineContractsReported() {
        distributionFixture();
        munkamenet().CegKulcs = QStringLiteral("Brisel");
        ex("INSERT INTO szotar (TKOD, KOD, NEV) VALUES ('X', 'BETOLT', 'user')");
        ex("INSERT INTO szotar (TKOD, KOD, NEV) VALUES ('X', 'JELSZO', 'secret')");
        ex("UPDATE szerzek SET Tarifaazonosito = 'k9/12345' WHERE \"Szerződéssorszám\" = 1");
        ex("UPDATE szerzek SET Tarifaazonosito = 'K9/777' WHERE \"Szerződéssorszám\" = 2");
        ex("UPDATE szerzek SET Tarifaazonosito = 'c9/1' WHERE \"Szerződéssorszám\" = 4");  // no item: not
                                                                                           // settled
        test::ScriptedPrompter prompts;
        prompts.answerAlways(kelvora::Answer::Yes);  // each question on the way answered Yes
        PeriodClosing c = quietClosing();
        QStringList sent;
        c.sendStatus = [&](const QString& a, const QString& u, const QString& p, const QString& id,
                           const QString& s,
                           const QString& k) { sent << QStringList{a, u, p, id, s, k}.join(','); };
        const ClosingOutcome out = c.run(july());
        QCOMPARE(sent, QStringList{"https://tarifa.example/index.php?,user,secret,12345,3,01"});
        QCOMPARE(settledOnlineContracts(test::fo(), out.zarasId), (QStringList{"k9/12345", "K9/777"}));
        QCOMPARE(prompts.lastText(), QStringLiteral("A zárás befejeződött..."));
        // Without the service's login the closing ends quietly.
        ex("DELETE FROM szotar WHERE KOD = 'JELSZO'");
        prompts.clear();
        QCOMPARE(c.run(july(QStringLiteral("08"))).result, ClosingOutcome::Result::ClosedQuietly);
        QVERIFY(!prompts.texts().contains(QStringLiteral("A zárás befejeződött...")));
    }
};

}  // namespace tst_closing

QTEST_MAIN(tst_closing::TestClosing)
#include "tst_closing.moc"
