/*
 * Turns a report request into output: the report is loaded, laid out, then printed, written as PDF
 * or left for a viewer. Windows work by hand-over instead: the request is kept in a static and
 * fetched back by the session's report code. An opener must be installed before a window is asked
 * for.
 */
#include "reports/reportrunner.h"

#include "common/rules/session.h"
#include "reports/reportoutput.h"

#include <QPrinter>
#include <memory>

namespace kelvora::reports {

namespace {
std::function<QWidget*()>& opener() {
    static std::function<QWidget*()> o;
    return o;
}
std::function<QWidget*()>& standalone() {
    static std::function<QWidget*()> o;
    return o;
}
ReportRequest& pending() {
    static ReportRequest r;
    return r;
}
}  // namespace

ProducedReport produceReport(db::Connection& conn, const ReportRequest& request, QPrinter* printer) {
    ProducedReport out;
    // Zero pages asks for the whole layout, as a caller of this form expects a finished report.
    produceReport(conn, request, out, printer, 0);
    return out;
}

void beginLayout(ProducedReport& produced, int pages) {
    produced.rest =
        std::make_unique<ReportLayouter>(*produced.report.definition, produced.report.data, produced.layout);
    if (produced.rest->layOut(pages)) produced.rest.reset();
}

void finishLayout(ProducedReport& produced) {
    if (!produced.rest) return;
    produced.rest->finish();
    produced.rest.reset();
}

void produceReport(db::Connection& conn, const ReportRequest& request, ProducedReport& out, QPrinter* printer,
                   int viewerPages) {
    // A layouter left from an earlier run works on the report replaced below, so it goes first.
    out.rest.reset();
    out.written = false;
    out.report = loadReport(conn, request);
    if (out.report.output == OutputKind::None) return;
    // only a viewer shows a report before all of it is laid out
    beginLayout(out, out.report.output == OutputKind::Viewer ? viewerPages : 0);
    if (out.report.output == OutputKind::Printer) {
        std::unique_ptr<QPrinter> own;
        if (!printer) {
            own = std::make_unique<QPrinter>(QPrinter::HighResolution);
            printer = own.get();
        }
        printLayout(*printer, out.layout);
        out.written = true;
    } else if (out.report.output == OutputKind::Pdf) {
        writePdf(out.layout, out.report.pdfPath, out.report.work.fileName);
        out.written = true;
    }
}

void setReportWindowOpener(std::function<QWidget*()> o) {
    opener() = std::move(o);
}

void setStandaloneReportWindow(std::function<QWidget*()> o) {
    standalone() = std::move(o);
}

ReportRequest pendingReportRequest() {
    const int code = munkamenet().NyomtatasTipus;
    // With code 16 stored and the session now at 23, the stored fields belong to another report,
    // so a bare request for 23 is returned.
    if (pending().code == code) return pending();
    ReportRequest r;
    r.code = code;
    return r;
}

QWidget* openReport(const ReportRequest& request) {
    // Both are set before any window opens, because its load compares them.
    pending() = request;
    munkamenet().NyomtatasTipus = request.code;
    // An opener that returns null falls through to the standalone window.
    if (opener())
        if (QWidget* w = opener()()) return w;
    if (!standalone()) throw ReportError(QStringLiteral("A nyomtatási kép ablaka nem érhető el."));
    return standalone()();
}

}  // namespace kelvora::reports
