/*
 * Settles before a print whether it goes to a PDF file and under which name, and afterwards takes
 * back a name meant for that print alone. A caller runs prepare() first, prints only if it returns
 * true, and then calls finish(). The folder of the last file is kept between prints and feeds the
 * next offer.
 */
#include "reports/pdftarget.h"

#include "common/rules/listexport.h"
#include "common/rules/prompt.h"
#include "common/widgets/filechoice.h"
#include "common/widgets/modal.h"
#include "db/paths.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

namespace kelvora::reports {

QString offeredPdfPath(const QString& folder, const QString& documentName) {
    const QString dir = folder.isEmpty() ? KimenetiMappa() : folder;
    const QString name = documentName.trimmed().isEmpty() ? QStringLiteral("Nyomtatás") : documentName;
    return QDir(dir).absoluteFilePath(safeFileName(name) + QStringLiteral(".pdf"));
}

bool mayReplaceFile(const QString& path) {
    return !QFileInfo::exists(path) || askYesNo(kReplaceFileQuestion);
}

QString choosePdfFile(QWidget* parent, const QString& offered) {
    QFileDialog dialog(parent, QStringLiteral("Nyomtatás PDF-fájlba"));
    prepareFileDialog(dialog);
    // the replacing of a file is asked by the print itself, in the program's own words
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("PDF-fájl (*.pdf)"));
    // A name typed without an ending gets .pdf here, so the later check for an existing file sees
    // the full name.
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (!offered.isEmpty()) {
        dialog.setDirectory(QFileInfo(offered).absolutePath());
        dialog.selectFile(QFileInfo(offered).fileName());
    }
    if (execModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

bool PdfPrintTarget::prepare(QWidget* parent, QPrinter& printer, const QString& documentName) {
    // Cleared before any return, so file() does not show the previous print's file after a cancel
    // or a print on paper.
    file_.clear();
    asked_ = false;
    // without a printer Qt makes the printer a PDF printer without a file
    const bool pdf =
        printer.outputFormat() == QPrinter::PdfFormat || QPrinterInfo::availablePrinters().isEmpty();
    if (!pdf) return true;
    QString file = printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
    // a file the printer was given elsewhere (its own print dialog) is its own affair
    if (!file.isEmpty() && file != setUpFile_) return true;
    if (file.isEmpty()) {
        file = choosePdfFile(parent, offeredPdfPath(folder_, documentName));
        if (file.isEmpty()) return false;
        asked_ = true;
    }
    // Nothing has been set on the printer yet, so a refusal leaves its format and file name
    // untouched.
    if (!mayReplaceFile(file)) {
        asked_ = false;
        return false;
    }
    folder_ = QFileInfo(file).absolutePath();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    file_ = file;
    return true;
}

void PdfPrintTarget::finish(QPrinter& printer) {
    // If the name stayed, the next prepare() would take it for one given in the print dialog and
    // return without offering a new file.
    if (asked_) printer.setOutputFileName(QString());
    asked_ = false;
}

void PdfPrintTarget::setUp(QPrinter& printer, const QString& file) {
    folder_ = QFileInfo(file).absolutePath();
    // Remembered so that prepare() recognises this name as its own and still asks before replacing
    // the file.
    setUpFile_ = file;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
}

}  // namespace kelvora::reports
