/*
 * Lists what the lines of an invoice still owe and books payments against them as rows of
 * d_befizetesek. settlementLines reads the lines joined to their notices and stillToPay adds up
 * what is open; a caller keeps that sum and hands it back as expectedTotal. bookSettlement runs
 * the same two functions again inside its transaction and writes when the fresh sum still agrees.
 * Checks that fail come back as a text in the outcome, and the commit stands at the very end, so
 * an early return commits nothing.
 */
#include "payments/settlement/invoicesettlement.h"

#include "db/claim.h"
#include "db/connection.h"
#include "db/rowversion.h"
#include "payments/settlement/settlementjobs.h"

#include <QHash>
#include <cmath>

namespace kelvora::payments {

QString settlementDateMissingText() {
    return QStringLiteral("A befizetés dátumát kötelező kitölteni!");
}
QString settlementDocumentMissingText() {
    return QStringLiteral("A bizonylatszám mező kitöltése kötelező!");
}
QString settlementChangedText() {
    return QStringLiteral(
        "A számlára közben egy másik munkaállomás könyvelt; semmi sem került könyvelésre, a listát újra kell "
        "tölteni.");
}
QString settlementAmountQuestion() {
    return QStringLiteral(
        "A befizetett összeg nem egyenlő az elvárt összeggel.\nEnnek ellenére rákönyveljem?");
}
QString settlementDeclinedText() {
    return QStringLiteral("Az összeg nem került könyvelésre!");
}

QVector<SettlementLine> settlementLines(db::Connection& conn, qint64 invoice) {
    // One row per line and notice, the earliest notice first; the paid sums of all notices of a
    // line add up.
    const db::ResultSet rs = conn.query(
        QStringLiteral(
            "SELECT L.AZON, DE.DE_ID, L.SZLA, L.SZERZID, S.SZERZODO, COALESCE(V.rendszam, S.RENDSZAM), "
            "V.tipus, "
            "G.b_ktvszam, S.KTVSZAM, DE.DE_KEZD, DE.DE_VEG, L.BERT, "
            "(SELECT SUM(P.BefizOsszeg) FROM d_befizetesek P WHERE P.DE_ID = DE.DE_ID), "
            "(SELECT MAX(P.BefizDatum) FROM d_befizetesek P WHERE P.DE_ID = DE.DE_ID) "
            "FROM SZLASOR L JOIN d_dijeloiras DE ON DE.DE_SZLA = L.AZON "
            "JOIN szerzek S ON S.\"Szerződéssorszám\" = DE.DE_SZERZID "
            "LEFT JOIN d_gepj_szerz G ON G.id = DE.DE_B_SZERZID LEFT JOIN d_gepj V ON V.id = G.d_gepj "
            "WHERE L.SZLA = ? ORDER BY L.AZON, DE.DE_KEZD, DE.DE_ID"),
        {invoice});
    QVector<SettlementLine> out;
    // Maps a line's id to its place in out, so a later notice of the same line is folded into the
    // entry made by the first. A line of 30000 with two notices paid 10000 and 5000 becomes one
    // entry with paid 15000 and 15000 outstanding.
    QHash<qint64, int> at;
    for (const auto& r : rs.rows()) {
        const qint64 line = r[0].toLongLong();
        if (at.contains(line)) {
            SettlementLine& l = out[at.value(line)];
            // Null sums are skipped, so paid stays null until some notice has a payment; a null
            // paid counts as 0 when the first sum is added.
            if (!r[12].isNull()) l.paid = l.paid.toDouble() + r[12].toDouble();
            if (!r[13].isNull() && (l.lastPaid.isNull() || r[13].toDate() > l.lastPaid.toDate()))
                l.lastPaid = r[13];
            continue;
        }
        SettlementLine l;
        l.line = line;
        l.notice = r[1].toLongLong();
        l.invoice = r[2];
        l.contract = r[3];
        l.client = r[4];
        l.plate = r[5].toString();
        l.vehicleType = r[6].toString();
        l.fleetPolicy = r[7].toString();
        l.policy = r[8].toString();
        l.periodStart = r[9].toDate();
        l.periodEnd = r[10].toDate();
        l.gross = r[11].toDouble();
        l.paid = r[12];
        l.lastPaid = r[13];
        at.insert(line, int(out.size()));
        out << l;
    }
    return out;
}

double stillToPay(const QVector<SettlementLine>& lines) {
    double total = 0;
    for (const SettlementLine& l : lines) total += l.outstanding();
    return total;
}

namespace {
bool same(double a, double b) {
    return std::fabs(a - b) < 0.005;
}
}  // namespace

SettlementOutcome bookSettlement(db::Connection& conn, const SettlementBooking& b,
                                 const std::function<bool()>& confirm) {
    SettlementOutcome out;
    if (b.date.isNull() || !b.date.toDate().isValid()) {
        out.refusal = settlementDateMissingText();
        return out;
    }
    if (b.document.trimmed().isEmpty()) {
        out.refusal = settlementDocumentMissingText();
        return out;
    }
    db::JobTransaction tx(conn, kInvoiceSettlementJob);
    const QVector<SettlementLine> lines = settlementLines(conn, b.invoice);
    if (!same(stillToPay(lines), b.expectedTotal)) {
        out.refusal = settlementChangedText();
        return out;
    }
    struct Row {
        // Points into lines, which therefore must stay unchanged until the inserts are done.
        const SettlementLine* line;
        double amount;
    };
    QVector<Row> rows;
    if (b.all) {
        for (const SettlementLine& l : lines)
            if (l.outstanding() > 0) rows.append({&l, l.outstanding()});
    } else {
        for (const SettlementLine& l : lines) {
            if (l.line != b.line) continue;
            // A missing confirm counts as a no, so a differing amount is then declined. With 12000
            // outstanding, 12000 is booked without asking, while 10000 needs a yes.
            if (!same(b.amount, l.outstanding()) && !(confirm && confirm())) {
                out.refusal = settlementDeclinedText();
                return out;
            }
            rows.append({&l, b.amount});
        }
    }
    for (const Row& r : rows) {
        conn.execute(QStringLiteral(
                         "INSERT INTO d_befizetesek (SzlaAzon, UgKod, BefizDatum, SzerzID, Elutalva, Hitel, "
                         "BefizOsszeg, BEFBIZ, D_Tetelszam, Szlasor_azon, DE_ID) "
                         "VALUES (?, ?, ?, ?, 1, 1, ?, ?, 1, ?, ?)"),
                     {r.line->invoice, r.line->client, b.date.toDate(), r.line->contract, r.amount,
                      b.document, r.line->line, r.line->notice});
        ++out.rows;
    }
    // The invoice is marked settled when the booking covers everything that was open: 20000 booked
    // of 50000 leaves kiegy as it was. The row count keeps a booking that wrote nothing from
    // setting the date.
    const double booked = b.all ? b.expectedTotal : b.amount;
    if (out.rows > 0 && same(booked, b.expectedTotal) && b.expectedTotal != 0) {
        conn.execute(QStringLiteral("UPDATE SZLA SET kiegy = ?, %1 WHERE AZON = ?").arg(db::rowVersionBump()),
                     {b.date.toDate(), b.invoice});
        out.settled = true;
    }
    tx.commit();
    return out;
}

}  // namespace kelvora::payments
