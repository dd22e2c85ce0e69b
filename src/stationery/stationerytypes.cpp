/*
 * Checks and stores a new proposal-form type and reads the main modes to choose from. addType
 * checks nothing itself, so newTypeRefusal has to run first.
 */
#include "stationery/stationerytypes.h"

#include "db/connection.h"
#include "stationery/stationeryregister.h"

namespace kelvora::stationery {

std::optional<QString> newTypeRefusal(const NewType& t) {
    if (t.insurer.isEmpty()) return kChooseInsurerText;
    // A main mode with code 0 passes, since its text "0" is not empty.
    if (!t.mainMode.isValid() || t.mainMode.isNull() || t.mainMode.toString().isEmpty())
        return QStringLiteral("Válassza ki a főmódozatot!");
    // Trimming serves only this test; addType stores the name with its outer spaces.
    if (t.name.trimmed().isEmpty()) return QStringLiteral("Adja meg a nyomtatvány megnevezését!");
    return std::nullopt;
}

void addType(db::Connection& conn, const NewType& t) {
    conn.execute(
        QStringLiteral("INSERT INTO \"Nyomtatványtipusok\" (AjBiztosit, AjTipus, AjNeve) VALUES (?, ?, ?)"),
        {t.insurer, t.mainMode.toInt(), t.name});
}

KomboSorok mainModeRows(db::Connection& conn) {
    KomboSorok rows;
    const db::ResultSet rs = conn.query(
        QStringLiteral("SELECT \"Megnevezés\", \"FőModKod\" FROM \"Főmódozatok\" ORDER BY \"FőModKod\""));
    for (int i = 0; i < rs.recordCount(); ++i) rows.append({rs.at(i, 0).toString(), rs.at(i, 1).toString()});
    return rows;
}

}  // namespace kelvora::stationery
