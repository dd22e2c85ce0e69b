/*
 * Holds a query's rows in memory together with a cursor, pos_. fromQuery takes the column names
 * first, then appendFromQuery reads the rows through valueAsRead, which can turn stored date texts
 * into dates. Access by name goes through fieldIndex; value() reads the cursor's row, at() takes
 * an explicit row, and find() moves the cursor to what it found.
 */
#include "db/resultset.h"

#include "db/dberror.h"
#include "db/digits.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

namespace kelvora::db {

ResultSet::ResultSet(QStringList fields, QVector<QVector<QVariant>> rows)
    : fields_(std::move(fields)), rows_(std::move(rows)) {}

void ResultSet::appendRow(QVector<QVariant> row) {
    rows_.append(std::move(row));
}

void ResultSet::clear() {
    fields_.clear();
    rows_.clear();
    pos_ = 0;
}

namespace {

// The forms the driver stores, "yyyy-MM-dd" with an optional "Thh:mm[:ss[.fff...]]" (or a blank
// for the T), read without the pattern: a list reads two dates on each of its many rows. False
// for any other text, which the pattern then decides.
bool readPlainDateText(const QString& text, QVariant* out) {
    const qsizetype n = text.size();
    // The length is tested first because the two dash positions are read right after it.
    if (n < 10 || text[4] != u'-' || text[7] != u'-') return false;
    const int y = digitsAt(text, 0, 4), mo = digitsAt(text, 5, 2), d = digitsAt(text, 8, 2);
    if (y < 0 || mo < 0 || d < 0) return false;
    const QDate date(y, mo, d);
    // True with an invalid value means the form was recognised but the date does not exist, as in
    // "2023-02-30"; the pattern is then not tried.
    if (n == 10) {
        *out = date.isValid() ? QVariant(date) : QVariant();
        return true;
    }
    if (n < 16 || (text[10] != u'T' && text[10] != u' ') || text[13] != u':') return false;
    const int h = digitsAt(text, 11, 2), mi = digitsAt(text, 14, 2);
    if (h < 0 || mi < 0) return false;
    int sec = 0, ms = 0;
    if (n > 16) {
        if (n < 19 || text[16] != u':' || (sec = digitsAt(text, 17, 2)) < 0) return false;
        if (n > 19) {
            if (n < 21 || text[19] != u'.') return false;
            for (qsizetype i = 20; i < n; ++i)
                if (text[i].unicode() < u'0' || text[i].unicode() > u'9') return false;
            // The fraction is cut to milliseconds, not rounded: ".123456" gives 123. A shorter one
            // is scaled up, so ".5" reads 5 and becomes 500.
            const qsizetype msDigits = std::min<qsizetype>(3, n - 20);
            ms = digitsAt(text, 20, msDigits);
            for (qsizetype i = msDigits; i < 3; ++i) ms *= 10;
        }
    }
    // Decided only after the whole text was checked, so a malformed time behind an impossible date
    // still goes to the pattern.
    if (!date.isValid()) {
        *out = QVariant();
        return true;
    }
    const QTime t(h, mi, sec, ms);
    *out = t.isValid() ? QVariant(QDateTime(date, t)) : QVariant();
    return true;
}

}  // namespace

QVariant dateFromStoredText(const QString& text) {
    QVariant plain;
    if (readPlainDateText(text, &plain)) return plain;
    static const QRegularExpression re(QStringLiteral(
        "^(\\d{4})-(\\d{2})-(\\d{2})(?:[T ](\\d{2}):(\\d{2})(?::(\\d{2})(?:\\.(\\d{1,3})\\d*)?)?)?$"));
    const auto m = re.match(text);
    if (!m.hasMatch()) return {};
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!d.isValid()) return {};
    if (m.captured(4).isEmpty()) return QVariant(d);
    // Groups that did not take part are empty and count as 0; the fraction is padded on the right,
    // so "5" becomes "500".
    const QTime t(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(),
                  m.captured(7).leftJustified(3, QLatin1Char('0')).toInt());
    if (!t.isValid()) return {};
    return QVariant(QDateTime(d, t));
}

QVariant valueAsRead(const QSqlQuery& query, int column, bool textDates) {
    QVariant v = query.value(column);
    if (textDates && v.metaType().id() == QMetaType::QString && !v.isNull()) {
        // Reads the string in place, without a copy; this is valid only because the type was
        // checked just above.
        const QString& s = *static_cast<const QString*>(v.constData());
        // A cheap filter before parsing: 10 characters are a bare date, and 26 are a date and time
        // with six fraction digits.
        if (s.size() >= 10 && s.size() <= 26 && s[4] == QLatin1Char('-')) {
            QVariant d = dateFromStoredText(s);
            // A text that only resembles a date, such as "2023-02-30", stays the text it was.
            if (d.isValid()) v = std::move(d);
        }
    }
    return v;
}

ResultSet ResultSet::fromQuery(QSqlQuery& query, bool textDates) {
    ResultSet rs;
    const QSqlRecord rec = query.record();
    for (int i = 0; i < rec.count(); ++i) rs.fields_ << rec.fieldName(i);
    rs.appendFromQuery(query, textDates, -1);
    rs.pos_ = 0;
    return rs;
}

bool ResultSet::appendFromQuery(QSqlQuery& query, bool textDates, int rows) {
    // The column count comes from the names already held, so they must be set before rows are
    // appended.
    const int columns = int(fields_.size());
    for (int read = 0; rows < 1 || read < rows; ++read) {
        if (!query.next()) return false;
        QVector<QVariant> row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i) row.append(valueAsRead(query, i, textDates));
        rows_.append(std::move(row));
    }
    // The asked number was read, which does not promise more: if exactly that many were left, only
    // the next call gives false.
    return true;
}

namespace {
// Whether the name holds the one letter whose lower case is longer than itself (U+0130, "İ").
bool lowerCaseGrows(const QString& s) {
    return s.contains(QChar(0x0130));
}
}  // namespace

// A wide row (a contract's some 200 columns) is asked for many of its columns, some of them
// missing: names of another length are passed over without comparing them letter by letter or
// lowering them (case folding keeps a name's length; lower case keeps it but for U+0130).
int ResultSet::fieldIndex(const QString& name) const {
    const qsizetype n = name.size();
    // When two columns share a name, the first one is found.
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].size() == n && fields_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    const QString lower = name.toLower();
    const bool grows = lowerCaseGrows(name);
    for (int i = 0; i < fields_.size(); ++i) {
        // Lengths may differ only where U+0130 is involved, since its lower case takes two code
        // units.
        if (fields_[i].size() != n && !grows && !lowerCaseGrows(fields_[i])) continue;
        if (fields_[i].toLower() == lower) return i;
    }
    return -1;
}

QVariant ResultSet::value(const QString& field) const {
    const int c = fieldIndex(field);
    if (c < 0) throw DbError(QStringLiteral("Az elem nem található a gyűjteményben: %1").arg(field));
    return value(c);
}

QVariant ResultSet::value(int column) const {
    // A new or cleared set has its cursor at 0 but no rows, and is caught here as well.
    if (bof() || eof()) throw DbError(QStringLiteral("Nincs aktuális rekord."));
    if (column < 0 || column >= fields_.size())
        throw DbError(QStringLiteral("Az elem nem található a gyűjteményben: %1").arg(column));
    return rows_[pos_][column];
}

QVariant ResultSet::at(int row, const QString& field) const {
    const int c = fieldIndex(field);
    if (c < 0) throw DbError(QStringLiteral("Az elem nem található a gyűjteményben: %1").arg(field));
    // A row outside the set gives a null value, whereas an unknown field throws.
    return at(row, c);
}

bool ResultSet::isNull(const QString& field) const {
    return value(field).isNull();
}

bool ResultSet::find(const QString& field, const std::function<bool(const QVariant&)>& match,
                     bool fromStart) {
    const int c = fieldIndex(field);
    if (c < 0) throw DbError(QStringLiteral("Az elem nem található a gyűjteményben: %1").arg(field));
    // The current row is tested too, so a repeated search must call moveNext first or it finds the
    // same row again. A cursor before the first row starts at 0.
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
            // Null matches nothing, not even another null.
            if (v.isNull() || value.isNull()) return false;
            // The text comparison lets values of different types meet, such as the number 5 and
            // the text "5".
            return v == value || v.toString() == value.toString();
        },
        fromStart);
}

}  // namespace kelvora::db
