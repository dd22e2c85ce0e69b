#pragma once

#include "common/rules/prompt.h"
#include "common/widgets/windowclose.h"

#include <QString>
#include <QVariant>
#include <functional>

class QComboBox;
class QLineEdit;
class QWidget;

namespace kelvora::masterdata {

// The drop-down and field helpers that the insurer, mode and financier windows share.

// Chooses the first item whose item data equals the value (the shared KomboItemDataKivalaszt);
// a null or non-numeric value chooses no item.
void komboItemDataKivalaszt(QComboBox* kombo, const QVariant& ertek);

// Item data and field values compare as numbers when both read as numbers, else as texts.
bool ugyanazAzErtek(const QVariant& a, const QVariant& b);

// The shared closing of feature windows (common/widgets/windowclose.h), as these windows name it.
using ::kelvora::ablakBezar;
using ::kelvora::elvetesKerdes;
using ::kelvora::escBezarja;

}  // namespace kelvora::masterdata
