#pragma once

#include "db/procedurenames.h"
#include "db/procedures.h"
#include "db/resultset.h"

#include <QVariantList>

namespace kelvora::db {
class Connection;
}

namespace kelvora::reports {

// The names the procedure bodies of the report layer are written with.
using db::Connection;
using db::Procedures;
using db::ResultSet;

// The report procedures of the catalogue, registered by name in the procedure registry.
void registerReportProcedures();
void registerHoldingsReportProcedures();
void registerListReportProcedures();
void registerPaperworkReportProcedures();

}  // namespace kelvora::reports
