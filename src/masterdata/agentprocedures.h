#pragma once

#include <QStringList>

// The stored procedures of the agent records, the rates per main insurer and the override
// commissions, with their parameter lists in position order.

#include "db/resultset.h"

#include <QVariantList>

namespace kelvora::db {
class Connection;
}

namespace kelvora::masterdata {

void registerAgentProcedures();

// The bodies, callable directly (tests wrap them to simulate a failure after their work).
db::ResultSet UzletkotoRogzites(db::Connection& conn, QVariantList& args);
db::ResultSet UkAdatmodositas(db::Connection& conn, QVariantList& args);
db::ResultSet D_BiztositonkentiJutSzazalekok1(db::Connection& conn, QVariantList& args);
db::ResultSet D_BiztositonkentiJutSzazalekok2(db::Connection& conn, QVariantList& args);
db::ResultSet D_FeluljutRogzit1(db::Connection& conn, QVariantList& args);
db::ResultSet D_FeluljutRogzit(db::Connection& conn, QVariantList& args);

// The parameter lists ("@" names, position order).
QStringList uzletkotoRogzitesParameterNevek();
QStringList ukAdatmodositasParameterNevek();
// The Uzkot columns UkAdatmodositas writes: what a refused change compares (db/rowversion.h).
QStringList ukAdatmodositasOszlopok();

}  // namespace kelvora::masterdata
