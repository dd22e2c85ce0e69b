#pragma once

// The frame the database benchmarks share: their output stream, and running one benchmark on the
// embedded database (a file in a temporary folder) and, when KELVORA_TEST_PG holds a connection
// text, on PostgreSQL in a database created for the run and dropped after it.

#include "common/rules/session.h"
#include "db/connection.h"
#include "db/connectiontext.h"
#include "db/schema.h"
#include "db/transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QVector>
#include <algorithm>
#include <functional>

namespace kelvora::bench {

// The size in the environment variable, or `fallback` when it is unset or not positive.
inline int envOr(const char* name, int fallback) {
    const int v = qEnvironmentVariableIntValue(name);
    return v > 0 ? v : fallback;
}

inline QTextStream& out() {
    static QTextStream s(stdout);
    return s;
}

// The rows made by the database itself: numbers 1..n in the column i, from a recursive query
// (SQLite) or a series (PostgreSQL).
inline QString szamsor(const db::Connection& c, int n) {
    if (c.backend() == db::Backend::PostgreSQL)
        return QStringLiteral("SELECT g AS i FROM generate_series(1, %1) g").arg(n);
    return QStringLiteral(
               "WITH RECURSIVE sz(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM sz WHERE i < %1) "
               "SELECT i FROM sz")
        .arg(n);
}

// The median and the worst of a number of runs, in milliseconds.
struct Eredmeny {
    double median = 0, legrosszabb = 0;
};

// Times `munka(i)` for runs i = 0 .. futasok - 1.
inline Eredmeny mer(int futasok, const std::function<void(int)>& munka) {
    QVector<double> ms;
    for (int i = 0; i < futasok; ++i) {
        QElapsedTimer t;
        t.start();
        munka(i);
        ms << t.nsecsElapsed() / 1e6;
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms.last()};
}

// One line of figures: the work's median and worst beside its baseline's median, and their ratio.
inline void sor(const QString& nev, const Eredmeny& e, const Eredmeny& alap,
                const QString& alapNev = QStringLiteral("bare baseline")) {
    out() << QStringLiteral("  %1: median %2 ms, worst %3 ms; %6 median %4 ms; ratio %5\n")
                 .arg(nev)
                 .arg(e.median, 0, 'f', 2)
                 .arg(e.legrosszabb, 0, 'f', 2)
                 .arg(alap.median, 0, 'f', 3)
                 .arg(alap.median > 0 ? e.median / alap.median : 0, 0, 'f', 1)
                 .arg(alapNev);
    out().flush();
}

// The PostgreSQL connection text of KELVORA_TEST_PG pointed at another database.
inline QString pgSzoveg(const QString& alap, const QString& adatbazis) {
    db::ConnectionText ct;
    QString hiba;
    if (!db::ConnectionText::parse(alap, &ct, &hiba)) qFatal("KELVORA_TEST_PG: %s", qPrintable(hiba));
    ct.set(QStringLiteral("Initial Catalog"), adatbazis);
    ct.set(QStringLiteral("Provider"), QStringLiteral("QPSQL"));
    return ct.toString();
}

// Prints the run's title, opens the session's main connection and creates the schema the benchmark
// registered; the connection stays the session's until the run resets it.
inline db::Connection& foKapcsolatNyitasa(const QString& cim, const QString& kapcsolat, bool letrehoz) {
    out() << cim << "\n";
    out().flush();
    Munkamenet& s = munkamenet();
    s.FoKapcsolat = std::make_unique<db::Connection>();
    s.FoKapcsolat->open(kapcsolat, letrehoz);
    db::Schema::createNew(*s.FoKapcsolat);
    return *s.FoKapcsolat;
}

// Brings tables just filled in bulk to the state an office's server keeps settled tables in:
// their statistics, and a visibility map that lets an index be read without the rows' pages
// (the tables named, every table when none is). The test server commits without waiting for its
// log to reach the disk, and a vacuum cannot mark a page all-visible while the commit of its rows
// is not yet there: the statistics are written by a commit that waits for the disk (which makes
// every commit before it durable), and the vacuum comes after. Nothing on the embedded database.
inline void settleServerTables(db::Connection& c, const QStringList& tables = {}) {
    if (c.backend() != db::Backend::PostgreSQL) return;
    {
        db::Transaction tx(c);
        c.execute(QStringLiteral("SET LOCAL synchronous_commit = on"));
        if (tables.isEmpty()) c.execute(QStringLiteral("ANALYZE"));
        for (const QString& t : tables) c.execute(QStringLiteral("ANALYZE %1").arg(t));
        tx.commit();
    }
    if (tables.isEmpty()) c.execute(QStringLiteral("VACUUM"));
    for (const QString& t : tables) c.execute(QStringLiteral("VACUUM %1").arg(t));
}

// Runs `futtat(title, connection text, create)` on SQLite, then on PostgreSQL in the database
// "<adatbazisElotag>_<pid>"; returns the program's exit code.
inline int mindketAdatbazison(
    const QString& adatbazisElotag,
    const std::function<void(const QString& cim, const QString& kapcsolat, bool letrehoz)>& futtat) {
    QTemporaryDir dir;
    db::ConnectionText sqlite;
    sqlite.set(QStringLiteral("Provider"), QStringLiteral("QSQLITE"));
    sqlite.set(QStringLiteral("Initial Catalog"), dir.path() + QStringLiteral("/bench.sqlite"));
    futtat(QStringLiteral("SQLite (embedded file)"), sqlite.toString(), true);

    const QString pg = qEnvironmentVariable("KELVORA_TEST_PG");
    if (pg.isEmpty()) {
        out() << "PostgreSQL: KELVORA_TEST_PG is not set, skipped\n";
        return 0;
    }
    const QString nevDb =
        QStringLiteral("%1_%2").arg(adatbazisElotag).arg(QCoreApplication::applicationPid());
    {
        db::Connection admin;
        admin.open(pgSzoveg(pg, QStringLiteral("postgres")));
        admin.execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(nevDb));
    }
    futtat(QStringLiteral("PostgreSQL"), pgSzoveg(pg, nevDb), false);
    {
        db::Connection admin;
        admin.open(pgSzoveg(pg, QStringLiteral("postgres")));
        admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(nevDb));
    }
    return 0;
}

}  // namespace kelvora::bench
