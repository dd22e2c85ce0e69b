#pragma once

#include <QVariant>

namespace kelvora {

// The key a drop-down's choice stores over the value its record held: nothing chosen (-1, as a
// drop-down reads) over a record that held no value leaves it without one, as it was read;
// otherwise the key as chosen (-1 included, where the record held a value the user cleared).
QVariant storedChoice(qint32 chosen, const QVariant& held);

}  // namespace kelvora
