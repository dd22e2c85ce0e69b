#pragma once

#include <QString>

namespace kelvora::db {
class Connection;
}

namespace kelvora::commission::import {

// "Not yet posted", one definition for the load's count, its replacement and both deletions:
// posting state empty, 0 or 1.
QString unpostedCondition();

// The insurer's unposted items.
int countUnposted(db::Connection& conn, const QString& insurerCode);
int deleteUnposted(db::Connection& conn, const QString& insurerCode);

}  // namespace kelvora::commission::import
