#pragma once

#include "db/connection.h"

#include <QString>

namespace kelvora::masterdata {

// Keeps other writers of `table` out until the transaction ends, so that the highest key read
// next stays the highest until the insert (db::Connection::lockTable).
inline void ujKulcsZarolas(db::Connection& conn, const QString& table) {
    conn.lockTable(table);
}

}  // namespace kelvora::masterdata
