/*
 * Reads a date field's text as one of three states: empty, a date, or neither. The field's value,
 * its validity and its change signal all rest on that one reading, so they agree after each edit.
 * Setting a value only writes text, and the text-changed handler then decides whether the value
 * has changed.
 */
#include "common/datefield.h"

#include "common/dateinput.h"
#include "common/legacy.h"

namespace kelvora {

namespace {

QVariant nullDate() {
    return QVariant(QMetaType::fromType<QDate>());
}

bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() == b.isNull();
    return a.toDate() == b.toDate();
}

}  // namespace

DatumMezoTartalom datumMezoTartalom(const QString& text) {
    DatumMezoTartalom out;
    QString t = text;
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    switch (t.size()) {
        case 0:
            out.ures = true;
            return out;
        case 6:
            // The rear point goes in first, so the front index still counts plain digits: 240315
            // becomes 2403.15, then 24.03.15.
            t.insert(4, QLatin1Char('.'));
            t.insert(2, QLatin1Char('.'));
            break;
        case 8:
            t.insert(6, QLatin1Char('.'));
            t.insert(4, QLatin1Char('.'));
            break;
        case 10:
        case 16:
            break;
        default:
            return out;
    }
    if (const auto dt = legacy::parseDateTime(t)) out.datum = dt->date();
    return out;
}

DatumMezo::DatumMezo(QWidget* parent) : QLineEdit(parent), last_(nullDate()) {
    wireDateField(this);
    connect(this, &QLineEdit::textChanged, this, [this] {
        const QVariant v = value();
        if (sameValue(v, last_)) return;
        // Stored before the signal, so a slot that edits the text is compared with the new value.
        last_ = v;
        emit ertekValtozott(v);
    });
}

QVariant DatumMezo::value() const {
    const DatumMezoTartalom t = datumMezoTartalom(text());
    return t.datum ? QVariant(*t.datum) : nullDate();
}

// A null value alone cannot tell an empty field from a wrong date; this can, and it accepts the
// empty one.
bool DatumMezo::ervenyes() const {
    const DatumMezoTartalom t = datumMezoTartalom(text());
    return t.ures || t.datum.has_value();
}

bool DatumMezo::setValue(const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        setText(QString());
        return true;
    }
    QDate d;
    if (value.typeId() == QMetaType::QDate)
        d = value.toDate();
    else if (value.typeId() == QMetaType::QDateTime)
        d = value.toDateTime().date();
    else if (const auto dt =
                 legacy::parseDateTime(value.toString().trimmed(), legacy::DateForms::AllowCompact))
        d = dt->date();
    // An unreadable value leaves the field's old text standing.
    if (!d.isValid()) return false;
    setText(legacy::dateText(d));
    return true;
}

}  // namespace kelvora
