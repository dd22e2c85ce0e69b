// Times the stationery register's heavy work beside a bare statement of the same rows: the intake
// of 100,000 serials beside one set-based insert, the four count blocks over 1,000,000 register
// rows beside one grouped count, and the reservation of 10,000 serials beside one bare update; on
// the embedded database and, when KELVORA_TEST_PG holds a connection text, on PostgreSQL in a
// database this program creates and drops. Prints milliseconds and the ratios; not a test.
#include "benchbackends.h"
#include "common/rules/session.h"
#include "db/procedures.h"
#include "db/transaction.h"
#include "shell/registration.h"
#include "stationery/stationerykinds.h"
#include "stationery/stationeryregister.h"

#include <QApplication>

using namespace kelvora;
using namespace kelvora::stationery;
using kelvora::bench::out;

namespace {

constexpr int kIntake = 100000;
constexpr int kRegister = 1000000;
constexpr int kReserve = 10000;

void run(const QString& title, const QString& text, bool create) {
    db::Connection& c = bench::foKapcsolatNyitasa(title, text, create);
    const QString insurer =
        c.scalar(QStringLiteral("SELECT MIN(\"RövidNév\") FROM \"főbiztosító\"")).toString();
    c.execute(QStringLiteral(
                  "INSERT INTO \"Nyomtatványtipusok\" (AjBiztosit, AjTipus, AjNeve) VALUES (?, 22, 'A')"),
              {insurer});
    const int type = c.scalar(QStringLiteral("SELECT MAX(\"AjKód\") FROM \"Nyomtatványtipusok\"")).toInt();

    // intake of 100,000 serials, beside the same rows by one INSERT ... SELECT
    const bench::Eredmeny intake = bench::mer(1, [&](int) {
        receive(c, {insurer, QStringLiteral("X"), type, QStringLiteral("A"), QStringLiteral("1"),
                    QString::number(kIntake), 7});
    });
    const bench::Eredmeny bare = bench::mer(1, [&](int) {
        db::Transaction tx(c);
        c.execute(QStringLiteral(
                      "INSERT INTO \"Nyomtatványok\" (NyBiztosit, \"NySzáma\", \"NyÁllapot\", NyModozat) "
                      "SELECT ?, i, 1, -1 FROM (%1) n")
                      .arg(bench::szamsor(c, kIntake)),
                  {insurer});
        tx.commit();
    });
    bench::sor(QStringLiteral("intake of 100,000 serials"), intake, bare);

    // a register of 1,000,000 rows in all kinds and states, then the counts of state 1
    {
        db::Transaction tx(c);
        c.execute(QStringLiteral(
                      "INSERT INTO \"Nyomtatványok\" (NyBiztosit, \"NySzáma\", \"NyÁllapot\", NyModozat, "
                      "\"NyÜzletkötő\") SELECT ?, i + 1000000, 1 + i % 9, CASE i % 4 WHEN 0 THEN ? ELSE "
                      "-(i % 4) END, i % 50 FROM (%1) n")
                      .arg(bench::szamsor(c, kRegister - 2 * kIntake)),
                  {insurer, type});
        tx.commit();
        c.refreshStatistics(QStringLiteral("Nyomtatványok"));
    }
    const bench::Eredmeny count = bench::mer(5, [&](int) { counts(c, Received, QVariant()); });
    const bench::Eredmeny bareCount = bench::mer(5, [&](int) {
        c.query(QStringLiteral(
            "SELECT NyBiztosit, NyModozat, COUNT(*) FROM \"Nyomtatványok\" WHERE \"NyÁllapot\" = 1 "
            "GROUP BY NyBiztosit, NyModozat"));
    });
    bench::sor(QStringLiteral("counts over 1,000,000 rows"), count, bareCount);

    // reservation of 10,000 serials (and back), beside one bare update of the same range
    const bench::Eredmeny reserveRun = bench::mer(3, [&](int i) {
        const qint64 from = 1 + qint64(i) * kReserve;
        if (reserve(c, insurer, type, from, from + kReserve - 1) != Reservation::Reserved)
            qFatal("not reserved");
    });
    const bench::Eredmeny bareReserve = bench::mer(3, [&](int i) {
        const qint64 from = 50001 + qint64(i) * kReserve;
        c.execute(QStringLiteral(
                      "UPDATE \"Nyomtatványok\" SET \"NyÁllapot\" = 5 WHERE NyBiztosit = ? AND NyModozat = "
                      "? AND \"NySzáma\" >= ? AND \"NySzáma\" <= ? AND \"NyÁllapot\" = 1"),
                  {insurer, type, from, from + kReserve - 1});
    });
    bench::sor(QStringLiteral("reservation of 10,000 serials"), reserveRun, bareReserve);
    resetMunkamenet();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    programRegisztracio();
    return bench::mindketAdatbazison(QStringLiteral("kelvora_bench_stationery"), run);
}
