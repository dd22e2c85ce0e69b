#pragma once

#include "db/connection.h"

#include <QString>

namespace kelvora::masterdata {

// Keeps other writers of `table` out until the transaction ends, so that the highest key read
// next stays the highest until the insert. SQLite needs nothing: it lets one writer at a time
// commit and refuses a writer whose earlier read another writer has overtaken.
inline void ujKulcsZarolas(db::Connection& conn, const QString& table) {
    if (conn.dialect().isPostgres())
        conn.execute(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(table));
}

}  // namespace kelvora::masterdata
