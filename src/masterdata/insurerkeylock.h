#pragma once

#include "db/connection.h"

#include <QString>

namespace kelvora::masterdata {

// Keeps other writers of `table` out until the transaction ends, so that the highest key read
// next stays the highest until the insert. SQLite needs nothing: every transaction there holds the
// database's write lock from its start (db::Connection::begin).
inline void ujKulcsZarolas(db::Connection& conn, const QString& table) {
    if (conn.dialect().isPostgres())
        conn.execute(QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(table));
}

}  // namespace kelvora::masterdata
