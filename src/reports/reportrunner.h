#pragma once

// The report layer's entry points for callers: prepare and output a report without a window (the
// batch callers: per-agent PDF files, printing at once), and show one in the report window.

#include "reports/reportcatalogue.h"
#include "reports/reportlayout.h"

#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace kelvora::reports {

struct ProducedReport {
    LoadedReport report;
    ReportLayout layout;
    bool written = false;  // printed, or the PDF file written
    // A report for the viewer whose later pages are still to be laid out (into `layout`, from
    // `report`): such a report stays where it is until finishLayout.
    std::unique_ptr<ReportLayouter> rest;
};

// The load-report operation with its output: the report prepared for the request, then printed
// (printNow, on `printer`; a default printer when nullptr), written as PDF (codes 15, 18, 510, 511,
// 515 per agent, 24 to exportPath), or left for a viewer. Codes with nothing to output (510 and 511
// without an agent, an empty per-agent statement, code 24 without rows) write nothing. Throws the
// failures of loadReport and ReportError for an output that cannot be written.
ProducedReport produceReport(db::Connection& conn, const ReportRequest& request, QPrinter* printer = nullptr);
// The same into `out`, where a report for the viewer gets only its first `viewerPages` pages laid
// out (0: all), the rest left for finishLayout.
void produceReport(db::Connection& conn, const ReportRequest& request, ProducedReport& out, QPrinter* printer,
                   int viewerPages);
// Lays out the first `pages` pages of a loaded report (0: all of it), the rest left for finishLayout.
void beginLayout(ProducedReport& produced, int pages);
// Lays out what is left of a report begun with beginLayout.
void finishLayout(ProducedReport& produced);

// Shows the report of the request in the report window ("Nyomtat"): through the main window when
// there is one (the opener installed by the shell), else in a window of its own (the one the report
// window installs when it is registered). The report code is also left in the session's
// NyomtatasTipus.
QWidget* openReport(const ReportRequest& request);
void setReportWindowOpener(std::function<QWidget*()> opener);
// Opens or reloads the report window on its own and returns it.
void setStandaloneReportWindow(std::function<QWidget*()> opener);
// The request the report window takes on its next load: the last one handed to openReport when its
// code is still the session's report code, else a request with that code and no fields.
ReportRequest pendingReportRequest();

}  // namespace kelvora::reports
