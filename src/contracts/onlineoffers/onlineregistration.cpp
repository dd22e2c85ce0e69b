/*
 * Ties the two-letter prefixes of online offer numbers to the functions that load them, once the
 * online-sales procedures are registered.
 */
#include "contracts/onlineoffers/onlineregistration.h"

#include "contracts/offers/offerloading.h"
#include "contracts/offers/onlinesalesdb.h"
#include "contracts/onlineoffers/onlinehome.h"
#include "contracts/onlineoffers/onlineload.h"
#include "contracts/onlineoffers/portalcasco.h"

namespace kelvora::contracts {

void registerOnlineOffers() {
    registerOnlineSalesProcedures();
    registerOfferLoader(QStringLiteral("ca"), onlineCascoBetolt);
    registerOfferLoader(QStringLiteral("ce"), onlineCascoBetolt);
    registerOfferLoader(QStringLiteral("k6"), onlineGfbBetolt);
    registerOfferLoader(QStringLiteral("ke"), onlineGfbBetolt);
    registerOfferLoader(QStringLiteral("kw"), portalGfbBetolt);
    registerOfferLoader(QStringLiteral("kc"), atadottGfbBetolt);
    // Both home prefixes share one loader, which picks the database and query shape from the
    // prefix and the installation key.
    registerOfferLoader(QStringLiteral("la"), onlineLakasBetolt);
    registerOfferLoader(QStringLiteral("le"), onlineLakasBetolt);
    registerOfferLoader(QStringLiteral("cw"), CascoBetoltWP);
}

}  // namespace kelvora::contracts
