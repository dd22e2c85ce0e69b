#pragma once

// The sales groups (d_csoport): the list of active groups, a group's row and members, saving a
// group and saving a kind-1 group's payment parameters.

#include "db/resultset.h"
#include "db/rowversion.h"

#include <QString>
#include <QVariant>

namespace kelvora::db {
class Connection;
}

namespace kelvora::commission::structures {

// The active groups (id, nev, tipus, aktiv) by name.
db::ResultSet aktivCsoportok(db::Connection& conn);
// The group's row with its version, no row for a group that is not there.
db::ResultSet csoportSor(db::Connection& conn, qint32 id);
// The group's members, active or not (uknev, ukiszam, ukvaros, ukutca, uktelszam, ukrtel) by name.
db::ResultSet csoportTagok(db::Connection& conn, qint32 id);
// Every main insurer (ID, BiztosítóNeve) by name.
db::ResultSet foBiztositok(db::Connection& conn);

// The group operation remembered by the window.
enum CsoportMuvelet { Uj = 0, Modosit = 1, Mentve = 2, Megsem = 3 };

// Saving a group: a new row (kind 1 for option 0, otherwise 2; commission table kind 1) when the
// last operation was "new", otherwise the group `id` changed (no row for -1) over the version the
// window read with it (db::RowChanged, and nothing stored, when another workstation changed the
// group since).
// With `alap` (csoportSor's values of csoportOszlopok()) a change is refused only when another
// workstation changed one of those columns since (a parameter store moves the version over others).
void csoportMentes(db::Connection& conn, int muvelet, qint32 id, const QString& nev, bool elsoOpcio,
                   bool aktiv, qint64 rowVersion, const db::LoadedValues& alap = {});
// The columns a change of a group's own fields writes (those of salesgroupsfields.h).
QStringList csoportOszlopok();

struct CsoportParameterek {
    QString ervTol;  // the date field's text
    QString kotesiRegi, kotesiUj, fenntRegi, fenntUj;
    int juttipus = 0;  // the selected table kind (0, 1, 2, 6, 7), 0 for none
};

// Saves the payment parameters of the group `id`: a rate box must hold a number (a decimal comma
// is a decimal separator; the old binding box may not be empty, the others give 0 empty); the date
// is the field's first ten characters, empty for an empty field. Stored over the group's version
// the window read (db::RowChanged when another workstation changed the group since; with `alap`,
// csoportSor's values of the parameters' columns, only when it changed one of those). Throws
// db::DbError with the reason, storing nothing; gives the group's version after the store.
qint64 csoportParameterMentes(db::Connection& conn, qint32 id, const db::Versioned<CsoportParameterek>& p,
                              const db::LoadedValues& alap = {});

// The group's row as a store over its version names it ("„<nev>” csoport"); an empty `nev` reads
// the stored name.
db::VersionedRow csoportVerzioSor(db::Connection& conn, qint32 id, const QString& nev = QString());
// The group's version as stored now; -1 when there is no such group.
qint64 csoportVerzio(db::Connection& conn, qint32 id);

}  // namespace kelvora::commission::structures
