#include "payments/settlement/settlementregistration.h"

#include "payments/settlement/refundwindow.h"
#include "payments/settlement/settlementprocedures.h"
#include "payments/settlement/transferwindow.h"

namespace kelvora::payments {

void registerSettlement() {
    registerSettlementProcedures();
    registerTransferWindow();
    registerRefundWindow();
}

}  // namespace kelvora::payments
