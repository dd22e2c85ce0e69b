#pragma once

// A report definition: what one report file of the installation folder holds (a JSON file
// "<name>.json" under the folder "reports"): its named formulas with their types and default texts,
// its positional parameter fields, its named sub-reports, and its layout: a list report (page header
// with the company data, column headings, detail band, groups with totals, report footer, sub-report
// sections) or a form report (fields placed in millimetres, one form per main row).
//
// Texts of the layout are templates: "{@Name}" a formula, "{?n}" parameter n, "{CEG.FIELD}" a column
// of the company row, "{FIELD}" or "{FIELD|pattern}" a column of the current row (the pattern in the
// runtime's Format notation), "{#page}" and "{#pages}" the page number and the page count.

#include <QList>
#include <QString>
#include "db/error.h"
#include "reports/reportchart.h"

#include <stdexcept>

namespace kelvora::reports {

// A report that cannot be prepared, opened or written (a missing or broken report file, a
// missing sub-report, an output that cannot be written). The text is Hungarian, for the user.
class ReportError : public Error {
  public:
    explicit ReportError(const QString& text) : Error(text) {}
};

struct FormulaDef {
    QString name;  // bare name, as in "{@Kelt}" without braces and at sign
    bool number = false;
    QString defaultText;
};

struct ParameterDef {
    int position = 0;  // 1 = first
    QString name;
    bool boolean = false;  // else text
};

struct ColumnDef {
    QString field;
    QString heading;
    double width = 30;  // millimetres
    QString format;     // Format pattern; empty: dates as yyyy.mm.dd, numbers in their general text
    bool right = false;
    bool total = false;  // summed in group and report footers
};

struct GroupDef {
    QString field;    // a new group starts where this column's value changes
    QString heading;  // template shown above the group
    QString footer = QStringLiteral("Összesen:");
};

struct SubreportDef {
    QString name;
    QString title;
    QList<ColumnDef> columns;
};

struct FormFieldDef {
    double x = 0, y = 0, width = 80;  // millimetres from the page's top left corner
    QString text;                     // template
    double size = 10;                 // points
    bool bold = false;
    bool right = false;
};

// Rows of a sub-report printed inside a form: the sub-report rows whose `childField` equals the
// current main row's `parentField` (all rows when both are empty), from y downwards.
struct FormTableDef {
    QString subreport;
    QString childField, parentField;
    double x = 15, y = 100, rowHeight = 5;
    QList<ColumnDef> columns;
};

struct ReportDefinition {
    QString name;
    bool form = false;
    bool landscape = false;
    QList<FormulaDef> formulas;
    QList<ParameterDef> parameters;
    QList<SubreportDef> subreports;
    // list reports
    QString title, subtitle;  // templates of the page header
    bool companyHeader = true;
    QList<ColumnDef> columns;
    QList<GroupDef> groups;
    QString totalLabel = QStringLiteral("Mindösszesen:");
    QString footer;  // template under the last row
    // form reports
    QList<FormFieldDef> fields;
    QList<FormTableDef> tables;
    // a chart above the list's rows
    ChartDef chart;

    const FormulaDef* formula(const QString& name) const;  // case-insensitive
    const SubreportDef* subreport(const QString& name) const;
};

// Reads a definition from its JSON text; throws ReportError naming `name` when the text is not one.
ReportDefinition parseReportDefinition(const QByteArray& json, const QString& name);
// The folder of the report files: "reports" under the installation folder.
QString reportFolder();
// Loads "<reportFolder>/<name>.json" (read once per run, then kept); throws ReportError for a name
// without a file ("A jelentésfájl nem található: <name>").
const ReportDefinition& loadReportDefinition(const QString& name);

}  // namespace kelvora::reports
