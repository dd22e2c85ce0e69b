#pragma once

// Deleting loaded items (the button of both statement windows): only the unposted items, or every
// item after a dated copy of the table (kept under its dated name in the schema's copy tables,
// commissionschema.h), each as a job (two workstations deleting wait for each
// other; the second finds the first one's copy). The copy and the delete are one transaction, and
// the delete takes exactly the rows that were copied, so an item another workstation loads
// meanwhile stays.

#include <QDate>
#include <QString>
#include <functional>

namespace kelvora::db {
class Connection;
}

namespace kelvora {
struct UserRights;
}

namespace kelvora::commission::import {

// D_BiztJutalek_ followed by year, month and day without leading zeros (D_BiztJutalek_201485).
QString datedCopyName(const QDate& day);

struct DeletionResult {
    int deleted = 0;
    QString error;  // empty when it worked
};
// The unposted items of every insurer.
DeletionResult deleteNewItems(db::Connection& conn);
// The dated copy of the whole table, then the copied rows; nothing when the copy cannot be made.
DeletionResult deleteAllWithCopy(db::Connection& conn, const QDate& day);

// The whole operation as the button runs it: the right (among the clerk's `rights`), the two
// questions, the deletion. Gives
// whether the window rebuilds its lists. `twoButtons` asks the second question (1 "csak az újakat",
// 2 "mindent", 0 closed); the window passes the shared two-button question.
using TwoButtonQuestion = std::function<int(const QString& heading, const QString& text, const QString& first,
                                            const QString& second)>;
bool runItemDeletion(db::Connection& conn, const UserRights& rights, const QDate& day, const QString& caption,
                     const TwoButtonQuestion& twoButtons);

// The rights code of the deletion.
QString itemDeletionRight();

}  // namespace kelvora::commission::import
