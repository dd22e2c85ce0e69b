#pragma once

#include "db/resultset.h"

#include <QString>

namespace kelvora::db {
class Connection;
}

namespace kelvora::masterdata {

// What the agent editor reads: the agent groups, one agent's row with its group, and the partner
// users of the online-sales databases that an agent may be linked to.

// The active groups ("id", "nev", "tipus", "aktiv"), by name.
db::ResultSet aktivCsoportok(db::Connection& conn);
// Every group, as the partner list of installations whose partners are the groups.
db::ResultSet osszesCsoport(db::Connection& conn);
// The agent's row joined with its group; no row for an unknown agent.
db::ResultSet uzletkotoCsoporttal(db::Connection& conn, int ukkod);

// Where the partner users come from (installation setting 12): 1 the first online-sales
// database's broker partners, 2 its agents, 3 the groups; anything else none.
enum class PartnerForras { Nincs, Mker, Gazda, Csoport };
PartnerForras partnerForras(db::Connection& conn);
// The brokerage's key in the online-sales database (installation setting 13, its note).
QString alkuszKulcs(db::Connection& conn);
// The mask of the commission table options the installation offers (setting 19, its second note).
QString jutalekOpcioMaszk(db::Connection& conn);

// The partner users of the brokerage in the online-sales database, by name; the name column is
// partnerNevMezo(forras).
db::ResultSet partnerLista(db::Connection& online, PartnerForras forras, const QString& alkuszKulcs);
// One partner user by its ID.
db::ResultSet partnerSor(db::Connection& online, PartnerForras forras, int id);
QString partnerNevMezo(PartnerForras forras);

}  // namespace kelvora::masterdata
