#pragma once

// The form builder's kinds for large windows (list-filled combos, number boxes, display labels,
// grids, commands): their controls and values, apart from the data kinds of formbuilder.cpp.

#include "common/rules/fieldtable.h"

#include <QVariant>

class QWidget;

namespace kelvora::formkinds {

// True when the field's caption is the control's own text rather than a caption label: a check
// box or a display label without a named caption label, and every command.
bool captionIsOwnText(const FieldSpec& field);

// The control of a ListCombo, Number, Display, Grid or Button field.
QWidget* makeControl(const FieldSpec& field);

// The value of a ListCombo (the chosen entry's item data, -1 none) or Number field (its text);
// nothing for the kinds without a value.
QVariant value(const FieldSpec& field, QWidget* control);
void setValue(const FieldSpec& field, QWidget* control, const QVariant& value);

}  // namespace kelvora::formkinds
