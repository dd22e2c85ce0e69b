#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

namespace kelvora::db {
class Connection;
}

namespace kelvora::payments {

// The statement store D_kivonat_Tarol (1 number, 2 date, 3 opening, 4 closing, 5 key or 0 for a
// new statement, 6 account) and the item store D_BankSzamlaInsert (1 statement, 2 item number,
// 3 running number, 4 amount, 5 new balance, 6 user, 7 value date, 8 saved again, 9 key or 0,
// 10 legal title), registered by position. Both give back the key of the row they stored.
void registerBankProcedures();

// A statement as typed.
struct StatementValues {
    QString number;
    QDate date;
    double opening = 0;
    double closing = 0;
    qint64 key = 0;  // 0: a new statement
    qint64 account = 0;
};
// Stores it (one statement); returns the statement's key.
qint64 storeStatement(db::Connection& conn, const StatementValues& v);

// An item as the older window and the refund window store it.
struct ItemValues {
    qint64 statement = 0;
    QString itemNumber;
    double amount = 0;
    QVariant user;
    QDate valueDate;
    qint64 key = 0;  // 0: a new item
    int legalTitle = 0;
};
// Stores it; a new item takes the statement's next running number in the same statement, a
// changed one keeps its own. Returns the item's key.
qint64 storeItem(db::Connection& conn, const ItemValues& v);

}  // namespace kelvora::payments
