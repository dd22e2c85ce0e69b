#pragma once

#include "reports/reportcatalogue.h"

namespace kelvora::reports::cases {

// Codes 1 to 11 and those sharing their cases (15, 18, 19, 20, 22).
void commissionAndLists(db::Connection& conn, const ReportRequest& r, ReportCase& w);
// Codes 12 to 14, 16, 17, 21, 23 to 25.
void listsAndPaperwork(db::Connection& conn, const ReportRequest& r, ReportCase& w);
// Codes 500 to 517.
void invoicesAndClosing(db::Connection& conn, const ReportRequest& r, ReportCase& w);

// Runs the case's procedure once, with no time-out, as the report's main data; the shared result
// set gets the same rows.
void runOnce(db::Connection& conn, ReportCase& w);
// The date-kind value of the holdings lists: contract start 1, recording date 3, leasing expiry 5;
// one more with cancelled contracts; nothing for no option.
QVariant dateKindValue(int option, bool cancelled);

}  // namespace kelvora::reports::cases
