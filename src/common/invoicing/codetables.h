#pragma once

#include "db/resultset.h"
#include "db/rowversion.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <variant>

namespace kelvora::db {
class Connection;
}

namespace kelvora::invoicing {

// The kinds of the code table that the program asks for by number.
enum SzotarTipus : qint32 {
    TipusAfaKulcs = 1,
    TipusMertekegyseg = 2,
    TipusBank = 3,
    TipusFizetesiMod = 4,
    TipusPenznem = 5,
    TipusCikkcsoport = 6,
    TipusNyelv = 7,
    TipusBankiJogcim = 8,
};

// The names the kinds 1 to 8 get in a new database.
QStringList alapTipusNevek();

// The caption of the value label at the entry level of a kind; empty for kinds without a value.
QString ertekCimke(qint32 tkod);
// The detailing types of kind 8, in the order of their numbers 0 to 5.
QStringList reszletezesTipusok();
// The row whose KOD is "JELSZO" holds a password in its NEV: shown masked, never in clear.
bool jelszoSor(const QString& kod);
// The masked form of a password shown in a grid.
QString maszkolt(const QString& szoveg);

// What the user typed for an entry (the value box's text, the detailing type chosen).
struct SzotarBevitel {
    QString kod;
    QString nev;
    QString ertek;
    qint32 reszletezes = 0;
    QString tartozik;
    QString kovetel;
};

// A check that stopped the save: the message and the box that gets the focus.
struct SzotarHiba {
    enum Mezo { Kod, Ertek, Nev } mezo;
    QString uzenet;
};

// What is stored in ERTEK and SZOVEG for the kind.
struct SzotarErtekek {
    double ertek = 0;
    QString szoveg;
};

// The checks of an entry of kind `tkod`, in their order, and the stored values when they pass.
std::variant<SzotarErtekek, SzotarHiba> szotarTetelEllenoriz(qint32 tkod, const SzotarBevitel& bevitel);
// The check of a kind's name.
std::optional<SzotarHiba> szotarTipusEllenoriz(const QString& nev);

// The kinds (AZON, NEV) ordered by name.
db::ResultSet szotarTipusLista(db::Connection& conn);
// The entries of a kind ordered by name (every column); -1 gives none.
db::ResultSet szotarTetelLista(db::Connection& conn, qint32 tkod);

// The columns an entry's store writes: NEV, KOD, ERTEK, SZOVEG, TartozikSzamla, KovetelSzamla.
QStringList szotarTetelOszlopok();

// Stores an entry: a new row (AZON = highest of the whole table + 1) when `azon` is 0, else the
// entry `azon` is rewritten over the version listed (db::RowChanged when another workstation
// changed it since; with `alap`, the listed values of szotarTetelOszlopok(), only when it changed
// one of those). Texts as typed. Returns the entry's AZON. One transaction.
qint32 szotarTetelMent(db::Connection& conn, qint32 azon, qint32 tkod,
                       const db::Versioned<SzotarBevitel>& bevitel, const SzotarErtekek& ertekek,
                       const db::LoadedValues& alap = {});
// Stores a kind: a new kind (AZON = highest + 1) when `azon` is 0, else renames kind `azon` over
// the version listed (with `alap`, its listed NEV: refused only when that changed since).
qint32 szotarTipusMent(db::Connection& conn, qint32 azon, const db::Versioned<QString>& nev,
                       const db::LoadedValues& alap = {});

// Why a kind may not be removed: one of the kinds the program asks for by number, or a kind that
// has entries; none when it may.
std::optional<QString> szotarTipusTorlesAkadaly(db::Connection& conn, qint32 azon);
// Removes kind `azon` (listed as `nev`) over the version listed (db::RowChanged when another
// workstation changed or removed it since); refused with DbError, removing nothing, when an
// obstacle above stands.
void szotarTipusTorol(db::Connection& conn, qint32 azon, const QString& nev, qint64 rowVersion);
// Why an entry is not removed: other data refer to the entries by their AZON (invoices, lines,
// accounts, the company, insurers, bank items, contracts), so a mistaken entry is corrected.
QString szotarTetelTorlesAkadaly();

}  // namespace kelvora::invoicing
