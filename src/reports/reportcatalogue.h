#pragma once

// The load-report operation over the catalogue of report codes: the registration of the request's
// code chooses the report file and fills the case; the frame binds formulas, parameters and
// sub-reports, and chooses the output.

#include "reports/reportcase.h"
#include "reports/reportcode.h"
#include "reports/reportdefinition.h"
#include "reports/reportrequest.h"

#include <QMap>
#include <QSet>

namespace kelvora::db {
class Connection;
}

namespace kelvora::reports {

// The whole load-report operation: file, case, definition, formulas, data, bindings, output choice.
// Throws ReportError (also for an unknown code or a field its registration does not declare),
// db::DbError and legacy::RuntimeError to the caller. `reads`, when given, collects the declared
// fields the load read.
LoadedReport loadReport(db::Connection& conn, const ReportRequest& request, QSet<QString>* reads = nullptr);

// The per-agent commission statement PDF: JutalekListak/Q/A_Q_Jutalék.pdf under the data folder, Q
// the statement heading (`Text3`) without points and blanks, A the agent's name or old code (`ÜK2`'s
// columns 0 or 1, by installation; the other one, then the agent's key, when it is empty) without
// points and slashes, both made safe file names. A path an earlier agent of the run took
// (`takenPdfPaths`) gets a running suffix.
QString commissionPdfPath(const ReportParameters& fields);

// The company row (CEG's first row), keys in upper case; empty when there is none.
QMap<QString, QVariant> companyRow(db::Connection& conn);

// The formulas of a report from its formula table: every formula still empty first gets "0" (a
// number formula) or the empty text, then each "{@Name}" of the table sets the formula of that name,
// letter case ignored.
void applyFormulaTable(const ReportDefinition& def, ReportData& data,
                       const QList<QPair<QString, QString>>& formulaTable);

}  // namespace kelvora::reports
