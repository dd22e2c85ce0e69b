#pragma once

// Commission items gathered onto an insurer's invoice: the items of the invoice's insurer and
// currency with commission still to invoice, and one invoice line per chosen item, written in one
// job transaction that checks each item's open commission again (two invoices never take the
// same commission).

#include "db/resultset.h"

#include <QString>
#include <QVector>

namespace kelvora::db {
class Connection;
}

namespace kelvora::payments {

// szlaszam, osszeg, kod, modneve, ktvszam, ajszam, idoszaktol, idoszakig, jutszaz, jutossz, kod,
// id of the offered items, by policy number and period start.
db::ResultSet collectiveItems(db::Connection& conn, qint64 invoice, qint64 currency);

QString commissionArticleMissingText();

struct CollectiveOutcome {
    QString refusal;
    int lines = 0;
    explicit operator bool() const { return refusal.isEmpty(); }
};

// Writes one line per chosen item (in the order given) at its open commission.
CollectiveOutcome invoiceCollectiveItems(db::Connection& conn, qint64 invoice, qint64 currency,
                                         const QVector<qint64>& items);

}  // namespace kelvora::payments
