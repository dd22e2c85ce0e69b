#pragma once

#include "db/resultset.h"
#include "db/rowversion.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::invoicing {

// The company row as the window's fields hold it: texts as typed, drop-downs as the chosen item
// data (-1 for none), the three whole numbers as typed texts.
struct CegAdat {
    QString nev, irsz, varos, cim, adoszam, euAdoszam, cegj;
    qint32 fafa = -1;
    qint32 fme = -1;
    bool leporello = false;
    QString kezdo, szlpld;
    QString pnz;
    qint32 valuta = -1;
    QString defFizhat;
    qint32 defBankszla = -1;
    qint32 defNyelv = -1;
    QString szamlaMegjegyzes;
    // A change: the shown values of the columns the save writes; a job that moved the row's
    // version without changing them refuses no change.
    db::LoadedValues alap;
};

// A check that stopped the save: the message and the field (control name) that gets the focus.
struct CegHiba {
    QString mezo;
    QString uzenet;
};

// The required fields of the company data, in the order they are checked.
std::optional<CegHiba> cegEllenoriz(const CegAdat& adat);
// A whole number as the leading digits of the text give it (0 when there are none).
qint32 egeszSzam(const QString& szoveg);

// The company row (every column; no row when the table is empty).
db::ResultSet cegAdatok(db::Connection& conn);
// Inserts the company row when the table is empty, else rewrites the row that is there over the
// version shown (-1: none was shown; db::RowChanged when another workstation changed or made it
// since); one transaction.
void cegMent(db::Connection& conn, const db::Versioned<CegAdat>& adat);

// The banks of the code table (kind 3) ordered by name.
db::ResultSet bankLista(db::Connection& conn);
// The accounts of a bank ordered by account number; -1 gives none.
db::ResultSet bankszamlaLista(db::Connection& conn, qint32 bank);
// Every account with its bank (azon, szoveg "bank - account"), ordered by bank and account number.
db::ResultSet bankszamlaValasztek(db::Connection& conn);
// Stores an account: a new one of `bank` (AZON = highest + 1) when `azon` is 0, else the account
// `azon` gets the number and credit line over the version listed (db::RowChanged when another
// workstation changed it since; with `alap`, the listed values of the columns it writes, BSZLASZ
// and HITEL, only when one of those changed). An empty credit line stores 0. Returns its AZON.
qint32 bankszamlaMent(db::Connection& conn, qint32 azon, qint32 bank, const QString& szamlaszam,
                      const QString& hitel, qint64 rowVersion, const db::LoadedValues& alap = {});

// The fixed sentences of the default note's three check boxes, and what ticking and clearing do.
enum class MegjegyzesMondat { AfaTovabb, Tovabbertekesit, Penzforgalmi };
QString megjegyzesMondat(MegjegyzesMondat melyik);
// Ticked: the sentence and CR LF go in front; cleared: every "sentence CR LF" is removed. The
// company's default note takes a second copy of a sentence it already holds; an invoice's note
// (`NoteSentenceHeld::Keep`) is left as it is when it holds the sentence anywhere.
enum class NoteSentenceHeld { AddAgain, Keep };
QString megjegyzesJelol(const QString& megjegyzes, MegjegyzesMondat melyik, bool bejelolve,
                        NoteSentenceHeld held = NoteSentenceHeld::AddAgain);

}  // namespace kelvora::invoicing
