/*
 * Passes the registration of the invoice tables on to the schema function.
 */
#include "common/invoicing/invoicingrules.h"

#include "common/invoicing/invoicingschema.h"

namespace kelvora::invoicing {

void registerInvoicingRules() {
    registerInvoicingSchema();
}

}  // namespace kelvora::invoicing
