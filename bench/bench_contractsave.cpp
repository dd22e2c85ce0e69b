// Times storing a new contract over 1,000,000 contracts: the whole store of the contract save (the
// contract row through its stored procedure, its statement, commission row, stationery step, three
// agents of the agents list and two attachments, in one transaction; the schema holds the
// stationery register as the program makes it), beside a bare baseline writing the same rows as a
// hand-written program would, and beside one plain insert of a contract row in its own transaction. On the
// embedded database and, when KELVORA_TEST_PG is set, on PostgreSQL. Prints the median and the worst of the
// runs in milliseconds, and the ratio of the medians; not a test.
#include "benchbackends.h"
#include "benchreplay.h"
#include "benchsetup.h"
#include "clients/clientsregistration.h"
#include "commission/commissionregistration.h"
#include "commission/entry/entryregistration.h"
#include "common/invoicing/invoicingrules.h"
#include "common/procedures/commonregistration.h"
#include "common/rules/session.h"
#include "contracts/contractsregistration.h"
#include "contracts/saving/contractstore.h"
#include "db/coreschema.h"
#include "db/transaction.h"
#include "masterdata/masterdataregistration.h"
#include "stationery/stationeryschema.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>

using namespace kelvora;
using kelvora::bench::out;
using namespace kelvora::contracts;

namespace {

const int kSzerzodesek = qEnvironmentVariableIntValue("KELVORA_BENCH_ROWS") > 0
                             ? qEnvironmentVariableIntValue("KELVORA_BENCH_ROWS")
                             : 1000000;
constexpr int kFutasok = 41;

void feltolt(db::Connection& c) {
    db::Transaction tx(c);
    c.execute(QStringLiteral("UPDATE \"főbiztosító\" SET tipus = 0"));
    const QString fo =
        c.scalar(QStringLiteral("SELECT \"RövidNév\" FROM \"főbiztosító\" WHERE ID = 6")).toString();
    c.execute(
        QStringLiteral("INSERT INTO Biztosit (BiztKod, BiztNeve, \"Főbiztosító\") VALUES (1, 'Alfa', ?)"),
        {fo});
    c.execute(QStringLiteral(
        "INSERT INTO Modozat (ModKod, MODNEVE, MODROVNEV, MODBIZT, MODTIP, MODJUTKPRI, MODJALPRI) VALUES "
        "(1, 'Casco', 'CAS', 1, 22, 15, 3), (2, 'Csoportos', 'CSO', 1, 99, 10, 5)"));
    for (int u = 1; u <= 100; ++u)
        c.execute(QStringLiteral("INSERT INTO Uzkot (UKKOD, UKNEV, \"ÜkKódRégi\") VALUES (?, ?, ?)"),
                  {u, QStringLiteral("Üzletkötő %1").arg(u), QStringLiteral("U%1").arg(u)});
    c.execute(QStringLiteral("INSERT INTO Ugyfel (UGKOD, UGNEV, torolt) VALUES (1, 'Ügyfél', 0)"));
    c.execute(QStringLiteral("INSERT INTO D_NyilatkozatTipusok (ID, Leiras) VALUES (1, 'Nyilatkozott')"));
    c.execute(QStringLiteral("INSERT INTO D_Set (ID, Ertek) VALUES (3, '0'), (5, '1'), (15, '1')"));
    const bool pg = c.backend() == db::Backend::PostgreSQL;
    const QString sorok = pg ? QStringLiteral("generate_series(1, %1) AS n(i)")
                             : QStringLiteral(
                                   "(WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r "
                                   "WHERE i < %1) SELECT i FROM r) n");
    c.execute(
        QStringLiteral(
            "INSERT INTO szerzek (KTVSZAM, AJSZAM, modozat, biztosit, SZERZODO, SZERZEK_TIPUS, UZKOTO1, "
            "JUTSZAZ1, KEZDET) SELECT 'K' || CAST(i AS VARCHAR(10)), 'A' || CAST(i AS VARCHAR(10)), "
            "1 + i % 2, 1, 1, 1, 1 + i % 100, 100, %1 FROM %2")
            .arg(pg ? QStringLiteral("DATE '2026-01-15'") : QStringLiteral("'2026-01-15'"))
            .arg(sorok.arg(kSzerzodesek)));
    c.execute(QStringLiteral("INSERT INTO \"Nyomtatványok\" (\"NySzáma\", \"NyÁllapot\") SELECT i, 2 FROM %1")
                  .arg(sorok.arg(10000)));
    tx.commit();
    if (pg) c.execute(QStringLiteral("ANALYZE"));
}

using bench::Eredmeny;

// A new group contract as the editor hands it over: three agents in the agents list, a statement,
// two of three attachments ticked, a numeric proposal number.
UjSzerzodes ujSzerzodes(int i) {
    UjSzerzodes sz;
    ContractRecord& r = sz.rekord;
    auto s = [&](const char* m, const QVariant& v) { r.beallit(QString::fromUtf8(m), v); };
    s("ModozatC", 2);
    s("BiztositoCB", 1);
    s("Kötvényszám", QStringLiteral("UJ-%1").arg(i));
    s("Ajánlatszám", QString::number(100 + i));
    s("Kezdete", QStringLiteral("2026.03.01"));
    s("Lejár", QStringLiteral("2027.03.01"));
    s("ÉvesDíj", QStringLiteral("120000"));
    s("Szerződő", 1);
    s("cmbFizMod", 0);
    s("cmbFizUtem", 1);
    s("Rendszám", QStringLiteral("ABC%1").arg(i));
    s("cmbNyiltkozat", 1);
    for (const char* m : {"Tartam", "CmbÉvford", "CmbJutTípus", "Finansz", "CmbHitelCél", "CmbKamatPer",
                          "CmbKamatTípus", "CmbLTPTípus", "CmbBiztTípus", "CmbValuta", "CmbHitelValuta"})
        s(m, -1);
    sz.modTipus = 99;
    for (int u = 0; u < 3; ++u) {
        AgentRow a;
        a.nev = QStringLiteral("Üzletkötő %1").arg(u + 1);
        a.resz = u == 0 ? QStringLiteral("50") : QStringLiteral("25");
        a.allapot = QString::fromUtf8(kAllapotUj);
        a.ukKod = u + 1;
        sz.uzletkotok.sorok << a;
    }
    sz.mellekletek = {{QStringLiteral("Forgalmi"), 1, 1, QStringLiteral("A")},
                      {QStringLiteral("Jogosítvány"), 0, 2, QString()},
                      {QStringLiteral("Kötvény"), 0, 3, QStringLiteral("A")}};
    return sz;
}

// The rows a store writes, by where: contracts, statements, commission rows, agents, attachments,
// forms filled in.
const QStringList kSorok = {
    "szerzek",      "d_szerznyilatkozat", "jutprinc",
    "D_SzerzUzkot", "D_SzerzMellekletek", "\"Nyomtatványok\" WHERE \"NyÁllapot\" = 6"};

// Runs a taken-down statement again with the new row's key in place of the one it was taken with.
QVariant again(db::Connection& c, const bench::Statement& s, qint64 from, qint64 to) {
    if (s.sql.isEmpty()) return {};
    const QVariantList v = bench::withKey(s.values, from, to);
    if (s.sql.startsWith(QLatin1String("SELECT")) || s.sql.contains(QLatin1String(" RETURNING "))) {
        const db::ResultSet rs = c.query(s.sql, v);
        return rs.recordCount() > 0 ? rs.at(0, 0) : QVariant();
    }
    return c.execute(s.sql, v);
}

// The same rows as the store of a new contract, written as a hand-written program would write
// them: the mode's commission and the settings read, the policy number locked (PostgreSQL), the
// contract row with its attachments list, the check that its policy number is unique, its
// statement, commission row and stationery step, its agents in one statement and its attachments
// in another, in one transaction. The statements and values are those the store sent for the same
// kind of contract (taken down beforehand, outside the timing).
void bareStore(db::Connection& c, const QVector<bench::Statement>& sent) {
    using bench::first;
    const bench::Statement contract = first(sent, QStringLiteral("INSERT INTO szerzek ("));
    const bench::Statement list = first(sent, QStringLiteral("UPDATE szerzek SET melleklet_old = ?"));
    const qint64 taken = list.values.last().toLongLong();
    db::Transaction tx(c);
    again(c, first(sent, QStringLiteral("SELECT ID, Ertek")), 0, 0);
    again(c, first(sent, QStringLiteral("SELECT MODJUTKPRI")), 0, 0);
    if (c.backend() == db::Backend::PostgreSQL)
        again(c, first(sent, QStringLiteral("SELECT 1 FROM (SELECT pg_advisory_xact_lock")), 0, 0);
    QString sql = contract.sql;
    sql.replace(QStringLiteral("INSERT INTO szerzek ("),
                QStringLiteral("INSERT INTO szerzek (melleklet_old, "));
    sql.replace(QStringLiteral(" VALUES ("), QStringLiteral(" VALUES (?, "));
    const qint64 key =
        c.query(sql, QVariantList{list.values.first()} + contract.values).at(0, 0).toLongLong();
    again(c, first(sent, QStringLiteral("SELECT COUNT(*) FROM szerzek")), 0, 0);
    again(c, first(sent, QStringLiteral("INSERT INTO d_szerznyilatkozat")), taken, key);
    again(c, first(sent, QStringLiteral("INSERT INTO jutprinc")), taken, key);
    again(c, first(sent, QStringLiteral("UPDATE \"Nyomtatványok\"")), taken, key);
    again(c, bench::oneInsert(bench::all(sent, QStringLiteral("INSERT INTO D_SzerzUzkot"))), taken, key);
    again(c, bench::oneInsert(bench::all(sent, QStringLiteral("INSERT INTO D_SzerzMellekletek"))), taken,
          key);
    tx.commit();
}

void meresek(db::Connection& c) {
    const Eredmeny beszuras = bench::mer(kFutasok, [&](int i) {
        db::Transaction tx(c);
        c.query(
            QStringLiteral("INSERT INTO szerzek (KTVSZAM, modozat, biztosit, SZERZODO) VALUES (?, 1, 1, 1) "
                           "RETURNING \"Szerződéssorszám\""),
            {QStringLiteral("ALAP-%1").arg(i)});
        tx.commit();
    });
    NewContractStoreContext k;
    k.fo = &c;
    k.felhasznaloKod = 1;
    k.ma = QDate::currentDate();
    k.szolgaltatasok.tarifaStatusz = [](db::Connection&, const QString&, const QString&, bool) {};
    // the store's statements for contracts of their own numbers and forms, each taken down before
    // it is written by hand
    QVector<QVector<bench::Statement>> kuldott;
    for (int i = 0; i < kFutasok; ++i)
        kuldott << bench::statementsOf(c, [&] { ujSzerzodesRogzit(ujSzerzodes(5000 + i), k); });
    const QVector<int> elotte = bench::rowCounts(c, kSorok);
    const Eredmeny alap = bench::mer(kFutasok, [&](int i) { bareStore(c, kuldott[i]); });
    const QVector<int> alapUtan = bench::rowCounts(c, kSorok);
    if (qEnvironmentVariableIsSet("KELVORA_BENCH_TRACE")) {
        QElapsedTimer t;
        t.start();
        QString elozo;
        c.setStatementObserver([&](const QString& sql, const QVariantList&) {
            out() << QStringLiteral("    %1 ms  %2\n")
                         .arg(t.nsecsElapsed() / 1e6, 0, 'f', 2)
                         .arg(elozo.left(90));
            elozo = sql;
            t.restart();
        });
        ujSzerzodesRogzit(ujSzerzodes(999), k);
        out() << QStringLiteral("    %1 ms  %2\n").arg(t.nsecsElapsed() / 1e6, 0, 'f', 2).arg(elozo.left(90));
        c.setStatementObserver({});
    }
    const QVector<int> ujElotte = bench::rowCounts(c, kSorok);
    const Eredmeny uj = bench::mer(kFutasok, [&](int i) { ujSzerzodesRogzit(ujSzerzodes(i), k); });
    const QVector<int> ujUtan = bench::rowCounts(c, kSorok);
    bench::sameRowsWritten(kSorok, elotte, alapUtan, ujElotte, ujUtan);
    bench::sor(QStringLiteral("store a new contract"), uj, alap,
               QStringLiteral("bare store of the same rows"));
    out() << QStringLiteral("    a plain insert of a contract row: median %1 ms; ratio %2\n")
                 .arg(beszuras.median, 0, 'f', 3)
                 .arg(uj.median / std::max(beszuras.median, 1e-6), 0, 'f', 1);
}

void futtat(const QString& cim, const QString& kapcsolat, bool letrehoz) {
    bench::foKapcsolatNyitasa(cim, kapcsolat, letrehoz);
    Munkamenet& s = munkamenet();
    s.FelhasznaloKod = 1;
    QElapsedTimer t;
    t.start();
    feltolt(*s.FoKapcsolat);
    out() << QStringLiteral("  %1 contracts loaded in %2 s\n")
                 .arg(kSzerzodesek)
                 .arg(t.elapsed() / 1000.0, 0, 'f', 1);
    meresek(*s.FoKapcsolat);
    s.FoKapcsolat.reset();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bench::registerInvoicingBase();
    clients::registerClients();
    commission::registerCommission();
    registerContracts();
    commission::registerCommissionEntry();
    // the stationery register as the program makes it, with the keys its forms are found by
    stationery::registerStationerySchema();
    return bench::mindketAdatbazison(QStringLiteral("kelvora_bench_contractsave"), futtat);
}
