#pragma once

// The contract's versions: a copy of the contract row as it stands, kept in d_szerzek_archiv before
// a change (the contract change, the in-force list update). The copy takes every contract column
// the archive also has.

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::contracts {

// Copies the contract of that running number into the archive, valid from the value of
// `validFrom` (an SQL expression over the contract row, its "?" bound to `validFromValues`).
// The number of rows copied: 0 when no contract has the number.
int archiveContract(db::Connection& conn, const QVariant& contractKey,
                    const QString& validFrom = QStringLiteral("?"), const QVariantList& validFromValues = {});
// The same copy, giving the copied row's value of `column` (a contract column the archive has);
// nothing when no contract has the number.
std::optional<QVariant> archiveContractGiving(db::Connection& conn, const QVariant& contractKey,
                                              const QString& validFrom, const QVariantList& validFromValues,
                                              const QString& column);

}  // namespace kelvora::contracts
