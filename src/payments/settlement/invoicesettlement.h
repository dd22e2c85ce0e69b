#pragma once

// Settling an invoice of premium notices: its lines with what was prescribed and what was paid,
// and one booking (every line paid off, or a typed amount on one line) written as payment rows in
// one job transaction. A line pointed at by several notices counts its gross amount once and is
// booked on its earliest notice. The remaining amount is read again inside the transaction: when
// another workstation booked on the invoice since it was listed, nothing is written.

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::payments {

struct SettlementLine {
    qint64 line = 0;    // SZLASOR.AZON
    qint64 notice = 0;  // the earliest notice of the line
    QVariant invoice, contract, client;
    QString plate, vehicleType, fleetPolicy, policy;
    QDate periodStart, periodEnd;
    double gross = 0;
    QVariant paid;  // null: nothing paid yet
    QVariant lastPaid;
    double outstanding() const { return gross - paid.toDouble(); }
};

QVector<SettlementLine> settlementLines(db::Connection& conn, qint64 invoice);
double stillToPay(const QVector<SettlementLine>& lines);

struct SettlementBooking {
    qint64 invoice = 0;
    bool all = true;  // every line paid off; else `amount` on `line`
    qint64 line = 0;
    double amount = 0;
    QVariant date;             // the payment date
    QString document;          // the payment document's number
    double expectedTotal = 0;  // what was still to pay when the lines were listed
};

struct SettlementOutcome {
    QString refusal;
    int rows = 0;
    bool settled = false;  // the invoice's settlement date was set
    explicit operator bool() const { return refusal.isEmpty(); }
};

QString settlementDateMissingText();
QString settlementDocumentMissingText();
QString settlementChangedText();
// The question when a single line's amount differs from what the line still owes.
QString settlementAmountQuestion();
QString settlementDeclinedText();

// Writes one booking. `confirm` is asked when a single line's amount differs from its outstanding
// amount; a declined booking writes nothing.
SettlementOutcome bookSettlement(db::Connection& conn, const SettlementBooking& b,
                                 const std::function<bool()>& confirm = {});

}  // namespace kelvora::payments
