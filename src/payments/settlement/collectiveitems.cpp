/*
 * Offers commission items for an insurer's invoice and writes the chosen ones as invoice lines.
 * Both steps share the SQL expression kOpen, so an item is offered and billed by the same sum. The
 * offer is only a snapshot, which is why invoiceCollectiveItems works the sum out again before it
 * writes each line.
 */
#include "payments/settlement/collectiveitems.h"

#include "common/invoicing/invoicelines.h"
#include "db/claim.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "payments/settlement/settlementjobs.h"

namespace kelvora::payments {

namespace {

// The item's commission, less what invoice lines already carry, plus the commission of items
// linked to it through kszlaid. For example 10000 with 4000 invoiced and a linked item of -1000
// leaves 5000. COALESCE turns an empty sum into 0, as a NULL would make the whole result NULL. The
// enclosing query must name the item table D.
const QString kOpen = QStringLiteral(
    "D.jutosszeg - COALESCE((SELECT SUM(L.BERT) FROM SZLASOR L WHERE L.SZERZ_SZLA = D.id), 0) + "
    "COALESCE((SELECT SUM(K.jutosszeg) FROM d_szerz_szlak K WHERE K.kszlaid = D.id), 0)");

}  // namespace

// Items already on this invoice are left out even if part of their commission is still open. The
// invoice key is bound twice, for that test and for finding the insurer.
db::ResultSet collectiveItems(db::Connection& conn, qint64 invoice, qint64 currency) {
    return conn.query(
        QStringLiteral(
            "SELECT D.szlaszam, D.osszeg, V.kod, M.ModNeve AS modneve, S.KTVSZAM AS ktvszam, "
            "S.AJSZAM AS ajszam, D.idoszaktol, D.idoszakig, D.jutszaz, %1 AS jutossz, V.kod AS kod2, "
            "D.id FROM d_szerz_szlak D JOIN szerzek S ON S.\"Szerződéssorszám\" = D.szerzid "
            "LEFT JOIN szotar V ON V.AZON = D.valuta JOIN modozat M ON M.ModKod = S.MODOZAT "
            "WHERE NOT EXISTS (SELECT 1 FROM SZLASOR O WHERE O.SZLA = ? AND O.SZERZ_SZLA = D.id) "
            "AND D.jvaluta = ? AND S.BIZTOSIT = (SELECT PARTNER FROM SZLA WHERE AZON = ?) "
            "AND %1 > 0 ORDER BY S.KTVSZAM, D.idoszaktol")
            .arg(kOpen),
        {invoice, currency, invoice});
}

QString commissionArticleMissingText() {
    return QStringLiteral("Nincs jutalék cikk a cikktörzsben, a tételek nem kerültek számlázásra!");
}

CollectiveOutcome invoiceCollectiveItems(db::Connection& conn, qint64 invoice, qint64 currency,
                                         const QVector<qint64>& items) {
    CollectiveOutcome out;
    if (items.isEmpty()) return out;
    // When several articles have type 2, the one with the lowest AZON supplies the text, unit and
    // tax fields of each line.
    const db::ResultSet article = conn.query(
        QStringLiteral("SELECT AZON, MEGN, ME, AFA, SZJ FROM d_cikk WHERE tipus = 2 ORDER BY AZON"));
    if (article.recordCount() == 0) {
        out.refusal = commissionArticleMissingText();
        return out;
    }
    db::JobTransaction tx(conn, kCollectiveItemsJob);
    for (const qint64 item : items) {
        // The open commission read under the job's lock: what another invoice took meanwhile counts.
        const QVariant open =
            conn.scalar(QStringLiteral("SELECT %1 FROM d_szerz_szlak D WHERE D.id = ?").arg(kOpen), {item});
        // The sum is NULL when the item no longer exists. The exception leaves the transaction
        // uncommitted, so lines already written for earlier items are dropped too.
        if (open.isNull() || open.toDouble() <= 0) throw db::DbError(db::claimLostText());
        invoicing::SzamlaTetelRekord line;
        line.CIKKSZ = article.at(0, 0).toInt();
        line.MEGN = article.at(0, 1).toString();
        line.ME = article.at(0, 2).toInt();
        line.AFA = article.at(0, 3).toInt();
        line.VTSZ = article.at(0, 4).toString();
        line.MENNY = 1;
        line.AR = open.toDouble();
        line.SZERZ_SZLA = qint32(item);
        line.TETELSZAM = qint32(currency);
        invoicing::szamlaTetelMent(conn, 0, qint32(currency), qint32(invoice), line, true, 1, 1, QVariant());
        ++out.lines;
    }
    tx.commit();
    return out;
}

}  // namespace kelvora::payments
