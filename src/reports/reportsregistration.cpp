#include "reports/reportsregistration.h"

#include "reports/holdingswindow.h"
#include "reports/reportprocedures.h"
#include "reports/reportsschema.h"
#include "reports/reportwindow.h"
#include "reports/smalllistwindows.h"

namespace kelvora::reports {

void registerReports() {
    // schemas:
    registerReportsSchema();
    // procedures:
    registerReportProcedures();
    // windows:
    registerReportWindow();
    registerHoldingsWindow();
    registerSmallListWindows();
}

}  // namespace kelvora::reports
