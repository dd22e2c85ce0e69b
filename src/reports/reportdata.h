#pragma once

#include "db/clock.h"
#include "db/resultset.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QVariant>
#include <memory>

namespace kelvora::db {
class RowCursor;
}

namespace kelvora::reports {

// What one report is drawn from: the main rows, the named sub-report rows, the formula texts (by
// bare name, letter case ignored) and the parameter values (by position), and the company row.
struct ReportData {
    db::ResultSet main;
    // The main rows still to be read, in their order after those in `main`: a report laid out from
    // it (ReportLayouter) takes them into `main` as its pages need them, and has them all once it is
    // laid out to its end.
    std::shared_ptr<db::RowCursor> mainRest;
    QMap<QString, db::ResultSet> subreports;  // keys in lower case
    QMap<QString, QString> formulas;          // keys in lower case
    QMap<int, QVariant> parameters;
    QMap<QString, QVariant> company;  // CEG's first row, keys in upper case
    QDate printDate = clock::today();

    void setSubreport(const QString& name, db::ResultSet rows) {
        subreports.insert(name.toLower(), std::move(rows));
    }
    const db::ResultSet* subreport(const QString& name) const;
    void setFormula(const QString& name, const QString& text) { formulas.insert(name.toLower(), text); }
    QString formula(const QString& name) const { return formulas.value(name.toLower()); }
};

// The text of a value as reports print it: null empty, dates "yyyy.mm.dd", numbers in the pattern
// (or their general text), Booleans "Igen"/"Nem".
QString reportValueText(const QVariant& value, const QString& pattern = QString());
// A template's text (see reportdefinition.h) for one row of `rows` (-1: no row).
QString expandTemplate(const QString& text, const ReportData& data, const db::ResultSet* rows, int row,
                       int page = 0, int pages = 0);

}  // namespace kelvora::reports
