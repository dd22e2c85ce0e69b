#pragma once

// What the commission entry window decides and stores, without the window: the contract look-up
// with its displays, the checks and the 23 values of the save, and the rewrite of a mode's key.

#include "db/resultset.h"
#include "db/rowversion.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace kelvora::db {
class Connection;
}

namespace kelvora {
struct UserRights;
}

namespace kelvora::commission {

// The received commission of a contract: its latest period end (invalid without rows) and the sum
// received so far (0 without rows).
QDate legutobbiIdoszakVege(db::Connection& conn, const QVariant& szerzodes);
double eddigKapottJutalek(db::Connection& conn, const QVariant& szerzodes);

struct SzerzodesKeresesEredmeny {
    enum Allapot { Talalt, Tobb, Nincs } allapot = Nincs;
    db::ResultSet szerzodes;  // the contract row (szerzodesSor), positioned on it
    db::ResultSet modozat;    // the mode row (modozatSor); may be empty
    QString ugyfelNev, cim, uzletkoto;
    QDate kezdet;
    QDate legutobbiVege;
    QString kapott;  // the sum received, as text
    QString fizetesiUtem;
    QString evesDij;  // the annual premium as the field shows it
};

// The look-up of the contract chosen in the entry's picker (its key and, for a fleet line, the
// vehicle). `setErtek16` 2 takes the agent of a main-type-99 mode from the agents' shares.
SzerzodesKeresesEredmeny szerzodesKereses(db::Connection& conn, const QVariant& szerzodes,
                                          const QVariant& jarmu, int setErtek16);

// The entry's fields at saving.
struct JutalekMezok {
    QString alap, kulcs, osszeg, tol, ig;
    bool kotesi = true;
};

// What the save checks before it stores: a looked-up contract, an amount, a valid period with an
// end not before its start (an empty start is the contract's start). The message, or empty.
QString mentesHiba(const db::ResultSet& szerzodes, const JutalekMezok& mezok);

// The 23 values of D_JutPrinc_insert, position 1 first.
QVariantList mentesErtekek(const db::ResultSet& szerzodes, const JutalekMezok& mezok,
                           const QVariant& szerzodesKulcs, const QVariant& jarmu, const QVariant& felhasznalo,
                           const QDate& ma);

// Records the commission through D_JutPrinc_insert.
void jutalekMent(db::Connection& conn, const QVariantList& ertekek);

// The travel-insurance commission batch of one installation (D_utasJutalekInsert, no parameters).
void utasJutalekokRogzitese(db::Connection& conn);

// The mode's key of the kind (MODJUTKPRI for binding, MODFENPRI for maintenance) as the key field
// shows it; empty when the mode has none.
QString modozatKulcsSzoveg(const db::ResultSet& modozat, bool kotesi);

// The rewrite of the mode's key is a change of the master data: only a user holding the rights code
// of the mode editor may make it.
QString modozatKulcsJog();
bool modozatKulcsCsereEngedelyezett(const UserRights& rights);
// A rewrite of a mode's key: the mode (its key and name as the entry read them), the kind (binding
// MODJUTKPRI, maintenance MODFENPRI) and the key typed.
struct ModozatKulcs {
    QVariant modozat;
    QString nev;
    bool kotesi = true;
    double kulcs = 0;
    db::LoadedValues alap;  // with it, the key's column as the entry read it (modozatKulcsOszlop)
};
// The Modozat column the rewrite of the kind's key writes (the key field's, entryfields.h).
QString modozatKulcsOszlop(bool kotesi);
// Writes the key into the mode over the version the entry read it at (modozatSor); the version it
// leaves. When another workstation stored the mode since, db::RowChanged and nothing is stored;
// with `alap`, only when it changed the key's column since (a change of the mode's other columns
// refuses nothing).
qint64 modozatKulcsCsere(db::Connection& conn, const db::Versioned<ModozatKulcs>& csere);

}  // namespace kelvora::commission
