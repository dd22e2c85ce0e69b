#include "invoicing/invoicingregistration.h"

#include "common/invoicing/codetableschema.h"
#include "common/rules/rights.h"
#include "invoicing/articlewindow.h"
#include "invoicing/codetablewindow.h"
#include "invoicing/companywindow.h"
#include "invoicing/invoicereports.h"
#include "invoicing/invoicewindow.h"
#include "invoicing/notices/noticesregistration.h"

namespace kelvora::invoicing {

void registerInvoicing() {
    registerCodeTableAndCompanySchema();
    registerCodeTableWindow();
    registerCompanyWindow();
    registerInvoiceReports();
    registerInvoiceWindow();
    registerArticleWindow();
    notices::registerNotices();
    // the menu entries "&Szótártörzs", "&Cég adatok", "&Cikktörzs karbantartás" and "&Számlázás";
    // the editor's new invoice, credit note and copy; the article master's new, change, delete, print
    jogKodokRegisztral({QStringLiteral("51"), QStringLiteral("52"), QStringLiteral("57"),
                        QStringLiteral("59"), QStringLiteral("280001"), QStringLiteral("280002"),
                        QStringLiteral("280003"), QStringLiteral("130001"), QStringLiteral("130002"),
                        QStringLiteral("130003"), QStringLiteral("135000")});
}

}  // namespace kelvora::invoicing
