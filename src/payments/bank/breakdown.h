#pragma once

// The breakdown of a bank item: the payments it brought in (d_befizetesek) and the amounts it
// forwarded (D_tovabbutalasok), the open payments an outgoing item can forward, and the rows the
// breakdown frame stores. A breakdown row's key is the payment's ID, or the forwarded row's ID
// negated.

#include "db/resultset.h"
#include "db/rowversion.h"
#include "payments/bank/statements.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <memory>

namespace kelvora::db {
class Connection;
class RowCursor;
}  // namespace kelvora::db

namespace kelvora::payments {

// What is still open on a cheque and type: received less forwarded.
double openAmount(db::Connection& conn, const QString& cheque, const QString& type);

// The item's breakdown, every row marked "A": ID, SEMMI, csekkazon, Biztosito, SzerzodoNeve, pos,
// neg, kivalaszt, Egyenleg; by payer name.
db::ResultSet breakdownList(db::Connection& conn, qint64 item);
// The item's payments less its forwarded amounts.
double netBreakdown(db::Connection& conn, qint64 item);

// The partner choices of the item frame that list open payments.
enum class PartnerType { Client = 0, Insurer = 1, Other = 2, Commission = 3, Cheque = 4, ClientExact = 5 };

// The open payments of a partner choice, unmarked: one row per cheque and type whose received
// amount differs from what was forwarded, keyed by its latest payment, carrying only the part still
// open (Egyenleg and pos), with its Tipus. `text` is the client, insurer or cheque typed.
db::ResultSet openPayments(db::Connection& conn, PartnerType type, const QString& text);
// The same rows as they are read (db::RowCursor), for the list that shows its first screen before
// the rest is read; an insurer's list comes in its order straight from an index.
std::shared_ptr<db::RowCursor> openPaymentRows(db::Connection& conn, PartnerType type, const QString& text);

// One breakdown row as the breakdown frame holds it.
struct BreakdownRow {
    QString cheque;
    QString insurer, mode, plate, holder;
    QString postcode, town, street;
    QString amount;  // as typed
    QString policy, proposal;
    QString date;  // "yyyy.mm.dd"
    QString type = QStringLiteral("D");
    bool debit = false;  // "Terhelés": a forwarded amount
    // A change: the values loadBreakdownRow read of the columns the store writes; a job that moved
    // the row's version without changing them refuses no change.
    db::LoadedValues stored;
};

// Where a new row goes: the current statement and item.
struct BreakdownPlace {
    QString statementNumber;
    QDate statementDate;
    qint64 item = 0;
    int legalTitle = -1;
    QVariant user;
};

// The checks of the frame's "Rögzít"; nothing when the row may be stored.
Refusal breakdownRefusal(const BreakdownRow& row);
// Stores a new row (key 0) or changes the row of the key (a row never moves between the tables),
// and reopens the item when its breakdown no longer equals its amount; one transaction. A change is
// stored only over the version loadBreakdownRow gave: db::RowChanged, nothing stored, when another
// workstation stored the row since. A row of the key that another workstation deleted meanwhile
// throws db::RowGone, and so does its deletion.
void storeBreakdownRow(db::Connection& conn, const db::Versioned<BreakdownRow>& row,
                       const BreakdownPlace& place, qint64 key);
// Deletes the row of the key and reopens its item when the breakdown no longer balances.
void deleteBreakdownRow(db::Connection& conn, qint64 key);
// The row of the key for a change, with its version; false when it no longer exists.
bool loadBreakdownRow(db::Connection& conn, qint64 key, db::Versioned<BreakdownRow>& row);
// The stored row of the key as the row-version guard names it.
db::VersionedRow breakdownVersionRow(qint64 key, const QString& cheque);

// Closes the item (Betoltve 1) under the items' lock, when its breakdown still equals its amount;
// otherwise (another workstation changed the breakdown meanwhile) throws db::DbError with
// db::claimLostText() and closes nothing.
void closeItem(db::Connection& conn, qint64 item);
// Sets Betoltve back to 0 when the item's amount (unsigned) no longer equals its net breakdown.
void reopenUnbalancedItem(db::Connection& conn, qint64 item);
// True when the unsigned net breakdown equals the unsigned amount: the closing question is asked.
bool breakdownBalances(double net, double itemAmount);

}  // namespace kelvora::payments
