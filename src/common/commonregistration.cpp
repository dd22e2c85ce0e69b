#include "common/commonregistration.h"

#include "common/invoicingschema.h"

namespace kelvora {

void registerCommon() {
    static bool done = false;
    if (done) return;
    done = true;
    // schemas:
    registerInvoicingSchema();
    // procedures:
}

}  // namespace kelvora
