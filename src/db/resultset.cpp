#include "db/resultset.h"

#include "db/dberror.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

namespace kelvora::db {

ResultSet::ResultSet(QStringList fields, QVector<QVector<QVariant>> rows)
    : fields_(std::move(fields)), rows_(std::move(rows)) {}

QVariant dateFromStoredText(const QString& text) {
    static const QRegularExpression re(QStringLiteral(
        "^(\\d{4})-(\\d{2})-(\\d{2})(?:[T ](\\d{2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,3})\\d*)?)?)?$"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return {};
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!d.isValid()) return {};
    if (m.captured(4).isEmpty()) return QVariant(d);
    const QTime t(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(),
                  m.captured(7).leftJustified(3, QLatin1Char('0')).toInt());
    if (!t.isValid()) return {};
    return QVariant(QDateTime(d, t));
}

ResultSet ResultSet::fromQuery(QSqlQuery& query, bool textDates) {
    ResultSet rs;
    const QSqlRecord rec = query.record();
    for (int i = 0; i < rec.count(); ++i) rs.fields_ << rec.fieldName(i);
    while (query.next()) {
        QVector<QVariant> row;
        row.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i) {
            QVariant v = query.value(i);
            if (textDates && v.metaType().id() == QMetaType::QString && !v.isNull()) {
                const QString s = v.toString();
                if (s.size() >= 10 && s.size() <= 26 && s[4] == QLatin1Char('-')) {
                    QVariant d = dateFromStoredText(s);
                    if (d.isValid()) v = d;
                }
            }
            row.append(v);
        }
        rs.rows_.append(std::move(row));
    }
    rs.pos_ = 0;
    return rs;
}

int ResultSet::fieldIndex(const QString& name) const {
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    const QString lower = name.toLower();
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].toLower() == lower) return i;
    return -1;
}

QVariant ResultSet::value(const QString& field) const {
    const int c = fieldIndex(field);
    if (c < 0) throw DbError(QStringLiteral("Az elem nem található a gyűjteményben: %1").arg(field));
    return value(c);
}

QVariant ResultSet::value(int column) const {
    if (bof() || eof()) throw DbError(QStringLiteral("Nincs aktuális rekord."));
    if (column < 0 || column >= fields_.size())
        throw DbError(QStringLiteral("Az elem nem található a gyűjteményben: %1").arg(column));
    return rows_[pos_][column];
}

QVariant ResultSet::at(int row, const QString& field) const {
    const int c = fieldIndex(field);
    if (c < 0) throw DbError(QStringLiteral("Az elem nem található a gyűjteményben: %1").arg(field));
    return at(row, c);
}

bool ResultSet::isNull(const QString& field) const {
    return value(field).isNull();
}

bool ResultSet::find(const QString& field, const std::function<bool(const QVariant&)>& match,
                     bool fromStart) {
    const int c = fieldIndex(field);
    if (c < 0) throw DbError(QStringLiteral("Az elem nem található a gyűjteményben: %1").arg(field));
    for (int r = fromStart ? 0 : std::max(pos_, 0); r < rows_.size(); ++r) {
        if (match(rows_[r][c])) {
            pos_ = r;
            return true;
        }
    }
    pos_ = int(rows_.size());
    return false;
}

bool ResultSet::findEqual(const QString& field, const QVariant& value, bool fromStart) {
    return find(
        field,
        [&](const QVariant& v) {
            if (v.isNull() || value.isNull()) return false;
            return v == value || v.toString() == value.toString();
        },
        fromStart);
}

}  // namespace kelvora::db
