// Times the work of vehicles and transfers on both backends, each beside a bare baseline: the
// holdings transfer of 100,000 of 1,000,000 contracts and 50,000 of 500,000 clients (baseline:
// those rows updated by key), a 4-character plate prefix among 1,000,000 vehicles (baseline: the
// bare range select) and 100,000 transfers written to the list file (baseline: a bare select and
// the same writer).
#include "benchbackends.h"
#include "benchsetup.h"
#include "clients/clientsregistration.h"
#include "common/invoicing/invoicingrules.h"
#include "common/procedures/commonregistration.h"
#include "common/rules/listexport.h"
#include "contracts/contractsregistration.h"
#include "db/coreschema.h"
#include "db/keylist.h"
#include "db/transaction.h"
#include "fleets/fleetsregistration.h"
#include "fleets/holdings.h"
#include "fleets/transfers.h"
#include "fleets/vehicles.h"
#include "masterdata/masterdataregistration.h"
#include "reports/reportsregistration.h"

#include <QApplication>

using namespace kelvora;
using namespace kelvora::bench;

namespace {

// Loads the data for all three measurements in one transaction. Agents 11 and 12 are the two sides
// of the holdings transfer, while 13 holds the nine tenths that must stay untouched.
void fill(db::Connection& c) {
    db::Transaction tx(c);
    c.execute(
        QStringLiteral("INSERT INTO Uzkot (UKKOD, UKNEV, \"ÜkKódRégi\", UKJUTTAB) VALUES (11, 'Régi Ügynök', "
                       "'R1', 0), (12, 'Új Ügynök', 'U1', 0), (13, 'Más Ügynök', 'M1', 0)"));
    c.execute(QStringLiteral("INSERT INTO Ugyfel (UGKOD, UGNEV, UGUZKOT) SELECT i, 'Ügyfél ' || CAST(i AS "
                             "VARCHAR(10)), CASE WHEN i % 10 = 0 THEN 11 ELSE 13 END FROM (%1) n")
                  .arg(szamsor(c, 500000)));
    // Every tenth contract goes to agent 11, which makes 100,000. Clients are dealt out by 1 + i %
    // 500000, so each has two contracts: client 1 has numbers 500000 and 1000000.
    c.execute(QStringLiteral(
                  "INSERT INTO szerzek (\"Szerződéssorszám\", KTVSZAM, SZERZODO, UZKOTO1, BIZTOSIT) SELECT "
                  "i, 'K' || CAST(i AS VARCHAR(10)), 1 + i % 500000, CASE WHEN i % 10 = 0 THEN 11 ELSE 13 "
                  "END, 1 FROM (%1) n")
                  .arg(szamsor(c, 1000000)));
    // The two letters repeat every 676 rows, and the number after them keeps each plate unique:
    // row 26 becomes AB100026. The prefix AB10 matches 163 plates, those with the letters AB whose
    // number starts with 10, from both the six-digit and the seven-digit numbers.
    c.execute(
        QStringLiteral(
            "INSERT INTO d_gepj (rendszam) SELECT SUBSTR('ABCDEFGHIJKLMNOPQRSTUVWXYZ', 1 + i % 26, 1) || "
            "SUBSTR('ABCDEFGHIJKLMNOPQRSTUVWXYZ', 1 + (i / 26) % 26, 1) || CAST(100000 + i AS "
            "VARCHAR(10)) FROM (%1) n")
            .arg(szamsor(c, 1000000)));
    c.execute(
        QStringLiteral("INSERT INTO Biztosit (BiztKod, BiztNeve, \"Főbiztosító\") VALUES (1, 'Alfa', "
                       "(SELECT \"RövidNév\" FROM \"főbiztosító\" ORDER BY ID LIMIT 1))"));
    // The client number i * 5 - 4 runs from 1 to 499996, so every transfer points to a client
    // loaded above. The date they share lies inside the filter used in run.
    c.execute(QStringLiteral(
                  "INSERT INTO \"Örökítések\" (UgKod, \"FőModKód\", ktvszam, \"LeadásDátum\", \"Állapot\", "
                  "\"Főbiztosító\", \"Biztosító\") SELECT i * 5 - 4, 21, 'Ö' || CAST(i AS VARCHAR(10)), ?, "
                  "0, (SELECT \"RövidNév\" FROM \"főbiztosító\" ORDER BY ID LIMIT 1), 1 FROM (%1) n")
                  .arg(szamsor(c, 100000)),
              {QDate(2004, 1, 1)});
    tx.commit();
    c.refreshStatistics(QStringLiteral("szerzek"));
    c.refreshStatistics(QStringLiteral("Ugyfel"));
    c.refreshStatistics(QStringLiteral("d_gepj"));
}

void run(const QString& title, const QString& text, bool create) {
    db::Connection& c = foKapcsolatNyitasa(title, text, create);
    fill(c);
    // holdings: agent 11 to 12 and back, the contracts' first position and the clients' too
    int from = 11, to = 12;
    // Swapping the agents after each run lets the next one find the same rows to move; with fixed
    // agents the second run would have nothing left to transfer.
    const Eredmeny holdings = mer(3, [&](int) {
        fleets::transferHoldings(c, fleets::HoldingsTransfer{from, to, {true, false, false}, true});
        std::swap(from, to);
    });
    // Lists the rows that fill gave to agent 11, the multiples of ten, outside the timing. They
    // are worked out by the same rule and not queried, so it does not matter which agent holds
    // them by now.
    QVector<qint64> contractKeys, clientKeys;
    for (qint64 i = 10; i <= 1000000; i += 10) contractKeys << i;
    for (qint64 i = 10; i <= 500000; i += 10) clientKeys << i;
    // The agent alternates between 11 and 12 from run to run, so the rows change each time. Both
    // updates share one transaction.
    const Eredmeny byKey = mer(3, [&](int i) {
        db::Transaction tx(c);
        db::executeForKeys(c, QStringLiteral("UPDATE szerzek SET UZKOTO1 = ? WHERE %1"),
                           QStringLiteral("\"Szerződéssorszám\""), contractKeys, {11 + i % 2});
        db::executeForKeys(c, QStringLiteral("UPDATE Ugyfel SET UGUZKOT = ? WHERE %1"),
                           QStringLiteral("UGKOD"), clientKeys, {11 + i % 2});
        tx.commit();
    });
    sor(QStringLiteral("holdings transfer, 100000 contracts and 50000 clients"), holdings, byKey,
        QStringLiteral("updated by key"));

    const Eredmeny prefix = mer(20, [&](int) { fleets::vehiclesByPlate(c, QStringLiteral("AB10")); });
    // The half-open range is the prefix written as bounds: raising the last character gives AB11,
    // so AB100026 falls inside and AB110000 does not.
    const Eredmeny range = mer(20, [&](int) {
        c.query(QStringLiteral("SELECT id, rendszam FROM d_gepj WHERE rendszam >= ? AND rendszam < ?"),
                {QStringLiteral("AB10"), QStringLiteral("AB11")});
    });
    sor(QStringLiteral("plate prefix AB10 among 1000000 vehicles"), prefix, range,
        QStringLiteral("bare range select"));

    // The list files go to a temporary directory that is removed when run returns. The empty
    // handler takes the place of opening the written file, which would otherwise disturb the
    // timing.
    QTemporaryDir dir;
    qputenv("KELVORA_DATA", dir.path().toUtf8());
    setListaFajlMegnyito([](const QString&) {});
    fleets::TransferListFilter f;
    // Wide enough to take in 1 January 2004, the date of all loaded transfers, so the list writes
    // all 100,000 rows as the baseline does.
    f.from = QDate(1980, 1, 1);
    f.to = QDate(2005, 12, 31);
    const Eredmeny list = mer(3, [&](int) { fleets::writeTransferList(c, f); });
    const Eredmeny bare = mer(3, [&](int) {
        ListaExportIr(c.query(QStringLiteral("SELECT * FROM \"Örökítések\"")), QStringLiteral("Alap"));
    });
    sor(QStringLiteral("100000 transfers to the list file"), list, bare,
        QStringLiteral("bare select and write"));
    // Must stay the last step, because c refers to this connection.
    munkamenet().FoKapcsolat.reset();
}

}  // namespace

// The registrations come before mindketAdatbazison, since run opens its database and fills tables
// belonging to these subsystems.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    bench::registerInvoicingBase();
    clients::registerClients();
    contracts::registerContracts();
    reports::registerReports();
    fleets::registerFleets();
    return mindketAdatbazison(QStringLiteral("kelvora_bench_fleets"), run);
}
