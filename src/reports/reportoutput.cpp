#include "reports/reportoutput.h"

#include "db/privatefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPrinter>

namespace kelvora::reports {

namespace {
QPageLayout pageLayout(const ReportLayout& layout) {
    return QPageLayout(QPageSize(QPageSize::A4),
                       layout.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}
}  // namespace

void preparePrinter(QPrinter& printer, const ReportLayout& layout) {
    printer.setFullPage(true);
    printer.setPageLayout(pageLayout(layout));
}

void printLayout(QPrinter& printer, const ReportLayout& layout, int copies) {
    preparePrinter(printer, layout);
    printer.setCopyCount(qMax(1, copies));
    paintReport(printer, layout);
    // a print into a PDF file is a file of client data like any other the program writes
    if (printer.outputFormat() == QPrinter::PdfFormat) makeFilePrivate(printer.outputFileName());
}

void writePdf(const ReportLayout& layout, const QString& path, const QString& title) {
    makePrivateFolder(QFileInfo(path).absolutePath());
    {
        // the writer writes into the file made here, the owner's only
        QFile probe(path);
        if (!openPrivateFile(probe, QIODevice::WriteOnly))
            throw ReportError(
                QStringLiteral("A PDF-fájl nem írható: %1 (%2)").arg(path, probe.errorString()));
    }
    QPdfWriter writer(path);
    writer.setResolution(1200);
    writer.setPageLayout(pageLayout(layout));
    writer.setCreator(QStringLiteral("Kelvora"));
    if (!title.isEmpty()) writer.setTitle(title);
    paintReport(writer, layout);
}

}  // namespace kelvora::reports
