// The offers of the two online-sales databases: casco ("ce") and motor liability ("ke") on the
// third connection, the first online shop ("k6", "ca") on the second; each reads the offer's row
// of l_forg2 by the key typed after the prefix.

#include "contracts/offers/outsidedata.h"
#include "db/connection.h"

namespace kelvora::contracts {

namespace {

// The online-sales columns of l_forg2 with the source's choices for the four that differ.
QString online(const char* bm, const char* elozo, const char* dij, const char* mabisz) {
    return QStringLiteral(
               "SELECT txtjfajta, statusz, txtgyartmany, txtmodel, txttipus, gyartev, hengerurtartalom, "
               "%1 AS kszerzbm, hasznalatimod, forgalombahelyezes, teljesitmeny, szallszemely, "
               "vasarlasdatuma, "
               "ossztomeg, hajtoanyag, hasznalatjelleg, %2 AS elozobiztosito, teherbiras, %3 AS Dij, "
               "%4 AS MabiszDij, igenybkedv, eurotax FROM l_forg2 ")
        .arg(QString::fromLatin1(bm), QString::fromLatin1(elozo), QString::fromLatin1(dij),
             QString::fromLatin1(mabisz));
}

std::optional<db::ResultSet> lforg(db::Connection* c, const QString& select, const char* kulcsOszlop,
                                   const QString& szam) {
    const auto kulcs = ajanlatKulcs(szam);
    if (!c || !kulcs) return std::nullopt;
    return c->query(select + QStringLiteral("WHERE %1 = ?").arg(QString::fromLatin1(kulcsOszlop)), {*kulcs});
}

}  // namespace

OfferSource onlineCascoSource() {
    return {{QStringLiteral("ce")},
            [](const QString&, const QString& szam, const OfferSourceConnections& k, OutsideDataPanel&) {
                return lforg(k.harmadik, online("cszerzbm", "txtelozocbiztkod", "cevesdij", "''"), "FTLID",
                             szam);
            }};
}

OfferSource onlineMotorSource() {
    return {{QStringLiteral("ke")},
            [](const QString&, const QString& szam, const OfferSourceConnections& k, OutsideDataPanel&) {
                return lforg(k.harmadik, online("kszerzbm", "txtelozokbiztkod", "kevesdij", "MabiszDij"),
                             "FTLID", szam);
            }};
}

OfferSource firstOnlineSource() {
    return {{QStringLiteral("k6"), QStringLiteral("ca")},
            [](const QString&, const QString& szam, const OfferSourceConnections& k, OutsideDataPanel&) {
                return lforg(k.masodik, online("kszerzbm", "elozobiztosito", "Dij", "MabiszDij"), "ID", szam);
            }};
}

}  // namespace kelvora::contracts
