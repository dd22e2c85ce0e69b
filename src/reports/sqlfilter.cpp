/*
 * Builds the condition part of an SQL statement and turns loosely typed parameters into values to
 * bind. Conditions and values grow side by side in call order, so values() has to be bound in the
 * order in which the question marks appear. The free functions prepare such values: a list from
 * numberList can go straight into in().
 */
#include "reports/sqlfilter.h"

#include "common/rules/legacy.h"

namespace kelvora::reports {

// Conditions are later joined as they stand, without parentheses, so one that contains OR has to
// bring its own.
SqlFilter& SqlFilter::add(const QString& condition, const QVariantList& values) {
    conditions_ << condition;
    values_ << values;
    return *this;
}

SqlFilter& SqlFilter::in(const QString& column, const QVariantList& values) {
    // SQL has no empty IN list, so an empty selection becomes a condition that is false for every
    // row.
    if (values.isEmpty()) return add(QStringLiteral("1 = 0"));
    QStringList marks;
    for (int i = 0; i < values.size(); ++i) marks << QStringLiteral("?");
    // Three values for ID give "ID IN (?, ?, ?)". The column name goes into the text itself,
    // unlike the values.
    return add(QStringLiteral("%1 IN (%2)").arg(column, marks.join(QStringLiteral(", "))), values);
}

QString SqlFilter::where() const {
    return conditions_.isEmpty() ? QString()
                                 : QStringLiteral(" WHERE ") + conditions_.join(QStringLiteral(" AND "));
}

QString SqlFilter::andClause() const {
    return conditions_.isEmpty() ? QString()
                                 : QStringLiteral(" AND ") + conditions_.join(QStringLiteral(" AND "));
}

QDate dateArg(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate) return v.toDate();
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime().date();
    return legacy::parseDate(v.toString()).value_or(QDate());
}

QVariantList numberList(const QString& text) {
    QVariantList out;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        // "12,,x, 14" gives 12 and 14: empty parts are dropped by the split, "x" by the failed
        // conversion.
        const qlonglong n = part.trimmed().toLongLong(&ok);
        if (ok) out << n;
    }
    return out;
}

double numberArg(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return 0;
    if (v.typeId() == QMetaType::QString) return legacy::val(v.toString());
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0;
}

}  // namespace kelvora::reports
