/*
 * Gathers the registration of the settlement's list procedure and of its windows into one call,
 * and keeps no state of its own.
 */
#include "payments/settlement/settlementregistration.h"

#include "payments/settlement/invoicewindows.h"
#include "payments/settlement/refundwindow.h"
#include "payments/settlement/settlementprocedures.h"
#include "payments/settlement/transferwindow.h"

namespace kelvora::payments {

void registerSettlement() {
    registerSettlementProcedures();
    registerTransferWindow();
    registerRefundWindow();
    registerInvoiceWindows();
}

}  // namespace kelvora::payments
