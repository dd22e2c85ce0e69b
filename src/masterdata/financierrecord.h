#pragma once

#include "db/resultset.h"
#include "db/rowversion.h"

#include <QString>

namespace kelvora::db {
class Connection;
}

namespace kelvora::masterdata {

// The financiers, ordered by name.
db::ResultSet finanszirozoLista(db::Connection& conn);
// Stores the entry: a new financier (FinanszRögz) when `id` is 0, else rewrites the financier `id`
// (FinanszMódosítás) over the version `rowVersion` listed (db::RowChanged when another workstation
// changed it since); one transaction. With `alap` (the listed values of finanszirozoOszlopok()) a
// change is refused only when another workstation changed one of those columns since. Nothing is
// checked: empty texts are stored empty.
void finanszirozoMent(db::Connection& conn, qint32 id, const QString& nev, const QString& cim,
                      qint64 rowVersion, const db::LoadedValues& alap = {});
// The columns a change of a financier writes: those of its fields (financierfields.h).
QStringList finanszirozoOszlopok();
// Deletes the financier row; nothing else is touched.
void finanszirozoTorol(db::Connection& conn, qint32 id);

}  // namespace kelvora::masterdata
