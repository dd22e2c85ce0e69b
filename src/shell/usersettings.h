#pragma once

#include <QString>
#include <array>

namespace kelvora {

namespace db {
class Connection;
}

// The personal switches 1 to 4 of a user, kept in the Beállítások table (one row per user and
// switch: Kód, FelhID, Érték; Érték 1 or 2). Stores all four in one transaction: a row that exists
// is updated, a missing one is added; other users' rows are untouched. Throws db::DbError.
void sajatBeallitasokTarol(db::Connection& kapcsolat, int felhasznaloKod, const std::array<int, 4>& ertekek);

// The installation setting that names the one database on which the backup of all databases is
// offered; a workstation that sets nothing offers it on the maker's own database.
inline constexpr char kMentoAdatbazisBeallitas[] = "MentoAdatbazis";
inline constexpr char kMentoAdatbazisAlap[] = "quorvant_kelvora";

// Whether the settings window offers the backup of all databases: only when the database given at
// login is exactly (letter case included) the one the installation setting names.
bool adatbazisMentesFelkinalva(const QString& aktAdatbazis);

}  // namespace kelvora
