// Times the commission entry's contract look-up and the commission look-up by contract over
// 1,000,000 received-commission rows (100,000 contracts, ten rows each), beside a bare indexed query
// of the same contract's rows and beside the bare database reading the same rows as a hand-written
// program would (each statement prepared once): for the contract look-up the contract row with
// its client, mode and agent and its received commission's latest end and sum in one statement;
// for the commission look-up the contract with its client's, insurer's and mode's names, then its
// received rows with their agents' names. On the embedded database and, when KELVORA_TEST_PG holds a
// connection text, on PostgreSQL in a database this program creates and drops. Prints, per
// operation, the median and the worst of the runs in milliseconds and the ratio of the medians to
// the bare query's; not a test.
#include "benchbackends.h"
#include "benchprepared.h"
#include "benchsetup.h"
#include "clients/clientsregistration.h"
#include "commission/entry/contractcommission.h"
#include "commission/entry/entryrecord.h"
#include "commission/entry/entryregistration.h"
#include "common/invoicing/invoicingrules.h"
#include "common/procedures/commonregistration.h"
#include "common/rules/session.h"
#include "contracts/core/contractschema.h"
#include "db/coreschema.h"
#include "db/schema.h"
#include "db/transaction.h"
#include "masterdata/masterdataregistration.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <algorithm>
#include <functional>

using namespace kelvora;
using kelvora::bench::out;

namespace {

// The fill and the draws in mer() share this count: received rows are spread by i % kSzerzodesek
// and contracts are drawn from 1 to this number, so changing it here keeps the two in step.
constexpr int kSzerzodesek = 100000;
constexpr int kSorokSzerzodesenkent = 10;
// With 200 runs the median is the element at index 100 of the sorted times, the upper of the two
// middle ones. It must stay above zero, because mer() reads that element and the last one without
// a check.
constexpr int kFutasok = 200;

// Fills the tables in one transaction, the small name tables row by row and the large ones each
// with a single INSERT ... SELECT over a number series, so that the client does not send a million
// rows.
void feltolt(db::Connection& c) {
    QElapsedTimer t;
    t.start();
    db::Transaction tx(c);
    // Agents 1 to 50 and modes 1 to 20 are exactly the ranges that 1 + i % 50 and 1 + i % 20 give
    // below. Raising a modulus without its loop would leave rows whose joined name is NULL.
    for (int i = 1; i <= 50; ++i)
        c.execute(QStringLiteral("INSERT INTO Uzkot (UKKOD, UKNEV, \"ÜkKódRégi\") VALUES (?, ?, ?)"),
                  {i, QStringLiteral("Üzletkötő %1").arg(i), QStringLiteral("U%1").arg(i)});
    for (int i = 1; i <= 20; ++i)
        c.execute(QStringLiteral(
                      "INSERT INTO Modozat (ModKod, MODNEVE, MODJUTKPRI, MODFENPRI, MODJALPRI, ModKotUt, "
                      "ModFentUt) VALUES (?, ?, 10, 4, 0, 0, 0)"),
                  {i, QStringLiteral("Módozat %1").arg(i)});
    c.execute(QStringLiteral("INSERT INTO Biztosit (BiztKod, BiztNeve) VALUES (1, 'Biztosító')"));
    c.execute(
        QStringLiteral("INSERT INTO Ugyfel (UGKOD, UGNEV, UGVAROS, UGUTCA) SELECT i, 'Ügyfél ' || i, 'Győr', "
                       "'Fő u. 1.' FROM (%1) n")
            .arg(bench::szamsor(c, kSzerzodesek)));
    // Contract i takes client i as both SZERZODO and BIZTOTT, so the client join finds a different
    // row for each contract. Contract 45, for example, gets mode 1 + 45 % 20 = 6 and agent 1 + 45
    // % 50 = 46.
    c.execute(QStringLiteral(
                  "INSERT INTO Szerzek (\"Szerződéssorszám\", KTVSZAM, MODOZAT, BIZTOSIT, SZERZODO, BIZTOTT, "
                  "KEZDET, EDIJ, BOSSZEG, FIZUTEM, UZKOTO1, ELETEVFU, AJSZAM, flotta) "
                  "SELECT i, 'KTV-' || i, 1 + i % 20, 1, i, i, ?, 10000 + i % 5000, 1000000, 4, 1 + i % 50, "
                  "'E', 'AJ-' || i, 0 FROM (%1) n")
                  .arg(bench::szamsor(c, kSzerzodesek)),
              {QDate(2015, 1, 1)});
    // Consecutive numbers deal the rows round the contracts, so one contract's rows lie far apart
    // in insertion order. Both i = 5 and i = 100005 fall on contract 6, with agent 6 and JUTTIPUS
    // 2: 100,000 is divisible by 50 and by 2, so these repeat for all rows of a contract. The
    // modulo signs followed by a space are no place markers for arg(); only %1 and %2 are
    // replaced.
    c.execute(QStringLiteral(
                  "INSERT INTO jutprinc (MODKOD, KTVSZAM, EVESDIJ, SZAZALEK, OSSZEG, TERHKEZD, TERHVEGE, "
                  "SZAMFDAT, KOTOTTE, KIFIZETVE, BIZTOSITO, JUTTIPUS, JUTALAP, ROGZUI, "
                  "\"SzerződésSorszáma\", Type, JutOka, B_KtvSzam) "
                  "SELECT 1, 'KTV', 12000, 10, 1200, ?, ?, ?, 1 + i % 50, 0, 1, 1 + i % 2, 12000, 1, "
                  "1 + i % %2, 0, 201, 'KTV' FROM (%1) n")
                  .arg(bench::szamsor(c, kSzerzodesek * kSorokSzerzodesenkent))
                  .arg(kSzerzodesek),
              {QDate(2020, 1, 1), QDate(2020, 12, 31), QDate(2021, 1, 5)});
    // Committed before ANALYZE gathers the statistics the planner uses; both steps count in the
    // fill time printed below.
    tx.commit();
    if (c.backend() == db::Backend::PostgreSQL)
        c.execute(QStringLiteral("ANALYZE"));
    else
        c.execute(QStringLiteral("ANALYZE"));
    out() << "  filled " << kSzerzodesek * kSorokSzerzodesenkent << " received-commission rows in "
          << t.elapsed() / 1000.0 << " s\n";
    out().flush();
}

// Times in milliseconds. A default-made value, with median 0, tells the sor lambda in futtat()
// that there is no counterpart to compare with.
struct Eredmeny {
    double median = 0;
    double legrosszabb = 0;
};

// Calls the work once per drawn contract and times each call alone. No warm-up run is discarded,
// so a slow first call shows in the worst time and hardly moves the median.
Eredmeny mer(const std::function<long(int)>& munka) {
    // The fixed seed gives every measurement the same sequence of contracts, so the ratios compare
    // equal work.
    QRandomGenerator g(2024);
    QVector<double> idok;
    long osszes = 0;
    for (int i = 0; i < kFutasok; ++i) {
        // bounded() excludes its upper limit, hence the 1 added to reach serials 1 to 100,000.
        const int szerzodes = 1 + g.bounded(kSzerzodesek);
        QElapsedTimer t;
        t.start();
        osszes += munka(szerzodes);
        // Nanoseconds keep the fractions that whole milliseconds would lose: 250,000 ns becomes
        // 0.25 ms.
        idok << t.nsecsElapsed() / 1e6;
    }
    std::sort(idok.begin(), idok.end());
    if (osszes < 0) out() << "";  // keeps the work from being optimised away
    return {idok[idok.size() / 2], idok.last()};
}

void futtat(const QString& cim, const QString& kapcsolat, bool letrehoz) {
    db::Connection& c = bench::foKapcsolatNyitasa(cim, kapcsolat, letrehoz);
    Munkamenet& s = munkamenet();
    feltolt(c);

    // The denominator of each "ratio to bare" printed below.
    const Eredmeny alap = mer([&](int sz) {
        return long(c.query(QStringLiteral("SELECT * FROM jutprinc WHERE \"SzerződésSorszáma\" = ? "
                                           "ORDER BY \"Sorszám\" DESC"),
                            {sz})
                        .recordCount());
    });
    // The state is returned only to give mer() a number to add up; it is not checked here.
    const Eredmeny kereses =
        mer([&](int sz) { return long(commission::szerzodesKereses(c, sz, QVariant(), 0).allapot); });
    const Eredmeny kapott =
        mer([&](int sz) { return long(commission::szerzodesJutalekai(c, sz, true, 0).sorok.size()); });
    // Built outside the timed lambda, so all runs share one object. The latest end and the sum are
    // subselects because joining jutprinc would repeat the contract row for each of its ten
    // received rows.
    bench::BareRead keresesSor(
        c, QStringLiteral(
               "SELECT S.MODOZAT, S.KEZDET, S.KTVSZAM, S.EDIJ, S.SZERZODO, S.BOSSZEG, S.FIZUTEM, S.UZKOTO1, "
               "S.BIZTOSIT, S.ELETEVFU, S.AJSZAM, S.\"Lejár\", U.UGNEV, U.UGVAROS, U.UGUTCA, M.MODNEVE, "
               "M.MODJALPRI, M.MODJUTKPRI, M.MODFENPRI, M.MODTIP, M.ModKotUt, M.ModFentUt, K.UKNEV, "
               "K.\"ÜkKódRégi\", (SELECT MAX(TERHVEGE) FROM jutprinc J WHERE J.\"SzerződésSorszáma\" = "
               "S.\"Szerződéssorszám\"), (SELECT SUM(OSSZEG) FROM jutprinc J WHERE J.\"SzerződésSorszáma\" = "
               "S.\"Szerződéssorszám\") FROM Szerzek S LEFT JOIN Ugyfel U ON U.UGKOD = S.SZERZODO "
               "LEFT JOIN Modozat M ON M.ModKod = S.MODOZAT LEFT JOIN Uzkot K ON K.UKKOD = S.UZKOTO1 "
               "WHERE S.\"Szerződéssorszám\" = ?"));
    const Eredmeny keresesAlap = mer([&](int sz) { return long(keresesSor.run({sz}).size()); });
    bench::BareRead nevek(
        c,
        QStringLiteral("SELECT S.\"Szerződéssorszám\", S.KTVSZAM, S.SZERZODO, S.KEZDET, U.UGNEV, U.UGISZAM, "
                       "U.UGVAROS, U.UGUTCA, B.BiztNeve, M.MODNEVE FROM Szerzek S LEFT JOIN Ugyfel U ON "
                       "U.UGKOD = S.SZERZODO LEFT JOIN Biztosit B ON B.BiztKod = S.BIZTOSIT LEFT JOIN "
                       "Modozat M ON M.ModKod = S.MODOZAT WHERE S.\"Szerződéssorszám\" = ?"));
    bench::BareRead sorok(c,
                          QStringLiteral("SELECT P.*, U.UKNEV AS UkNevFo FROM jutprinc P LEFT JOIN Uzkot U "
                                         "ON U.UKKOD = P.KOTOTTE WHERE P.\"SzerződésSorszáma\" = ? ORDER BY "
                                         "P.\"Sorszám\" DESC"));
    // Both statements run within one timed call, so their times add up to a single figure to set
    // against the look-up.
    const Eredmeny kapottAlap =
        mer([&](int sz) { return long(nevek.run({sz}).size() + sorok.run({sz}).size()); });
    // Prints one line: the ratio to the plain query, then, if a counterpart was measured, the
    // ratio to that. A median of 3 ms against 1.5 ms prints 2.0.
    auto sor = [&](const char* nev, const Eredmeny& e, const Eredmeny& azonos) {
        out() << "  " << QString::fromUtf8(nev).leftJustified(58) << " median "
              << QString::number(e.median, 'f', 3) << " ms, worst " << QString::number(e.legrosszabb, 'f', 3)
              << " ms, ratio to bare " << QString::number(e.median / alap.median, 'f', 1);
        if (azonos.median > 0)
            out() << "; the same rows read bare: median " << QString::number(azonos.median, 'f', 3)
                  << " ms, ratio " << QString::number(e.median / azonos.median, 'f', 1);
        out() << "\n";
    };
    // The plain query is compared with itself, so its ratio is 1.0, and the empty counterpart
    // leaves out the second part.
    sor("bare indexed query of the contract's received rows", alap, {});
    sor("contract look-up of the commission entry", kereses, keresesAlap);
    sor("commission look-up by contract (received rows)", kapott, kapottAlap);
    // Only printed: no measured time is tested against it, and it does not affect the exit code.
    out() << "  goal: under 20 ms median\n";
    out().flush();
    s.FoKapcsolat.reset();
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before QApplication is constructed, which loads the platform plugin named here;
    // offscreen lets the program run without a display. A value already set in the environment is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::registerInvoicingBase();
    clients::registerClients();
    contracts::registerContractSchema();
    commission::registerCommissionEntry();
    return bench::mindketAdatbazison(QStringLiteral("kelvora_bench_commission"), futtat);
}
