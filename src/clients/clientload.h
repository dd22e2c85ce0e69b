#pragma once

#include "clients/clientform.h"

#include <QVariant>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::clients {

// The one message of both look-ups when no client is found.
QString nincsIlyenUgyfelSzoveg();  // "Nincs ilyen megbízási sorszám az adatbázisban!"

// A whole number typed in a key box (client code, mandate number); nothing for other text.
std::optional<int> kulcsSzam(const QString& szoveg);

// The client row by code or by mandate number (the first row), limited to the clients of the
// agent code `sajatUzletkoto` when it is not 0.
db::ResultSet ugyfelSorKodbol(db::Connection& conn, int kod, int sajatUzletkoto = 0);
db::ResultSet ugyfelSorMegbizasbol(db::Connection& conn, int sorszam, int sajatUzletkoto = 0);

// Fills the editor's fields from the current row of `sor`, from the name through the income
// fields: the first fields strictly, the rest step by step (a step that fails is skipped and the
// next one runs). The agents come from the row or from D_UgyfelUzkot by the agent layout; the
// shares of the agent grid are added to OsszSzazalek. Keeps the row as the loaded client.
void ugyfelMezokTolt(db::Connection& conn, const db::ResultSet& sor, UgyfelUrlap& u,
                     const UgyfelBeallitasok& b);

// UgyfelBetolt: loads the client picked in the search combo (its code). A code without a row
// clears the window. The caller applies the window mode afterwards.
void UgyfelBetolt(db::Connection& conn, const QVariant& kod, UgyfelUrlap& u, const UgyfelBeallitasok& b);

// The look-up by client code (Enter in ÜgyfKód): shows the client, or the message and an empty
// window. The look-up by mandate number (Enter in MegbSorsz_Ker): shows the client and its code,
// or the message and leaves the window as it was. Both give whether a client was found.
bool ugyfelKodKeres(db::Connection& conn, UgyfelUrlap& u, const UgyfelBeallitasok& b);
bool megbizasKeres(db::Connection& conn, const QString& sorszam, UgyfelUrlap& u, const UgyfelBeallitasok& b);

// The town of a postal code (leading number of the text): the first town of Irányítószámok, else
// "Budapest" for a code beginning with "1"; nothing otherwise.
std::optional<QString> iranyitoszamVaros(db::Connection& conn, const QString& iranyitoszam);

// The mandate number to offer: the highest in use plus one, 1 when none is in use.
int kovetkezoMegbizasiSorszam(db::Connection& conn);

}  // namespace kelvora::clients
