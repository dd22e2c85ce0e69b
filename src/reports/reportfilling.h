#pragma once

// What the fillers of report codes share, in whichever folder they are registered.

#include "reports/reportcase.h"
#include "reports/reportparameters.h"

#include <QVariant>
#include <QVariantList>

namespace kelvora::db {
class Connection;
class ResultSet;
}  // namespace kelvora::db

namespace kelvora::reports {

// Runs the case's procedure once, with no time-out, as the report's main data; the shared result
// set gets the same rows (the report window puts them there).
void runOnce(db::Connection& conn, ReportCase& w);
// A registry procedure's rows, with no time-out.
db::ResultSet callProcedure(db::Connection& conn, const QString& name, const QVariantList& args);
// The date-kind value of the holdings lists: contract start 1, recording date 3, leasing expiry 5;
// one more with cancelled contracts; nothing for no option.
QVariant dateKindValue(int option, bool cancelled);
// Whether a picker field holds a value other than 0 (an agent chosen).
bool isSet(const ReportParameters& r, const QString& field);
// A combo's item data, 0 when nothing is chosen.
QVariant itemDataOrZero(const ReportParameters& r, const QString& field);
// "Jutaléklista, <Text3>" and the period "<Text1> - <Text2>" of the commission lists.
void commissionListFormulas(const ReportParameters& r, ReportCase& w);

}  // namespace kelvora::reports
