#pragma once

// What the invoicing and payment benchmarks share before their runs: sizes from the environment
// and the modules under every one of them.

#include "benchbackends.h"
#include "common/invoicing/invoicingrules.h"
#include "common/procedures/commonregistration.h"
#include "db/coreschema.h"
#include "masterdata/masterdataregistration.h"

#include <QtGlobal>

namespace kelvora::bench {

// The core tables, the common procedures, the invoice rules and the master data.
inline void registerInvoicingBase() {
    db::registerCoreSchema();
    registerCommon();
    invoicing::registerInvoicingRules();
    masterdata::registerMasterdata();
}

}  // namespace kelvora::bench
