#include "reports/reportsregistration.h"

#include "reports/holdingswindow.h"
#include "reports/reportcodes.h"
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
    // report codes (once: a code registered twice is a fault):
    static bool codesDone = false;
    if (!codesDone) {
        codesDone = true;
        registerListReportCodes();
        registerPaperworkReportCodes();
        registerPaymentReportCodes();
    }
    // windows:
    registerReportWindow();
    registerHoldingsWindow();
    registerSmallListWindows();
}

}  // namespace kelvora::reports
