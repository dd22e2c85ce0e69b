#pragma once

// The set-up the master-data tests share: the registrations, and a fresh database whose main
// insurers and main modes the test brings itself.

#include "commission/entry/receivedschema.h"
#include "common/invoicing/invoicingrules.h"
#include "common/procedures/commonregistration.h"
#include "common/rules/session.h"
#include "db/coreschema.h"
#include "masterdata/masterdataregistration.h"
#include "testdb.h"

namespace kelvora::test {

inline db::Connection& conn() {
    return munkamenet().fo();
}

// Once per test program: a fresh data folder and the schemas and procedures of the master data.
inline void masterdataRegisztral() {
    freshDataFolder();
    db::registerCoreSchema();
    registerCommon();
    invoicing::registerInvoicingRules();
    masterdata::registerMasterdata();
    commission::registerReceivedCommissionSchema();  // the view of the master data reads jutprinc
}

// A fresh main connection without the catalogue of main insurers and main modes a new database
// starts with.
inline void frissAdatbazisFoBiztositokNelkul() {
    munkamenet().FoKapcsolat = openFresh();
    munkamenet().FoKapcsolat->execute(QStringLiteral("DELETE FROM \"főbiztosító\""));
    munkamenet().FoKapcsolat->execute(QStringLiteral("DELETE FROM \"Főmódozatok\""));
}

}  // namespace kelvora::test
