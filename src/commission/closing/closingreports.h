#pragma once

// The report codes of the commission lists and the closing's statements, registered by this folder.

#include "db/resultset.h"

#include <QString>

namespace kelvora::db {
class Connection;
}

namespace kelvora::commission::closing {

// Codes 1, 2, 5, 10, 11, 15, 18, 19 and 20: the commission lists of a closing or a period.
void registerCommissionListReports();
// Codes 509 to 511 and 513 to 516: the statements of a closing.
void registerStatementReports();
// The closing's commission list file of the installation `cegKulcs`.
QString closingListFile(const QString& cegKulcs);
// The payable current-account items of a closing, the sub-report of the closing's lists.
db::ResultSet currentAccountItems(db::Connection& conn, int closing);
// The period a closing settled, as its statements print it: its first and its last day
// ("yyyy.mm.dd - yyyy.mm.dd"), the last day alone for a closing that names no first; empty for a
// closing that is not there.
QString closingPeriodText(db::Connection& conn, int closing);
// The formula that carries it to the closing's lists and statements. (The period "{@Időszaktól}"
// carries is the hidden list dates of the closing window: the day after the last payout, the
// start of the next period rather than this one's.)
inline QString closingPeriodFormula() {
    return QStringLiteral("{@ClosingPeriod}");
}
// The procedures both print.
void registerStatementReportProcedures();

}  // namespace kelvora::commission::closing
