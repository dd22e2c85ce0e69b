/*
 * Ties the list windows to the names the program opens them by. The procedures and statistics
 * views are registered first, then each form name gets a factory that makes a new window whenever
 * it is called. Nothing is built here, so registration needs neither a window nor a database
 * connection of its own.
 */
#include "lists/listsregistration.h"

#include "common/widgets/windowregistry.h"
#include "lists/agentlistwindow.h"
#include "lists/awaitingofferswindow.h"
#include "lists/clientlistwindow.h"
#include "lists/duedatewindow.h"
#include "lists/forwardingwindow.h"
#include "lists/listsprocedures.h"
#include "lists/statistics.h"
#include "lists/statisticswindow.h"
#include "lists/supervisorywindow.h"
#include "reports/forwardingperiod.h"

namespace kelvora::lists {

void registerLists() {
    registerListsProcedures();
    registerStatisticsViews();
    WindowRegistry::registerForm(QStringLiteral("frmPSZAFjelentes"), [] { return new FrmPSZAFjelentes; });
    WindowRegistry::registerForm(QStringLiteral("frmEsedekessegiLista"),
                                 [] { return new FrmEsedekessegiLista; });
    WindowRegistry::registerForm(QStringLiteral("frmUgyfellista_szurt"),
                                 [] { return new FrmUgyfellistaSzurt; });
    WindowRegistry::registerForm(QStringLiteral("frmAjTovLista"), [] { return new FrmAjTovLista; });
    // The period choice is looked up at the moment the report layer asks for it, so the source can
    // be set before a forwarding window exists.
    reports::setForwardingPeriodSource([] { return FrmAjTovLista::openPeriodChoice(); });
    WindowRegistry::registerForm(
        QStringLiteral("FrmBedolgozando"), [] { return new FrmBedolgozando; }, true);
    WindowRegistry::registerForm(QStringLiteral("frmStatisztika"), [] { return new FrmStatisztika; });
    WindowRegistry::registerForm(QStringLiteral("frmUkLista"), [] { return new FrmUkLista; });
}

}  // namespace kelvora::lists
