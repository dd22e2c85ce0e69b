#pragma once

// Booking the current postal payment list against the bank item that brought its money. The
// item's amount must equal the list total plus what is already recorded against the item. Every
// payment is resolved first (look-ups, service calls); then one job transaction claims the item
// (not loaded yet), writes every payment's rows and commission items, and marks the item loaded:
// all or nothing. A payment that cannot be resolved is recorded whole as an unknown payer and
// named in the outcome.

#include "payments/cheques/chequesources.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::payments {

struct ChequeLoadTotals {
    double item = 0;      // the bank item's amount (0 when there is none)
    double pending = 0;   // the current list's total
    double recorded = 0;  // the item's payments minus its forwardings
    bool balanced() const { return item == pending + recorded; }
};
// The totals for an item (0: no item chosen).
ChequeLoadTotals chequeLoadTotals(db::Connection& conn, qint64 item);

QString unbalancedText();  // the two-line refusal
QString nothingToLoadText();

struct ChequeLoadOutcome {
    QString refusal;         // nothing was written
    int payments = 0;        // payments booked
    int rows = 0;            // d_befizetesek rows written
    QStringList unresolved;  // the payments recorded as unknown payers, with the reason
    explicit operator bool() const { return refusal.isEmpty(); }
};

// Loads the current list against the item; `progress` is called after each payment resolved.
ChequeLoadOutcome loadChequePayments(db::Connection& conn, qint64 item, PaymentSources& sources,
                                     const QVariant& user, const std::function<void(int)>& progress = {});

}  // namespace kelvora::payments
