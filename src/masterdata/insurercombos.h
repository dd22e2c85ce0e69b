#pragma once

#include "common/rules/prompt.h"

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

// Closes a feature window: its frame in the main window's work area when it has one.
void ablakBezar(QWidget* ablak);

// Escape anywhere on the window closes it; an open drop-down list takes its Escape itself and
// closes alone. With `mentetlen`, a window whose edit is not saved asks before it is closed
// (close box, Escape, the end of the program) and stays open when the user answers No.
void escBezarja(QWidget* ablak, std::function<bool()> mentetlen = {});
// The question asked before an unsaved edit is discarded.
QString elvetesKerdes();

}  // namespace kelvora::masterdata
