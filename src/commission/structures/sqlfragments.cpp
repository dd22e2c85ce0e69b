/*
 * Picks the name of the text-joining aggregate by the connection's dialect; only the name is
 * returned, so the caller writes the arguments.
 */
#include "commission/structures/sqlfragments.h"

#include "db/connection.h"

namespace kelvora::commission::structures::sql {

QString szovegOsszefuz(const db::Connection& conn) {
    return conn.dialect().isPostgres() ? QStringLiteral("string_agg") : QStringLiteral("group_concat");
}

}  // namespace kelvora::commission::structures::sql
