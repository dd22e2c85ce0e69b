#pragma once

// The items (lines) of a bank statement as the newer bank window lists, records, changes and
// deletes them, with the amounts an outgoing item forwards from the chosen open payments.

#include "db/resultset.h"
#include "db/rowversion.h"
#include "payments/bank/statements.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>

namespace kelvora::db {
class Connection;
}

namespace kelvora::payments {

// The legal titles whose items forward the chosen open payments to an insurer.
bool isForwardingTitle(int legalTitle);
// The legal titles whose payments wait for the first-premium hand-over.
bool isFirstPremiumTitle(int legalTitle);

// The items of a statement with the legal title's name nev ("Ismeretlen" without a code-table
// row), tipus, ertek and the handling fee Jutalek (its "J" payments and "J" forwarded amounts), by
// running number; and their total.
db::ResultSet itemList(db::Connection& conn, qint64 statement);
double itemTotal(db::Connection& conn, qint64 statement);
// The older window's items of a statement: every item column, the legal title's nev (none without a
// code-table row) and ertek, and CSEKKSZAM, the payer identifier of the item's first payer row (for
// the class 2 the row it forwarded, for 3 and 4 the row it brought in; null when none is linked;
// "-" for any other class); by value date.
db::ResultSet olderItemList(db::Connection& conn, qint64 statement);
// The refunds window's items of a statement: every item column with the legal title's nev and
// ertek, in the order they were recorded (by key).
db::ResultSet refundItemList(db::Connection& conn, qint64 statement);

// "Összesen: " and the total as "### ### ###".
QString itemTotalCaption(double total);

// A chosen open payment of the breakdown grid: its payment row, the amount to forward, its type.
struct MarkedPayment {
    qint64 payment = 0;
    double amount = 0;
    QString type;
};

// An item as the entry fields hold it.
struct ItemEntry {
    qint64 statement = 0;
    QString amount;     // as typed
    QString valueDate;  // "yyyy.mm.dd"
    int legalTitle = -1;
    int partnerType = -1;
    QVariant partnerName;  // null when no partner is asked for
    QVariant user;
    qint64 key = 0;  // 0: a new item
    double markedTotal = 0;
    QVector<MarkedPayment> marked;
    // A change: the listed values of itemStoredColumns(). A job that moved the item's version
    // without changing them (a ledger export's stamp, a fee invoicing, a breakdown store reopening
    // the item) refuses no change; none: any move of the version refuses it.
    db::LoadedValues stored;
};

// The columns a change of an item writes (saveItem).
const QStringList& itemStoredColumns();

// The amount's leading number (blanks skipped); 0 when the text holds none.
double itemAmount(const QString& text);

// An item that pays money out is a debit: minus its absolute value, whatever sign was typed.
double outgoingAmount(double typed);

// The amount an item stores: a forwarding title's item pays out (a debit), any other as typed.
double storedItemAmount(int legalTitle, const QString& text);

// The checks of "Rögzít" in their order; nothing when the item may be stored.
Refusal itemRefusal(db::Connection& conn, const ItemEntry& entry);

// Stores the item whole or not at all: a new item with its running number and, for a forwarding
// title, one forwarded-amount row per chosen payment, each taking only what is still open on the
// payment's cheque and type; a changed item keeps its running number, adds the forwarded rows of
// the payments chosen now, and is reopened when its amount no longer equals its breakdown. All
// under the items' lock: a payment that another workstation forwarded meanwhile refuses the whole
// item (db::DbError, nothing stored). A change is stored only over the version the window listed
// the item with: db::RowChanged, nothing stored, when another workstation changed one of the
// columns it writes since (entry.record.stored; without it, any change of the item). Returns
// the refusal of itemRefusal, or nothing; `storedKey` gets the item's key.
Refusal saveItem(db::Connection& conn, const db::Versioned<ItemEntry>& entry, qint64* storedKey = nullptr);

// The stored item as the row-version guard names it.
db::VersionedRow itemVersionRow(qint64 key);

// Newer window: an item with payments or forwarded amounts is kept ("Nem lehet törölni, amíg a
// részletező tartalmaz sorokat!"); otherwise it is deleted and the fee stamps it made released.
Refusal itemDeleteRefusal(db::Connection& conn, qint64 item);
void deleteItem(db::Connection& conn, qint64 item);

// The forwarded total of an item.
double forwardedTotal(db::Connection& conn, qint64 item);

}  // namespace kelvora::payments
