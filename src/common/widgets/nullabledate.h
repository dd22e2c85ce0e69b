#pragma once

// The date picker that can hold no date: a date edit with a check box in front of it. A cleared box
// means no date (a null value); ticking it takes the date shown. With the CheckBox property off it
// is a plain picker that always holds a date.

#include <QDate>
#include <QVariant>
#include <QWidget>

class QCheckBox;
class QDateEdit;

namespace kelvora {

class NullableDatumValaszto : public QWidget {
    Q_OBJECT
    // Whether the picker shows its check box (and so can hold no date).
    Q_PROPERTY(bool CheckBox READ checkBox WRITE setCheckBox)

  public:
    explicit NullableDatumValaszto(QWidget* parent = nullptr);

    bool checkBox() const { return checkBox_; }
    void setCheckBox(bool on);
    // Ticked: the picker holds the date shown. Always true without the check box.
    bool isChecked() const;
    void setChecked(bool checked);

    // The date (QDate), or a null date value (a QVariant of type QDate that isNull()) when the box
    // is cleared.
    QVariant value() const;
    // A date (QDate, QDateTime or a date text) ticks the box and shows the date; a null value clears
    // the box. False, and nothing changes, for a value that is not a date or a date outside the
    // picker's range, and for a null value when the picker has no check box.
    bool setValue(const QVariant& value);
    // The date shown, whether or not the box is ticked.
    QDate date() const;

    QDateEdit* dateEdit() const { return edit_; }
    QCheckBox* checkBoxWidget() const { return box_; }

  Q_SIGNALS:
    // value() changed, by the user or by code.
    void ertekValtozott(const QVariant& value);

  private:
    void refresh();

    QCheckBox* box_ = nullptr;
    QDateEdit* edit_ = nullptr;
    bool checkBox_ = true;
    QVariant last_;
};

}  // namespace kelvora
