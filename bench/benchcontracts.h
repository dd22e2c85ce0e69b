#pragma once

// The frame the contract benchmarks share: the contract tests' master data in the run's database,
// the online-sales databases beside it, tables filled by the database itself, and the timing of an
// offer load against the bare key reads it cannot do without.

#include "../tests/contracts/online/onlinefixture.h"
#include "../tests/contracts/tariffimport/offerrecorder.h"
#include "benchbackends.h"
#include "scriptedprompter.h"

namespace kelvora::bench {

// Opens the run's database as the session's main connection with the contract master data.
inline db::Connection& szerzodesKapcsolat(const QString& cim, const QString& kapcsolat, bool letrehoz) {
    foKapcsolatNyitasa(cim, kapcsolat, letrehoz);
    return test::szerzodesAdatok();
}

// An online-sales database of its own beside the run's database: on PostgreSQL a schema of the
// run's database that the connection alone sees, on SQLite a file next to the run's file.
inline std::unique_ptr<db::Connection> onlineKapcsolat(const QString& kapcsolat, const QString& nev) {
    auto c = std::make_unique<db::Connection>();
    if (munkamenet().fo().backend() == db::Backend::PostgreSQL) {
        c->open(kapcsolat);
        c->execute(QStringLiteral("CREATE SCHEMA %1").arg(nev));
        c->execute(QStringLiteral("SET search_path TO %1").arg(nev));
    } else {
        db::ConnectionText ct;
        QString hiba;
        if (!db::ConnectionText::parse(kapcsolat, &ct, &hiba)) qFatal("%s", qPrintable(hiba));
        ct.set(QStringLiteral("Initial Catalog"),
               ct.value(QStringLiteral("Initial Catalog")) + QLatin1Char('_') + nev);
        c->open(ct.toString(), true);
    }
    contracts::createOnlineSalesTables(*c);
    return c;
}

// Rows 1..n of a table: the columns take the values, expressions of the row number i.
inline void tomeges(db::Connection& c, int n, const QString& tabla, const QString& oszlopok,
                    const QString& ertekek) {
    c.execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM (%4) s")
                  .arg(tabla, oszlopok, ertekek, szamsor(c, n)));
    c.refreshStatistics(tabla);
}

// Times `betolt(r)` for `futasok` recorders made by `felvevo(i)`: each load must bring its
// contracting party and ask nothing.
inline Eredmeny ajanlatBetoltesek(int futasok, const std::function<test::OfferRecorder(int)>& felvevo,
                                  const std::function<void(test::OfferRecorder&)>& betolt) {
    test::ScriptedPrompter prompter;
    const Eredmeny e = mer(futasok, [&](int i) {
        test::OfferRecorder r = felvevo(i);
        betolt(r);
        if (r.parties.value(QStringLiteral("Szerződő")) <= 0) qFatal("run %d: no contracting party", i);
    });
    if (!prompter.texts().isEmpty()) qFatal("%s", qPrintable(prompter.texts().join(QStringLiteral(" | "))));
    return e;
}

// A contract bench's whole program: a data folder of its own, the contract modules, then `run` on
// each backend.
inline int szerzodesBench(int argc, char** argv, const QString& nev,
                          const std::function<void(const QString&, const QString&, bool)>& run) {
    QCoreApplication app(argc, argv);
    QTemporaryDir data;
    qputenv("KELVORA_DATA", data.path().toUtf8());
    test::registerContractModules();
    return mindketAdatbazison(nev, run);
}

}  // namespace kelvora::bench
