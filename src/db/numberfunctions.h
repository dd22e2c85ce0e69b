#pragma once

#include <QVariant>

namespace kelvora::db {

// Registers kelvora_floor(x) on an embedded connection (the driver's native handle): the largest
// whole number not above the number x, as CAST(x AS INTEGER) - (x < CAST(x AS INTEGER)) gives it (a
// value beyond the whole numbers' range held at its end, NULL for NULL), x worked out once.
// PostgreSQL has FLOOR.
void registerSqliteNumberFunctions(const QVariant& nativeHandle);

}  // namespace kelvora::db
