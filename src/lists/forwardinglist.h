#pragma once

// The proposal forwarding list: the insurers, their earlier hand-over dates, the contracts waiting
// for a new hand-over or of an earlier one, and the numbers of the ticked contracts for the sheet.

#include "db/resultset.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace kelvora::db {
class Connection;
}

namespace kelvora::lists {

// The insurers but code 0, by name: name, code.
db::ResultSet forwardingInsurers(db::Connection& conn);

// The insurer's distinct hand-over dates, newest first, as "yyyy.mm.dd".
QStringList handOverDates(db::Connection& conn, const QVariant& insurer);

// The field names of the contract grid's columns 0 to 11, in order.
const QStringList& forwardingGridFields();

// The contracts waiting for a new hand-over (`date` empty: in the waiting state, of the insurer or
// of every insurer for -1) or handed over on that date ("yyyy.mm.dd"), every one ticked; by insurer
// name, mode name and policyholder's name. The waiting state may be the user's code (`userCode`).
db::ResultSet forwardingContracts(db::Connection& conn, const QVariant& insurer, const QString& date,
                                  const QVariant& userCode);

// The report filter of the ticked rows: their contract numbers in order, joined with ",".
QString forwardingFilter(const QVector<QPair<QString, bool>>& numberAndTick);

}  // namespace kelvora::lists
