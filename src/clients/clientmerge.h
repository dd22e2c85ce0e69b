#pragma once

#include "db/resultset.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace kelvora::db {
class Connection;
}

namespace kelvora::clients {

// How the duplicate-client window collects the candidates of a client.
enum class GyujtesiSzabaly {
    AzonosNev = 0,   // "Azonos nevűeket gyűjtse": names that begin with the whole name
    HasonloNev = 1,  // "Hasonló nevűeket gyűjtse": DIFFERENCE of the names above 3 (same SOUNDEX)
    NevKezdet = 2,   // "A következő kezdetű neveket gyűjtse:": names that begin with a typed text
};

// The fields of the two lists, in grid column order.
QStringList felsoListaMezok();   // UGNEV, UGISZAM, UGVAROS, UGUTCA, UGSZDAT, UGKOD
QStringList jeloltListaMezok();  // the empty first column, then the same six

// The live clients whose name begins with the prefix (Hungarian case-insensitive), by name; at
// most `limit` rows (0: no limit).
db::ResultSet elokNevKezdettel(db::Connection& conn, const QString& prefix, int limit);

// The live clients other than `kod` that the rule collects for the client named `nev`, ordered
// by name, postal code, town and street. Rule 2 with an empty `nevKezdet` collects nothing.
db::ResultSet jeloltek(db::Connection& conn, int kod, const QString& nev, GyujtesiSzabaly szabaly,
                       const QString& nevKezdet);

// The question asked before a merge, with the kept client's description.
QString osszevonasKerdes(const QString& leiras);

// Merges the clients into the kept one in one transaction: their contracts (as policyholder and
// as insured) and the records that follow a client's contracts (documents, cheques, payers,
// policy transfers, where the database has them) are moved to the kept client; the merged
// clients are marked deleted; an event-log line records the merge under the clerk's name and key.
// Codes equal to the kept one, and clients already deleted, are left out. Gives the number of
// clients merged. A kept client that is deleted itself (merged away since it was listed) is
// refused with a DbError.
int ugyfelekOsszevonasa(db::Connection& conn, int megtartott, const QList<int>& osszevonandok,
                        const QString& felhasznalo, const QVariant& felhasznaloKod);

}  // namespace kelvora::clients
