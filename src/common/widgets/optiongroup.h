#pragma once

// Option groups: a code combo row of a field table (fieldtable.h) shown as a framed group of radio
// buttons instead of a drop-down, for windows whose choices stand side by side. The field's
// caption is the frame's title; each entry of `items` is one button, named after the field's
// control with the entry's position as its array index. The value is the chosen position (-1 for
// none), as a code combo's. The buttons stand one below the other, or side by side.

#include "common/rules/fieldtable.h"

#include <Qt>

#include <QVector>

class QGroupBox;
class QRadioButton;
class QWidget;

namespace kelvora {

struct OptionGroup {
    QGroupBox* box = nullptr;
    QVector<QRadioButton*> buttons;  // in entry order

    int value() const;            // the chosen position, -1 for none
    void setValue(int position);  // -1 or a position outside the entries: none chosen
};

// Makes the group of a CodeCombo field with entries, owned by `parent`.
OptionGroup makeOptionGroup(const FieldSpec& field, QWidget* parent, Qt::Orientation buttons = Qt::Vertical);

}  // namespace kelvora
