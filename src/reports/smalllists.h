#pragma once

// The decisions of the two small list windows: contracts without commission and a client's
// contracts.

#include "db/clock.h"
#include "reports/listwindowdata.h"
#include "reports/reportrequest.h"

#include <QDate>
#include <QString>

namespace kelvora::db {
class Connection;
}

namespace kelvora::reports {

// Contracts without commission: the upper limit must be greater than the lower (leading numbers).
bool noCommissionLimitsValid(const QString& days1, const QString& days2);
inline const QString kWrongLimits = QStringLiteral("Nem jól vannak megadva az időszakok!");
// "Időszak: " today less days2, " - ", today less days1, in the short date form.
QString noCommissionRangeText(const QString& days1, const QString& days2,
                              const QDate& today = clock::today());
// The spreadsheet procedure's third value by the grouping row: 0, 0, 2, 1; none chosen 0.
int noCommissionGroupingValue(int index);
// The spreadsheet list "Jutalék nélküli szerződések": a user restricted to own data gets the rows of
// the printed list's procedure with his restriction, as the printed list shows him. Returns the
// written file (empty for no rows: "Nincs átadandó adat!").
QString noCommissionSpreadsheet(db::Connection& conn, const ListWindowContext& context,
                                const ReportRequest& window);

inline const QString kChooseClient = QStringLiteral("Először ki kell választani az ügyfelet!");
// A client's contracts as the list file "KelvoraAdatok": D_UgyfelAllomany with the dates as dates.
// A date box that is not a date stops it with a message and writes nothing.
QString clientContractsSpreadsheet(db::Connection& conn, const ReportRequest& window);

}  // namespace kelvora::reports
