// The road of a statement item into the agents' items on a fresh database, through the real
// procedures: a contract stored by the contract store with its agents in the slots, a statement
// loaded by its layout, the posting pass, the closing after it.
#include "db/schema.h"  // before the store fixture, which counts tables by name

#include "../contracts/storefixture.h"
#include "commission/closing/periodclosing.h"
#include "commission/closing/posting.h"
#include "scriptedprompter.h"
#include "statementfixture.h"
#include "workbookwriter.h"

#include <QTemporaryDir>
#include <QTest>

namespace tst_postingroad {

using namespace kelvora;
using namespace kelvora::commission::closing;

class TstPostingRoad : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    const QDate today_{2026, 2, 25};  // the store fixture's today: the contract started 5 days later

    // The contract K-900 of the store fixture: agents 11, 12 and 13 with 60, 30 and 10 per cent.
    void storeContract(db::Connection& c) {
        const auto e = contracts::ujSzerzodesRogzit(test::ujSzerzodes(), test::kornyezet(c));
        QVERIFY(e.kulcs > 0);
    }

    // A statement of one item of 1000 on K-900, loaded by a tab-separated layout of insurer GEN.
    void loadStatement(db::Connection& c) {
        test::insertLayout(c, QStringLiteral("GEN"),
                           {{QStringLiteral("Ktvszam"), QStringLiteral("0")},
                            {QStringLiteral("UgNev"), QStringLiteral("1")},
                            {QStringLiteral("JutAlap"), QStringLiteral("2")},
                            {QStringLiteral("JutSzazal"), QStringLiteral("3")},
                            {QStringLiteral("JutOsszeg"), QStringLiteral("4")},
                            {QStringLiteral("FajlTipus"), QStringLiteral("txt")},
                            {QStringLiteral("KotesiKodok"), QStringLiteral("K")},
                            {QStringLiteral("Elvalaszto"), QStringLiteral("tab")},
                            {QStringLiteral("Feluljutalek"), QStringLiteral("N")}});
        const QString path = dir_.filePath(QStringLiteral("k900.txt"));
        QVERIFY(test::writeFile(path, test::cp1250(QStringLiteral("K-900\tÁcs Ádám\t5000\t20\t1000\r\n"))));
        test::ScriptedLoadUi ui;
        ui.files = {path};
        commission::import::LoadRequest req;
        req.insurerCode = QStringLiteral("GEN");
        req.caption = QStringLiteral("Jutalék betöltés és ellenőrzés");
        req.today = today_;
        test::ScriptedPrompter p;
        p.answer(Answer::No);
        const auto o = commission::import::loadStatement(c, req, ui);
        QCOMPARE(o.stored, 1);
    }

    QMap<int, double> agentSums(db::Connection& c) {
        QMap<int, double> out;
        const auto rs = c.query(QStringLiteral("SELECT JuUkKod, SUM(JuOssz) FROM Jutalek GROUP BY JuUkKod"));
        for (const auto& r : rs.rows()) out[r.value(0).toInt()] = r.value(1).toDouble();
        return out;
    }

  private Q_SLOTS:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        test::freshDataFolder();
        test::registerStoreModules();
        commission::registerCommission();
    }
    void init() { test::szerzodesMunkamenet(); }

    // Agents whose commission is set at the contract (system 8) get their shares of the item.
    void storedContractPostedGivesAgentItems() {
        auto& c = munkamenet().fo();
        c.execute(QStringLiteral("UPDATE Uzkot SET UKJUTTAB = 8 WHERE UKKOD IN (11, 12, 13)"));
        storeContract(c);
        loadStatement(c);
        const PostingOutcome out = postLoadedCommission(c, 77, today_);
        QCOMPARE(out.posted, 1);
        QCOMPARE(out.agentItems, 3);
        QCOMPARE(agentSums(c), (QMap<int, double>{{11, 600}, {12, 300}, {13, 100}}));
    }

    // Classic agents (40, 30 and 20 % of the received rate): the item is posted, its received row waits for
    // the closing, and the closing pays each agent its rate of the received rate on its share of the base.
    void classicAgentsArePaidByTheirRateAtTheClosing() {
        auto& c = munkamenet().fo();
        c.execute(QStringLiteral("UPDATE Uzkot SET UKJUTTAB = 0 WHERE UKKOD IN (11, 12, 13)"));
        storeContract(c);
        loadStatement(c);
        const PostingOutcome out = postLoadedCommission(c, 77, today_);
        QCOMPARE(out.posted, 1);
        QCOMPARE(out.agentItems, 0);
        QCOMPARE(out.toClosing, 1);
        const QVariant row = c.scalar(QStringLiteral("SELECT \"Sorszám\" FROM jutprinc WHERE OSSZEG = 1000"));
        QVERIFY(
            c.scalar(QStringLiteral("SELECT KIFIZDAT FROM jutprinc WHERE \"Sorszám\" = ?"), {row}).isNull());
        munkamenet().JogLista = db::ResultSet({QStringLiteral("JOG")}, {{QVariant(closingRight())}});
        test::ScriptedPrompter p;
        p.answerAlways(kelvora::Answer::Yes);  // each question on the way answered Yes
        PeriodClosing closing(c);
        closing.backup = [](db::Connection&, const QString&) {};
        ClosingRequest request{QStringLiteral("2026"), QStringLiteral("2"), QString(),
                               QStringLiteral("2026.02.28"), false};
        request.rights = UserRights::munkamenetbol();
        const ClosingOutcome closed = closing.run(request);
        QVERIFY2(closed.result == ClosingOutcome::Result::Closed, qPrintable(p.lastText()));
        QMap<int, double> shares;
        const auto rs = c.query(
            QStringLiteral(
                "SELECT JuUkKod, SUM(JuOssz) FROM Jutalek WHERE \"JPriSorszám\" = ? GROUP BY JuUkKod"),
            {row});
        for (const auto& r : rs.rows()) shares[r.value(0).toInt()] = r.value(1).toDouble();
        QCOMPARE(shares, (QMap<int, double>{{11, 240}, {12, 90}, {13, 20}}));
    }

    // The same commission entered on paper and loaded from the statement: the item waits and is named;
    // nothing is counted twice. Another amount, or the same amount of another period, is posted.
    void paperAndStatementOfTheSameCommission() {
        auto& c = munkamenet().fo();
        c.execute(QStringLiteral("UPDATE Uzkot SET UKJUTTAB = 8 WHERE UKKOD IN (11, 12, 13)"));
        storeContract(c);
        const QVariant serial = c.scalar(QStringLiteral("SELECT \"Szerződéssorszám\" FROM szerzek"));
        c.execute(QStringLiteral("INSERT INTO jutprinc (\"SzerződésSorszáma\", KTVSZAM, OSSZEG, TERHKEZD, "
                                 "TERHVEGE, SZAMFDAT, JUTTIPUS) VALUES (?, 'K-900', 1000, ?, ?, ?, 1)"),
                  {serial, QDate(2026, 3, 1), QDate(2026, 3, 31), today_});
        loadStatement(c);
        const QString ins = QStringLiteral(
            "INSERT INTO D_BiztJutalek (ktvszam, jutosszeg, jutszazal, ervtol, ervig, fobiztkod) VALUES (?, "
            "?, 20, "
            "?, ?, 'GEN')");
        c.execute(
            ins, {QStringLiteral("K-900"), 1000, QStringLiteral("2026.03.01"), QStringLiteral("2026.03.31")});
        c.execute(
            ins, {QStringLiteral("K-900"), 1000, QStringLiteral("2026.04.01"), QStringLiteral("2026.04.30")});
        c.execute(ins,
                  {QStringLiteral("K-900"), 999, QStringLiteral("2026.03.01"), QStringLiteral("2026.03.31")});
        const PostingOutcome out = postLoadedCommission(c, 77, today_);
        QCOMPARE(out.posted, 2);
        QCOMPARE(out.waiting, 2);
        QCOMPARE(out.duplicates, QStringList{QStringLiteral("K-900")});
        QVERIFY(duplicatePolicyText(out.duplicates).endsWith(QStringLiteral("K-900")));
        QCOMPARE(c.scalar(QStringLiteral("SELECT COUNT(*) FROM jutprinc WHERE OSSZEG = 1000")).toInt(), 2);
    }
};

}  // namespace tst_postingroad

QTEST_MAIN(tst_postingroad::TstPostingRoad)
#include "tst_postingroad.moc"
