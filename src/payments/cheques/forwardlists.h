#pragma once

// The first-premium payments waiting to be handed over to the insurers, their forward lists and
// the forwarding batches. A batch numbers exactly the rows its list showed, by key, under the
// batch job's lock: the number is the highest batch plus one, and a row another workstation has
// numbered meanwhile makes the batch fail whole.

#include "db/resultset.h"

#include <QString>
#include <QVector>

namespace kelvora::db {
class Connection;
}

namespace kelvora::payments {

enum class ForwardList {
    Premiums,        // premium and MABISZ-fee rows to forward
    Commission,      // handling-fee rows
    WithoutProposal  // premium rows that have no proposal number yet
};

// The list file's base name.
QString forwardListBaseName(ForwardList list);
QString batchListBaseName(const QString& typedBatch);
QString forwardConfirmQuestion();

// The waiting rows of the two grids, 13 columns (id … feldolgozas), by payment date and payer.
db::ResultSet waitingPayments(db::Connection& conn, bool commission);

// Closes the payments of before 2009 that still wait with batch 0 into batch 1.
int closeOldWaitingPayments(db::Connection& conn);

// The rows of a forward list, its first column the row key (the list without proposal number
// has none: it numbers nothing).
db::ResultSet forwardList(db::Connection& conn, ForwardList list);
// The rows of one batch again, with the columns of the premium list.
db::ResultSet batchList(db::Connection& conn, int batch);

// Every recorded payment whose identifier no contract names, of any type and state.
db::ResultSet paymentsWithoutContract(db::Connection& conn);
QString withoutContractBaseName();

// Gives the listed rows (their keys) one new batch number and returns it; no rows: 0, no batch.
int numberForwardBatch(db::Connection& conn, const QVector<qint64>& keys);
// The keys of a list's rows (its first column).
QVector<qint64> listKeys(const db::ResultSet& list);

}  // namespace kelvora::payments
