#pragma once

// The frames the bank windows lay their field groups in, and the grids no field table names.

#include <QStringList>

class QGroupBox;

namespace kelvora {
class FieldForm;
class Racs;
}  // namespace kelvora

namespace kelvora::payments {

// A titled box holding the given groups of a tab of the field table, one below the other.
QGroupBox* bankFrame(FieldForm& form, const QString& title, const char* name, int tab,
                     const QStringList& groups);

// A grid of the window that no field table names (the cheque work's lists).
Racs* namedGrid(const char* name);

}  // namespace kelvora::payments
