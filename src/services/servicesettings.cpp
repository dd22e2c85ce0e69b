/*
 * Supplies the addresses and credentials that service calls need, from the installation settings,
 * the caller's session and the szotar table. A missing setting or address throws ServiceError,
 * while a missing szotar row is reported as no value and left to the caller.
 */
#include "services/servicesettings.h"

#include "common/rules/workstation.h"
#include "services/serviceerror.h"

namespace kelvora {

namespace services {

QString requiredSetting(const QString& key) {
    const QString value = Workstation::value(key);
    if (value.isEmpty()) throw ServiceError(QStringLiteral("Hiányzik a telepítési beállítás: %1.").arg(key));
    return value;
}

QString tariffServiceAddress(const QString& tarifaOldalUrl) {
    if (tarifaOldalUrl.trimmed().isEmpty())
        throw ServiceError(QStringLiteral("A tarifáló oldal címe nincs beállítva."));
    // Joined without a separator, so the base has to end where a query item can start, after "?"
    // or "&".
    return tarifaOldalUrl + QStringLiteral("r=qVTarifa_Doc_Download/doc_download&ws=1");
}

}  // namespace services

namespace {
// With several rows of the same code the one with the lowest ID counts.
std::optional<QString> szotarNev(db::Connection& conn, const QString& kod) {
    const db::ResultSet rs =
        conn.query(QStringLiteral("SELECT NEV FROM szotar WHERE KOD = ? ORDER BY ID"), {kod});
    // only a missing row is missing: an empty name is the company's user as it stands
    if (rs.recordCount() == 0) return std::nullopt;
    // A NULL name counts as an empty name, not as a missing row.
    return rs.at(0, 0).isNull() ? QString(QLatin1String("")) : rs.at(0, 0).toString();
}
}  // namespace

std::optional<QString> CegFelhasznalo(db::Connection& conn) {
    return szotarNev(conn, QStringLiteral("BETOLT"));
}

std::optional<QString> CegJelszo(db::Connection& conn) {
    return szotarNev(conn, QStringLiteral("JELSZO"));
}

}  // namespace kelvora
