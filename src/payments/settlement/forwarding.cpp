/*
 * Lists collected payments not yet forwarded and records their transfer to an insurer or a client.
 * unprocessedPayments works out the commission year, rate and kept commission of each payment, and
 * the caller hands the selected ones back in a TransferRequest. recordTransfer then checks the
 * request, marks the payments under a new transfer number and, for insurers, books the kept
 * commission. Marking and booking share one job transaction, so neither is stored without the
 * other.
 */
#include "payments/settlement/forwarding.h"

#include "commission/entry/receivedprocedures.h"
#include "db/claim.h"
#include "db/connection.h"
#include "db/dialect.h"
#include "db/rowversion.h"
#include "payments/settlement/settlementjobs.h"

#include <cmath>

namespace kelvora::payments {

// Counts 365 days, not a calendar year: a period starting 364 days after the contract is still in
// the first year, one starting 365 days after it is not. A missing date gives false, which leads
// the caller to the later-year rate.
bool firstYearPeriod(const QDate& periodStart, const QDate& contractStart) {
    if (!periodStart.isValid() || !contractStart.isValid()) return false;
    return periodStart < contractStart.addDays(365);
}

// Rounds to whole units, halves away from zero: 1050 at 15 percent is 157.5 and gives 158. The
// nudge takes the sign of the product, so -157.5 gives -158 in the same way.
double withheldCommission(double amount, double rate) {
    const double exact = amount * rate / 100.0;
    // A product that should end in exactly one half may come out a hair below it.
    return std::round(exact + std::copysign(1e-7, exact));
}

// Only an insurer's transfer goes by the payment's toPass figure; for any other kind the full
// amount counts.
double amountToPass(const ForwardedPayment& p, TransferPartner kind) {
    return kind == TransferPartner::Insurer ? p.toPass() : p.amount;
}

// A kind other than insurer or client gets an empty list without a query. Each of the two filters
// holds the one placeholder that the partner value fills.
QVector<ForwardedPayment> unprocessedPayments(db::Connection& conn, TransferPartner kind,
                                              const QVariant& partner) {
    QVector<ForwardedPayment> out;
    QString filter;
    if (kind == TransferPartner::Insurer)
        filter = QStringLiteral("F.\"RövidNév\" = ?");
    else if (kind == TransferPartner::Client)
        filter = QStringLiteral("S.SZERZODO = ?");
    else
        return out;
    // The rows are read by position below, so a column added or moved here shifts the indexes
    // there. The fleet table is joined with LEFT JOIN to keep payments that have no fleet line;
    // the inner joins drop a payment whose contract, notice or client is not found.
    const db::ResultSet rs = conn.query(
        QStringLiteral(
            "SELECT B.ID, U.ugnev, S.KTVSZAM, B.BefizOsszeg, DE.DE_KEZD, DE.DE_VEG, S.KEZDET, "
            "S.Sz_szJutTipus, "
            "M.MODJUTKPRI, M.MODFENPRI, S.MODOZAT, S.EDIJ, S.UZKOTO1, S.BIZTOSIT, S.\"Szerződéssorszám\", "
            "DE.DE_B_SZERZID, G.id, G.b_ktvszam "
            "FROM d_befizetesek B "
            "JOIN szerzek S ON S.\"Szerződéssorszám\" = B.SzerzID "
            "JOIN modozat M ON M.ModKod = S.MODOZAT "
            "JOIN d_dijeloiras DE ON DE.DE_ID = B.DE_ID "
            "JOIN biztosit BI ON BI.BiztKod = S.BIZTOSIT "
            "JOIN \"főbiztosító\" F ON F.\"RövidNév\" = BI.\"Főbiztosító\" "
            "JOIN ugyfel U ON U.ugkod = S.SZERZODO "
            "LEFT JOIN d_gepj_szerz G ON G.id = DE.DE_B_SZERZID AND G.szerz = S.\"Szerződéssorszám\" "
            "WHERE B.feldolgozva IS NULL AND ") +
            filter + QStringLiteral(" ORDER BY B.ID"),
        {partner});
    out.reserve(rs.recordCount());
    for (const auto& r : rs.rows()) {
        ForwardedPayment p;
        p.id = r[0].toLongLong();
        p.client = r[1].toString();
        p.policyNumber = r[2].toString();
        p.amount = r[3].toDouble();
        p.periodStart = r[4].toDate();
        p.periodEnd = r[5].toDate();
        // This one test sets both the commission kind and the rate: kind 1 with MODJUTKPRI in the
        // first year, kind 2 with MODFENPRI afterwards.
        const bool firstYear = firstYearPeriod(p.periodStart, r[6].toDate());
        p.commissionKind = firstYear ? 1 : 2;
        p.rate = (firstYear ? r[8] : r[9]).toDouble();
        p.settlementKind = r[7];
        p.commission = p.withholds() ? withheldCommission(p.amount, p.rate) : 0;
        p.mode = r[10];
        p.annualPremium = r[11];
        p.agent = r[12];
        p.insurer = r[13];
        p.contract = r[14];
        p.fleetLine = r[15];
        // G.id is NULL when the notice names no fleet line or one that isn't part of this
        // contract; fleetLine itself tells the two cases apart.
        p.fleetLineFound = !r[16].isNull();
        p.fleetPolicy = r[17].toString();
        out << p;
    }
    return out;
}

QString transferDateMissingText() {
    return QStringLiteral("Az utalás dátumát ki kell tölteni!");
}
QString transferIdentifierMissingText() {
    return QStringLiteral("Kérem adja meg az utalás azonosítóját!");
}
QString transferAmountText() {
    return QStringLiteral("Az utalandó összeg nem lehet 0, vagy 0-nál kisebb összeg!");
}

// Payments that aren't selected add nothing, so an empty selection totals 0 and recordTransfer
// refuses it.
double transferTotal(const TransferRequest& r) {
    double total = 0;
    for (const ForwardedPayment& p : r.payments)
        if (p.selected) total += amountToPass(p, r.kind);
    return total;
}

namespace {

// The ledger row of one payment's kept commission, in the procedure's 23 positions. A notice of a
// fleet line books on that line's policy number; a notice of the whole contract on the contract's.
QVariantList commissionRow(const ForwardedPayment& p, const QDate& today, const QVariant& user) {
    const bool fleet = !p.fleetLine.isNull() && p.fleetLineFound;
    // A fleet line without a policy number of its own books on the contract's number, yet still
    // passes its key in the last position.
    const QString policy = fleet && !p.fleetPolicy.isEmpty() ? p.fleetPolicy : p.policyNumber;
    const QVariant none;
    return {p.mode,
            policy,
            p.annualPremium,
            p.rate,
            p.commission,
            p.periodStart,
            p.periodEnd,
            today,
            p.agent,
            0,
            none,
            p.insurer,
            none,
            p.commissionKind,
            p.amount,
            none,
            user,
            p.contract,
            none,
            9100,
            p.id,
            fleet ? p.fleetPolicy : QString(""),
            fleet ? p.fleetLine : QVariant()};
}

}  // namespace

// The three checks run before the transaction opens, so a refusal changes nothing and takes no
// lock. The first one that fails supplies the message.
TransferOutcome recordTransfer(db::Connection& conn, const TransferRequest& r) {
    TransferOutcome out;
    if (r.date.isNull() || !r.date.toDate().isValid()) {
        out.refusal = transferDateMissingText();
        return out;
    }
    if (r.identifier.trimmed().isEmpty()) {
        out.refusal = transferIdentifierMissingText();
        return out;
    }
    if (transferTotal(r) <= 0) {
        out.refusal = transferAmountText();
        return out;
    }
    QVector<qint64> keys;
    for (const ForwardedPayment& p : r.payments)
        if (p.selected) keys << p.id;
    const QString partner = r.kind == TransferPartner::Insurer ? r.partnerCode : QString("");

    db::JobTransaction tx(conn, kCollectedForwardingJob);
    // One above the highest number so far: 42 after 41, and 1 when there is none. It is read
    // inside the job transaction, so that two transfers running at once don't draw the same
    // number.
    out.transfer =
        conn.scalar(QStringLiteral("SELECT COALESCE(MAX(utalasid), 0) FROM d_befizetesek")).toInt() + 1;
    // The condition takes only unprocessed rows and the update ends that state, so a payment can't
    // be claimed for a second transfer. The four values follow the order of the question marks,
    // while %1 is left in the text for the key condition.
    db::claimAll(conn,
                 QStringLiteral("UPDATE d_befizetesek SET ") + db::rowVersionBump() +
                     QStringLiteral(", feldolgozva = ") + conn.dialect().now() +
                     QStringLiteral(", utalasid = ?, utalaspartner = ?, UtalasDatum = ?, UtalasAzon = ? "
                                    "WHERE feldolgozva IS NULL AND %1"),
                 QStringLiteral("ID"), keys, {out.transfer, partner, r.date.toDate(), r.identifier});
    out.payments = int(keys.size());
    if (r.kind == TransferPartner::Insurer) {
        // The booking date comes from the database and is read once, so the rows of a transfer
        // share it whatever the workstation's clock says.
        const QDate today = conn.scalar(QStringLiteral("SELECT ") + conn.dialect().today()).toDate();
        commission::ReceivedCommissionBatch rows(conn);
        for (const ForwardedPayment& p : r.payments) {
            // The payment is already marked as forwarded above; without withheld commission it
            // just gets no ledger row, so commissionRows can be lower than payments.
            if (!p.selected || !p.withholds()) continue;
            // A notice naming a vehicle that is no fleet line of its contract has nothing to book on.
            if (!p.fleetLine.isNull() && !p.fleetLineFound) continue;
            rows.add(commissionRow(p, today, r.user));
            ++out.commissionRows;
            if (rows.size() >= 1000) rows.flush();
        }
        // Writes the rows left below the batch size of 1000, which has to happen before the
        // commit.
        rows.flush();
    }
    tx.commit();
    return out;
}

}  // namespace kelvora::payments
