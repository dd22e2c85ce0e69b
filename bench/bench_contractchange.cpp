// Times saving a changed contract over 1,000,000 contracts: the checks of a change (with the two
// policy-number look-ups and the fleet look-up), the archived version, the contract row through
// "SzerződésMódosítás" and the required attachments, in one transaction. Beside it a bare
// baseline writing the same rows as a hand-written program would, and one UPDATE of the contract
// row by its key in a transaction of its own.
// On the embedded database and, when KELVORA_TEST_PG is set, on PostgreSQL. Prints the median and
// the worst of the runs in milliseconds, and the ratio of the medians; not a test.
#include "benchbackends.h"
#include "benchreplay.h"
#include "benchsetup.h"
#include "clients/clientsregistration.h"
#include "common/invoicing/invoicingrules.h"
#include "common/procedures/commonregistration.h"
#include "common/rules/prompt.h"
#include "common/rules/session.h"
#include "contracts/contractsregistration.h"
#include "contracts/saving/contractchange.h"
#include "db/coreschema.h"
#include "db/rowversion.h"
#include "db/schema.h"
#include "db/transaction.h"
#include "masterdata/masterdataregistration.h"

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
constexpr int kUgyfelek = 50000;
constexpr int kFutasok = 41;

// A save that passes shows nothing; a message here means the benchmark's change was refused.
class Hallgato final : public Prompter {
  public:
    Answer ask(const PromptRequest& r) override {
        qFatal("unexpected message: %s", qPrintable(r.text));
        return Answer::Ok;
    }
};

void feltolt(db::Connection& c) {
    db::Transaction tx(c);
    c.execute(QStringLiteral("UPDATE \"főbiztosító\" SET tipus = 0"));
    const QString fo =
        c.scalar(QStringLiteral("SELECT \"RövidNév\" FROM \"főbiztosító\" WHERE ID = 6")).toString();
    c.execute(
        QStringLiteral("INSERT INTO Biztosit (BiztKod, BiztNeve, \"Főbiztosító\") VALUES (1, 'Alfa', ?)"),
        {fo});
    c.execute(
        QStringLiteral("INSERT INTO Modozat (ModKod, MODNEVE, MODROVNEV, MODBIZT, MODTIP) VALUES "
                       "(1, 'Casco', 'CAS', 1, 22), (2, 'Lakás', 'LAK', 1, 32)"));
    for (int u = 1; u <= 100; ++u)
        c.execute(QStringLiteral("INSERT INTO Uzkot (UKKOD, UKNEV, \"ÜkKódRégi\") VALUES (?, ?, ?)"),
                  {u, QStringLiteral("Üzletkötő %1").arg(u), QStringLiteral("U%1").arg(u)});
    c.execute(QStringLiteral("DELETE FROM D_Set WHERE ID = 5"));
    c.execute(QStringLiteral("INSERT INTO D_Set (ID, Ertek) VALUES (5, '1')"));
    const bool pg = c.backend() == db::Backend::PostgreSQL;
    const QString sorok = pg ? QStringLiteral("generate_series(1, %1) AS n(i)")
                             : QStringLiteral(
                                   "(WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r "
                                   "WHERE i < %1) SELECT i FROM r) n");
    c.execute(QStringLiteral("INSERT INTO Ugyfel (UGKOD, UGNEV, UGVAROS, UGUTCA, torolt) SELECT i, "
                             "'Ügyfél ' || CAST(i AS VARCHAR(10)), 'Budapest', 'Fő utca', 0 FROM %1")
                  .arg(sorok.arg(kUgyfelek)));
    c.execute(
        QStringLiteral(
            "INSERT INTO szerzek (KTVSZAM, RENDSZAM, AJSZAM, EDCsekk, modozat, biztosit, SZERZODO, BIZTOTT, "
            "SZERZEK_TIPUS, UZKOTO1, JUTSZAZ1, KEZDET, EDIJ, \"Állapot\", ROGZDAT) SELECT "
            "'K' || CAST(i AS VARCHAR(10)), 'R' || CAST(i AS VARCHAR(10)), 'A' || CAST(i AS VARCHAR(10)), "
            "'C' || CAST(i AS VARCHAR(10)), 1 + i % 2, 1, 1 + i % %1, 1 + (i + 7) % %1, 1, 1 + i % 100, 100, "
            "%2, 50000, 1, %2 FROM %3")
            .arg(kUgyfelek)
            .arg(pg ? QStringLiteral("DATE '2026-01-15'") : QStringLiteral("'2026-01-15'"))
            .arg(sorok.arg(kSzerzodesek)));
    // a fleet of every thousandth contract, with its vehicles' inner policy numbers
    c.execute(QStringLiteral("INSERT INTO d_flotta_szerz (szerz) SELECT i * 1000 FROM %1")
                  .arg(sorok.arg(kSzerzodesek / 1000)));
    c.execute(
        QStringLiteral("INSERT INTO d_gepj_szerz (id, szerz, d_gepj, edij, b_ktvszam) SELECT i, i * 1000, "
                       "1, 0, 'B' || CAST(i AS VARCHAR(10)) FROM %1")
            .arg(sorok.arg(kSzerzodesek / 1000)));
    tx.commit();
    if (pg) c.execute(QStringLiteral("ANALYZE"));
}

using bench::Eredmeny;

// A contract key of the middle of the register for run i (never a fleet's).
int kulcs(int i) {
    if (kSzerzodesek != 1000000) return kSzerzodesek * 2 / 5 + 1 + i * 7;  // a smaller register
    return 400001 + i * 7919;
}

ChangeInput valtozas(db::Connection& c, int k, int i) {
    ChangeInput be;
    ContractRecord& r = be.rekord;
    r.beallit(QStringLiteral("Keresendő"), k);
    r.beallit(QStringLiteral("TxtModDat"), QStringLiteral("2026.03.05"));
    r.beallit(QStringLiteral("cmbFizUtem"), 1);
    r.beallit(QStringLiteral("ÜK1"), 1 + k % 100);
    r.beallit(QStringLiteral("Jut1"), QStringLiteral("100"));
    r.beallit(QStringLiteral("JutF1"), QStringLiteral("100"));
    r.beallit(QStringLiteral("ModozatC"), 1 + k % 2);
    r.beallit(QStringLiteral("Kötvényszám"), QStringLiteral("M%1-%2").arg(k).arg(i));
    r.beallit(QStringLiteral("Kezdete"), QStringLiteral("2026.02.01"));
    r.beallit(QStringLiteral("ÉvesDíj"), QStringLiteral("123 456,50"));
    r.beallit(QStringLiteral("BiztositoCB"), 1);
    r.beallit(QStringLiteral("Szerződő"), 1 + k % kUgyfelek);
    r.beallit(QStringLiteral("Rendszám"), QStringLiteral("R%1").arg(k));
    r.beallit(QStringLiteral("AlairasDatum"), QStringLiteral("2026.01.20"));
    be.modozatTipus = k % 2 ? 32 : 22;
    be.munkaMod = 1;
    be.mellekletek = {{QStringLiteral("Ajánlat"), 1, 1, QStringLiteral("A"), true},
                      {QStringLiteral("Forgalmi"), 0, 2, QString(), false}};
    // the version an editor reads when it opens the contract
    be.rowVersion = db::readRowVersion(c, contractRow(k, QString()));
    return be;
}

// The rows a save writes, by where: archived versions, attachments.
const QStringList kSorok = {"d_szerzek_archiv", "D_SzerzMellekletek"};

// The same rows as the save of a changed contract, written as a hand-written program would write
// them: the two policy-number look-ups and the fleet look-up, the archived version, the contract
// row with its attachments list over the version read (the version moved on and given back), and the
// attachments, in one transaction. The statements and values are those the save sent for the same
// change (taken down beforehand, outside the timing).
void bareChange(db::Connection& c, const QVector<bench::Statement>& sent) {
    using bench::first;
    const bench::Statement claim =
        first(sent, QStringLiteral("UPDATE szerzek SET row_version = row_version + 1"));
    const bench::Statement row = first(sent, QStringLiteral("UPDATE szerzek SET UtModDat"));
    const bench::Statement list = first(sent, QStringLiteral("UPDATE szerzek SET melleklet_old = ?"));
    db::Transaction tx(c);
    for (const bench::Statement& s : sent) {
        if (s.sql.startsWith(QLatin1String("UPDATE"))) break;
        if (s.sql.startsWith(QLatin1String("SELECT"))) c.query(s.sql, s.values);
    }
    const bench::Statement archive = first(sent, QStringLiteral("INSERT INTO d_szerzek_archiv"));
    c.execute(archive.sql, archive.values);
    const int where = int(row.sql.lastIndexOf(QLatin1String(" WHERE ")));
    const int setValues = bench::marks(row.sql.left(where));
    const QString sql = row.sql.left(where) + QStringLiteral(", melleklet_old = ?") + row.sql.mid(where) +
                        QStringLiteral(" AND row_version = ? RETURNING row_version");
    const QVariantList values = row.values.mid(0, setValues) + QVariantList{list.values.first()} +
                                row.values.mid(setValues) + QVariantList{claim.values.last()};
    if (c.query(sql, values).recordCount() != 1) qFatal("the bare change found another version");
    const bench::Statement del = first(sent, QStringLiteral("DELETE FROM D_SzerzMellekletek"));
    c.execute(del.sql, del.values);
    const bench::Statement ins =
        bench::oneInsert(bench::all(sent, QStringLiteral("INSERT INTO D_SzerzMellekletek")));
    if (!ins.sql.isEmpty()) c.execute(ins.sql, ins.values);
    tx.commit();
}

void meresek(db::Connection& c) {
    const Eredmeny frissites = bench::mer(kFutasok, [&](int i) {
        db::Transaction tx(c);
        c.execute(QStringLiteral("UPDATE szerzek SET KTVSZAM = ? WHERE \"Szerződéssorszám\" = ?"),
                  {QStringLiteral("U%1").arg(i), kulcs(i) + 1});
        tx.commit();
    });
    Hallgato h;
    ChangeSettings b;
    b.SetErtek16 = 0;
    b.felhasznaloKod = 1;
    if (qEnvironmentVariableIsSet("KELVORA_BENCH_TRACE")) {
        // the statements of one save with the time up to the next one
        QElapsedTimer t;
        QString elozo;
        const ChangeInput be = valtozas(c, kulcs(kFutasok), kFutasok);
        t.start();
        c.setStatementObserver([&](const QString& sql, const QVariantList&) {
            out() << QStringLiteral("    %1 ms  %2\n")
                         .arg(t.nsecsElapsed() / 1e6, 0, 'f', 2)
                         .arg(elozo.left(90));
            elozo = sql;
            t.restart();
        });
        SzerzodesModositasRogzit(c, be, h, b);
        out() << QStringLiteral("    %1 ms  %2\n").arg(t.nsecsElapsed() / 1e6, 0, 'f', 2).arg(elozo.left(90));
        c.setStatementObserver({});
    }
    // the changes as the editors hand them over, each read when its contract was opened
    QVector<ChangeInput> valtozasok;
    for (int i = 0; i < kFutasok; ++i) valtozasok << valtozas(c, kulcs(i), i);
    // the same change of the next contract, its statements taken down to be written by hand
    QVector<QVector<bench::Statement>> kuldott;
    for (int i = 0; i < kFutasok; ++i) {
        const ChangeInput be = valtozas(c, kulcs(i) + 1, i);
        kuldott << bench::statementsOf(c, [&] {
            if (SzerzodesModositasRogzit(c, be, h, b).RogzitesHibas) qFatal("the change was refused");
        });
    }
    const QVector<int> elotte = bench::rowCounts(c, kSorok);
    const Eredmeny alap = bench::mer(kFutasok, [&](int i) { bareChange(c, kuldott[i]); });
    const QVector<int> alapUtan = bench::rowCounts(c, kSorok);
    const Eredmeny e = bench::mer(kFutasok, [&](int i) {
        if (SzerzodesModositasRogzit(c, valtozasok[i], h, b).RogzitesHibas)
            qFatal("the change of %d was refused", kulcs(i));
    });
    const QVector<int> utan = bench::rowCounts(c, kSorok);
    bench::sameRowsWritten(kSorok, elotte, alapUtan, alapUtan, utan);
    bench::sor(QStringLiteral("store a changed contract"), e, alap,
               QStringLiteral("bare save of the same rows"));
    out() << QStringLiteral("    a plain update of a contract row: median %1 ms; ratio %2\n")
                 .arg(frissites.median, 0, 'f', 3)
                 .arg(e.median / std::max(frissites.median, 1e-6), 0, 'f', 1);
}

void futtat(const QString& cim, const QString& kapcsolat, bool letrehoz) {
    bench::foKapcsolatNyitasa(cim, kapcsolat, letrehoz);
    Munkamenet& s = munkamenet();
    s.FelhasznaloKod = 1;
    s.JogSzint = 3;
    QElapsedTimer t;
    t.start();
    feltolt(*s.FoKapcsolat);
    out() << QStringLiteral("  %1 contracts and %2 clients loaded in %3 s\n")
                 .arg(kSzerzodesek)
                 .arg(kUgyfelek)
                 .arg(t.elapsed() / 1000.0, 0, 'f', 1);
    meresek(*s.FoKapcsolat);
    s.FoKapcsolat.reset();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bench::registerInvoicingBase();
    clients::registerClients();
    registerContracts();
    return bench::mindketAdatbazison(QStringLiteral("kelvora_bench_contractchange"), futtat);
}
