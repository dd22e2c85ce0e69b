/*
 * Decides which fields of a record really changed, by meaning and not by spelling. heldValue
 * brings a value to the normal form of its field's kind, sameHeldValue compares two such forms,
 * and keepTypedEdits applies that to three states of each key: as loaded, as typed and as stored
 * now. RecordEditor holds the version and both bases of one load and passes its table and keys to
 * these functions. changedKeys measures against the latest load, so loading again moves the point
 * of comparison.
 */
#include "common/rules/recordeditor.h"

#include "common/rules/amountnumber.h"
#include "common/rules/emptyvalue.h"
#include "common/rules/legacy.h"
#include "db/numbervalue.h"

#include <QDate>
#include <QDateTime>
#include <cmath>

namespace kelvora {

namespace {

bool isNoHeldValue(const QVariant& v) {
    return !v.isValid() || v.isNull() || isEmptyTextValue(v);
}

// A text that is no number is kept rather than emptied, so "abc" typed over 5 still counts as a
// change.
QVariant heldNumber(const QVariant& v) {
    if (db::holdsNumber(v)) return v.toDouble();
    const QString t = v.toString().trimmed();
    if (const auto d = osszegSzovegbol(t)) return *d;
    return t;
}

QVariant heldDate(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate) return v;
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        // Midnight is dropped so that a plain date and the same day read as a date with time 00:00
        // are one value; any other time is kept and makes a difference.
        return dt.time() == QTime(0, 0) ? QVariant(dt.date()) : QVariant(dt);
    }
    const QString t = v.toString().trimmed();
    if (const auto dt = legacy::parseDateTime(t))
        return dt->time() == QTime(0, 0) ? QVariant(dt->date()) : QVariant(*dt);
    return t;
}

// A list's key: -1 is no choice; another negative number is a key as well (a client among
// insurers, keyed by its own key negated).
QVariant heldKey(const QVariant& v) {
    // Numeric texts and numbers both end as a double, so the key "7" and the key 7 are one.
    const auto key = [](double d) { return d == -1 ? QVariant() : QVariant(d); };
    if (db::holdsNumber(v)) return key(v.toDouble());
    const QString t = v.toString().trimmed();
    if (legacy::isNumeric(t)) return key(*legacy::numericValue(t));
    return t;
}

// Two values compared as texts: a null and an empty text are one value, the rest compare by their
// text ("2" and 2 are one).
bool sameText(const QVariant& a, const QVariant& b) {
    if (isEmptyTextValue(a) || isEmptyTextValue(b)) return isEmptyTextValue(a) && isEmptyTextValue(b);
    return a.toString() == b.toString();
}

bool sameHeldNumber(double a, double b) {
    // The tolerance grows with the size of the numbers but never falls below 1e-9: around 1 000
    // 000 it is 0.001, so a difference of 0.01 still counts there.
    return std::abs(a - b) <= 1e-9 * std::max({1.0, std::abs(a), std::abs(b)});
}

}  // namespace

QVariant heldValue(const FieldSpec& f, const QVariant& v) {
    // Empty values leave here, so the conversions below need not deal with them.
    if (isNoHeldValue(v)) return {};
    QVariant held;
    switch (f.kind) {
        case FieldKind::Amount:
        case FieldKind::Number:
            held = heldNumber(v);
            break;
        case FieldKind::Date:
            held = heldDate(v);
            break;
        case FieldKind::CodeCombo:
        case FieldKind::ListCombo:
        case FieldKind::Picker:
            held = heldKey(v);
            break;
        case FieldKind::Check:
            // Any non-zero number is a tick, so a stored -1 and a 1 compare as the same.
            held = (db::holdsNumber(v) ? v.toDouble() != 0 : legacy::val(v.toString()) != 0) ? 1 : 0;
            break;
        case FieldKind::Text:
            // a text field that holds an amount or a date (its conversion says so) holds it as such
            if (f.conversion == Conversion::AmountComma || f.conversion == Conversion::AmountPoint) {
                held = heldNumber(v);
                break;
            }
            if (f.conversion == Conversion::Date || f.conversion == Conversion::DateTime) {
                held = heldDate(v);
                break;
            }
            held = db::holdsNumber(v) ? QVariant(v.toDouble()) : QVariant(v.toString().trimmed());
            break;
        case FieldKind::MultiLine:
        case FieldKind::Display:
        case FieldKind::Grid:
        case FieldKind::Button:
            held = db::holdsNumber(v) ? QVariant(v.toDouble()) : QVariant(v.toString().trimmed());
            break;
    }
    // Tested again because a conversion can itself end in nothing, as a combo's -1 does.
    return isNoHeldValue(held) ? QVariant() : held;
}

bool sameHeldValue(const FieldSpec* f, const QVariant& a, const QVariant& b) {
    if (!f) return sameText(a, b);
    const QVariant x = heldValue(*f, a), y = heldValue(*f, b);
    // Settled before the comparisons below, where a null would otherwise be read as a zero or an
    // empty text.
    if (x.isNull() || y.isNull()) return x.isNull() && y.isNull();
    if (db::holdsNumber(x) && db::holdsNumber(y)) return sameHeldNumber(x.toDouble(), y.toDouble());
    if (x.typeId() == y.typeId()) return x == y;
    // Reached when the types differ, for instance a text field with the number 5 from the database
    // and "5" typed: both read "5".
    return x.toString() == y.toString();
}

KeptEdits keepTypedEdits(const FieldTable& table, const QStringList& keys, const EditValues& base,
                         const EditValues& mine, const EditValues& stored) {
    KeptEdits k;
    for (const QString& key : keys) {
        const FieldSpec* f = findField(table, key);
        const QVariant b = base.value(key), m = mine.value(key), s = stored.value(key);
        // hers is no change (whatever the field shows it as), or theirs is the same
        if (sameHeldValue(f, m, b) || sameHeldValue(f, m, s)) continue;
        // With 10 loaded and 12 typed: if 10 is still stored, 12 is kept; if 12 is stored, the key
        // was already skipped above; if 15 is stored, it is a clash between 12 and 15.
        if (sameHeldValue(f, s, b))
            k.kept.insert(key, m);
        else
            k.clashes.append({key, m, s});
    }
    return k;
}

QStringList storedFieldKeys(const FieldTable& table) {
    QStringList keys;
    for (const FieldSpec& f : table)
        if (fieldHasValue(f.kind) && f.column && *f.column) keys << fieldKey(f);
    return keys;
}

// Keys without a column drop out, so the result can be shorter than `keys`; don't pair the two
// lists by index.
QStringList fieldColumns(const FieldTable& table, const QStringList& keys) {
    QStringList columns;
    for (const QString& k : keys)
        if (const FieldSpec* f = findField(table, k); f && f->column && *f->column)
            columns << QString::fromUtf8(f->column);
    return columns;
}

// The keys are read from table_, not from the parameter, which has been moved from by then. This
// relies on table_ being declared before keys_.
RecordEditor::RecordEditor(FieldTable table) : table_(std::move(table)), keys_(storedFieldKeys(table_)) {}

RecordEditor::RecordEditor(FieldTable table, QStringList keys)
    : table_(std::move(table)), keys_(std::move(keys)) {}

// The three are replaced together because they describe one reading of the record.
void RecordEditor::load(qint64 version, db::LoadedValues stored, EditValues typed) {
    version_ = version;
    stored_ = std::move(stored);
    typed_ = std::move(typed);
}

void RecordEditor::load(const db::ResultSet& rs, int row, EditValues typed) {
    // A row outside the result set gives version -1, which isNew() reports as a new record.
    load(row >= 0 && row < rs.recordCount() ? db::rowVersionOf(rs, row) : -1,
         db::loadedValuesOf(rs, row, columns()), std::move(typed));
}

void RecordEditor::clear() {
    load(-1, {}, {});
}

// Takes the base as an argument and does not read typed_, so it still works after a new load has
// replaced that.
KeptEdits RecordEditor::keep(const EditValues& base, const EditValues& mine,
                             const EditValues& storedNow) const {
    return keepTypedEdits(table_, keys_, base, mine, storedNow);
}

QStringList RecordEditor::changedKeys(const EditValues& mine) const {
    QStringList changed;
    for (const QString& k : keys_)
        if (!sameHeldValue(findField(table_, k), mine.value(k), typed_.value(k))) changed << k;
    return changed;
}

}  // namespace kelvora
