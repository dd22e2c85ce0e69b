/*
 * Registers the invoice register's windows and then the commission invoice window, each through
 * its own function.
 */
#include "invoicing/register/registerregistration.h"

#include "invoicing/register/commissionwindow.h"
#include "invoicing/register/registerwindow.h"

namespace kelvora::invoicing {

void registerInvoiceRegister() {
    registerInvoiceRegisterWindows();
    registerCommissionInvoiceWindow();
}

}  // namespace kelvora::invoicing
