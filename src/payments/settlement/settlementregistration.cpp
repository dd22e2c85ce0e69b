#include "payments/settlement/settlementregistration.h"

#include "payments/settlement/settlementprocedures.h"
#include "payments/settlement/transferwindow.h"

namespace kelvora::payments {

void registerSettlement() {
    registerSettlementProcedures();
    registerTransferWindow();
}

}  // namespace kelvora::payments
