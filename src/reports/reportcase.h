#pragma once

// The working data of one report load, as the filler of its code leaves it, and the prepared report.

#include "db/resultset.h"
#include "reports/reportdata.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QVariantList>
#include <memory>

namespace kelvora::reports {

struct ReportDefinition;

struct ReportCase {
    int code = 0;
    QString fileName;                             // JelentesFajlNev
    QList<QPair<QString, QString>> formulaTable;  // KepletTabla: "{@Name}" and value, in column order
    QString procedure;                            // JelentesParancs: a registry procedure ...
    QVariantList arguments;                       // ... and its values by position (1 first)
    bool mainAssigned = false;                    // the filler set `main` itself
    bool shared = false;                          // `main` is also the shared result set's rows
    db::ResultSet main;                           // JelentesEredmeny
    // Instead of `main`, for a report whose rows need no work before they are laid out: its rows
    // as they are read, so that the viewer shows the first pages from the first rows.
    std::shared_ptr<db::RowCursor> mainRows;
    QMap<QString, db::ResultSet> subreports;  // bound to named sub-reports
    QMap<int, QVariant> parameters;           // parameter fields by position
    bool empty = false;                       // UresEredmeny
    bool nothing = false;                     // no report at all (510 and 511 without an agent)
    bool companyFormulas = false;             // CegFejlecBeallit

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

}  // namespace kelvora::reports
