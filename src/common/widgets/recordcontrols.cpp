/*
 * Copies fields of a result set's current record into widgets, either one control at a time or for
 * a whole window. The window fill walks all descendant widgets, matches each by its control name
 * against the record, derives a kind from the widget's class and passes both to the single-control
 * fill, which switches on the kind. The setters find the concrete class by qobject_cast, so the
 * order of the casts decides which branch a derived class takes. Failures for text are swallowed;
 * those of the other kinds leave as exceptions and end a window fill midway, with the earlier
 * controls already filled.
 */
#include "common/widgets/recordcontrols.h"

#include "common/rules/emptyvalue.h"
#include "common/rules/legacy.h"
#include "common/rules/rights.h"
#include "common/widgets/amountfield.h"
#include "common/widgets/combofill.h"
#include "common/widgets/datefield.h"
#include "common/widgets/multicombo.h"
#include "common/widgets/nullabledate.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace kelvora {

namespace {

// Also reached with a null control, because qobject_cast of a null pointer gives null; the message
// then shows "-" for the name.
[[noreturn]] void wrongControl(const QWidget* w, const QString& what) {
    throw legacy::RuntimeError(
        legacy::RuntimeError::InvalidArgument,
        QStringLiteral("A vezérlő nem %1: %2").arg(what, w ? w->objectName() : QStringLiteral("-")));
}

// Kind 0: never fails.
void setText(QWidget* w, const QVariant& v) {
    const QString t = isNullValue(v) ? QString() : legacy::format(v, QString());
    if (auto* amount = qobject_cast<OsszegMezo*>(w)) {
        // When setValue gives false, the formatted text goes in instead.
        if (!amount->setValue(v)) amount->setText(t);
    } else if (auto* date = qobject_cast<DatumMezo*>(w)) {
        if (!date->setValue(v)) date->setText(t);
    } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
        line->setText(t);
    } else if (auto* multi = qobject_cast<TobboszlopKombo*>(w)) {
        multi->setText(t);
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        // An editable drop-down takes any text. A fixed one can only select an entry: the match
        // ignores case, and without a match findText gives -1, which leaves nothing selected.
        if (combo->isEditable())
            combo->setEditText(t);
        else
            combo->setCurrentIndex(combo->findText(t, Qt::MatchFixedString));
    } else if (auto* text = qobject_cast<QTextEdit*>(w)) {
        text->setPlainText(t);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        plain->setPlainText(t);
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(t);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->setText(t);
    }
}

// Callers test for null first; here an empty text would have to pass the parser or raise
// TypeMismatch. A plain date becomes midnight of that day.
QDateTime toDateTime(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate) return QDateTime(v.toDate(), QTime(0, 0));
    if (v.typeId() == QMetaType::QDateTime) return v.toDateTime();
    if (const auto dt = legacy::parseDateTime(v.toString().trimmed(), legacy::DateForms::AllowCompact))
        return *dt;
    throw legacy::RuntimeError(legacy::RuntimeError::TypeMismatch,
                               QStringLiteral("Nem dátum: %1").arg(v.toString()));
}

void setDate(QWidget* w, const QVariant& v) {
    // A picker that cannot hold "no date" shows this one for a null.
    static const QDate helyettes(1800, 1, 1);
    const bool nincs = isNullValue(v);
    if (auto* picker = qobject_cast<NullableDatumValaszto*>(w)) {
        // The time of day is dropped: 2024.03.05 14:30 is handed over as 2024.03.05. An empty
        // QVariant goes only to a picker with a check box.
        const QVariant ertek =
            nincs ? (picker->checkBox() ? QVariant() : QVariant(helyettes)) : QVariant(toDateTime(v).date());
        if (!picker->setValue(ertek))
            throw legacy::RuntimeError(
                legacy::RuntimeError::InvalidArgument,
                QStringLiteral("A dátum nem választható: %1").arg(legacy::format(v, QString())));
        return;
    }
    if (auto* field = qobject_cast<DatumMezo*>(w)) {
        field->setValue(nincs ? QVariant() : QVariant(toDateTime(v).date()));
        return;
    }
    if (auto* edit = qobject_cast<QDateTimeEdit*>(w)) {
        // Unlike the two branches above, this one keeps the time of day.
        edit->setDateTime(nincs ? QDateTime(helyettes, QTime(0, 0)) : toDateTime(v));
        return;
    }
    wrongControl(w, QStringLiteral("dátumválasztó"));
}

void setCheck(QWidget* w, const QVariant& v) {
    auto* button = qobject_cast<QAbstractButton*>(w);
    if (!button || !button->isCheckable()) wrongControl(w, QStringLiteral("jelölőnégyzet"));
    bool be = false;
    // Numbers count as ticked for any non-zero value, so both 1 and -1 tick the box.
    if (!isNullValue(v)) be = v.typeId() == QMetaType::Bool ? v.toBool() : legacy::toDouble(v) != 0;
    button->setChecked(be);
}

// A name property that is set but empty still wins over the object name, and AblakToltesRekordbol
// then skips the control.
QString controlNameOf(const QWidget* w) {
    const QVariant p = w->property(kControlNameProperty);
    return p.isValid() ? p.toString() : w->objectName();
}

// A part of a composite control (the text part of a drop-down, the fields of a picker).
bool isPart(const QWidget* w, const QWidget* ablak) {
    // The walk starts at the parent, so a composite control is not a part of itself, and it stops
    // at the window.
    for (const QWidget* p = w->parentWidget(); p && p != ablak; p = p->parentWidget())
        if (qobject_cast<const TobboszlopKombo*>(p) || qobject_cast<const NullableDatumValaszto*>(p) ||
            qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p))
            return true;
    return false;
}

}  // namespace

void VezerlokToltesRekordbol(QWidget* vezerlo, const db::ResultSet& rs, const QString& mezo, qint16 tipus) {
    switch (tipus) {
        case VezerloSzoveg: {
            QVariant v;
            try {
                v = rs.value(mezo);
            } catch (...) {
                // A field that cannot be read goes on as a null, so the control is emptied rather
                // than left showing the previous record's text.
                v = QVariant();
            }
            try {
                setText(vezerlo, v);
            } catch (...) {
                try {
                    setText(vezerlo, QVariant());
                } catch (...) {
                    // a control that takes no empty value either keeps its old text; the load goes on
                }
            }
            return;
        }
        case VezerloKombo: {
            const QVariant v = rs.value(mezo);
            KomboItemDataKivalaszt(vezerlo, isNullValue(v) ? -1 : legacy::toInt32(v));
            return;
        }
        case VezerloDatum:
            setDate(vezerlo, rs.value(mezo));
            return;
        case VezerloJelolo:
            setCheck(vezerlo, rs.value(mezo));
            return;
        default:
            return;
    }
}

qint16 vezerloTipusa(const QWidget* w) {
    // A button that cannot be checked gets -1, so a record field of the same name never overwrites
    // its caption.
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->isCheckable() ? qint16(VezerloJelolo) : qint16(-1);
    if (qobject_cast<const NullableDatumValaszto*>(w) || qobject_cast<const QDateTimeEdit*>(w))
        return VezerloDatum;
    if (qobject_cast<const TobboszlopKombo*>(w)) return -1;
    if (qobject_cast<const QComboBox*>(w)) return VezerloKombo;
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
        qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QLabel*>(w))
        return VezerloSzoveg;
    return -1;
}

int AblakToltesRekordbol(QWidget* ablak, const db::ResultSet& rs) {
    int kitoltve = 0;
    for (QWidget* w : ablak->findChildren<QWidget*>()) {
        const QString nev = controlNameOf(w);
        // Testing hasField first keeps a control without a matching field from raising an error in
        // the fill.
        if (nev.isEmpty() || !rs.hasField(nev) || isPart(w, ablak)) continue;
        const qint16 tipus = vezerloTipusa(w);
        if (tipus < 0) continue;
        VezerlokToltesRekordbol(w, rs, nev, tipus);
        // Text controls count even when their load failed, since that failure is not reported
        // here.
        ++kitoltve;
    }
    return kitoltve;
}

}  // namespace kelvora
