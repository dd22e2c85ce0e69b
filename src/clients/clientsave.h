#pragma once

#include "clients/clientform.h"
#include "common/rules/keptedits.h"
#include "db/clock.h"
#include "db/rowversion.h"

#include <QDate>
#include <QVariantList>
#include <functional>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::clients {

// The client editor's caption, the title of its error boxes.
QString ugyfelSzerkesztoCim();  // "Ügyfél módosítás"

// The checks of the page agent layout, in their order; the first failing check's message, or
// nothing. An installation setting 31 that is no number raises legacy::RuntimeError.
std::optional<QString> ujUgyfelEllenoriz(const UgyfelUrlap& u, const UgyfelBeallitasok& b);
std::optional<QString> ugyfelModositasEllenoriz(const UgyfelUrlap& u, const UgyfelBeallitasok& b);

// The length check of both saves: the message for the first field longer than its column of
// Ugyfel holds, or nothing (the embedded database would store it whole, the server refuse it).
std::optional<QString> ugyfelMezoTulHosszu(const UgyfelUrlap& u);

// The values of UgyfelRogzites (69) and UgyfelModosit (70) from the fields, by position (index 0 is
// position 1). A date or key text that does not convert raises legacy::RuntimeError.
QVariantList ugyfelRogzitesParameterek(const UgyfelUrlap& u, const UgyfelBeallitasok& b, int ujKod,
                                       const QDate& ma = clock::today());
QVariantList ugyfelModositParameterek(const UgyfelUrlap& u, const UgyfelBeallitasok& b,
                                      const QDate& ma = clock::today());

// UjUgyfelMent: checks, then stores the client and (grid agent layout) its agent rows in one
// transaction under a new code, reports the code and loads the stored client back. True (the
// save's MentesRendben) only when everything was stored; otherwise a message and nothing stored.
bool UjUgyfelMent(db::Connection& conn, UgyfelUrlap& u, const UgyfelBeallitasok& b);

// The fields of the client editor that its change stores, in the table's order.
QStringList ugyfelTaroltMezok();

// The stored fields of the client editor as the form holds them (ugyfelTaroltMezok()).
EditValues ugyfelTaroltErtekek(const UgyfelUrlap& u);
// The same as they were loaded: of the row the client was read from (u.betoltottSor), through the
// field table, whatever the fields show now; the base of her typing.
EditValues ugyfelBetoltottErtekek(db::Connection& conn, const UgyfelUrlap& u, const UgyfelBeallitasok& b);
// The version the client was read at (-1: no stored row) and the stored values of the columns a
// change writes, as read.
qint64 ugyfelBetoltottVerzio(const UgyfelUrlap& u);
db::LoadedValues ugyfelTaroltAlap(const UgyfelUrlap& u);
// Reads the client of u's code again into u, as stored now; false when it is not read (a failure
// is shown as the save's).
bool ugyfelUjraOlvas(db::Connection& conn, UgyfelUrlap& u, const UgyfelBeallitasok& b);

// UgyfelModositasMent: checks, then stores the fields of the client in ÜgyfKód and (grid agent
// layout) its agent rows by their states in one transaction, and loads the client back. True only
// when everything was stored; after a failure nothing is stored and the fields stay as typed.
// The change is stored over the version the client was loaded at: a job that changed none of the
// fields it stores since refuses nothing; another clerk's change of them refuses the store with
// db::RowChanged (nothing stored, nothing asked: the window asks, common/widgets/editorturn.h).
bool UgyfelModositasMent(db::Connection& conn, UgyfelUrlap& u, const UgyfelBeallitasok& b);

}  // namespace kelvora::clients
