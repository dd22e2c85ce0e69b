/*
 * Gathers open rows of D_BefizetokOsszevontLista into numbered batches and reads batches back. A
 * row is open while tovabbutal is null; closing gives the open rows one shared number and time.
 * batchList offers those numbers, newest first, and batchItems takes a number, or 0 for rows
 * without one.
 */
#include "payments/bank/batches.h"

#include "db/claim.h"
#include "db/connection.h"
#include "db/rowversion.h"
#include "payments/bank/bankjobs.h"

namespace kelvora::payments {

// Returns 0 when nothing is open. That cannot be mistaken for a batch, as numbering starts at 1: a
// highest number of 7 gives 8.
int closeForwardingBatch(db::Connection& conn) {
    db::JobTransaction tx(conn, kBatchJob);
    const db::ResultSet open = conn.query(
        QStringLiteral("SELECT ID FROM D_BefizetokOsszevontLista WHERE Tipus > 1 AND tovabbutal IS NULL"));
    if (open.recordCount() == 0) return 0;
    QVector<qint64> keys;
    for (const auto& r : open.rows()) keys << r[0].toLongLong();
    const int batch =
        conn.scalar(QStringLiteral("SELECT COALESCE(MAX(tovabbutal), 0) + 1 FROM D_BefizetokOsszevontLista"))
            .toInt();
    // The inner %1 survives the formatting as a placeholder for claimAll's condition on the keys.
    // Repeating the open test in the WHERE keeps a row closed since the read from being
    // renumbered.
    db::claimAll(conn,
                 QStringLiteral("UPDATE D_BefizetokOsszevontLista SET ") + db::rowVersionBump() +
                     QStringLiteral(", tovabbutal = ?, tovabbutaldatum = %1 WHERE "
                                    "tovabbutal IS NULL AND Tipus > 1 AND %2")
                         .arg(conn.dialect().now(), QStringLiteral("%1")),
                 QStringLiteral("ID"), keys, {batch});
    tx.commit();
    return batch;
}

db::ResultSet batchList(db::Connection& conn) {
    return conn.query(
        QStringLiteral("SELECT DISTINCT tovabbutal, tovabbutaldatum FROM D_BefizetokOsszevontLista "
                       "WHERE Tipus > 1 AND tovabbutal IS NOT NULL ORDER BY tovabbutal DESC"));
}

db::ResultSet batchItems(db::Connection& conn, int batch) {
    if (batch == 0)
        return conn.query(
            QStringLiteral("SELECT * FROM d_dijutalas WHERE tovabbutal IS NULL ORDER BY ktvszam"));
    return conn.query(QStringLiteral("SELECT * FROM d_dijutalas WHERE tovabbutal = ? ORDER BY ktvszam"),
                      {batch});
}

// The older window takes names from closed rows, the newer from rows not closed. NULL is tested
// separately because NULL <> 1 is not true in SQL.
db::ResultSet insurerChoices(db::Connection& conn, bool olderWindow) {
    // the distinct names first, then their order (an order by an expression needs its own SELECT)
    const QString names =
        olderWindow ? QStringLiteral(
                          "SELECT DISTINCT biztosito FROM D_BefizetokOsszevontLista WHERE lezart = 1 "
                          "AND biztosito IS NOT NULL")
                    : QStringLiteral(
                          "SELECT DISTINCT Biztosito AS biztosito FROM d_befizetesek WHERE (Lezart IS "
                          "NULL OR Lezart <> 1) AND Biztosito IS NOT NULL");
    return conn.query(QStringLiteral("SELECT * FROM (%1) n ORDER BY %2")
                          .arg(names, conn.dialect().orderByText(QStringLiteral("n.biztosito"))));
}

}  // namespace kelvora::payments
