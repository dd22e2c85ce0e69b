#pragma once

#include <QVariantList>

namespace kelvora::reports {

// The report procedures of the catalogue, registered by name in the procedure registry.
void registerReportProcedures();
void registerCommissionReportProcedures();
void registerHoldingsReportProcedures();
void registerPaperworkReportProcedures();

// The holdings of D_Allomanylista_komplex (29 positional values, 1 first): by agent, main insurer,
// main mode, the date ranges, single-premium contracts and live contracts; `ignoreYear` compares
// anniversaries by month and day only.
}  // namespace kelvora::reports
