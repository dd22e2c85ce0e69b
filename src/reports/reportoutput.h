#pragma once

#include "reports/reportlayout.h"

#include <QString>

class QPrinter;

namespace kelvora::reports {

// Sets a printer (the viewer's, or a real one) up for the layout: the paper size and orientation,
// the whole sheet as the painting area.
void preparePrinter(QPrinter& printer, const ReportLayout& layout);
// Prints on the printer as it is set up (no dialog), `copies` copies.
void printLayout(QPrinter& printer, const ReportLayout& layout, int copies = 1);
// Writes the report as a PDF file; throws ReportError when the file cannot be written.
void writePdf(const ReportLayout& layout, const QString& path, const QString& title = QString());

}  // namespace kelvora::reports
