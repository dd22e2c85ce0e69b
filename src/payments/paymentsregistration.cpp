#include "payments/paymentsregistration.h"

#include "common/rules/rights.h"
#include "payments/bank/bankreports.h"
#include "payments/bank/bankschema.h"
#include "payments/bank/bankwindow.h"

namespace kelvora::payments {

QString bankDeletionRight() {
    return QStringLiteral("BANKTORLES");
}

void registerPaymentsSchema() {
    registerBankSchema();
}

void registerPayments() {
    registerPaymentsSchema();
    registerBankReports();
    registerBankWindows();
    jogKodokRegisztral({bankDeletionRight()});
}

}  // namespace kelvora::payments
