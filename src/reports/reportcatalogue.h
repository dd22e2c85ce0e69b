#pragma once

// The catalogue of report codes: the report file of each code, the case that fills its formula
// table and prepares its data, and the frame that binds formulas, parameters and sub-reports.

#include "db/resultset.h"
#include "reports/reportdata.h"
#include "reports/reportdefinition.h"
#include "reports/reportrequest.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QVariantList>

namespace kelvora::db {
class Connection;
}

namespace kelvora::reports {

// The working data of one load.
struct ReportCase {
    int code = 0;
    QString fileName;                             // JelentesFajlNev
    QList<QPair<QString, QString>> formulaTable;  // KepletTabla: "{@Name}" and value, in column order
    QString procedure;                            // JelentesParancs: a registry procedure ...
    QVariantList arguments;                       // ... and its values by position (1 first)
    bool mainAssigned = false;                    // the case filled `main` itself
    db::ResultSet main;                           // JelentesEredmeny
    QMap<QString, db::ResultSet> subreports;      // bound to named sub-reports
    QMap<int, QVariant> parameters;               // parameter fields by position
    bool empty = false;                           // UresEredmeny
    bool nothing = false;                         // no report at all (510 and 511 without an agent)
    bool companyFormulas = false;                 // CegFejlecBeallit

    void formula(const QString& name, const QString& value) { formulaTable.append({name, value}); }
    void call(const QString& name, QVariantList args) {
        procedure = name;
        arguments = std::move(args);
    }
};

enum class OutputKind { None, Viewer, Printer, Pdf };

struct LoadedReport {
    ReportCase work;
    const ReportDefinition* definition = nullptr;
    ReportData data;
    OutputKind output = OutputKind::Viewer;
    QString pdfPath;
};

// JelentesFajlNev of a code before its case runs (empty for a code without a file).
QString reportFileName(int code, const ReportRequest& request);
// Runs the case of the code (the catalogue): fills the formula table, the command or the data.
void runCase(db::Connection& conn, const ReportRequest& request, ReportCase& work);
// The whole load-report operation: file, case, definition, formulas, data, bindings, output choice.
// Throws ReportError, db::DbError and legacy::RuntimeError to the caller.
LoadedReport loadReport(db::Connection& conn, const ReportRequest& request);

// The per-agent commission statement PDF of codes 15, 18, 510, 511, 515: JutalekListak/Q/A_Q_Jutalék.pdf
// under the data folder, Q the statement heading without points and blanks, A the agent's name or old
// code (by installation) without points and slashes, both made safe file names.
QString commissionPdfPath(const ReportRequest& request);

// The company row (CEG's first row), keys in upper case; empty when there is none.
QMap<QString, QVariant> companyRow(db::Connection& conn);

// Whether the installation key is one of `keys`, letter case ignored.
bool isInstallation(const QString& key);

}  // namespace kelvora::reports
