// Times the load of a contract from an in-force row with its new holder, among a million in-force
// rows and a million contracts (KELVORA_BENCH_ROWS sets the count), beside the bare key reads it
// cannot do without: the row by its policy number and the contracts by the same number. Budget:
// 50 ms a load. On the embedded database and, when KELVORA_TEST_PG is set, on PostgreSQL; not a test.
#include "../tests/contracts/inforcerow/inforcerowfixture.h"
#include "benchcontracts.h"

using namespace kelvora;
using kelvora::bench::out;

namespace {

const int kRows = qMax(100, bench::envOr("KELVORA_BENCH_ROWS", 1000000));
constexpr int kRuns = 20;

void run(const QString& title, const QString& text, bool create) {
    db::Connection& c = bench::szerzodesKapcsolat(title, text, create);
    test::inForceMasterData(c);
    bench::tomeges(
        c, kRows, QStringLiteral("allomany"),
        QStringLiteral("ktvszam, fobiztkod, uzletkoto, modozatkod, szerzodoneve, evesdij, szerzirszam"),
        QStringLiteral("'P' || i, 6, '12', 'B2', 'Tulaj ' || i, 1000.0, '1011'"));
    bench::tomeges(c, kRows, QStringLiteral("szerzek"), QStringLiteral("KTVSZAM, Tarifaazonosito"),
                   QStringLiteral("'K' || i, 'x' || i"));
    out() << QStringLiteral("  %1 in-force rows, %1 contracts\n").arg(kRows);

    const bench::Eredmeny bare = bench::mer(kRuns, [&](int i) {
        const QString szam = QStringLiteral("p%1").arg(kRows / 2 + i);
        c.query(QStringLiteral("SELECT * FROM allomany WHERE %1 LIMIT 1")
                    .arg(c.dialect().textEquals(QStringLiteral("ktvszam"))),
                {szam});
        c.scalar(QStringLiteral("SELECT COUNT(*) FROM szerzek WHERE %1")
                     .arg(c.dialect().textEquals(QStringLiteral("KTVSZAM"))),
                 {szam});
    });
    const bench::Eredmeny load = bench::ajanlatBetoltesek(
        kRuns,
        [](int i) {
            test::OfferRecorder r = test::recorder(QStringLiteral("alp%1").arg(kRows * 3 / 5 + i));
            r.pickerChoice = 13;
            return r;
        },
        [&](test::OfferRecorder& r) { contracts::ajanlatMegmutat(c, r); });
    bench::sor(QStringLiteral("in-force row load with a new holder (budget 50 ms)"), load, bare,
               QStringLiteral("bare key reads"));
    resetMunkamenet();
}

}  // namespace

int main(int argc, char** argv) {
    return bench::szerzodesBench(argc, argv, QStringLiteral("kelvora_bench_inforcerow"), run);
}
