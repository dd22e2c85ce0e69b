#pragma once

#include "db/resultset.h"

#include <QString>

namespace kelvora::db {
class Connection;
}

namespace kelvora::masterdata {

// The financiers, ordered by name.
db::ResultSet finanszirozoLista(db::Connection& conn);
// Stores the entry: a new financier (FinanszRögz) when `id` is 0, else rewrites the financier `id`
// (FinanszMódosítás) over the version `rowVersion` listed (db::RowChanged when another workstation
// changed it since); one transaction. Nothing is checked: empty texts are stored empty.
void finanszirozoMent(db::Connection& conn, qint32 id, const QString& nev, const QString& cim,
                      qint64 rowVersion);
// Deletes the financier row; nothing else is touched.
void finanszirozoTorol(db::Connection& conn, qint32 id);

}  // namespace kelvora::masterdata
