/*
 * Gathers the start-up registrations of the payments modules behind two calls. registerPayments
 * begins with the four schemas and then adds reports, windows, procedures, settlement, the
 * deletion right and the payer list.
 */
#include "payments/paymentsregistration.h"

#include "common/rules/rights.h"
#include "payments/bank/bankreports.h"
#include "payments/bank/bankrights.h"
#include "payments/bank/bankschema.h"
#include "payments/bank/bankwindow.h"
#include "payments/cheques/chequeprocedures.h"
#include "payments/cheques/chequeschema.h"
#include "payments/cheques/chequewindows.h"
#include "payments/cheques/payerlistprocedures.h"
#include "payments/cheques/payerlisttab.h"
#include "payments/settlement/settlementregistration.h"
#include "payments/settlement/settlementschema.h"

namespace kelvora::payments {

// Usable without registerPayments, which calls it itself; a caller needs one or the other, not
// both.
void registerPaymentsSchema() {
    registerBankSchema();
    registerChequeSchema();
    registerSettlementSchema();
    registerPayerListSchema();
}

void registerPayments() {
    registerPaymentsSchema();
    registerBankReports();
    registerBankWindows();
    registerChequeWindows();
    registerChequeProcedures();
    registerSettlement();
    jogKodokRegisztral({bankDeletionRight()});
    registerPayerListProcedures();
    registerPayerListTab();
}

}  // namespace kelvora::payments
