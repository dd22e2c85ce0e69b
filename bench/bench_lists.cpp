// Times the lists' heavy work beside a bare statement of the same rows: the annual supervisory
// report over 1,000,000 contracts and 2,000,000 commission rows, the due-date lists of 500 agents over
// the same contracts (beside the same lines read and written into the agents' files by hand), the offers
// awaiting entry from 100,000 online offers and the statistics chart's rows over the contracts; on the
// embedded database and, when KELVORA_TEST_PG holds a connection text, on PostgreSQL in a database this
// program creates and drops. Prints milliseconds and the ratios; not a test. A first argument divides the row
// counts (2: half of them, 0.5: twice as many); "growth" runs half, the whole and twice the rows in turn and
// shows how each figure grows.
#include "benchbackends.h"
#include "benchgrowth.h"
#include "common/procedures/onlineoffers.h"
#include "contracts/opening/contractopenschema.h"
#include "db/paths.h"
#include "db/rowstream.h"
#include "db/transaction.h"
#include "lists/duedatelists.h"
#include "lists/statistics.h"
#include "lists/supervisoryreport.h"
#include "shell/registration.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

using namespace kelvora;
using kelvora::bench::out;

namespace {

double scale = 1;

bench::Growth growth;

void figure(const QString& title, const QString& what, const bench::Eredmeny& e, const bench::Eredmeny& bare,
            const QString& bareName = QStringLiteral("bare baseline")) {
    growth.figure(title, what, e, bare, bareName);
}

// The due-date lists written by hand: the same contracts read in one pass with the columns the
// lists print and their client's name, each contract's instalments in the period worked out from
// its start and payments a year, and each agent's lines (by contract number, as read) gathered as
// tab-separated text and written into a file of its own in `folder`. Gives the lines written.
int bareDueDateLists(db::Connection& c, const QDate& from, const QDate& to, const QString& folder) {
    QHash<qint64, QByteArray> files;
    int lines = 0;
    db::forEachRow(
        c,
        QStringLiteral(
            "SELECT S.\"Szerződéssorszám\", S.KTVSZAM, U.UGNEV, S.KEZDET, S.FIZUTEM, S.EDIJ, "
            "S.UZKOTO1 FROM szerzek S LEFT JOIN Ugyfel U ON U.UGKOD = S.SZERZODO WHERE S.KEZDET <= "
            "? AND (S.storno IS NULL OR S.storno >= ?)"),
        {to, from}, [&](const QSqlQuery& q) {
            const QVariant agent = q.value(6);
            if (agent.isNull()) return;
            const QVariant v = q.value(3);
            const QDate start =
                v.typeId() == QMetaType::QDate ? v.toDate() : QDate::fromString(v.toString(), Qt::ISODate);
            const int perYear = qBound(1, q.value(4).toInt(), 12);
            const int step = 12 / perYear;
            int k =
                std::max(0, ((from.year() - start.year()) * 12 + from.month() - start.month()) / step - 1);
            QDate day = start.addMonths(k * step);
            while (day < from) day = start.addMonths(++k * step);
            if (day > to) return;
            QByteArray& out = files[agent.toLongLong()];
            if (out.isEmpty()) out = "Szerződéssorszám\tKTVSZAM\tUGNEV\tEsedékesség\tDíjrészlet\r\n";
            const QByteArray head = q.value(0).toByteArray() + '\t' + q.value(1).toByteArray() + '\t' +
                                    q.value(2).toString().toUtf8() + '\t';
            const QByteArray amount = QByteArray::number(q.value(5).toDouble() / perYear, 'f', 0);
            for (; day <= to; day = start.addMonths(++k * step), ++lines) {
                char text[16];
                std::snprintf(text, sizeof text, "%04d.%02d.%02d\t", day.year(), day.month(), day.day());
                out += head;
                out += text;
                out += amount;
                out += "\r\n";
            }
        });
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        QFile f(QStringLiteral("%1/%2.txt").arg(folder).arg(it.key()));
        if (!f.open(QIODevice::WriteOnly) || f.write(it.value()) != it.value().size())
            qFatal("the bare due-date list cannot be written");
    }
    return lines;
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

    lists::DueDateRun dueRun;
    const bench::Eredmeny due = bench::mer(1, [&](int) {
        dueRun = lists::writeDueDateLists(c, QStringLiteral("EsedBench"), QStringLiteral("2013.05.01"),
                                          QStringLiteral("2013.05.31"));
    });
    QTemporaryDir bareFolder;
    int bareLines = 0;
    const bench::Eredmeny bareDue = bench::mer(1, [&](int) {
        bareLines = bareDueDateLists(c, QDate(2013, 5, 1), QDate(2013, 5, 31), bareFolder.path());
    });
    figure(title, QStringLiteral("due-date lists of 500 agents"), due, bareDue,
           QStringLiteral("bare read and write of the same lines"));
    out() << QStringLiteral("    the program wrote %1 files; the bare %2 lines in %3 files\n")
                 .arg(dueRun.files.size())
                 .arg(bareLines)
                 .arg(QDir(bareFolder.path()).count() - 2);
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
