/*
 * Turns a report request into a LoadedReport by running the registration found for its code. A
 * registration with its own prepare step does the whole load; otherwise the file is chosen, the
 * case filled, the definition loaded, and formulas, rows and sub-reports are bound before the
 * output is picked. The order matters: later formula writes replace earlier ones, and the output
 * choice may count the rows. The company row read here also feeds the header formulas, which are
 * written last.
 */
#include "reports/reportcatalogue.h"

#include "common/rules/amountwords.h"
#include "common/rules/legacy.h"
#include "common/rules/samekey.h"
#include "common/rules/session.h"
#include "db/connection.h"
#include "db/paths.h"
#include "db/procedures.h"
#include "db/rowcursor.h"
#include "reports/sessionvalues.h"

#include <QDir>

namespace kelvora::reports {

namespace {

// The company header formulas: the texts set on the formulas of these names, letter case ignored.
void companyHeaderFormulas(const ReportDefinition& def, ReportData& data) {
    const auto& c = data.company;
    auto s = [&](const char* f) { return reportValueText(c.value(QString::fromLatin1(f))); };
    const QList<QPair<QString, QString>> values = {
        {QStringLiteral("SKELT"), QStringLiteral("Kelt:")},
        {QStringLiteral("SUSER"), QStringLiteral("Kiállító: ")},
        {QStringLiteral("SPAGE"), QStringLiteral("Oldal:")},
        {QStringLiteral("SREKLÁM"), QStringLiteral("Kelvora for Windows v%1.%2.%3")
                                        .arg(KELVORA_VERSION_MAJOR)
                                        .arg(KELVORA_VERSION_MINOR)
                                        .arg(KELVORA_VERSION_PATCH)},
        {QStringLiteral("SCÉG"), s("NEV")},
        {QStringLiteral("SCÉGVÁROS"), s("IRSZ") + QStringLiteral(", ") + s("VAROS")},
        {QStringLiteral("SCÉGUTCA"), s("CIM")},
        {QStringLiteral("SADONR"), QStringLiteral("Adószám: ") + s("ADOSZAM")},
    };
    // The report's names are upper-cased before comparing, so the keys in the list above must stay
    // in upper case: a formula "sCég" matches "SCÉG".
    for (const FormulaDef& f : def.formulas)
        for (const auto& v : values)
            if (f.name.toUpper() == v.first) data.setFormula(f.name, v.second);
}

}  // namespace

void applyFormulaTable(const ReportDefinition& def, ReportData& data,
                       const QList<QPair<QString, QString>>& formulaTable) {
    // Only formulas without text are filled, so a default text set earlier survives unless the
    // table names that formula.
    for (const FormulaDef& f : def.formulas)
        if (data.formula(f.name).isEmpty())
            data.setFormula(f.name, f.number ? QStringLiteral("0") : QString());
    // Columns are applied in order, so when a name occurs twice the last value stays; a column
    // naming no formula of the report is ignored.
    for (const auto& column : formulaTable)
        for (const FormulaDef& f : def.formulas)
            if (column.first.compare(QStringLiteral("{@%1}").arg(f.name), Qt::CaseInsensitive) == 0)
                data.setFormula(f.name, column.second);
}

QMap<QString, QVariant> companyRow(db::Connection& conn) {
    QMap<QString, QVariant> out;
    const db::ResultSet rs = conn.query(QStringLiteral("SELECT * FROM CEG"));
    if (rs.recordCount() == 0) return out;
    // Upper-case keys let the header formulas look up "NEV" or "IRSZ" however the database spells
    // the column names.
    for (int i = 0; i < rs.fieldCount(); ++i) out.insert(rs.fieldName(i).toUpper(), rs.at(0, i));
    return out;
}

QString commissionPdfPath(const ReportParameters& r) {
    QString p = r.text(QStringLiteral("Text3"));
    p.remove(QLatin1Char('.'));
    QString q = p;
    q.remove(QLatin1Char(' '));
    const QString ceg = r.text(kInstallationKeyValue);
    bool byName = false;
    for (const char* key : {"Brisel", "DWO", "Zemplurok", "Vorkentasil", "Ozmarelt"})
        byName = byName || isInstallation(ceg, QLatin1String(key));
    // The agent's visible code (or name) names the file; an agent without one is named by the
    // other, or by its key.
    QString a;
    const QStringList columns =
        byName ? QStringList{QStringLiteral("ÜK2.0"), QStringLiteral("ÜK2.1"), QStringLiteral("ÜK2.2")}
               : QStringList{QStringLiteral("ÜK2.1"), QStringLiteral("ÜK2.0"), QStringLiteral("ÜK2.2")};
    // The first column that still has text after cleaning wins. For example, "K/12." becomes
    // "K12", and with the heading "2024. január" the name is built from
    // "K12_2024január_Jutalék.pdf".
    for (const QString& column : columns) {
        a = r.text(column).trimmed();
        a.remove(QLatin1Char('.'));
        a.remove(QLatin1Char('/'));
        if (!a.isEmpty()) break;
    }
    const QString folder = QDir(dataPath(QStringLiteral("JutalekListak"))).absoluteFilePath(safeFileName(q));
    const QString name = safeFileName(a + QLatin1Char('_') + q + QStringLiteral("_Jutalék.pdf"));
    const QString path = QDir(folder).absoluteFilePath(name);
    // Only paths taken in this run count as collisions; otherwise the plain path is returned even
    // if such a file is already on disk.
    return r.request().takenPdfPaths.contains(path) ? uniqueFilePath(folder, name) : path;
}

LoadedReport loadReport(db::Connection& conn, const ReportRequest& r, QSet<QString>* reads) {
    const ReportCode& code = reportCode(r.code);
    const ReportParameters fields = reportParameters(code, r, reads);
    if (code.prepare) return code.prepare(conn, fields);
    LoadedReport out;
    ReportCase& w = out.work;
    w.code = r.code;
    w.fileName = code.chooseFile ? code.chooseFile(fields) : code.files.first();
    // Checked before the filler runs. The result then has no definition (null), so callers must
    // look at the output or `nothing` first.
    if (code.available && !code.available(fields)) {
        w.nothing = true;
        out.output = OutputKind::None;
        return out;
    }
    if (code.fill) code.fill(conn, fields, w);
    // Checked after the filler, which can replace the chosen file name in the case.
    if (!code.files.contains(w.fileName))
        throw ReportError(
            QStringLiteral("A(z) %1 jelentés nem ismeri a(z) %2 jelentésfájlt.").arg(r.code).arg(w.fileName));
    out.definition = &loadReportDefinition(w.fileName);
    const ReportDefinition& def = *out.definition;
    ReportData& data = out.data;
    data.company = companyRow(conn);
    for (const FormulaDef& f : def.formulas) data.setFormula(f.name, f.defaultText);
    if (code.formulas) {
        applyFormulaTable(def, data, w.formulaTable);
        // The procedure runs only if the filler named one and did not set the rows itself. It gets
        // a copy of the arguments, since procedures take a modifiable list.
        if (!w.mainAssigned && !w.procedure.isEmpty()) {
            conn.setCommandTimeout(0);
            QVariantList args = w.arguments;
            w.main = db::Procedures::call(conn, w.procedure, args);
        }
    }
    data.main = w.main;
    if (w.mainRows) {
        data.mainRest = std::move(w.mainRows);
        // only the viewer shows a report before its rows are all read
        if (r.printNow || code.output != ReportOutput::Viewer) {
            // Printing and PDF output need the complete rows, and the record count tested below
            // would miss those still in the cursor.
            data.main = db::readAll(*data.mainRest);
            data.mainRest.reset();
        }
    }
    for (auto it = w.subreports.constBegin(); it != w.subreports.constEnd(); ++it)
        data.setSubreport(it.key(), it.value());
    // Sub-reports the filler left out get an empty result set, so each one declared is bound.
    for (const SubreportDef& s : def.subreports)
        if (!data.subreport(s.name)) data.setSubreport(s.name, db::ResultSet());
    data.parameters = w.parameters;
    if (w.companyFormulas) companyHeaderFormulas(def, data);

    // The output.
    if (r.printNow) {
        // Immediate printing overrides the code's own output kind, so no PDF path is set.
        out.output = OutputKind::Printer;
    } else if (code.output == ReportOutput::AgentPdf) {
        // Here the filler's `empty` flag decides, whereas an export PDF goes by the number of main
        // rows.
        out.output = w.empty ? OutputKind::None : OutputKind::Pdf;
        out.pdfPath = commissionPdfPath(fields);
    } else if (code.output == ReportOutput::ExportPdf) {
        out.output = data.main.recordCount() > 0 ? OutputKind::Pdf : OutputKind::None;
        out.pdfPath = r.exportPath + QStringLiteral(".pdf");
    } else {
        out.output = OutputKind::Viewer;
    }
    return out;
}

}  // namespace kelvora::reports
