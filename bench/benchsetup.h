#pragma once

// What the invoicing and payment benchmarks share before their runs: sizes from the environment
// and the modules under every one of them.

#include "common/invoicing/invoicingrules.h"
#include "common/procedures/commonregistration.h"
#include "db/coreschema.h"
#include "masterdata/masterdataregistration.h"

#include <QtGlobal>

namespace kelvora::bench {

// The size in the environment variable, or `fallback` when it is unset or not positive.
inline int envOr(const char* name, int fallback) {
    const int v = qEnvironmentVariableIntValue(name);
    return v > 0 ? v : fallback;
}

// The core tables, the common procedures, the invoice rules and the master data.
inline void registerInvoicingBase() {
    db::registerCoreSchema();
    registerCommon();
    invoicing::registerInvoicingRules();
    masterdata::registerMasterdata();
}

}  // namespace kelvora::bench
