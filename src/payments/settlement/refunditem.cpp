/*
 * Stores a bank item typed in by hand, with extra steps when its title makes it a refund, and
 * reads the title list and payer address that refund entry uses. saveRefundItem checks the input
 * in turn and returns the first failure as a refusal before its transaction begins. It then
 * rewrites the ticked payer rows for a refund, hands the item to savePayerItem and, for a new
 * incoming item with a client but no ticked row, inserts a payer row afterwards. One commit covers
 * these writes together.
 */
#include "payments/settlement/refunditem.h"

#include "common/rules/legacy.h"
#include "db/claim.h"
#include "db/connection.h"
#include "db/rowversion.h"
#include "payments/bank/bankjobs.h"

namespace kelvora::payments {

QString refundAmountText() {
    return QStringLiteral("Érvénytelen összeg!");
}
QString refundTitleText() {
    return QStringLiteral("Jogcím nincs megadva!");
}
QString refundChequeText() {
    return QStringLiteral("Érvénytelen csekkszám!");
}
QString refundClientText() {
    return QStringLiteral("Az ügyfelet ki kell választani!");
}

// Title 38 is offered by refundTitleList too but is not one of these, so it needs no client and
// skips the rewriting of the ticked payer rows.
bool isRefundTitle(int title) {
    return title == 32 || title == 45;
}

RefundOutcome saveRefundItem(db::Connection& conn, const db::Versioned<RefundItem>& item) {
    RefundItem r = item.record;
    RefundOutcome out;
    const double amount = legacy::valDecimalComma(r.amountText);
    if (r.amountText.trimmed().isEmpty() || amount == 0) {
        out.refusal = refundAmountText();
        return out;
    }
    if (!r.titleChosen) {
        out.refusal = refundTitleText();
        return out;
    }
    if (r.titleKind == 2) {
        out.refusal = refundChequeText();
        return out;
    }
    const bool refund = isRefundTitle(r.item.legalTitle);
    if (refund && !r.client) {
        out.refusal = refundClientText();
        return out;
    }
    r.item.amount = amount;

    // The items' lock, the one every bank item takes: the renaming below and the item's payer rows
    // are claimed together, and a refund that another workstation stored meanwhile from the same
    // list leaves nothing of this one.
    db::JobTransaction tx(conn, kItemJob);
    if (refund) {
        const RefundClient& c = *r.client;
        bool number = false;
        // The address is cut by position: "1234 Town" gives postcode 1234 and, from index 5,
        // "Town". If the first four characters are no number, a null of integer type is written
        // instead.
        const int postcode = c.address.left(4).toInt(&number);
        // The LIKE test keeps the suffix from being added twice when a row is saved again: "X"
        // becomes "X - visszautalás" and then stays so. A null biztosito fails the test and ends
        // up as the suffix alone.
        for (const MarkedPayer& m : r.ticked)
            conn.execute(
                QStringLiteral("UPDATE D_BefizetokOsszevontLista SET ") + db::rowVersionBump() +
                    QStringLiteral(", biztosito = CASE WHEN biztosito LIKE ? "
                                   "THEN biztosito ELSE COALESCE(biztosito, '') || ? END, szerzodoneve = ?, "
                                   "szerzcimirszam = ?, szerzcimvaros = ?, szerzcimutca = ? WHERE ID = ?"),
                {QStringLiteral("% - visszautalás"), QStringLiteral(" - visszautalás"), c.name,
                 number ? QVariant(postcode) : QVariant(QMetaType::fromType<int>()), c.address.mid(5),
                 c.street, m.payerRow});
    }
    PayerItem p;
    p.item = r.item;
    p.titleClass = r.titleKind;
    // A new incoming item takes its payer row after the first ticked one.
    if (r.titleKind == 3 && !r.ticked.isEmpty()) p.chosenPayer = r.ticked.first().payerRow;
    p.marked = r.ticked;
    p.stored = r.stored;
    out.item = savePayerItem(conn, {p, item.version}, &out.offers);
    // With no ticked candidate a new incoming item's payer row is made from the chosen client.
    if (r.titleKind == 3 && r.item.key == 0 && r.ticked.isEmpty() && r.client) {
        bool number = false;
        const int postcode = r.client->address.left(4).toInt(&number);
        // Runs after savePayerItem because the new payer row refers to the item by the id that
        // call returned.
        conn.execute(QStringLiteral(
                         "INSERT INTO D_BefizetokOsszevontLista (szerzodoneve, szerzcimirszam, "
                         "szerzcimvaros, szerzcimutca, dijeloleg, BANKKIVONATID) VALUES (?, ?, ?, ?, ?, ?)"),
                     {r.client->name, number ? QVariant(postcode) : QVariant(QMetaType::fromType<int>()),
                      r.client->address.mid(5), r.client->street, amount, out.item});
    }
    tx.commit();
    return out;
}

db::ResultSet refundTitleList(db::Connection& conn) {
    return conn.query(
        QStringLiteral(
            "SELECT AZON, NEV, ERTEK FROM szotar WHERE TKOD = '8' AND AZON IN (32, 38, 45) ORDER BY ") +
        conn.dialect().orderByText(QStringLiteral("NEV")));
}

PayeeAddress payerAddress(db::Connection& conn, qint64 payerRow) {
    const db::ResultSet rs =
        conn.query(QStringLiteral("SELECT SzerzodoNeve, szerzcimirszam, szerzcimvaros, szerzcimutca FROM "
                                  "D_BefizetokOsszevontLista WHERE ID = ?"),
                   {payerRow});
    // An unknown payer row gives an address of empty strings; null columns read as empty too.
    if (rs.recordCount() == 0) return {};
    const auto text = [&](int c) { return rs.at(0, c).isNull() ? QString() : rs.at(0, c).toString(); };
    return {text(0), text(1), text(2), text(3)};
}

}  // namespace kelvora::payments
