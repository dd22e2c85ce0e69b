/*
 * Combines a check box and a date edit into one value that is either the shown date or a null
 * date. Changes to either child run through refresh(), which updates the enabled state and emits
 * ertekValtozott only when the value differs from the last one announced.
 */
#include "common/widgets/nullabledate.h"

#include "common/rules/datevalue.h"
#include "db/clock.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>

namespace kelvora {

NullableDatumValaszto::NullableDatumValaszto(QWidget* parent) : QWidget(parent) {
    box_ = new QCheckBox(this);
    edit_ = new QDateEdit(this);
    edit_->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
    edit_->setCalendarPopup(true);
    edit_->setDateRange(QDate(1601, 1, 1), QDate(9999, 12, 31));
    edit_->setDate(clock::today());
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(box_);
    layout->addWidget(edit_, 1);
    setFocusProxy(edit_);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    // A new picker holds no date.
    box_->setChecked(false);
    edit_->setEnabled(false);
    // Set before the signals are connected, so the starting null value counts as already
    // announced.
    last_ = nullDatumErtek();

    connect(box_, &QCheckBox::toggled, this, [this] { refresh(); });
    connect(edit_, &QDateEdit::dateChanged, this, [this] { refresh(); });
}

void NullableDatumValaszto::setCheckBox(bool on) {
    checkBox_ = on;
    box_->setVisible(on);
    // Hiding a cleared box turns the value from null into the date shown, and that change is
    // signalled here.
    refresh();
}

bool NullableDatumValaszto::isChecked() const {
    return !checkBox_ || box_->isChecked();
}

void NullableDatumValaszto::setChecked(bool checked) {
    box_->setChecked(checked);
}

QVariant NullableDatumValaszto::value() const {
    return isChecked() ? QVariant(edit_->date()) : nullDatumErtek();
}

bool NullableDatumValaszto::setValue(const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        if (!checkBox_) return false;
        box_->setChecked(false);
        return true;
    }
    const QDate d = datumErtekbol(value);
    // Checked before either child is touched, because the date edit would otherwise move an
    // out-of-range date to its nearest limit.
    if (!d.isValid() || d < edit_->minimumDate() || d > edit_->maximumDate()) return false;
    {
        // One change signal for the date and the box together.
        const QSignalBlocker blockEdit(edit_);
        const QSignalBlocker blockBox(box_);
        edit_->setDate(d);
        box_->setChecked(true);
    }
    // The blocked signals never reached refresh(), so it is called directly; setting the date
    // already held emits nothing.
    refresh();
    return true;
}

QDate NullableDatumValaszto::date() const {
    return edit_->date();
}

void NullableDatumValaszto::refresh() {
    edit_->setEnabled(isChecked());
    const QVariant v = value();
    if (ugyanazADatum(v, last_)) return;
    // Stored before the signal, so a handler that sets the value again is compared with the
    // current one.
    last_ = v;
    emit ertekValtozott(v);
}

}  // namespace kelvora
