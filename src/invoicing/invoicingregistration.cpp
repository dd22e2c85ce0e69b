#include "invoicing/invoicingregistration.h"

#include "common/invoicing/codetableschema.h"
#include "common/rules/rights.h"
#include "invoicing/codetablewindow.h"
#include "invoicing/companywindow.h"

namespace kelvora::invoicing {

void registerInvoicing() {
    registerCodeTableAndCompanySchema();
    registerCodeTableWindow();
    registerCompanyWindow();
    // the menu entries "&Szótártörzs" and "&Cég adatok"
    jogKodokRegisztral({QStringLiteral("51"), QStringLiteral("52")});
}

}  // namespace kelvora::invoicing
