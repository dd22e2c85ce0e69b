#pragma once

#include <QString>
#include <QStringList>

namespace kelvora::commission {

// The loaded commission items and the insurers' statement layouts.
void registerCommissionSchema();

// The column definitions of D_BiztJutalek (the dated copy of a full deletion takes them too, with
// its id as a plain number).
const QStringList& loadedItemColumns();

// The dated copies of a full deletion (one row per copy name) and the items each copy holds.
QString copyTable();
QString copyItemTable();

}  // namespace kelvora::commission
