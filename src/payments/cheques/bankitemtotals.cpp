/*
 * Reads both amounts with one single-value query each, keyed by the item, and leaves comparing
 * them to the caller.
 */
#include "payments/cheques/bankitemtotals.h"

#include "db/connection.h"

namespace kelvora::payments {

BankItemTotals bankItemTotals(db::Connection& conn, long long item) {
    BankItemTotals t;
    t.item = conn.scalar(QStringLiteral("SELECT Osszeg FROM D_BankSzamlaDijszedeshez WHERE ID = ?"), {item})
                 .toDouble();
    t.recorded =
        conn.scalar(QStringLiteral(
                        "SELECT SUM(DijEloleg) FROM D_BefizetokOsszevontLista WHERE BankkivonatID = ?"),
                    {item})
            .toDouble();
    return t;
}

}  // namespace kelvora::payments
