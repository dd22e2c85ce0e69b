#pragma once

// Fixtures of the vehicle, fleet, transfer and holdings tests: the contract test session (clients
// 1 to 3, insurers 1 to 3, modes 501 to 602, agents 11 to 14, vehicles ABC123, ABD456, XYZ789) with
// the reports and this subsystem registered, and small rows made by the tests.

#include "../contracts/contractfixture.h"
#include "fleets/fleetsregistration.h"
#include "reports/reportsregistration.h"

namespace kelvora::test {

inline void registerFleetModules() {
    registerContractModules();
    reports::registerReports();
    fleets::registerFleets();
}

inline db::Connection& fleetSession() {
    db::Connection& c = szerzodesMunkamenet();
    // the vehicles the fixture numbered itself: the next one the database numbers follows them
    if (c.dialect().isPostgres())
        c.scalar(QStringLiteral(
            "SELECT setval(pg_get_serial_sequence('d_gepj', 'id'), (SELECT MAX(id) FROM d_gepj))"));
    return c;
}

inline int countRows(db::Connection& c, const QString& table, const QString& where = {},
                     const QVariantList& p = {}) {
    return c
        .scalar(QStringLiteral("SELECT COUNT(*) FROM %1%2")
                    .arg(table, where.isEmpty() ? QString() : " WHERE " + where),
                p)
        .toInt();
}

// A contract of a client with an insurer; its key.
inline int addContract(db::Connection& c, const QString& ktv, int client, int insurer, int mode = 501,
                       const QVariant& agent1 = {}, const QVariant& agent2 = {},
                       const QVariant& agent3 = {}) {
    return c
        .query(QStringLiteral(
                   "INSERT INTO szerzek (KTVSZAM, modozat, biztosit, SZERZODO, SZERZEK_TIPUS, UZKOTO1, "
                   "UZKOTO2, UZKOTO3, EDIJ, MELLEKLET) VALUES (?, ?, ?, ?, 1, ?, ?, ?, 1000, ?) RETURNING "
                   "\"Szerződéssorszám\""),
               {ktv, mode, insurer, client, agent1, agent2, agent3, QStringLiteral("melléklet ") + ktv})
        .at(0, 0)
        .toInt();
}

}  // namespace kelvora::test
