/*
 * Writes one audit line per call through the given connection.
 */
#include "common/procedures/auditlog.h"

#include "db/connection.h"

namespace kelvora {

void naploSorIr(db::Connection& conn, const QString& felhasznalo, const QVariant& felhasznaloKod,
                const QString& esemeny) {
    bool ok = false;
    const int kod = felhasznaloKod.toInt(&ok);
    // A key such as "12a" fails the conversion and becomes an integer-typed null, so the event is
    // still recorded.
    const QVariant id = felhasznaloKod.isValid() && !felhasznaloKod.isNull() && ok
                            ? QVariant(kod)
                            : QVariant(QMetaType::fromType<int>());
    // The time is an SQL expression placed in the statement; the other values are bound.
    conn.execute(
        QStringLiteral("INSERT INTO D_log (Idopont, Felhasznalo, FelhID, Esemeny) VALUES (%1, ?, ?, ?)")
            .arg(conn.dialect().now()),
        {felhasznalo, id, esemeny});
}

}  // namespace kelvora
