#pragma once

// Small helpers the code-table and company-data windows share.

#include "db/resultset.h"
#include "masterdata/insurercombos.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace kelvora {
class Racs;
}

namespace kelvora::invoicing {

using masterdata::escBezarja;

// Refills the grid from the whole result set, the field k in column k, white and grey rows; the
// result set stands on its first record afterwards.
void refillGrid(Racs& racs, db::ResultSet& rs, const QStringList& mezok);

// A number field as a box shows it (decimal comma); the empty text for a null.
QString mezoSzam(const QVariant& ertek);

// The "OK" and "Mégsem" buttons of a dialog (CmdB 0 and 1), right-aligned in a row; a click calls
// `kattint` with the button's index.
QHBoxLayout* okMegsemSor(QWidget* szulo, QPushButton* (&gombok)[2], const std::function<void(int)>& kattint);

}  // namespace kelvora::invoicing
