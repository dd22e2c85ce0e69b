#pragma once

#include <QString>

namespace kelvora::commission::import {

// The job locks of the commission statements' loads (db::JobTransaction): one load of an insurer's
// statement at a time, the Europa sheet's load, and the deletion of loaded items.
inline QString statementLoadJob(const QString& insurerCode) {
    return QStringLiteral("commission-statement-load ") + insurerCode;
}
inline const QString kEuropaLoadJob = QStringLiteral("europa-commission-sheet-load");
inline const QString kItemDeletionJob = QStringLiteral("commission-item-deletion");

}  // namespace kelvora::commission::import
