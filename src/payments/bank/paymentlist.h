#pragma once

// The older window's payment list of the current statement item: the payer rows the item brought
// in, forwarded or paid the handling fee for, or, while the unlinked rows are being collected,
// the payer rows that no incoming item has brought in yet.

#include "db/resultset.h"

#include <QDate>

namespace kelvora::db {
class Connection;
}

namespace kelvora::payments {

struct PaymentListRequest {
    qint64 item = -1;         // the current item; -1 for a statement without items
    int legalTitle = 0;       // the item's legal title (52: its handling fees)
    bool collecting = false;  // the payer rows not yet linked are being collected
    QDate valueDate;          // the item's value date (collecting: the latest bank date listed)
};

// ugyfNev (the payer's name, or the linked client's), every column of the payer row, AZONSZOVEG
// (the invoice number of a type-2 row, the cheque identifier of a type-3 row, otherwise null) and
// osszeg (what the item forwarded, otherwise the premium advance); by the premium advance, rows
// without one first.
db::ResultSet paymentList(db::Connection& conn, const PaymentListRequest& r);

// The payer label of a payer identifier: the first payer row's name, a blank and its mode; the
// empty text when no payer row has that identifier.
QString payerLabel(db::Connection& conn, const QString& identifier);

}  // namespace kelvora::payments
