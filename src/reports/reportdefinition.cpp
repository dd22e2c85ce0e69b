/*
 * Reads report files from JSON into ReportDefinition objects and keeps the parsed ones for the
 * rest of the run. loadReportDefinition finds the file by name and hands its bytes to
 * parseReportDefinition, which uses column and columns for the main list, the sub-reports and the
 * form tables alike. Absent or wrongly typed members take a default, so a misspelt key in a report
 * file raises no error. What does throw is a text whose top level is not an object, or a file that
 * cannot be opened.
 */
#include "reports/reportdefinition.h"

#include "db/paths.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kelvora::reports {

namespace {

ColumnDef column(const QJsonObject& o) {
    ColumnDef c;
    c.field = o.value(QLatin1String("field")).toString();
    // The heading falls back to the field name when the key is absent; an empty string in the file
    // stays empty and gives a column without a heading.
    c.heading = o.value(QLatin1String("heading")).toString(c.field);
    c.width = o.value(QLatin1String("width")).toDouble(30);
    c.format = o.value(QLatin1String("format")).toString();
    c.right = o.value(QLatin1String("align")).toString() == QLatin1String("right");
    c.total = o.value(QLatin1String("total")).toBool();
    return c;
}

// An absent list or a value that is not an array yields no columns. An entry that is not an object
// still becomes a column, with an empty field and the default width.
QList<ColumnDef> columns(const QJsonValue& v) {
    QList<ColumnDef> out;
    for (const QJsonValue& c : v.toArray()) out << column(c.toObject());
    return out;
}

}  // namespace

// The first match wins if a name occurs twice, and null means the report has no such formula. The
// pointer refers into this definition's own list, so it must not be kept longer than the
// definition.
const FormulaDef* ReportDefinition::formula(const QString& n) const {
    for (const FormulaDef& f : formulas)
        if (f.name.compare(n, Qt::CaseInsensitive) == 0) return &f;
    return nullptr;
}

const SubreportDef* ReportDefinition::subreport(const QString& n) const {
    for (const SubreportDef& s : subreports)
        if (s.name.compare(n, Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

ReportDefinition parseReportDefinition(const QByteArray& json, const QString& name) {
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    // This covers both broken JSON and well-formed text with something else at the top, such as an
    // array.
    if (!doc.isObject())
        throw ReportError(QStringLiteral("Hibás jelentésfájl: %1 (%2)").arg(name, err.errorString()));
    const QJsonObject o = doc.object();
    ReportDefinition d;
    d.name = name;
    // Any kind other than "form", a missing one included, makes a list report. The sections of
    // both kinds are read regardless.
    d.form = o.value(QLatin1String("kind")).toString() == QLatin1String("form");
    d.landscape = o.value(QLatin1String("orientation")).toString() == QLatin1String("landscape");
    for (const QJsonValue& v : o.value(QLatin1String("formulas")).toArray()) {
        const QJsonObject f = v.toObject();
        // The values are matched to FormulaDef by position, as with the two lists below, so
        // reordering the members of those structs in the header would mix up the values here.
        d.formulas.append({f.value(QLatin1String("name")).toString(),
                           f.value(QLatin1String("type")).toString() == QLatin1String("number"),
                           f.value(QLatin1String("default")).toString()});
    }
    for (const QJsonValue& v : o.value(QLatin1String("parameters")).toArray()) {
        const QJsonObject p = v.toObject();
        // A parameter without a position gets 0, which lies outside the numbering from 1.
        d.parameters.append({p.value(QLatin1String("position")).toInt(),
                             p.value(QLatin1String("name")).toString(),
                             p.value(QLatin1String("type")).toString() == QLatin1String("boolean")});
    }
    for (const QJsonValue& v : o.value(QLatin1String("subreports")).toArray()) {
        const QJsonObject s = v.toObject();
        d.subreports.append({s.value(QLatin1String("name")).toString(),
                             s.value(QLatin1String("title")).toString(),
                             columns(s.value(QLatin1String("columns")))});
    }
    d.title = o.value(QLatin1String("title")).toString();
    d.subtitle = o.value(QLatin1String("subtitle")).toString();
    d.companyHeader = o.value(QLatin1String("companyHeader")).toBool(true);
    d.columns = columns(o.value(QLatin1String("columns")));
    d.chart = parseChartDef(o.value(QLatin1String("chart")));
    for (const QJsonValue& v : o.value(QLatin1String("groups")).toArray()) {
        const QJsonObject g = v.toObject();
        GroupDef gd;
        gd.field = g.value(QLatin1String("field")).toString();
        // The default heading is itself a template: for the group field UGYNOK it is "{UGYNOK}",
        // which expandTemplate later replaces with the value in the current row.
        gd.heading = g.value(QLatin1String("heading")).toString(QStringLiteral("{%1}").arg(gd.field));
        gd.footer = g.value(QLatin1String("footer")).toString(gd.footer);
        d.groups << gd;
    }
    // The fallback is the member's own initial value, so the default label is written in one
    // place, the header. The group footer above works the same way.
    d.totalLabel = o.value(QLatin1String("totalLabel")).toString(d.totalLabel);
    d.footer = o.value(QLatin1String("footer")).toString();
    for (const QJsonValue& v : o.value(QLatin1String("fields")).toArray()) {
        const QJsonObject f = v.toObject();
        FormFieldDef fd;
        fd.x = f.value(QLatin1String("x")).toDouble();
        fd.y = f.value(QLatin1String("y")).toDouble();
        // The fallback numbers here and for the tables below repeat the initial values in the
        // header's structs; a changed default has to be changed in both places.
        fd.width = f.value(QLatin1String("width")).toDouble(80);
        fd.text = f.value(QLatin1String("text")).toString();
        fd.size = f.value(QLatin1String("size")).toDouble(10);
        fd.bold = f.value(QLatin1String("bold")).toBool();
        fd.right = f.value(QLatin1String("align")).toString() == QLatin1String("right");
        d.fields << fd;
    }
    for (const QJsonValue& v : o.value(QLatin1String("tables")).toArray()) {
        const QJsonObject t = v.toObject();
        FormTableDef td;
        td.subreport = t.value(QLatin1String("subreport")).toString();
        td.childField = t.value(QLatin1String("childField")).toString();
        td.parentField = t.value(QLatin1String("parentField")).toString();
        td.x = t.value(QLatin1String("x")).toDouble(15);
        td.y = t.value(QLatin1String("y")).toDouble(100);
        td.rowHeight = t.value(QLatin1String("rowHeight")).toDouble(5);
        td.columns = columns(t.value(QLatin1String("columns")));
        d.tables << td;
    }
    return d;
}

QString reportFolder() {
    return installPath(QStringLiteral("reports"));
}

const ReportDefinition& loadReportDefinition(const QString& name) {
    static QHash<QString, ReportDefinition> cache;
    const QString path = reportFolder() + QLatin1Char('/') + name + QStringLiteral(".json");
    // The cache is asked before the disk, so a report file edited during a run takes effect after
    // a restart.
    auto it = cache.constFind(path);
    if (it != cache.constEnd()) return *it;
    QFile f(path);
    // An empty name would point to a file called just ".json", so it is refused like a missing
    // file.
    if (name.isEmpty() || !f.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("A jelentésfájl nem található: %1").arg(name));
    // Parsing comes before the insertion: if it throws, nothing is cached and the next call reads
    // the file again.
    return *cache.insert(path, parseReportDefinition(f.readAll(), name));
}

}  // namespace kelvora::reports
