// Times the lists' heavy work beside a bare statement of the same rows: the annual supervisory
// report over 1,000,000 contracts and 2,000,000 commission rows, the due-date lists of 500 agents over
// the same contracts, the offers awaiting entry from 100,000 online offers and the statistics chart's
// rows over the contracts; on the embedded database and, when KELVORA_TEST_PG holds a connection
// text, on PostgreSQL in a database this program creates and drops. Prints milliseconds and the
// ratios; not a test. A first argument divides the row counts (2: half of them, 0.5: twice as many);
// "growth" runs half, the whole and twice the rows in turn and shows how each figure grows.
#include "benchbackends.h"
#include "benchgrowth.h"
#include "common/procedures/onlineoffers.h"
#include "contracts/opening/contractopenschema.h"
#include "db/paths.h"
#include "db/transaction.h"
#include "lists/duedatelists.h"
#include "lists/statistics.h"
#include "lists/supervisoryreport.h"
#include "shell/registration.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QTemporaryDir>

using namespace kelvora;
using kelvora::bench::out;

namespace {

double scale = 1;

bench::Growth growth;

void figure(const QString& title, const QString& what, const bench::Eredmeny& e,
            const bench::Eredmeny& bare) {
    growth.figure(title, what, e, bare);
}

// The statements `work` sends and how many times each was sent, each with its plan: the lines of
// EXPLAIN QUERY PLAN with the values it was first sent with (SQLite), or of EXPLAIN for a
// statement without values (PostgreSQL prepares a statement with values, and EXPLAIN cannot be
// prepared).
void printPlans(db::Connection& c, const QString& what, const std::function<void()>& work) {
    QStringList order;
    QHash<QString, QVariantList> firstValues;
    QHash<QString, int> times;
    c.setStatementObserver([&](const QString& sql, const QVariantList& values) {
        if (!times.contains(sql)) {
            order << sql;
            firstValues.insert(sql, values);
        }
        ++times[sql];
    });
    work();
    c.setStatementObserver({});
    out() << "  plans of " << what << ":\n";
    for (const QString& sql : order) {
        if (!sql.trimmed().startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive)) continue;
        out() << "    " << times.value(sql) << " x " << sql.simplified().left(160) << "\n";
        const bool pg = c.backend() == db::Backend::PostgreSQL;
        if (pg && !firstValues.value(sql).isEmpty()) continue;
        const QString explain = pg ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ");
        const db::ResultSet plan = c.query(explain + sql, firstValues.value(sql));
        for (const auto& row : plan.rows()) out() << "      " << row.value(row.size() - 1).toString() << "\n";
    }
    out().flush();
}

QString dayOf(const db::Connection& c, const QString& start, const QString& days) {
    if (c.backend() == db::Backend::PostgreSQL) return QStringLiteral("(DATE '%1' + (%2))").arg(start, days);
    return QStringLiteral("date('%1', '+' || (%2) || ' days')").arg(start, days);
}

void run(const QString& title, const QString& text, bool create) {
    const int contracts = int(1000000 / scale);
    const int commissions = int(2000000 / scale);
    const int agents = 500;
    db::Connection& c = bench::foKapcsolatNyitasa(title, text, create);
    {
        db::Transaction tx(c);
        c.execute(
            QStringLiteral("INSERT INTO \"főbiztosító\" (ID, \"RövidNév\", \"BiztosítóNeve\") VALUES (9901, "
                           "'BA', 'Bench A'), (9902, 'BB', 'Bench B')"));
        c.execute(QStringLiteral(
            "INSERT INTO Biztosit (BiztKod, BiztNeve, \"Főbiztosító\") VALUES (901, 'A', 'BA'), "
            "(902, 'B', 'BB')"));
        c.execute(
            QStringLiteral("INSERT INTO Modozat (ModKod, MODNEVE, MODTIP) VALUES (9001, 'Élet', 11), (9002, "
                           "'Kgfb', 22)"));
        c.execute(
            QStringLiteral("INSERT INTO Uzkot (UKKOD, UKNEV) SELECT i, 'Agent ' || CAST(i AS VARCHAR(10)) "
                           "FROM (%1) n")
                .arg(bench::szamsor(c, agents)));
        c.execute(QStringLiteral(
                      "INSERT INTO szerzek (biztosit, modozat, KEZDET, EDIJ, UZKOTO1, FIZUTEM, storno) "
                      "SELECT 901 + i % 2, 9001 + i % 2, %1, 1000 + i % 977, 1 + i % %2, 12, CASE WHEN i "
                      "% 10 = 0 THEN %3 END FROM (%4) n")
                      .arg(dayOf(c, QStringLiteral("2012-01-01"), QStringLiteral("i % 730")))
                      .arg(agents)
                      .arg(dayOf(c, QStringLiteral("2013-06-01"), QStringLiteral("i % 300")))
                      .arg(bench::szamsor(c, contracts)));
        c.execute(QStringLiteral("INSERT INTO D_Zaras_idoszakok (IdoszakNev) VALUES ('2013.05 - bench')"));
        const QVariant period = c.scalar(QStringLiteral("SELECT MAX(Zaras_ID) FROM D_Zaras_idoszakok"));
        c.execute(QStringLiteral(
                      "INSERT INTO jutprinc (zaras_id, MODKOD, BIZTOSITO, OSSZEG) SELECT ?, 9001 + i % 2, "
                      "901 + i % 2, (i % 2001) - 1000 FROM (%1) n")
                      .arg(bench::szamsor(c, commissions)),
                  {period});
        tx.commit();
        c.refreshStatistics(QStringLiteral("szerzek"));
        c.refreshStatistics(QStringLiteral("jutprinc"));
    }

    const bench::Eredmeny report =
        bench::mer(1, [&](int) { lists::makeSupervisoryReport(c, QStringLiteral("2013")); });
    const bench::Eredmeny bareReport = bench::mer(1, [&](int) {
        c.query(QStringLiteral("SELECT biztosit, COUNT(*), SUM(EDIJ) FROM szerzek GROUP BY biztosit"));
        c.query(QStringLiteral("SELECT BIZTOSITO, SUM(OSSZEG) FROM jutprinc GROUP BY BIZTOSITO"));
    });
    figure(title, QStringLiteral("supervisory report"), report, bareReport);
    printPlans(c, QStringLiteral("the supervisory report"),
               [&] { lists::supervisoryResults(c, QStringLiteral("2013")); });

    const bench::Eredmeny due = bench::mer(1, [&](int) {
        lists::writeDueDateLists(c, QStringLiteral("EsedBench"), QStringLiteral("2013.05.01"),
                                 QStringLiteral("2013.05.31"));
    });
    const bench::Eredmeny bareDue = bench::mer(1, [&](int) {
        c.query(QStringLiteral(
                    "SELECT \"Szerződéssorszám\", KTVSZAM, KEZDET, EDIJ FROM szerzek WHERE KEZDET <= ? "
                    "AND (storno IS NULL OR storno >= ?)"),
                {QDate(2013, 5, 31), QDate(2013, 5, 1)});
    });
    figure(title, QStringLiteral("due-date lists of 500 agents"), due, bareDue);
    printPlans(c, QStringLiteral("the due-date lists"), [&] {
        lists::writeDueDateLists(c, QStringLiteral("EsedBench"), QStringLiteral("2013.05.01"),
                                 QStringLiteral("2013.05.31"));
    });

    const bench::Eredmeny chart = bench::mer(3, [&](int) {
        lists::statisticsRows(c, lists::StatisticsLevel::Company, QStringLiteral("2012.01"),
                              QStringLiteral("2013.12"), {});
    });
    const bench::Eredmeny bareChart = bench::mer(3, [&](int) {
        c.query(QStringLiteral(
            "SELECT biztosit, SUBSTR(CAST(KEZDET AS VARCHAR(10)), 1, 7), SUM(EDIJ), COUNT(*) FROM "
            "szerzek GROUP BY biztosit, SUBSTR(CAST(KEZDET AS VARCHAR(10)), 1, 7)"));
    });
    figure(title, QStringLiteral("statistics chart rows"), chart, bareChart);

    // 100,000 online offers of which a tenth wait for entry
    const int offerRows = int(100000 / scale);
    auto online = std::make_unique<db::Connection>();
    online->open(text);
    online->execute(QStringLiteral("DROP TABLE IF EXISTS l_forg2"));
    contracts::createOnlineSalesTables(*online);
    online->execute(
        QStringLiteral("INSERT INTO L_Forg2 (ID, FTLID, hivo, statusz, kstatus, cstatus, kbiztkod, cbiztkod, "
                       "txtkbiztkod, txtcbiztkod, kevesdij, cevesdij, rendszam, kszerznev, cszerznev) "
                       "SELECT i, i, 'bench', CASE WHEN i % 10 = 0 THEN 'ajánlat' ELSE 'átadva' END, CASE "
                       "WHEN i % 10 = 0 THEN '00000' ELSE '10000' END, '10000', '12', '12', 'A', 'A', "
                       "'1000', '2000', 'ABC-' || CAST(i AS VARCHAR(10)), 'N', 'N' FROM (%1) n")
            .arg(bench::szamsor(*online, offerRows)));
    online->refreshStatistics(QStringLiteral("l_forg2"));
    online::OfferInstallation inst;
    inst.installationKey = QStringLiteral("bench");
    const bench::Eredmeny offers = bench::mer(
        5, [&](int) { online::awaitingOffers(online.get(), nullptr, inst, QStringLiteral("id")); });
    const bench::Eredmeny bareOffers = bench::mer(5, [&](int) {
        online->query(QStringLiteral("SELECT * FROM L_Forg2 WHERE statusz = 'ajánlat' LIMIT 200"));
    });
    figure(title, QStringLiteral("offers awaiting entry (first screen)"), offers, bareOffers);
    out() << QStringLiteral("    of %1 online offers\n").arg(offerRows);
    online->execute(QStringLiteral("DROP TABLE l_forg2"));
    online.reset();
    resetMunkamenet();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString given = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (given.toDouble() > 0) scale = given.toDouble();
    QTemporaryDir data;
    qputenv("KELVORA_DATA", data.path().toUtf8());
    programRegisztracio();
    if (given != QLatin1String("growth"))
        return bench::mindketAdatbazison(QStringLiteral("kelvora_bench_lists"), run);
    growth.halfWholeDouble(scale,
                           [] { bench::mindketAdatbazison(QStringLiteral("kelvora_bench_lists"), run); });
    return 0;
}
