/*
 * Turns rows of field descriptions into the work an editor window needs: checking the table,
 * loading a database row into the fields and building the store procedure's parameter list.
 * Loading runs from loadFields through fieldValueFromColumn, mostly on to columnText, and ends in
 * the caller's setter. Storing runs from the caller's getter through storedValue into storeList.
 * The two directions treat failure differently: a column that cannot be read is skipped, while a
 * typed value that cannot be converted raises a type mismatch and storeList returns nothing. No
 * changing state is kept between calls; the table and the callbacks carry everything.
 */
#include "common/rules/fieldtable.h"

#include "common/rules/emptyvalue.h"
#include "common/rules/legacy.h"
#include "common/rules/rights.h"
#include "db/schema.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>

namespace kelvora {

namespace {

// Raised only on the storing side, by amount and storedValue. Because it never returns, the lines
// after a failed check may use the parsed value without testing it again.
[[noreturn]] void typeMismatch() {
    throw legacy::RuntimeError(legacy::RuntimeError::TypeMismatch, QStringLiteral("Típuseltérés"));
}

// A blank gives a null that still has the type double. With a decimal comma, "1 234,50" loses its
// space, becomes "1234.50" and is read as 1234.5 whatever the system locale; "1.234,50" is
// refused, so a point meant for thousands is never taken for a decimal one. No-break spaces are
// dropped like plain ones.
QVariant amount(const QVariant& value, QChar decimal) {
    if (isBlankValue(value)) return QVariant(QMetaType(QMetaType::Double));
    QString t = value.toString().trimmed();
    // the other separator is not a decimal separator of this conversion
    if ((decimal == QLatin1Char(',') && t.contains(QLatin1Char('.'))) ||
        (decimal == QLatin1Char('.') && t.contains(QLatin1Char(','))))
        typeMismatch();
    t.remove(QLatin1Char(' '));
    t.remove(QChar(0x00A0));
    if (decimal == QLatin1Char(',')) t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double n = QLocale::c().toDouble(t, &ok);
    if (!ok) typeMismatch();
    return n;
}

}  // namespace

bool fieldHasValue(FieldKind kind) {
    return kind != FieldKind::Display && kind != FieldKind::Grid && kind != FieldKind::Button;
}

QString fieldKey(const char* control, int index) {
    const QString name = QString::fromUtf8(control);
    return index < 0 ? name : name + QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
}

QString fieldKey(const FieldSpec& field) {
    return fieldKey(field.control, field.index);
}

namespace {

// Whether `key` is `field`'s key, compared in place: a window looks its fields up by key for every
// value it reads or sets, and making each row's key to compare cost a text per row and lookup.
bool isKeyOf(QStringView key, const FieldSpec& field) {
    // For control "Rész" with index 3 the element is "(3)", so n is 3: the key "Rész(3)" must end
    // in it, and the rest, "Rész", must equal the control name. A single control compares the
    // whole key, so it never matches an array element. The longest index, ten digits with
    // brackets, fits the buffer.
    QStringView name = key;
    if (field.index >= 0) {
        char element[16];
        const int n = std::snprintf(element, sizeof element, "(%d)", field.index);
        if (key.size() <= n || !QAnyStringView::equal(key.right(n), QLatin1String(element, n))) return false;
        name = key.chopped(n);
    }
    return QAnyStringView::equal(name, QUtf8StringView(field.control));
}

}  // namespace

// The first match in table order wins. The pointer leads into the caller's table, so it holds only
// while that table lives and is not changed; never pass a temporary.
const FieldSpec* findField(const FieldTable& table, const QString& key) {
    for (const FieldSpec& f : table)
        if (isKeyOf(key, f)) return &f;
    return nullptr;
}

bool tagWellFormed(const QString& tag) {
    static const QString allowed = QStringLiteral("!<>()[]$@,-");
    // Each kind of bracket has its own counter, kept between 0 and 1: "<<" and ">" alone are
    // refused, while different kinds are not checked against each other. The characters "$", "@",
    // "," and "-" also get the angle counter below but never change it.
    int angle = 0, round = 0, square = 0;
    for (int i = 0; i < tag.size(); ++i) {
        const QChar c = tag.at(i);
        if (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char(' ')) continue;
        if (!allowed.contains(c)) return false;
        if (c == QLatin1Char('!') && i != 0) return false;
        auto& depth = (c == QLatin1Char('<') || c == QLatin1Char('>'))   ? angle
                      : (c == QLatin1Char('(') || c == QLatin1Char(')')) ? round
                      : (c == QLatin1Char('[') || c == QLatin1Char(']')) ? square
                                                                         : angle;
        if (c == QLatin1Char('<') || c == QLatin1Char('(') || c == QLatin1Char('[')) {
            if (++depth > 1) return false;
        } else if (c == QLatin1Char('>') || c == QLatin1Char(')') || c == QLatin1Char(']')) {
            if (--depth < 0) return false;
        }
    }
    if (angle != 0 || round != 0 || square != 0) return false;
    const int dollar = int(tag.indexOf(QLatin1Char('$')));
    if (dollar >= 0) {
        const auto n = cimkeIndexTagbol(tag);
        if (!n) return false;  // "$" without its closing "@"
        // In "!<1>$7@" the "$" is at 4 and the "@" at 6, so one character, "7", is cut out. It
        // must be a whole number equal to the one the rights code read, so stray characters
        // between the marks are refused.
        const QString digits = tag.mid(dollar + 1, tag.indexOf(QLatin1Char('@'), dollar) - dollar - 1);
        bool ok = false;
        if (digits.toInt(&ok) != *n || !ok) return false;
    }
    // the engine reads the tag to the same effect in every mode
    (void)vezerloHatas(tag, 0, {});
    return true;
}

namespace {

// Where a field whose position clashed goes: "free store positions: 4, 7, from 10 on", the gaps
// below the last position taken (or the procedure's count) and the first one after it.
QString freePositions(const QHash<int, QString>& taken, int count, const QString& noun) {
    // With positions 1, 2, 3 and 5 taken and a count of 6, last is 6 and the line offers 4, 6 and
    // "from 7 on". With a count of 0 only the taken positions set the end: 4 and "from 6 on".
    int last = count;
    for (auto it = taken.cbegin(); it != taken.cend(); ++it) last = std::max(last, it.key());
    QStringList free;
    for (int p = 1; p <= last; ++p)
        if (!taken.contains(p)) free << QString::number(p);
    free << QStringLiteral("from %1 on").arg(last + 1);
    return QStringLiteral("free %1 positions: %2").arg(noun, free.join(QStringLiteral(", ")));
}

// The positions of one procedure (`position` names the store or the change position of a row):
// each used once, by a field or the window's code, within `count`, and with `count` set, all of them.
QStringList positionProblems(const FieldTable& table, const QVector<int>& byCode, int count,
                             int FieldSpec::*position, const QString& verb, const QString& noun) {
    QStringList out;
    QHash<int, QString> positions;
    // Entered before the fields, so a field placed on a position the window's code fills is
    // reported as a clash.
    for (int p : byCode) positions.insert(p, QStringLiteral("(the window's code)"));
    for (const FieldSpec& f : table) {
        const int at = f.*position;
        if (at == 0) continue;
        const QString key = fieldKey(f);
        if (f.conversion == Conversion::None)
            out << QStringLiteral("%1: %2 at %3 without a conversion").arg(key, verb).arg(at);
        if (at < 0 || (count > 0 && at > count))
            out << QStringLiteral("%1: %2 position %3 out of range").arg(key, noun).arg(at);
        if (positions.contains(at))
            out << QStringLiteral("%1: %2 position %3 is also %4")
                       .arg(key, noun)
                       .arg(at)
                       .arg(positions.value(at));
        // The newer key replaces the older one, so a third field on the same position is reported
        // against the second, not the first.
        positions.insert(at, key);
    }
    // With a count of 0 this loop does not run and the upper bound above is not tested; clashes,
    // negative positions and missing conversions are still reported.
    for (int p = 1; p <= count; ++p)
        if (!positions.contains(p)) out << QStringLiteral("%1 position %2 is not used").arg(noun).arg(p);
    if (!out.isEmpty()) out << freePositions(positions, count, noun);
    return out;
}

}  // namespace

QStringList fieldTableProblems(const FieldTable& table, const FieldTableRules& rules) {
    QStringList out;
    QSet<QString> keys;
    QHash<int, QString> mirrors;
    for (const FieldSpec& f : table) {
        const QString key = fieldKey(f);
        if (QString::fromUtf8(f.control).isEmpty()) out << QStringLiteral("a field without a control name");
        if (keys.contains(key)) out << QStringLiteral("%1: the name is used twice").arg(key);
        keys.insert(key);
        const QString tag = QString::fromUtf8(f.tag);
        if (!tagWellFormed(tag) || (rules.tagAccepted && !rules.tagAccepted(tag)))
            out << QStringLiteral("%1: the tag \"%2\" is not accepted").arg(key, tag);
        // Tag and mirror must agree both ways: a tag with "$7@" needs mirror 7 in the row, and a
        // row whose mirror is -1 may not name one in its tag.
        const auto tagMirror = cimkeIndexTagbol(tag);
        if (f.mirror >= 0) {
            if (mirrors.contains(f.mirror))
                out << QStringLiteral("%1: mirror %2 is also %3")
                           .arg(key)
                           .arg(f.mirror)
                           .arg(mirrors.value(f.mirror));
            mirrors.insert(f.mirror, key);
            if (!tagMirror || *tagMirror != f.mirror)
                out << QStringLiteral("%1: the tag does not name mirror %2").arg(key).arg(f.mirror);
        } else if (tagMirror) {
            out << QStringLiteral("%1: the tag names mirror %2 but the field has none")
                       .arg(key)
                       .arg(*tagMirror);
        }
        if (f.kind == FieldKind::Picker && (f.picker.count < 1 || f.picker.textColumn >= f.picker.count ||
                                            f.picker.boundColumn >= f.picker.count))
            out << QStringLiteral("%1: the picker's columns do not fit").arg(key);
        if (f.kind == FieldKind::CodeCombo && (f.conversion == Conversion::ComboPosition) && !f.items)
            out << QStringLiteral("%1: a coded combo without its entries").arg(key);
        if (f.place.span < 1 || f.place.row < 0 || f.place.column < 0 || f.place.tab < 0)
            out << QStringLiteral("%1: a place outside the grid").arg(key);
    }
    out << positionProblems(table, rules.positionsFilledByCode, rules.storeCount, &FieldSpec::storePosition,
                            QStringLiteral("stored"), QStringLiteral("store"));
    // The store positions are checked even without a count, but change positions are ignored
    // altogether until the window gives one.
    if (rules.changeCount > 0)
        out << positionProblems(table, rules.positionsChangedByCode, rules.changeCount,
                                &FieldSpec::changePosition, QStringLiteral("changed"),
                                QStringLiteral("change"));
    return out;
}

QVariant storedValue(Conversion conversion, const QVariant& value) {
    switch (conversion) {
        case Conversion::None:
        case Conversion::Text:
            return value.toString();
        case Conversion::TextOrNull:
            return value.toString().isEmpty() ? QVariant() : QVariant(value.toString());
        case Conversion::WholeNumber: {
            // This null keeps the type int, unlike the untyped null that an empty TextOrNull
            // gives.
            if (isBlankValue(value)) return QVariant(QMetaType(QMetaType::Int));
            const auto n = legacy::numericValue(value.toString().trimmed());
            if (!n) typeMismatch();
            return legacy::toInt32(*n);
        }
        case Conversion::Number:
            return legacy::val(value.toString());
        case Conversion::AmountComma:
            return amount(value, QLatin1Char(','));
        case Conversion::AmountPoint:
            return amount(value, QLatin1Char('.'));
        case Conversion::Date:
        case Conversion::DateTime: {
            if (isBlankValue(value)) return QVariant(QMetaType(QMetaType::QDate));
            if (value.typeId() == QMetaType::QDate) return value;
            const auto dt = legacy::parseDateTime(value.toString());
            if (!dt) typeMismatch();
            // Both conversions share this path, so midnight cannot be told from a missing time: a
            // text with 00:00 is stored as a plain date, one with 08:30 as date and time.
            if (dt->time() == QTime(0, 0)) return dt->date();
            return *dt;
        }
        case Conversion::Check:
            return value.toInt() != 0 ? 1 : 0;
        case Conversion::ComboPosition:
            // The null test has to come first, because toInt gives 0 for a null and that would
            // store the first entry.
            return (!value.isValid() || value.isNull() || value.toInt() < 0) ? QVariant()
                                                                             : QVariant(value.toInt());
        case Conversion::ComboCode:
            return (!value.isValid() || value.isNull() || value.toInt() < 0) ? -1 : value.toInt();
        case Conversion::ComboBound:
            return isBlankValue(value) ? QVariant() : value;
        case Conversion::PaymentsPerYear: {
            static const int perYear[] = {12, 4, 2, 1};
            const int p = (!value.isValid() || value.isNull()) ? -1 : value.toInt();
            return p >= 0 && p < 4 ? QVariant(perYear[p]) : QVariant();
        }
    }
    return value;
}

QString columnText(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    switch (v.typeId()) {
        case QMetaType::QDate:
            return legacy::shortDateText(v.toDate());
        case QMetaType::QDateTime: {
            const QDateTime dt = v.toDateTime();
            QString s = legacy::shortDateText(dt.date());
            if (dt.time() != QTime(0, 0))
                s += QLatin1Char(' ') + dt.time().toString(QStringLiteral("HH:mm:ss"));
            return s;
        }
        case QMetaType::Double:
        case QMetaType::Float:
            // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 shows as 0.3, and
            // trailing zeros are dropped. The decimal sign is a point in every locale.
            return QString::number(v.toDouble(), 'g', 15);
        case QMetaType::Bool:
            return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        default:
            return v.toString();
    }
}

QVariant fieldValueFromColumn(const FieldSpec& field, const QVariant& column) {
    switch (field.conversion) {
        case Conversion::Check:
            return (!column.isNull() && legacy::isNumeric(column) && legacy::toDouble(column) != 0) ? 1 : 0;
        case Conversion::ComboPosition: {
            const int count = field.items ? int(field.items().size()) : 0;
            // With four entries, 3 gives 3, while 4, -1 and 1.5 all give 0. A null column also
            // reads as 0, so "none chosen", stored as null, comes back as the first entry;
            // ComboCode below gives -1 instead.
            const double n = legacy::val(column.toString());
            const int p = int(n);
            return (p >= 0 && p < count && p == n) ? p : 0;
        }
        case Conversion::ComboCode: {
            const int count = field.items ? int(field.items().size()) : 0;
            if (column.isNull() || !legacy::isNumeric(column)) return -1;
            const int p = legacy::toInt32(column);
            return (p >= 0 && p < count) ? p : -1;
        }
        case Conversion::PaymentsPerYear: {
            if (column.isNull() || !legacy::isNumeric(column)) return {};
            switch (legacy::toInt32(column)) {
                case 12:
                    return 0;
                case 4:
                    return 1;
                case 2:
                    return 2;
                case 1:
                    return 3;
                default:
                    return {};  // the combo stays as it was
            }
        }
        // The empty text is still a valid QVariant, so loadFields passes it on and the field is
        // cleared, unlike the invalid value above that leaves a combo alone.
        case Conversion::Number:
            // an empty field is stored as 0: a 0 shows as the empty field it was stored from
            return isZeroOrBlankValue(column) ? QString() : columnText(column);
        default:
            return columnText(column);
    }
}

QVariantList storeList(const FieldTable& table, int count, const FieldValueGetter& value) {
    QVariantList p;
    p.reserve(count);
    for (int i = 0; i < count; ++i) p << QVariant();
    for (const FieldSpec& f : table) {
        // Positions count from 1 and the list from 0, hence the minus one below. If two rows share
        // a position the later one wins without notice; fieldTableProblems is what reports that.
        if (f.storePosition < 1 || f.storePosition > count) continue;
        p[f.storePosition - 1] = storedValue(f.conversion, value(f));
    }
    return p;
}

void loadFields(const FieldTable& table, const std::function<QVariant(const QString& column)>& columnValue,
                const FieldValueSetter& set) {
    for (const FieldSpec& f : table) {
        if (f.conversion == Conversion::None || QString::fromUtf8(f.column).isEmpty()) continue;
        QVariant v;
        try {
            v = fieldValueFromColumn(f, columnValue(QString::fromUtf8(f.column)));
        } catch (const std::exception&) {
            continue;  // db::DbError and legacy::RuntimeError: the field is skipped
        }
        // The setter is called outside the try, so its own exceptions reach the caller instead of
        // passing for a missing column.
        if (v.isValid()) set(f, v);  // no value: the field stays as it was
    }
}

namespace {
bool textKind(const FieldSpec& f) {
    return f.kind == FieldKind::Text || f.kind == FieldKind::MultiLine;
}
}  // namespace

int fieldLengthLimit(const FieldSpec& field, const QString& tableName) {
    if (!textKind(field)) return 0;
    // The smaller limit wins: maxLength 50 on a column of 255 gives 50, maxLength 300 gives 255. A
    // 0 on either side means no limit there, so the other one decides.
    const int column =
        *field.column ? db::Schema::columnLength(tableName, QString::fromUtf8(field.column)) : 0;
    if (field.maxLength > 0 && (column == 0 || field.maxLength < column)) return field.maxLength;
    return column;
}

FieldTable withColumnLengths(FieldTable table, const QString& tableName) {
    // The table came by value, so the writes go to this copy and the window's static table keeps
    // its own lengths.
    for (FieldSpec& f : table)
        if (const int limit = fieldLengthLimit(f, tableName); limit > 0) f.maxLength = limit;
    return table;
}

QString fieldName(const FieldSpec& field) {
    // Trimmed before the colons are cut, since a trailing space would hide them, and again at the
    // end: "&Név : " becomes "Név".
    QString name = QString::fromUtf8(field.caption).trimmed();
    while (name.endsWith(QLatin1Char(':'))) name.chop(1);
    name.remove(QLatin1Char('&'));
    name = name.trimmed();
    return name.isEmpty() ? fieldKey(field) : name;
}

QString tooLongFieldText(const FieldSpec& field, int limit) {
    return QStringLiteral("A(z) „%1” mező legfeljebb %2 karakter hosszú lehet.")
        .arg(fieldName(field))
        .arg(limit);
}

std::optional<QString> tooLongField(const FieldTable& table, const QString& tableName,
                                    const FieldValueGetter& value) {
    for (const FieldSpec& f : table) {
        const int limit = fieldLengthLimit(f, tableName);
        if (limit <= 0) continue;
        const QVariant v = value(f);
        // The size counts UTF-16 units, so a character outside the basic plane, such as an emoji,
        // uses up two of the limit.
        if (v.isValid() && !v.isNull() && v.toString().size() > limit) return tooLongFieldText(f, limit);
    }
    return std::nullopt;
}

}  // namespace kelvora
