#pragma once

// The filters of the holdings list window as the holdings procedures take them, by position.

#include "db/clock.h"
#include "reports/reportparameters.h"
#include "reports/reportrequest.h"

#include <QDate>
#include <QVariantList>

namespace kelvora::reports {

// The eight date ranges: check box, from box, to box (field names of the window).
struct HoldingsRange {
    const char* check;
    const char* from;
    const char* to;
};
// In the order of the positions: expiry (4-6), cancellation (7-9), recording (10-12), leasing start
// (13-15), leasing end (16-18), commission settled (19-21), contract start (23-25), anniversary (27-29).
const QList<HoldingsRange>& holdingsRanges();

// Positions 1 to 29 (index 0 = position 1) from the window's fields: agent `ÜK1` (-1 none), main
// insurer `BiztositoCB` and main mode `ModozatCB` (-1 none), the ranges (a ticked range, check box
// value exactly 1, passes its two texts as dates and 1, another today twice and 0), `optEgyszerid`
// (unset when none is chosen) and `chkCsakElo`. `dateTexts`: the ranges pass their texts unchanged
// (the report's own form); `withAnniversary`: positions 27 to 29 hold the anniversary range, else
// positions 27 to 29 are null.
QVariantList holdingsArguments(const ReportRequest& window, bool dateTexts, bool withAnniversary,
                               const QDate& today = clock::today());
QVariantList holdingsArguments(const ReportParameters& fields, bool dateTexts, bool withAnniversary,
                               const QDate& today = clock::today());
// The names of the fields holdingsArguments reads.
QStringList holdingsFields(bool withAnniversary);

}  // namespace kelvora::reports
