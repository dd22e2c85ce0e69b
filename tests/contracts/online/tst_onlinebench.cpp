// How long a GFB offer of the online-sales database takes to load, with its new client, among a
// million offers and a million contracts, against the bare key reads it cannot do without. The
// large tables take a while to fill: the measurement runs only with KELVORA_BENCH set.

#include "../tariffimport/offerrecorder.h"
#include "contracts/offers/offerloading.h"
#include "onlinefixture.h"
#include "scriptedprompter.h"

#include <QElapsedTimer>
#include <QTest>

using namespace kelvora;
using namespace kelvora::contracts;

namespace {

constexpr int kSorok = 1000000;
// Both timings run over this many consecutive keys and are divided back to one offer, so a single
// slow read weighs only a twentieth.
constexpr int kMeresek = 20;

// n rows of a table, made by the database itself.
void tomeges(db::Connection& c, const QString& tabla, const QString& oszlopok, const QString& ertekek) {
    // The recursive n counts i from 1 to kSorok, and the value list is evaluated once per i, so
    // 'A' || i gives A1, A2 and so on. The three texts go in with one arg call, so a percent sign
    // in one of them is not taken for a place marker.
    c.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                             "INSERT INTO %2 (%3) SELECT %4 FROM n")
                  .arg(kSorok)
                  .arg(tabla, oszlopok, ertekek));
}

}  // namespace

class TestOnlineBench : public QObject {
    Q_OBJECT
  private slots:
    void initTestCase_data() { test::addBackendRows(); }
    void initTestCase() {
        if (qEnvironmentVariableIsEmpty("KELVORA_BENCH")) QSKIP("set KELVORA_BENCH to measure");
        test::registerContractModules();
    }
    void gfbOfferAmongAMillion();
};

void TestOnlineBench::gfbOfferAmongAMillion() {
    db::Connection& fo = test::onlineMunkamenet();
    db::Connection& online = *munkamenet().MasodikKapcsolat;
    tomeges(online, QStringLiteral("l_forg2"),
            QStringLiteral("ID, FTLID, statusz, hivo, mker, kbiztkod, kajszam, rendszam, kszerznev, "
                           "kockazatviseleskezd, kfizmod, kfizutem"),
            QStringLiteral("i, i, 'átadva', 'Kelvo', 'mk1', '0', 'A' || i, 'ABC123', 'Ügyfél ' || i, "
                           "'2026-01-10', 'Csekk', 'Éves'"));
    // The identifiers start with x while the lookups ask for k6 numbers, so the search among the
    // contracts ends without a match, as it does for an offer not yet taken over.
    tomeges(fo, QStringLiteral("szerzek"), QStringLiteral("KTVSZAM, Tarifaazonosito"),
            QStringLiteral("'K' || i, 'x' || i"));
    online.refreshStatistics(QStringLiteral("l_forg2"));
    fo.refreshStatistics(QStringLiteral("szerzek"));

    QElapsedTimer t;
    t.start();
    // Keys 500000 to 500019 are read here and 600000 to 600019 below, so the loads do not profit
    // from rows this loop has just fetched.
    for (int i = 0; i < kMeresek; ++i) {
        const qlonglong kulcs = 500000 + i;
        online.query(QStringLiteral("SELECT * FROM l_forg2 WHERE ID = ?"), {kulcs});
        fo.scalar(QStringLiteral("SELECT COUNT(*) FROM szerzek WHERE %1")
                      .arg(fo.dialect().textEquals(QStringLiteral("Tarifaazonosito"))),
                  {QStringLiteral("k6%1").arg(kulcs)});
    }
    const double alap = double(t.nsecsElapsed()) / 1e6 / kMeresek;

    test::ScriptedPrompter prompter;
    t.restart();
    // A number of 1000 or more takes the table way of the k6 offers. The fresh recorder knows no
    // client, so the time includes storing a new one, and the check on its code proves that this
    // happened.
    for (int i = 0; i < kMeresek; ++i) {
        test::OfferRecorder r;
        r.number = QStringLiteral("k6%1").arg(600000 + i);
        ajanlatMegmutat(fo, r);
        QVERIFY(r.parties.value(QStringLiteral("Szerződő")) > 0);
    }
    const double betoltes = double(t.nsecsElapsed()) / 1e6 / kMeresek;
    QVERIFY2(prompter.texts().isEmpty(), qPrintable(prompter.texts().join(" | ")));
    qInfo("%s: bare key reads %.2f ms, offer load with a new client %.2f ms (ratio %.1f)",
          qPrintable(test::currentBackend()), alap, betoltes, betoltes / alap);
    // The limit holds for the average of one load in milliseconds, whatever the ratio to the bare
    // reads.
    QVERIFY2(betoltes < 50.0, qPrintable(QString::number(betoltes)));
}

QTEST_MAIN(TestOnlineBench)
#include "tst_onlinebench.moc"
