/*
 * Prints an invoice: draws its number if it needs one, asks the caller whether to go on, loads the
 * data and sends the layout to the printer. printInvoice runs these steps in a fixed order,
 * because the document name and the printed header are read from the database after the number has
 * been drawn. loadInvoice gathers the header, the two subreports, the parameters and the company
 * row, and can serve a viewer as well. Failures while loading or printing become an
 * InvoicePrintError with a step number.
 */
#include "reports/invoiceprinting.h"

#include "common/invoicing/invoicenumbers.h"
#include "common/invoicing/invoiceprint.h"
#include "common/rules/amountwords.h"
#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "common/rules/samekey.h"
#include "db/connection.h"
#include "reports/invoicerequests.h"
#include "reports/reportlayout.h"
#include "reports/reportoutput.h"
#include "reports/sessionvalues.h"
#include "reports/sqlfilter.h"

#include <QPrinter>
#include <QScopeGuard>
#include <QSet>

namespace kelvora::reports {

using namespace kelvora::invoicing;

// Used when the print is called off after a number was drawn, since the number is not taken back.
QString unprintedNumberText(const QString& number) {
    return QStringLiteral("A számla a(z) %1 sorszámot kapta. A nyomtatás elmaradt, de a sorszám megmarad.")
        .arg(number);
}

// A blank number gives an empty text, so the label never stands alone. Used both for the linked
// invoice in a header row and for the number given with the request.
QString creditedInvoiceText(const QString& creditedNumber) {
    return creditedNumber.trimmed().isEmpty() ? QString()
                                              : QStringLiteral("Stornózott számla: ") + creditedNumber;
}

QString invoiceDocumentTitle(bool creditNote) {
    return creditNote ? QStringLiteral("JÓVÁÍRÓ SZÁMLA") : QStringLiteral("SZÁMLA");
}

namespace {

// Each form of the print with the texts of its own invoice: what the document is (BIZONYLAT), the
// invoice a credit note credits (HIVATKOZAS; the linked invoice's number the header carries), and
// the gross total in words with its currency (BETUVEL), so that a collective print words every
// invoice's own total.
db::ResultSet withDocumentTexts(db::Connection& conn, const db::ResultSet& header) {
    const int key = header.fieldIndex(QStringLiteral("AZON"));
    const int gross = header.fieldIndex(QStringLiteral("BERT"));
    const int currency = header.fieldIndex(QStringLiteral("VNEV"));
    const int linked = header.fieldIndex(QStringLiteral("SZLASZAM"));
    // The header may hold several rows for one invoice, so the keys are collected without repeats.
    QVariantList keys;
    for (const auto& row : header.rows())
        if (!keys.contains(row.value(key))) keys << row.value(key);
    SqlFilter invoices;
    invoices.in(QStringLiteral("AZON"), keys);
    QSet<qint64> creditNotes;
    // One query finds the credit notes (SZLATIP = 1) among all invoices of the print. The added
    // AND needs the IN condition above, which makes where() begin the clause.
    const db::ResultSet kinds = conn.query(
        QStringLiteral("SELECT AZON FROM SZLA") + invoices.where() + QStringLiteral(" AND SZLATIP = 1"),
        invoices.values());
    for (const auto& row : kinds.rows()) creditNotes.insert(row.value(0).toLongLong());
    QStringList fields = header.fields();
    fields << QStringLiteral("BIZONYLAT") << QStringLiteral("HIVATKOZAS") << QStringLiteral("BETUVEL");
    QVector<QVector<QVariant>> rows;
    rows.reserve(header.recordCount());
    // Takes a copy of the row and appends three values, which must keep the order of the three
    // field names added above.
    for (QVector<QVariant> row : header.rows()) {
        const bool creditNote = creditNotes.contains(row.value(key).toLongLong());
        const QVariant total = row.value(gross);
        // The reference is filled for credit notes alone, and a missing total is worded as zero.
        // Two invoices in one collective print so get two different texts.
        row << invoiceDocumentTitle(creditNote)
            << (creditNote ? creditedInvoiceText(row.value(linked).toString()) : QString())
            << amountInWordsWithCurrency(total.isNull() ? 0.0 : legacy::toDouble(total),
                                         row.value(currency).toString());
        rows << row;
    }
    return db::ResultSet(fields, rows);
}

}  // namespace

// Translates the report's named values into the selection that the other functions take. Any copy
// value other than 0 means a copy.
InvoiceSelection invoiceSelection(const ReportParameters& request) {
    InvoiceSelection s;
    s.invoice = request.value(kInvoiceValue).toInt();
    s.invoiceList = request.text(kInvoiceListValue);
    s.kind.copy = request.value(kCopyValue).toInt() != 0;
    s.kind.creditedNumber = request.text(kCreditedNumberValue);
    s.kind.credited = request.value(kCreditedInvoiceValue).toInt();
    s.cegKulcs = request.text(kInstallationKeyValue);
    return s;
}

LoadedReport loadInvoice(db::Connection& conn, const InvoiceSelection& selection) {
    LoadedReport out;
    out.work.code = kInvoiceCode;
    out.work.fileName = kInvoiceReport;
    // Tells the error handlers how far the loading got: 1 while the report definition is loaded, 3
    // while the data is gathered.
    int step = 1;
    try {
        // Keeps a pointer to the definition that the loader returns by reference; the LoadedReport
        // does not own it.
        out.definition = &loadReportDefinition(kInvoiceReport);
        step = 3;
        SzamlaNyomtatasKeres keres;
        keres.szamla = selection.invoice;
        keres.szamlaLista = selection.invoiceList;
        keres.masolat = selection.kind.copy;
        keres.sztornozottSzamlaszam = selection.kind.creditedNumber;
        SzamlaNyomtatasAdatok adatok = szamlaNyomtatasAdatok(conn, keres);
        // The header is widened before it becomes the main data, so the layout finds the document
        // title, the reference and the total in words as ordinary fields.
        out.data.main = withDocumentTexts(conn, adatok.fejlec);
        out.data.setSubreport(kSzamlaSorAljelentes, adatok.sorok);
        out.data.setSubreport(kSzamlaAfaAljelentes, adatok.afaOsszesito);
        for (const JelentesParameter& p : adatok.parameterek) out.data.parameters.insert(p.pozicio, p.ertek);
        // the mark a copy print carries on every form
        out.data.parameters.insert(kCopyMarkParameter, keres.masolat ? QStringLiteral("MÁSOLAT") : QString());
        // Comes from the number given with the request and holds for the whole print, unlike the
        // reference that withDocumentTexts works out for each row.
        out.data.parameters.insert(kCreditedInvoiceParameter,
                                   creditedInvoiceText(keres.sztornozottSzamlaszam));
        out.data.company = companyRow(conn);
    } catch (const SzamlaNyomtatasHiba& e) {
        // The specific error types are caught before std::exception, so the native code and
        // description reach the message; the general handler has just what().
        throw InvoicePrintError(e.nativeCode() + QStringLiteral(" - ") + e.description(), step);
    } catch (const ReportError& e) {
        throw InvoicePrintError(e.description(), step);
    } catch (const std::exception& e) {
        throw InvoicePrintError(QString::fromUtf8(e.what()), step);
    }
    out.output = OutputKind::Viewer;
    return out;
}

// Returns the number drawn now, or an empty text when none was due. printInvoice uses the
// difference to decide whether a cancelled print needs a warning.
QString assignInvoiceNumber(db::Connection& conn, const InvoiceSelection& selection) {
    std::optional<SzamlaszamKeres> k =
        nyomtatasiSzamozas(conn, selection.invoice, selection.kind.credited, selection.kind.copy,
                           isInstallation(selection.cegKulcs, QStringLiteral("Brisel")));
    if (!k) return QString();  // a reprint, a collective print, or numbered
    // The company row supplies the starting number, so a missing row stops the run before a number
    // is drawn.
    const auto ceg = companyRow(conn);
    if (ceg.isEmpty()) throw ReportError(QStringLiteral("Nincsenek megadva a cég adatai."));
    k->kezdoSzam = legacy::toInt32(legacy::val(ceg.value(QStringLiteral("KEZDO")).toString()));
    return szamlaszamKioszt(conn, *k);
}

// A negative key stands for a collective print and gets the plural name without a query. An
// invoice whose number is blank gets the general name, otherwise the number itself is the name.
QString invoiceDocumentName(db::Connection& conn, int invoice) {
    if (invoice < 0) return QStringLiteral("Számlák");
    const QString number =
        conn.scalar(QStringLiteral("SELECT SZLASZAM FROM SZLA WHERE AZON = ?"), {invoice}).toString();
    return number.trimmed().isEmpty() ? QStringLiteral("Számla") : number;
}

// Returns false when beforePrint declines and true after printing; errors are thrown. Without a
// beforePrint function it prints straight away.
bool printInvoice(db::Connection& conn, const InvoiceSelection& selection, QPrinter& printer,
                  const std::function<bool(const QString&)>& beforePrint, QVariantMap* leaves) {
    QVariantMap run;
    // Hands the collected values over on every way out, including exceptions, so the caller sees
    // how far the run got. After a cancelled print `leaves` holds SzamlaModJelzo = 0 and no
    // SzamlaErtek2.
    const auto leave = qScopeGuard([&] {
        if (leaves) *leaves = run;
    });
    run.insert(QStringLiteral("SzamlaModJelzo"), 0);
    const auto ceg = companyRow(conn);
    if (ceg.isEmpty()) throw ReportError(QStringLiteral("Nincsenek megadva a cég adatai."));
    // Must precede the question, so that the document name offered to the user already carries the
    // new number.
    const QString assigned = assignInvoiceNumber(conn, selection);
    if (beforePrint && !beforePrint(invoiceDocumentName(conn, selection.invoice))) {
        // the number is final once drawn: the user learns that the invoice holds it unprinted
        if (!assigned.isEmpty()) showMessage(unprintedNumberText(assigned), programTitle(), Icon::Warning);
        return false;
    }
    // A LEPORELLO value other than 0 leaves SzamlaModJelzo at 0; otherwise it is ten times SZLPLD,
    // so "3" gives 30.
    const bool leporello = legacy::val(ceg.value(QStringLiteral("LEPORELLO")).toString()) != 0;
    if (!leporello)
        run.insert(QStringLiteral("SzamlaModJelzo"),
                   10 * legacy::toInt32(legacy::val(ceg.value(QStringLiteral("SZLPLD")).toString())));
    // Loaded after the numbering, so the data is read when the invoice already has its number.
    // Errors from here already carry their own step and need no wrapping.
    const LoadedReport invoice = loadInvoice(conn, selection);
    try {
        printLayout(printer, layoutReport(*invoice.definition, invoice.data));
    } catch (const ReportError& e) {
        // Layout and printing errors get the fixed step 788, which sets them apart from the
        // loading steps 1 and 3.
        throw InvoicePrintError(e.description(), 788);
    }
    // Added after the print call has returned, so its presence tells the caller that the run was
    // completed.
    run.insert(QStringLiteral("SzamlaErtek2"), -1555);
    return true;
}

}  // namespace kelvora::reports
