#pragma once

// A print into a PDF file: the one step every print of the report window takes when its print goes
// to a file (no printer on the machine, or a printer set up to print into a file). The file offered
// is named after the document (an invoice by its number) in the folder of the last file chosen; a
// file that exists is replaced only after the question. A file asked for one print is not kept for
// the next one, so each document is offered under its own name.

#include <QString>

class QPrinter;
class QWidget;

namespace kelvora::reports {

inline const QString kReplaceFileQuestion = QStringLiteral("Már létezik az állomány felülírhatom?");

// "<folder>/<document name made safe>.pdf"; the data folder's output folder when `folder` is empty.
QString offeredPdfPath(const QString& folder, const QString& documentName);
// True when `path` does not exist, or the user agrees to replace it.
bool mayReplaceFile(const QString& path);
// The save dialog of a print into a PDF file (through the modal seam, so tests answer it), offering
// `offered`; empty when cancelled. It asks nothing about a file that exists.
QString choosePdfFile(QWidget* parent, const QString& offered = QString());

class PdfPrintTarget {
  public:
    // Before a print on `printer`: when it goes to a PDF file, the file chosen in the set-up or,
    // without one, the file asked for now, offered under `documentName`; false when the user cancels
    // or keeps an existing file. A print on a printer, or into a file the printer was given in its
    // own dialog, needs nothing.
    bool prepare(QWidget* parent, QPrinter& printer, const QString& documentName);
    // After the print: a file asked for this print is not the next print's.
    void finish(QPrinter& printer);
    // The file chosen for the prepared print; empty for a printer.
    QString file() const { return file_; }
    // A file chosen in the set-up: the printer names it from now on.
    void setUp(QPrinter& printer, const QString& file);

  private:
    QString folder_;
    QString setUpFile_;
    QString file_;
    bool asked_ = false;
};

}  // namespace kelvora::reports
