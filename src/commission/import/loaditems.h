#pragma once

#include <QDate>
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
// The insurer's last item (the highest id; 0 without items): what a question about the insurer's
// items was asked about.
qint64 lastItemId(db::Connection& conn, const QString& insurerCode);
// The insurer's unposted items up to the item `upToId`: those stored since (another workstation's
// load meanwhile) stay.
int deleteUnposted(db::Connection& conn, const QString& insurerCode, qint64 upToId);

// True when every item of the load `loadId` is among the insurer's items that other loads stored
// on `day`, item for item (policy number, kind, amount, period, agent): the same statement was
// loaded today already, by another workstation meanwhile or earlier by this one. False for a load
// without items. `ownCount`: the items the load `loadId` stored.
bool loadedBeforeToday(db::Connection& conn, const QString& insurerCode, const QDate& day, qint64 loadId,
                       qint64 ownCount);

}  // namespace kelvora::commission::import
