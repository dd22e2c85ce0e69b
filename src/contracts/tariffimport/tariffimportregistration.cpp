/*
 * Registers the two table schemas and ties each offer number prefix to its loader, with "k9" and
 * "c9" leading to two entry points of the same shared tariff routine.
 */
#include "contracts/tariffimport/tariffimportregistration.h"

#include "contracts/offers/offerloading.h"
#include "contracts/tariffimport/missingcontracts.h"
#include "contracts/tariffimport/offersteps.h"
#include "contracts/tariffimport/uploadlog.h"

namespace kelvora::contracts {

void registerTariffImport() {
    registerUploadLogSchema();
    registerMissingContractsSchema();
    registerOfferLoader(QStringLiteral("k9"), GFBBetolt);
    registerOfferLoader(QStringLiteral("l9"), LakasBetoltes);
    registerOfferLoader(QStringLiteral("c9"), CascoBetoltes);
    registerOfferLoader(QStringLiteral("ck"), PardovexumGFBBetolt);
}

}  // namespace kelvora::contracts
