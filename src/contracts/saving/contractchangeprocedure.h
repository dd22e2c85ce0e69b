#pragma once

#include "contracts/core/contractfields.h"
#include "contracts/core/contractrecord.h"
#include "db/clock.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVector>

namespace kelvora::db {
class Connection;
}

namespace kelvora::contracts {

// The contract change procedure "SzerződésMódosítás": the whole changed contract handed over in
// positions, read from the editor's values one position at a time, and the procedure's body that
// archives the stored row and writes the new one. The positions are the field table's change
// positions and those the code fills (contractstorage.h).

int modositasPoziciokSzama();
QString modositasEljarasNev();  // "SzerződésMódosítás"

// How a position is read from the editor.
enum class ChangeRead {
    Datum,           // today's date
    Munkamenet,      // a session or editor value handed over as it stands
    Szoveg,          // the field's text as typed
    SzovegVagyNull,  // the text, NULL when empty
    Szam,            // the text read as a number (a decimal comma is a decimal point), a double
    ItemData,        // the chosen entry's item data, -1 none
    Index,           // the chosen entry's position, -1 none
    Jelolo,          // 0 / 1
    Ertek,           // a picker's value
    Allando,         // a fixed value
    Egyedi,          // a rule of its own (agents, payment rhythm, loan amounts)
};

// How the procedure stores a position's value in its column.
enum class ChangeStorage { Nincs, Szoveg, Datum, Szam, Egesz, Kod };

// One position: the editor field it reads, how, and the szerzek column it lands in ("" for the
// positions that carry no column of their own: the key, the work mode, the fillers).
struct ChangePosition {
    int pozicio = 0;
    QString mezo;
    ChangeRead olvasas = ChangeRead::Szoveg;
    QString oszlop;
    ChangeStorage tarolas = ChangeStorage::Nincs;
};
const QVector<ChangePosition>& modositasPoziciok();
const ChangePosition& modositasPozicio(int pozicio);

// What the positions read besides the contract's values.
struct ChangeContext {
    QDate ma = clock::today();
    QVariant felhasznaloKod;  // FelhasznaloKod
    int munkaMod = 0;         // BetoltesFolyamatban: 3 loan contract, 12 an archived version shown
    int modozatTipus = 0;     // ModozatTipus
};

// A position left as the database interface prepared it (nothing assigned): the procedure keeps
// the column's stored value. NULL is a null of its own kind.
QVariant nincsErtek();
QVariant nullErtek();

// The value of one position (1 to modositasPoziciokSzama()), read from the record at the moment it is asked
// for.
QVariant modositasErtek(int pozicio, const ContractRecord& r, const ChangeContext& k);
// The positions 1..n of a procedure that declares n inputs, in order (positions above its own get
// none); n < 0: all of its own.
QVariantList modositasParameterek(const ContractRecord& r, const ChangeContext& k, int n = -1);

// The column that keeps the modification date of the last change: the day from which the stored
// row is valid, which its archived version takes when the next change replaces it.
QString modositasErvenyesOszlop();  // "ChangeValidFrom"

// The szerzek columns the change writes from the editor's fields (not the change's own stamps, its
// day and its user); the fields' keys are modositasMezok() (contractfields.h).
QStringList modositasMezoOszlopok();

// The column a change adds to the contract row, and the procedure by name.
void registerContractChangeSchema();
void registerContractChangeProcedure();

}  // namespace kelvora::contracts
