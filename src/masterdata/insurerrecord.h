#pragma once

#include "db/resultset.h"
#include "db/rowversion.h"

#include <QString>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::masterdata {

// One insurer as the entry fields of the insurer register hold it. Texts are kept as typed.
struct BiztositoAdat {
    QString foBiztosito;        // RövidNév of the chosen main insurer; empty when none is chosen
    QString foBiztositoSzoveg;  // the text the main-insurer drop-down shows
    QString nev;                // BiztNeve
    QString cim;                // LevCim
    QString vezeto;             // FiókVezető
    QString adoszam;            // ADOSZAM
    QString euAdoszam;          // EUADOSZAM
    QString fizetesiHatarido;   // FIDO as typed
    QString ugynokkod;          // UGYNOKKOD
    qint32 fizetesiMod = -1;    // FMOD: szotar kind 4, -1 when none is chosen
    qint32 bankszamla = -1;     // CBSZLA: bankszla.azon, -1 when none is chosen
    qint32 valuta = -1;         // VALUTA: szotar kind 5
    qint32 nyelv = -1;          // NYELV: szotar kind 7
};

// The Biztosit columns BiztMódosítás writes, those of the register's fields (insurerfields.h): what
// a refused change compares.
QStringList biztositoModositasOszlopok();

// A check that stops the save: the field to correct and the message.
struct BiztositoHiba {
    enum Mezo { FoBiztosito, Nev, Cim } mezo;
    QString uzenet;
};

// The checks of "Rögzítés", in order: main insurer, name, address (trimmed texts).
std::optional<BiztositoHiba> biztositoEllenoriz(const BiztositoAdat& adat);

// The payment term as stored: the number at the start of the text (a decimal comma or point
// both read), 0 when the text begins with none.
double fizetesiHataridoErtek(const QString& szoveg);

// Stores a new insurer (BiztRögzítés) or rewrites the insurer `biztKod` (BiztMódosítás) over the
// version it was listed at, in one transaction. Throws db::DbError (db::RowChanged when another
// workstation changed the insurer since, nothing stored and nothing asked: with `alap`, the listed
// values of biztositoModositasOszlopok(), only when it changed one of those; legacy::RuntimeError
// for a payment term beyond range).
void biztositoRogzit(db::Connection& conn, const BiztositoAdat& adat);
void biztositoModosit(db::Connection& conn, qint32 biztKod, const db::Versioned<BiztositoAdat>& adat,
                      const db::LoadedValues& alap = {});
// Deletes the insurer row; nothing else is touched.
void biztositoTorol(db::Connection& conn, qint32 biztKod);

// The register list: every insurer with its main insurer's name (BiztosítóNeve, null when the
// code matches none) and kind, ordered by name.
db::ResultSet biztositoLista(db::Connection& conn);
// The main insurers, ordered by name.
db::ResultSet fobiztositoLista(db::Connection& conn);
// The brokerage's bank accounts as "bank - account" (szlaszam) with their azon.
db::ResultSet bankszamlaLista(db::Connection& conn);

}  // namespace kelvora::masterdata
