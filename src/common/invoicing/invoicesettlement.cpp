/*
 * Lists the open invoices for an account and books a bank item against one of them. Settlement
 * marks the item, reads its amount and value date, updates the invoice and then commits. Refusals
 * come back as text; an empty optional means success.
 */
#include "common/invoicing/invoicesettlement.h"

#include "common/rules/datevalue.h"
#include "db/connection.h"
#include "db/rowversion.h"
#include "db/schema.h"
#include "db/transaction.h"
#include "db/utf8list.h"

#include <QDate>

namespace kelvora::invoicing {

void registerInvoiceSettlementSchema() {
    db::Schema::addProvisionalTable({QStringLiteral("SZLA"), db::utf8List({"TELJ INTEGER", "KIEGY DATE",
                                                                           "BefizOsszeg DOUBLE PRECISION"})});
}

db::ResultSet nyitottSzamlak(db::Connection& conn, const QString& szamlaszam) {
    // A NULL TELJ counts as open. The date bound is strict, so an invoice issued on 2010.01.01
    // itself is left out.
    return conn.query(
        QStringLiteral(
            "SELECT S.AZON, S.SZLASZAM, S.PNEV, S.BERT, S.SZTELJ, S.FIZHAT FROM SZLA S "
            "JOIN biztosit B ON S.PARTNER = B.BiztKod "
            "WHERE B.UGYNOKKOD = ? AND COALESCE(S.TELJ, 0) = 0 AND S.SZKELT > ? ORDER BY S.AZON DESC"),
        {szamlaszam, QDate(2010, 1, 1)});
}

std::optional<QString> szamlaKiegyenlit(db::Connection& conn, const QVariant& tetelAzon,
                                        const QVariant& szamlaAzon) {
    db::Transaction tx(conn);
    // Only the workstation that marks the item settles with it: the mark comes first, and the item
    // is read under it.
    if (conn.execute(
            QStringLiteral("UPDATE D_Bankkivonat SET Feldolgozva = 1 WHERE Azon = ? AND Feldolgozva = 0"),
            {tetelAzon}) == 0) {
        // No row changed: this tells a processed item from an unknown key.
        const bool van = conn.query(QStringLiteral("SELECT 1 FROM D_Bankkivonat WHERE Azon = ?"), {tetelAzon})
                             .recordCount() > 0;
        return van ? QStringLiteral("Ezzel a banki tétellel már kiegyenlítettek egy számlát.")
                   : QStringLiteral("A banki tétel nem található.");
    }
    const db::ResultSet t =
        conn.query(QStringLiteral("SELECT Erteknap, Osszeg FROM D_Bankkivonat WHERE Azon = ?"), {tetelAzon});
    const QVariant osszeg = t.at(0, 1).isNull() ? QVariant(0.0) : QVariant(t.at(0, 1).toDouble());
    // SQL assigns from the row's old values, so the amount is bound twice, once for each sum. With
    // BERT 1000 and 600 paid, an item of 400 gives TELJ 1, one of 300 gives 0.
    const int n = conn.execute(
        QStringLiteral(
            "UPDATE SZLA SET BefizOsszeg = COALESCE(BefizOsszeg, 0) + ?, KIEGY = ?, "
            "TELJ = CASE WHEN COALESCE(BefizOsszeg, 0) + ? >= COALESCE(BERT, 0) THEN 1 ELSE 0 END, "
            "%1 WHERE AZON = ?")
            .arg(db::rowVersionBump()),
        {osszeg, datumErtekbol(t.at(0, 0)), osszeg, szamlaAzon});
    // Returns before the commit, so the item's mark isn't kept either.
    if (n == 0) return QStringLiteral("A számla nem található.");
    tx.commit();
    return std::nullopt;
}

}  // namespace kelvora::invoicing
