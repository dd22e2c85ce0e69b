#pragma once

// Invoices through the report layer (report code 10000): the invoice data of the shared invoice
// print preparation on the invoice report file, previewed, or printed with its number assigned at
// its first print.

#include "reports/invoicerequests.h"
#include "reports/reportcatalogue.h"

#include <QString>
#include <functional>

class QPrinter;

namespace kelvora::db {
class Connection;
}

namespace kelvora::reports {

inline const QString kInvoiceReport = QStringLiteral("crepinvoice");
// The text parameter of the invoice report that marks a copy print ("MÁSOLAT", else empty).
inline constexpr int kCopyMarkParameter = 8;
// The text parameter that names, on a credit note, the invoice it credits (else empty).
inline constexpr int kCreditedInvoiceParameter = 9;
// "Stornózott számla: <number>" for a credit note of that invoice number; empty for an invoice.
QString creditedInvoiceText(const QString& creditedNumber);
// The name a printed invoice carries at its head: "SZÁMLA", on a credit note "JÓVÁÍRÓ SZÁMLA".
QString invoiceDocumentTitle(bool creditNote);

// The invoices a print names: one invoice, or -1 and the keys of a collective print; and the kind
// of the print.
struct InvoiceSelection {
    int invoice = 0;        // SzamlaErtek4
    QString invoiceList;    // SzamlaSzuroSzoveg: the keys, comma separated
    InvoicePrintKind kind;  // SzamlaPeldany, SzamlaSzoveg2, SzamlaErtek2
    QString cegKulcs;       // the installation key (Brisel numbers its invoices yearly)
};
// The selection a request of code 10000 hands over.
InvoiceSelection invoiceSelection(const ReportParameters& request);

// The invoice report of the selected invoices (a copy marked as such, a credit note naming the
// invoice it credits). Throws InvoicePrintError with the stage reached.
LoadedReport loadInvoice(db::Connection& conn, const InvoiceSelection& selection);

class InvoicePrintError : public ReportError {
  public:
    InvoicePrintError(const QString& text, int step) : ReportError(text), step_(step) {}
    int step() const { return step_; }

  private:
    int step_;
};

// The selected invoice's number when it has none and the print is not a copy: the next number of its
// pad from the company's starting number (a credit note also links the invoice it credits); returns
// the number text, or the empty text when nothing was assigned.
QString assignInvoiceNumber(db::Connection& conn, const InvoiceSelection& selection);

// What the user is told when the print of a freshly numbered invoice is cancelled (its PDF file not
// chosen): the number stays with the invoice.
QString unprintedNumberText(const QString& number);

// The print button of an invoice: numbers it when needed, reloads it with its number, prints it, and
// leaves the print-run values for the session in `leaves`, by their session names (SzamlaModJelzo 0,
// after the print ten times the copies unless on continuous stationery; SzamlaErtek2 -1555 after the
// print). A failure in printing is raised as InvoicePrintError (step 788); a number assigned before
// it stays. `beforePrint` is told the invoice's number (the document's name) once it has one; false
// there prints nothing, and the print returns false (a number drawn for this print stays, and the
// user is told so).
bool printInvoice(db::Connection& conn, const InvoiceSelection& selection, QPrinter& printer,
                  const std::function<bool(const QString&)>& beforePrint = {}, QVariantMap* leaves = nullptr);
// The name of the printed document: the invoice's number, "Számlák" for a collective print (-1).
QString invoiceDocumentName(db::Connection& conn, int invoice);

}  // namespace kelvora::reports
