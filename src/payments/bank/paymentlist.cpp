/*
 * Reads payer rows for display and for labels, and writes nothing. One query lists the rows that
 * no item has brought in up to a bank date; the other lists the rows tied to one item, with the
 * link column chosen by the legal title. Both share one sort order and give the same extra
 * columns, so the caller can show either result the same way.
 */
#include "payments/bank/paymentlist.h"

#include "db/connection.h"

namespace kelvora::payments {

namespace {

constexpr int kHandlingFeeTitle = 52;

// The CASE puts rows with a null dijeloleg first whatever the database's own null placement, and
// ID keeps equal amounts in a fixed order.
const char* const kOrder = " ORDER BY CASE WHEN B.dijeloleg IS NULL THEN 0 ELSE 1 END, B.dijeloleg, B.ID";

}  // namespace

db::ResultSet paymentList(db::Connection& conn, const PaymentListRequest& r) {
    // The item and its legal title play no part here. A row with a null BANKDATUM fails the
    // comparison and stays out.
    if (r.collecting)
        return conn.query(
            QStringLiteral("SELECT COALESCE(B.SzerzodoNeve, U.ugnev) AS ugyfNev, B.*, "
                           "CAST(NULL AS VARCHAR(30)) AS AZONSZOVEG, B.dijeloleg AS osszeg "
                           "FROM D_BefizetokOsszevontLista B LEFT JOIN ugyfel U ON U.ugkod = B.ugyfelid "
                           "WHERE B.BankkivonatID IS NULL AND B.BANKDATUM <= ?") +
                QString::fromUtf8(kOrder),
            {r.valueDate});
    const QString incoming = r.legalTitle == kHandlingFeeTitle ? QStringLiteral("B.JBankkivonatID")
                                                               : QStringLiteral("B.BankkivonatID");
    // The item is bound three times. For item 7, a row with Felad = 7 shows elutaltosszeg, while a
    // row tied only by the link column shows dijeloleg.
    return conn.query(
        QStringLiteral(
            "SELECT COALESCE(B.SzerzodoNeve, U.ugnev) AS ugyfNev, B.*, CASE WHEN B.Tipus = 2 THEN "
            "S.SZLASZAM WHEN B.Tipus = 3 THEN C.CSEKK_AZON END AS AZONSZOVEG, CASE WHEN B.Felad = ? "
            "THEN B.elutaltosszeg ELSE B.dijeloleg END AS osszeg FROM D_BefizetokOsszevontLista B LEFT "
            "JOIN ugyfel U ON U.ugkod = B.ugyfelid LEFT JOIN SZLA S ON S.AZON = B.AZONOSITO LEFT JOIN "
            "CSEKK_FEJ C ON C.AZON = B.AZONOSITO WHERE B.Felad = ? OR %1 = ?")
                .arg(incoming) +
            QString::fromUtf8(kOrder),
        {r.item, r.item, r.item});
}

QString payerLabel(db::Connection& conn, const QString& identifier) {
    const db::ResultSet rs = conn.query(
        QStringLiteral(
            "SELECT szerzodoneve, modozat FROM D_BefizetokOsszevontLista WHERE oszlop2 = ? ORDER BY ID "
            "LIMIT 1"),
        {identifier});
    // A row that is found gives at least the blank, so an empty label means that no row matched.
    if (rs.recordCount() == 0) return {};
    return rs.at(0, 0).toString() + QLatin1Char(' ') + rs.at(0, 1).toString();
}

}  // namespace kelvora::payments
