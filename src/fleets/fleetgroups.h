#pragma once

// Fleets (D_FLOTTA): a client's contracts with one insurer grouped under a name (d_flotta_szerz).

#include "db/resultset.h"
#include "db/rowversion.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::fleets {

// The client's fleets with their insurer's name and the row version: ID, UGYFEL, NEV, BIZTOSITO,
// BiztNeve.
db::ResultSet clientFleets(db::Connection& conn, const QVariant& client);
// The contracts of a fleet, and the client's contracts with the insurer outside it, each with the
// list columns Szerződéssorszám, ktvszam, edij, rendszam, kezdet, storno, melleklet.
db::ResultSet fleetContracts(db::Connection& conn, const QVariant& fleet);
db::ResultSet contractsOutsideFleet(db::Connection& conn, const QVariant& fleet, const QVariant& insurer,
                                    const QVariant& client);

// The header's checks: the name (trimmed) and the insurer are required.
std::optional<QString> fleetHeaderCheck(const QString& name, const QVariant& insurer);
// A new fleet of the client, numbered highest plus one (1 for the first) under the table's lock.
int createFleet(db::Connection& conn, const QVariant& client, const QString& name, const QVariant& insurer);
// Renames a fleet, over the version read with its name `readName` (db::RowChanged when another
// workstation stored the fleet since); its insurer stays.
void renameFleet(db::Connection& conn, const QVariant& fleet, const db::Versioned<QString>& name,
                 const QString& readName);
// Deletes the fleet and its links, all or nothing.
void deleteFleet(db::Connection& conn, const QVariant& fleet);
// The fleet's contracts as its window edits them: the list, with the version of the fleet's row read
// before it (the list is stored as a whole and versioned through the fleet that owns it).
db::Versioned<db::ResultSet> loadFleetContracts(db::Connection& conn, const QVariant& fleet);
// The fleet's contracts become exactly the listed ones that exist, all or nothing, over the fleet's
// version the list was loaded with: db::RowChanged, nothing stored, when another workstation stored
// the fleet or its list since. Gives the fleet's version the store left.
qint64 saveFleetContracts(db::Connection& conn, const QVariant& fleet,
                          const db::Versioned<QVector<qint64>>& contracts);
// The stored fleet as the row-version guard names it.
db::VersionedRow fleetVersionRow(const QVariant& fleet, const QString& name);
QString deleteFleetQuestion();

}  // namespace kelvora::fleets
