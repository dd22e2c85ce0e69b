/*
 * Verifies the old password and overwrites it on the caller's connection, with one read and at
 * most one write.
 */
#include "shell/passwordchange.h"

#include "common/rules/passwords.h"
#include "db/connection.h"
#include "db/rowversion.h"

namespace kelvora {

bool sajatJelszoValtoztat(db::Connection& kapcsolat, const QVariant& felhasznaloKod, const QString& regi,
                          const QString& uj, const QString& ujIsmet) {
    const db::ResultSet sor =
        kapcsolat.query(QStringLiteral("SELECT UkPSW FROM felhaszn WHERE FKODJA = ?"), {felhasznaloKod});
    // A missing row becomes an invalid value, so it leaves by the same refusal as a wrong
    // password.
    const QVariant tarolt = sor.recordCount() > 0 ? sor.at(0, 0) : QVariant();
    if (!JelszoEgyezik(regi, tarolt) || uj != ujIsmet) return false;
    kapcsolat.execute(
        QStringLiteral("UPDATE felhaszn SET UkPSW = ?, %1 WHERE FKODJA = ?").arg(db::rowVersionBump()),
        {JelszoTaroltForma(uj), felhasznaloKod});
    return true;
}

}  // namespace kelvora
