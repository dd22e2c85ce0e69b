#pragma once

// Small SQL fragments the settlement statements share, the same text on both backends.

#include <QString>

namespace kelvora::db {
class Connection;
}

namespace kelvora::commission::structures::sql {

// A whole number as ten digits with leading zeros: the parts of a walk path that sorts depth first.
inline QString tizJegy(const QString& expr) {
    const QString t = QStringLiteral("CAST(%1 AS VARCHAR(20))").arg(expr);
    return QStringLiteral("substr('0000000000' || %1, length(%1) + 1, 10)").arg(t);
}

// A whole number as text between slashes: the visited list of a walk, for its loop guard.
inline QString jelolt(const QString& expr) {
    return QStringLiteral("'/' || CAST(%1 AS VARCHAR(20)) || '/'").arg(expr);
}

// The texts of an ordered window joined with commas (the aggregate's name differs by backend).
QString szovegOsszefuz(const db::Connection& conn);

}  // namespace kelvora::commission::structures::sql
