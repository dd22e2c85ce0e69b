#pragma once

// The bank accounts and their statements, as both bank windows list, record, change and delete
// them. No widgets: the windows hand over what was typed and show what comes back.

#include "db/resultset.h"
#include "db/rowversion.h"

#include <QString>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::payments {

// Every account whose bank is a code-table row, with the bank's name NEV, by account number.
db::ResultSet accountList(db::Connection& conn);

// The statements of an account with the turnover osszesen (closing minus opening) and the row
// version a change is stored over (db::rowVersionOf). The first
// account of the list shows them by number (ascending in the older window, descending in the
// newer one), any other account newest first.
enum class BankWindowKind { Newer, Older };
db::ResultSet statementList(db::Connection& conn, qint64 account, bool firstAccount, BankWindowKind kind);
// The refunds window's statements: the first account's by number, any other account's in the order
// they were recorded (by key).
db::ResultSet refundStatementList(db::Connection& conn, qint64 account, bool firstAccount);

// A statement as typed in the four fields.
struct StatementEntry {
    QString number;
    QString date;     // "yyyy.mm.dd"
    QString opening;  // as typed
    QString closing;
    qint64 key = 0;  // 0: a new statement
    qint64 account = 0;
    // A change: the listed values of the columns it writes (statementStoredFields()); a job that
    // moved the statement's version without changing them refuses no change.
    db::LoadedValues stored;
};

// The stored statement as the row-version guard names it.
db::VersionedRow statementVersionRow(qint64 key, const QString& number);

// The refusal of a save: the message to show, nothing stored.
using Refusal = std::optional<QString>;

// Checks and stores the statement through D_kivonat_Tarol, under the statements' lock so that two
// workstations recording the same number store it once (the later one is refused). Returns the
// refusal, or nothing when stored; `storedKey` gets the key. A change is stored only over the
// version the window listed the statement with (db::RowChanged, nothing stored, when another
// workstation stored or deleted it since); a new statement needs none.
Refusal saveStatement(db::Connection& conn, const db::Versioned<StatementEntry>& entry,
                      qint64* storedKey = nullptr);

// Whether items are recorded under the statement.
bool statementHasItems(db::Connection& conn, qint64 statement);

// Newer window: a statement with items is kept ("A tétel nem törölhető, amíg vannak hozzá sorok
// rendelve."); otherwise it is deleted. Returns the refusal.
Refusal deleteEmptyStatement(db::Connection& conn, qint64 statement);

// Older window: a statement with a closed item is kept ("Már van lezárt tétel a kivonatban!");
// otherwise its items' incoming payer rows are deleted, the payer rows they forwarded and the fee
// stamps they made released, and its items and the statement deleted, in one transaction.
Refusal deleteStatementWithItems(db::Connection& conn, qint64 statement);

}  // namespace kelvora::payments
