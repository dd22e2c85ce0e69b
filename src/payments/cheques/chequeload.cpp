/*
 * Books the current postal list against one bank item. It first compares the totals, then reads
 * the list and resolves each payer into a booking held in memory, and only then opens the job
 * transaction. Inside it the totals are compared again, the item is claimed, and the bookings go
 * out through two row batches, one for payments and one for commission items. Slow look-ups thus
 * happen before the lock is taken, and a refusal at either comparison leaves the tables as they
 * were.
 */
#include "payments/cheques/chequeload.h"

#include "db/claim.h"
#include "db/connection.h"
#include "db/rowbatch.h"
#include "db/rowversion.h"
#include "payments/cheques/chequejobs.h"
#include "payments/cheques/insurername.h"

namespace kelvora::payments {

QString unbalancedText() {
    return QStringLiteral(
        "A bankszámlán szereplő összeg nem egyezik a betöltendő tételek összegével!\n"
        "A betöltés nem sikerült!");
}

QString nothingToLoadText() {
    return QStringLiteral("Nincs betöltendő adat.");
}

// The item balances when its amount equals the list plus the net amount already recorded. An item
// of 50000 with 6000 recorded and 1000 forwarded has 5000 recorded net, so the list must total
// 45000. Sums over no rows are null and count as 0.
ChequeLoadTotals chequeLoadTotals(db::Connection& conn, qint64 item) {
    ChequeLoadTotals t;
    t.pending = conn.scalar(QStringLiteral("SELECT SUM(BefizOsszeg) FROM pek")).toDouble();
    // Without an item the other two amounts stay 0, so only the list total is meaningful to the
    // caller.
    if (item == 0) return t;
    t.item = conn.scalar(QStringLiteral("SELECT Osszeg FROM D_BankSzamlaDijszedeshez WHERE ID = ?"), {item})
                 .toDouble();
    t.recorded =
        conn.scalar(QStringLiteral("SELECT SUM(Befizetett) FROM d_befizetesek WHERE BankkivonatID = ?"),
                    {item})
            .toDouble() -
        conn.scalar(QStringLiteral("SELECT SUM(ElutaltOsszeg) FROM D_tovabbutalasok WHERE Felad = ?"), {item})
            .toDouble();
    return t;
}

namespace {

struct Pending {
    QString payer;
    double paid = 0;
    QDate day;
};

// Fetches the number and date of the statement the item belongs to, which are copied into each
// payment row. If the join finds no statement, only the item's key is filled in.
BankItemRef itemRef(db::Connection& conn, qint64 item) {
    const db::ResultSet rs =
        conn.query(QStringLiteral("SELECT K.kivonat, K.datum FROM D_BankSzamlaDijszedeshez T "
                                  "JOIN D_Bank_Kivonat K ON K.ID = T.Szamlaszam WHERE T.ID = ?"),
                   {item});
    BankItemRef r;
    r.item = item;
    if (rs.recordCount() > 0) {
        r.statementNumber = rs.at(0, 0).toString();
        r.statementDate = rs.at(0, 1);
    }
    return r;
}

}  // namespace

ChequeLoadOutcome loadChequePayments(db::Connection& conn, qint64 item, PaymentSources& sources,
                                     const QVariant& user, const std::function<void(int)>& progress) {
    ChequeLoadOutcome out;
    if (item == 0 || !chequeLoadTotals(conn, item).balanced()) {
        // With no item chosen, an empty list is reported as nothing to load; any other failure
        // here gets the balance message.
        out.refusal =
            item == 0 && chequeLoadTotals(conn, 0).pending == 0 ? nothingToLoadText() : unbalancedText();
        return out;
    }
    QVector<Pending> pending;
    const db::ResultSet list =
        conn.query(QStringLiteral("SELECT befizeto, BefizOsszeg, befizetsdatuma FROM pek ORDER BY RekordID"));
    for (const auto& r : list.rows()) pending.append({r[0].toString(), r[1].toDouble(), r[2].toDate()});
    // Reached with an empty list when the item's amount is already fully recorded, because the
    // totals then balance with 0 pending.
    if (pending.isEmpty()) {
        out.refusal = nothingToLoadText();
        return out;
    }

    // Every payment resolved before anything is written.
    sources.prefetchCurrentList();
    MainInsurerNames names(conn);
    const auto insurerName = [&](const QVariant& code) { return names.name(code); };
    QVector<PaymentBooking> bookings;
    bookings.reserve(pending.size());
    int done = 0;
    for (const Pending& p : pending) {
        ResolvedPayment r = sources.resolve(p.payer);
        if (!r.problem.isEmpty()) {
            out.unresolved << r.problem;
            // A default source has the kind UnknownPayer, so bookPayment records the whole amount
            // in one row marked -1 and the load goes on. Anything the failed look-up had filled in
            // is dropped.
            r.source = PaymentSource();
        }
        bookings << bookPayment(p.payer, r.source, p.paid, p.day, insurerName);
        if (progress) progress(++done);
    }

    const BankItemRef ref = itemRef(conn, item);
    db::JobTransaction tx(conn, kChequeLoadJob);
    // Repeated under the lock because resolving can take time, and another workstation may have
    // recorded payments on the item or changed the list total since the first comparison.
    if (!chequeLoadTotals(conn, item).balanced()) {
        out.refusal = unbalancedText();
        return out;
    }
    // The condition matches only an item not yet loaded, so a second load of the same item finds
    // no row to claim. The flag is set before the rows are written, but both become visible
    // together at the commit.
    db::claimAll(conn,
                 QStringLiteral("UPDATE D_BankSzamlaDijszedeshez SET ") + db::rowVersionBump() +
                     QStringLiteral(", Betoltve = 1 WHERE "
                                    "(Betoltve IS NULL OR Betoltve = 0) AND %1"),
                 QStringLiteral("ID"), {item});
    // The day is read once from the database, so the rows of one load share it whatever the
    // workstation's clock says.
    const QVariant today = conn.scalar(QStringLiteral("SELECT ") + conn.dialect().today());
    db::RowBatch rows(conn, QStringLiteral("d_befizetesek"),
                      {QStringLiteral("CsekkAzon"),       QStringLiteral("Biztosito"),
                       QStringLiteral("Modozat"),         QStringLiteral("Rendszam"),
                       QStringLiteral("SzerzodoNeve"),    QStringLiteral("SzerzCimIrszam"),
                       QStringLiteral("SzerzCimVaros"),   QStringLiteral("SzerzCimUtca"),
                       QStringLiteral("Befizetett"),      QStringLiteral("DijElolegKelvoraban"),
                       QStringLiteral("MABISZdij"),       QStringLiteral("KtvSzam"),
                       QStringLiteral("Ajanlatszam"),     QStringLiteral("BefizetesDatum"),
                       QStringLiteral("Lezart"),          QStringLiteral("Felad"),
                       QStringLiteral("BankkivonatAzon"), QStringLiteral("BankkivonatDatum"),
                       QStringLiteral("BankkivonatID"),   QStringLiteral("Tipus"),
                       QStringLiteral("Rogzitette"),      QStringLiteral("rogzdat")});
    db::RowBatch items(conn, QStringLiteral("d_szerz_szlak"),
                       {QStringLiteral("szerzid"), QStringLiteral("idoszaktol"), QStringLiteral("idoszakig"),
                        QStringLiteral("osszeg"), QStringLiteral("jutszaz"), QStringLiteral("jutosszeg"),
                        QStringLiteral("valuta"), QStringLiteral("jvaluta"), QStringLiteral("arfolyam")});
    const QVariant noNumber(QMetaType::fromType<qlonglong>());
    for (const PaymentBooking& b : bookings) {
        for (const PaymentRow& r : b.rows) {
            bool number = false;
            // The postcode column takes a number: a missing postcode or one that is not all digits
            // is stored as a typed null instead of 0.
            const qlonglong postcode = r.postcode.toString().toLongLong(&number);
            // a text the payer's source lacks is stored as the empty text (the forward lists and
            // the completion look for "" where no proposal number is known yet)
            const auto text = [](const QString& t) { return t.isNull() ? QStringLiteral("") : t; };
            rows.add({r.cheque,
                      text(r.insurer),
                      text(r.mode),
                      text(r.plate),
                      text(r.name),
                      number ? QVariant(postcode) : noNumber,
                      text(r.town),
                      text(r.street),
                      r.amount,
                      r.advance,
                      r.mabisz,
                      text(r.policyNumber),
                      text(r.proposalNumber),
                      r.paymentDate,
                      r.closed,
                      0,
                      ref.statementNumber,
                      ref.statementDate,
                      ref.item,
                      r.type,
                      user,
                      today});
            ++out.rows;
            // Checked after each row, as one payment can add up to three; the batch therefore
            // never holds more than 1000 rows.
            if (rows.size() >= 1000) rows.flush();
        }
        // The agent's share is stored as 50 percent: a fee of 3000 gives osszeg 3000, jutszaz 50
        // and jutosszeg 1500. The period starts and ends on the payment day, and the contract is
        // null when the source named none.
        if (b.commission)
            items.add({b.commission->contract ? QVariant(qlonglong(*b.commission->contract)) : noNumber,
                       b.commission->day, b.commission->day, b.commission->amount, 50,
                       b.commission->amount / 2, 0, 0, 1});
        if (items.size() >= 1000) items.flush();
    }
    // The last partial batches have to go out before the commit to belong to the same transaction
    // as the claim.
    rows.flush();
    items.flush();
    tx.commit();
    out.payments = int(pending.size());
    return out;
}

}  // namespace kelvora::payments
