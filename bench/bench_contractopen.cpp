// Times finding and opening a contract over 1,000,000 contracts: each search kind of the contract
// search (the policy-number search by its ten keys, and a client's contracts) and opening one
// contract with its grids (the row with its parties, agents, versions, statement and panel, then
// its fleet and invoice rows). Each beside a bare baseline of the same run: reading one contract
// row by its key; the opening also beside the bare database reading the same rows (the contract
// with its mode, its versions, the mode's years, its two parties, its agents, its statement, its
// fleet and invoice rows: one statement each, prepared once, as a hand-written program reads them).
// On the embedded database and, when KELVORA_TEST_PG is set, on PostgreSQL.
// The client-name search is also timed for its first screen alone (100 rows).
// Prints the median and the worst of the runs in milliseconds, and the ratio of the medians; not
// a test.
#include "benchbackends.h"
#include "benchprepared.h"
#include "benchsetup.h"
#include "clients/clientsregistration.h"
#include "common/invoicing/commissioninvoices.h"
#include "common/invoicing/invoicingrules.h"
#include "common/procedures/commonregistration.h"
#include "common/rules/session.h"
#include "contracts/contractsregistration.h"
#include "contracts/core/contractlayout.h"
#include "contracts/editor/fleetlines.h"
#include "contracts/opening/contractopen.h"
#include "db/coreschema.h"
#include "db/procedures.h"
#include "db/schema.h"
#include "db/transaction.h"
#include "masterdata/masterdataregistration.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>

using namespace kelvora;
using kelvora::bench::out;
using namespace kelvora::contracts;
using namespace kelvora::invoicing;

namespace {

// The keys from kulcs must stay within this number: for runs 0 to 24 they go from 400000 to
// 590056. Lowering it below that makes the opening runs stop at qFatal.
constexpr int kSzerzodesek = 1000000;
// Contracts are dealt out to clients by remainder, so a client is the holder of 1,000,000 / 50,000
// = 20 contracts and the insured of 20 others.
constexpr int kUgyfelek = 50000;
constexpr int kFutasok = 25;

// Fills the database inside one transaction, so a failed load leaves nothing half written and the
// million rows are not committed one by one. The contract key is not among the inserted columns;
// the database numbers the rows, and kulcs relies on those numbers covering its range.
void feltolt(db::Connection& c) {
    db::Transaction tx(c);
    c.execute(QStringLiteral("UPDATE \"főbiztosító\" SET tipus = 0"));
    // The insurer row refers to its main insurer by short name, not by ID, so the name is read
    // first. Main insurer 6 has to be in the database before the load.
    const QString fo =
        c.scalar(QStringLiteral("SELECT \"RövidNév\" FROM \"főbiztosító\" WHERE ID = 6")).toString();
    c.execute(
        QStringLiteral("INSERT INTO Biztosit (BiztKod, BiztNeve, \"Főbiztosító\") VALUES (1, 'Alfa', ?)"),
        {fo});
    c.execute(
        QStringLiteral("INSERT INTO Modozat (ModKod, MODNEVE, MODROVNEV, MODBIZT, MODTIP) VALUES "
                       "(1, 'Casco', 'CAS', 1, 22), (2, 'Csoportos', 'CSO', 1, 99)"));
    // Only mode 1 gets years, so the bare read of the years finds two rows for a contract of mode
    // 1 and none for one of mode 2.
    c.execute(QStringLiteral("INSERT INTO D_MODJUT (AZON, MODOZAT, EV) VALUES (1, 1, 2), (2, 1, 3)"));
    for (int u = 1; u <= 100; ++u)
        c.execute(QStringLiteral("INSERT INTO Uzkot (UKKOD, UKNEV, \"ÜkKódRégi\") VALUES (?, ?, ?)"),
                  {u, QStringLiteral("Üzletkötő %1").arg(u), QStringLiteral("U%1").arg(u)});
    const bool pg = c.backend() == db::Backend::PostgreSQL;
    // A row source giving i from 1 up to a count, written in each backend's own way. Both forms
    // carry the alias n and the column i, so the INSERT statements below serve either one. The %1
    // stays open here and takes the client count first and the contract count later.
    const QString sorok = pg ? QStringLiteral("generate_series(1, %1) AS n(i)")
                             : QStringLiteral(
                                   "(WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM r "
                                   "WHERE i < %1) SELECT i FROM r) n");
    c.execute(QStringLiteral("INSERT INTO Ugyfel (UGKOD, UGNEV, UGVAROS, UGUTCA, torolt) SELECT i, "
                             "'Ügyfél ' || CAST(i AS VARCHAR(10)), 'Budapest', 'Fő utca', 0 FROM %1")
                  .arg(sorok.arg(kUgyfelek)));
    // The place markers start at %2, and arg fills the lowest one left, so the order is client
    // count, date, row source. The space in "i % 2" and "i % 100" keeps the SQL remainder from
    // being read as a marker. Traced for i = 407919: mode 1 + 1 = 2, holder 1 + 7919 = 7920,
    // insured 1 + 7926 = 7927, agent 1 + 19 = 20, policy number K407919.
    c.execute(
        QStringLiteral(
            "INSERT INTO szerzek (KTVSZAM, RENDSZAM, \"LízingAzonosító\", AJSZAM, EDCsekk, NyugtaSzam, "
            "\"Alvázszám\", Tarifaazonosito, modozat, biztosit, SZERZODO, BIZTOTT, SZERZEK_TIPUS, UZKOTO1, "
            "JUTSZAZ1, KEZDET) SELECT 'K' || CAST(i AS VARCHAR(10)), 'R' || CAST(i AS VARCHAR(10)), "
            "'L' || CAST(i AS VARCHAR(10)), 'A' || CAST(i AS VARCHAR(10)), 'C' || CAST(i AS VARCHAR(10)), "
            "'N' || CAST(i AS VARCHAR(10)), 'V' || CAST(i AS VARCHAR(10)), 'T' || CAST(i AS VARCHAR(10)), "
            "1 + i % 2, 1, 1 + i % %2, 1 + (i + 7) % %2, 1, 1 + i % 100, 100, %3 FROM %4")
            .arg(kUgyfelek)
            .arg(pg ? QStringLiteral("DATE '2026-01-15'") : QStringLiteral("'2026-01-15'"))
            .arg(sorok.arg(kSzerzodesek)));
    tx.commit();
    // Gives the PostgreSQL planner statistics on the freshly loaded tables; without them its
    // plans, and so the timings, could depend on whether the background analysis had already run.
    if (pg) c.execute(QStringLiteral("ANALYZE"));
}

using bench::Eredmeny;

// A contract key of the middle of the register for run i.
int kulcs(int i) {
    // The wide step makes the runs read rows far apart instead of one row again and again: run 0
    // gives 400000, run 1 gives 407919. The result depends on i alone, so every measurement in the
    // program meets the same sequence of keys.
    return 400000 + i * 7919;
}

// The rows the opening shows, read as a hand-written program reads them.
Eredmeny bareOpening(db::Connection& c) {
    using bench::BareRead;
    // The statements are set up outside the timed function, so the runs pay only for running them.
    // The left join keeps a contract that has no mode, and modtip comes along because it decides
    // below how the agents are read.
    BareRead sor(c, QStringLiteral(
                        "SELECT s.*, m.modtip AS modtip, m.modbizt AS modbizt, (SELECT SUM(g.edij) FROM "
                        "d_gepj_szerz g WHERE g.szerz = s.\"Szerződéssorszám\") AS FlottaDij FROM szerzek s "
                        "LEFT JOIN modozat m ON m.modkod = s.modozat WHERE s.\"Szerződéssorszám\" = ?"));
    BareRead verziok(c, QStringLiteral("SELECT id, ervtol FROM d_szerzek_archiv WHERE \"Szerződéssorszám\" "
                                       "= ? ORDER BY ervtol DESC, id"));
    BareRead evek(c, QStringLiteral("SELECT ev, azon FROM d_modjut WHERE modozat = ?"));
    // Both parties come from one statement. The load puts holder and insured seven clients apart,
    // so they are two different rows.
    BareRead felek(
        c, QStringLiteral("SELECT UGKOD, UGNEV, UGISZAM, UGVAROS, UGUTCA, LevCIrsz, LevCVaros, "
                          "LevCUtca, UGSZDAT, \"MegbízásiMegszűnt\" FROM Ugyfel WHERE UGKOD IN (?, ?)"));
    BareRead helyek(c,
                    QStringLiteral("SELECT UKNEV, UKKOD, \"ÜkKódRégi\" FROM Uzkot WHERE UKKOD IN (?, ?, ?)"));
    BareRead racs(
        c, QStringLiteral("SELECT u.UkNev, d.UkResz, d.UkKod FROM d_szerzuzkot d INNER JOIN uzkot u "
                          "ON u.UkKod = d.UkKod WHERE d.SzerzID = ? AND d.Allapot > 0 ORDER BY d.Sorszam"));
    BareRead nyilatkozat(c, QStringLiteral("SELECT t.Leiras FROM d_szerznyilatkozat n INNER JOIN "
                                           "D_NyilatkozatTipusok t ON n.allapot = t.ID WHERE n.szerzid = ?"));
    BareRead flotta(c, QStringLiteral("SELECT s.id AS szid, s.megj AS szmegj, s.*, g.* FROM d_gepj_szerz s "
                                      "INNER JOIN d_gepj g ON s.d_gepj = g.id WHERE s.szerz = ? ORDER BY "
                                      "g.rendszam, s.id"));
    BareRead szamlak(
        c,
        QStringLiteral("SELECT d.*, COALESCE((SELECT SUM(bert) FROM SZLASOR WHERE szerz_szla = d.id), 0) - "
                       "COALESCE((SELECT SUM(dsz1.jutosszeg) FROM d_szerz_szlak dsz1 WHERE dsz1.kszlaid = "
                       "d.id), 0) AS kszla, sz.KOD AS kod, st.szlaszam AS st FROM d_szerz_szlak d "
                       "LEFT JOIN szotar sz ON sz.AZON = d.valuta AND sz.TKOD = '5' "
                       "LEFT JOIN d_szerz_szlak st ON st.id = d.kszlaid WHERE d.szerzid = ? ORDER BY "
                       "d.idoszaktol, d.id"));
    return bench::mer(kFutasok, [&](int i) {
        const int k = kulcs(i);
        // This read has to come first, since the mode, the parties and the agents below are taken
        // from its row. A missing contract ends the program, as an empty read would otherwise
        // count as a very fast one.
        if (sor.run({k}).isEmpty()) qFatal("contract %d not found", k);
        verziok.run({k});
        if (!sor.first(QStringLiteral("modozat")).isNull()) evek.run({sor.first(QStringLiteral("modozat"))});
        felek.run({sor.first(QStringLiteral("SZERZODO")), sor.first(QStringLiteral("BIZTOTT"))});
        // The mode type chooses one of two agent reads: the agent rows of the contract, or the
        // three agent fields of the contract row itself. Only one runs per contract.
        if (uzletkotokRacsban(sor.first(QStringLiteral("modtip")).toInt()))
            racs.run({k});
        else
            helyek.run({sor.first(QStringLiteral("UZKOTO1")), sor.first(QStringLiteral("UZKOTO2")),
                        sor.first(QStringLiteral("UZKOTO3"))});
        nyilatkozat.run({k});
        flotta.run({k});
        szamlak.run({k});
    });
}

void meresek(db::Connection& c) {
    // The yardstick for nearly all the lines printed below: one row fetched by key, with the
    // statement passed as text on each run rather than through a BareRead.
    const Eredmeny alap = bench::mer(kFutasok, [&](int i) {
        c.query(QStringLiteral("SELECT * FROM szerzek WHERE \"Szerződéssorszám\" = ?"), {kulcs(i)});
    });
    const char* nevek[] = {
        "policy number",        "plate",        "leasing id",     "proposal number", "client name",
        "first-premium cheque", "contract key", "receipt number", "chassis number",  "tariff number"};
    // Runs parallel to nevek, and the index is also the search kind handed to the procedure, so
    // the three must keep the same order. The prefixes match those the load writes: kind 1 in run
    // 1 searches for R407919.
    const char* elotagok[] = {"K", "R", "L", "A", "Ügyfél ", "C", "", "N", "V", "T"};
    for (int mod = 0; mod < 10; ++mod) {
        const Eredmeny e = bench::mer(kFutasok, [&](int i) {
            // Client names end in a client number, not a contract number, so the key is folded
            // into 1 to 50,000. Key 407919 becomes 7920, the same client the load made holder of
            // the contract with i = 407919.
            const QString szoveg = QString::fromUtf8(elotagok[mod]) +
                                   QString::number(mod == 4 ? 1 + kulcs(i) % kUgyfelek : kulcs(i));
            QVariantList args{1, 0, mod, szoveg, 0, 0, 1, 0};
            db::Procedures::call(c, QStringLiteral("D_Kotvenyszamok"), args);
        });
        bench::sor(QStringLiteral("search by %1").arg(QString::fromUtf8(nevek[mod])), e, alap);
    }
    // the first screen of the client search: the rows a drop-down shows before the user scrolls
    const Eredmeny elsoKepernyo = bench::mer(kFutasok, [&](int i) {
        // Differs from the full client-name search in the fifth value alone, 100 rows here against
        // 0 there, so the two printed lines can be compared directly.
        QVariantList args{1, 0, 4, QStringLiteral("Ügyfél %1").arg(1 + kulcs(i) % kUgyfelek), 100, 0, 1, 0};
        db::Procedures::call(c, QStringLiteral("D_Kotvenyszamok"), args);
    });
    bench::sor(QStringLiteral("search by client name, first screen (100 rows)"), elsoKepernyo, alap);
    const Eredmeny ugyfel = bench::mer(
        kFutasok, [&](int i) { ugyfelSzerzodesei(c, 1 + kulcs(i) % kUgyfelek, 1, OwnDataRestriction()); });
    bench::sor(QStringLiteral("a client's contracts"), ugyfel, alap);
    // The same clients as in the measurement before, with the restriction filled in; the gap
    // between the two lines is what the restriction costs.
    const Eredmeny ugyfelSajat = bench::mer(kFutasok, [&](int i) {
        ugyfelSzerzodesei(c, 1 + kulcs(i) % kUgyfelek, 1, OwnDataRestriction{7, QVariant()});
    });
    bench::sor(QStringLiteral("a client's contracts, own data only"), ugyfelSajat, alap);

    // Made once, ahead of the runs, so its cost stays out of the opening figure. The session
    // values set in futtat must be in place by now.
    const OpeningContext k = OpeningContext::munkamenetbol();
    const Eredmeny nyitas = bench::mer(kFutasok, [&](int i) {
        // The fleet and invoice rows are fetched by calls of their own after the opening, and all
        // three are timed together, to match what bareOpening reads.
        const OpenedContract sz = szerzodesMegnyit(k, kulcs(i));
        if (!sz.megtalalt) qFatal("contract %d not found", kulcs(i));
        flottaSorok(c, kulcs(i));
        szamlaSorok(c, kulcs(i));
    });
    bench::sor(QStringLiteral("open a contract with its grids"), nyitas, alap);
    // The opening is measured once and printed twice: against the single-row read, and against
    // this bare reading of the same keys.
    const Eredmeny nyitasAlap = bareOpening(c);
    bench::sor(QStringLiteral("open a contract with its grids"), nyitas, nyitasAlap,
               QStringLiteral("the same rows read bare"));
}

// Run by mindketAdatbazison for a database. The connection must be open before the load and the
// session values set before meresek, which builds its opening context from the session.
void futtat(const QString& cim, const QString& kapcsolat, bool letrehoz) {
    bench::foKapcsolatNyitasa(cim, kapcsolat, letrehoz);
    Munkamenet& s = munkamenet();
    s.FelhasznaloKod = 1;
    s.JogSzint = 3;
    s.Beallitas1 = 1;
    // Covers the whole load, with its commit and, on PostgreSQL, the ANALYZE; none of it enters
    // the measured figures.
    QElapsedTimer t;
    t.start();
    feltolt(*s.FoKapcsolat);
    out() << QStringLiteral("  %1 contracts and %2 clients loaded in %3 s\n")
                 .arg(kSzerzodesek)
                 .arg(kUgyfelek)
                 .arg(t.elapsed() / 1000.0, 0, 'f', 1);
    meresek(*s.FoKapcsolat);
    // Lets go of the connection while the application object still lives, and leaves the session
    // without one until the next database is opened.
    s.FoKapcsolat.reset();
}

}  // namespace

// No window is made here, so the core application object is enough. The registrations come before
// any database is opened, and the exit code is the one mindketAdatbazison gives back.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    bench::registerInvoicingBase();
    clients::registerClients();
    registerContracts();
    return bench::mindketAdatbazison(QStringLiteral("kelvora_bench_contractopen"), futtat);
}
