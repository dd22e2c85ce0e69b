// Times the load of a GFB offer of the online-sales database with its new client, among a million
// offers and a million contracts (KELVORA_BENCH_ROWS sets the count), beside the bare key reads it
// cannot do without: the offer by its key and the contracts by the offer number. Budget: 50 ms a
// load. On the embedded database and, when KELVORA_TEST_PG is set, on PostgreSQL; not a test.
#include "benchcontracts.h"

using namespace kelvora;
using kelvora::bench::out;

namespace {

const int kRows = qMax(100, bench::envOr("KELVORA_BENCH_ROWS", 1000000));
constexpr int kRuns = 20;

void run(const QString& title, const QString& text, bool create) {
    db::Connection& fo = bench::szerzodesKapcsolat(title, text, create);
    Munkamenet& m = munkamenet();
    m.MasodikKapcsolat = bench::onlineKapcsolat(text, QStringLiteral("online_masodik"));
    m.HarmadikKapcsolat = bench::onlineKapcsolat(text, QStringLiteral("online_harmadik"));
    test::onlineAdatok();
    db::Connection& online = *m.MasodikKapcsolat;
    bench::tomeges(online, kRows, QStringLiteral("l_forg2"),
                   QStringLiteral("ID, FTLID, statusz, hivo, mker, kbiztkod, kajszam, rendszam, kszerznev, "
                                  "kockazatviseleskezd, kfizmod, kfizutem"),
                   QStringLiteral("i, i, 'átadva', 'Kelvo', 'mk1', '0', 'A' || i, 'ABC123', 'Ügyfél ' || i, "
                                  "'2026-01-10', 'Csekk', 'Éves'"));
    bench::tomeges(fo, kRows, QStringLiteral("szerzek"), QStringLiteral("KTVSZAM, Tarifaazonosito"),
                   QStringLiteral("'K' || i, 'x' || i"));
    out() << QStringLiteral("  %1 offers, %1 contracts\n").arg(kRows);

    const bench::Eredmeny bare = bench::mer(kRuns, [&](int i) {
        const qlonglong kulcs = kRows / 2 + i;
        online.query(QStringLiteral("SELECT * FROM l_forg2 WHERE ID = ?"), {kulcs});
        fo.scalar(QStringLiteral("SELECT COUNT(*) FROM szerzek WHERE %1")
                      .arg(fo.dialect().textEquals(QStringLiteral("Tarifaazonosito"))),
                  {QStringLiteral("k6%1").arg(kulcs)});
    });
    const bench::Eredmeny load = bench::ajanlatBetoltesek(
        kRuns,
        [](int i) {
            test::OfferRecorder r;
            r.number = QStringLiteral("k6%1").arg(kRows * 3 / 5 + i);
            return r;
        },
        [&](test::OfferRecorder& r) { contracts::ajanlatMegmutat(fo, r); });
    bench::sor(QStringLiteral("offer load with a new client (budget 50 ms)"), load, bare,
               QStringLiteral("bare key reads"));
    resetMunkamenet();
}

}  // namespace

int main(int argc, char** argv) {
    return bench::szerzodesBench(argc, argv, QStringLiteral("kelvora_bench_onlineoffers"), run);
}
