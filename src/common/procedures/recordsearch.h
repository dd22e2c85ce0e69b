#pragma once

#include "db/resultset.h"

#include <QString>

namespace kelvora {

// Makes the record whose field holds the value current, searching forward from the current record
// (the current one included; from the first when the set stands after its end), and gives the
// current record's 1-based position afterwards. A value that is not found leaves the first record
// current (position 1); an empty set gives -1. Texts compare as the system compares texts (letter
// case does not count, accents do); a null field never matches. An unknown field throws db::DbError.
int RekordKeresSzovegre(db::ResultSet& rekordok, const QString& ertek, const QString& mezo);
int RekordKeresSzamra(db::ResultSet& rekordok, qint32 ertek, const QString& mezo);

}  // namespace kelvora
