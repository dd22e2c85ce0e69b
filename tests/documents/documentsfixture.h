#pragma once

// The modules the documents tests need registered: everything below the documents subsystem that
// owns a table it reads, and the subsystem itself.

#include "clients/clientsregistration.h"
#include "common/invoicing/invoicingrules.h"
#include "common/procedures/commonregistration.h"
#include "contracts/contractsregistration.h"
#include "db/coreschema.h"
#include "documents/documentsregistration.h"
#include "masterdata/masterdataregistration.h"
#include "services/servicesschema.h"

namespace kelvora::test {

inline void registerDocumentModules() {
    db::registerCoreSchema();
    registerCommon();
    invoicing::registerInvoicingRules();
    services::registerServicesSchema();
    masterdata::registerMasterdata();
    clients::registerClients();
    contracts::registerContracts();
    documents::registerDocuments();
}

}  // namespace kelvora::test
