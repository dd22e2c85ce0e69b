#include "invoicing/invoicingregistration.h"

#include "common/invoicing/codetableschema.h"
#include "common/rules/rights.h"
#include "invoicing/codetablewindow.h"
#include "invoicing/companywindow.h"
#include "invoicing/invoicereports.h"
#include "invoicing/invoicewindow.h"

namespace kelvora::invoicing {

void registerInvoicing() {
    registerCodeTableAndCompanySchema();
    registerCodeTableWindow();
    registerCompanyWindow();
    registerInvoiceReports();
    registerInvoiceWindow();
    // the menu entries "&Szótártörzs", "&Cég adatok" and "&Számlázás"; the editor's new invoice,
    // credit note and copy
    jogKodokRegisztral({QStringLiteral("51"), QStringLiteral("52"), QStringLiteral("59"),
                        QStringLiteral("280001"), QStringLiteral("280002"), QStringLiteral("280003")});
}

}  // namespace kelvora::invoicing
