#pragma once

// Small helpers the code-table and company-data windows share.

#include "db/resultset.h"
#include "masterdata/insurercombos.h"

#include <QString>
#include <QStringList>
#include <QVariant>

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

// The light orange background of a required box during an edit, or the window's own colour.
void kotelezoJelol(QWidget* mezo, bool jelol);

}  // namespace kelvora::invoicing
