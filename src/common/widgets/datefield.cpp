/*
 * Reads a field's text as a date and writes dates back as text. The text is the only store of the
 * value and is read again on each call; last_ just remembers the date last signalled, so that
 * setValue() and typing both raise ertekValtozott through the same textChanged handler.
 */
#include "common/widgets/datefield.h"

#include "common/rules/datevalue.h"
#include "common/rules/legacy.h"
#include "common/widgets/dateinputfield.h"

namespace kelvora {

DatumMezoTartalom datumMezoTartalom(const QString& text) {
    DatumMezoTartalom out;
    QString t = text;
    if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    switch (t.size()) {
        case 0:
            out.ures = true;
            return out;
        case 6:
            // The later point goes in first so that position 2 still counts from the bare digits:
            // "240315" becomes "2403.15", then "24.03.15".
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

DatumMezo::DatumMezo(QWidget* parent) : QLineEdit(parent), last_(nullDatumErtek()) {
    wireDateField(this);
    connect(this, &QLineEdit::textChanged, this, [this] {
        const QVariant v = value();
        if (ugyanazADatum(v, last_)) return;
        // Stored before the signal, so that a slot which sets the field again is compared with the
        // new date.
        last_ = v;
        emit ertekValtozott(v);
    });
}

QVariant DatumMezo::value() const {
    const DatumMezoTartalom t = datumMezoTartalom(text());
    return t.datum ? QVariant(*t.datum) : nullDatumErtek();
}

bool DatumMezo::ervenyes() const {
    const DatumMezoTartalom t = datumMezoTartalom(text());
    return t.ures || t.datum.has_value();
}

bool DatumMezo::setValue(const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        setText(QString());
        return true;
    }
    const QDate d = datumErtekbol(value);
    if (!d.isValid()) return false;
    setText(legacy::dateText(d));
    return true;
}

}  // namespace kelvora
