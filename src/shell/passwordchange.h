#pragma once

#include <QString>
#include <QVariant>

namespace kelvora {

namespace db {
class Connection;
}

// The change of the logged-in user's own password: the typed current password must match the one
// stored in the user's felhaszn row (FKODJA = felhasznaloKod), and the new one must be typed twice
// exactly alike; then the row gets the stored form (Argon2id hash) of the new password. Gives false,
// storing nothing, for either mismatch (and for a user without a row). A failing read or update
// throws db::DbError and leaves the stored password as it was.
bool sajatJelszoValtoztat(db::Connection& kapcsolat, const QVariant& felhasznaloKod, const QString& regi,
                          const QString& uj, const QString& ujIsmet);

}  // namespace kelvora
