#include "reports/invoiceprinting.h"

#include "common/invoicing/invoicenumbers.h"
#include "common/invoicing/invoiceprint.h"
#include "common/rules/legacy.h"
#include "common/rules/prompt.h"
#include "common/rules/samekey.h"
#include "db/connection.h"
#include "reports/invoicerequests.h"
#include "reports/reportlayout.h"
#include "reports/reportoutput.h"
#include "reports/sessionvalues.h"

#include <QPrinter>
#include <QScopeGuard>

namespace kelvora::reports {

using namespace kelvora::invoicing;

QString unprintedNumberText(const QString& number) {
    return QStringLiteral("A számla a(z) %1 sorszámot kapta. A nyomtatás elmaradt, de a sorszám megmarad.")
        .arg(number);
}

QString creditedInvoiceText(const QString& creditedNumber) {
    return creditedNumber.trimmed().isEmpty() ? QString()
                                              : QStringLiteral("Stornózott számla: ") + creditedNumber;
}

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
    int step = 1;
    try {
        out.definition = &loadReportDefinition(kInvoiceReport);
        step = 3;
        SzamlaNyomtatasKeres keres;
        keres.szamla = selection.invoice;
        keres.szamlaLista = selection.invoiceList;
        keres.masolat = selection.kind.copy;
        keres.sztornozottSzamlaszam = selection.kind.creditedNumber;
        SzamlaNyomtatasAdatok adatok = szamlaNyomtatasAdatok(conn, keres);
        out.data.main = adatok.fejlec;
        out.data.setSubreport(kSzamlaSorAljelentes, adatok.sorok);
        out.data.setSubreport(kSzamlaAfaAljelentes, adatok.afaOsszesito);
        for (const JelentesParameter& p : adatok.parameterek) out.data.parameters.insert(p.pozicio, p.ertek);
        // the mark a copy print carries on every form
        out.data.parameters.insert(kCopyMarkParameter, keres.masolat ? QStringLiteral("MÁSOLAT") : QString());
        out.data.parameters.insert(kCreditedInvoiceParameter,
                                   creditedInvoiceText(keres.sztornozottSzamlaszam));
        out.data.company = companyRow(conn);
    } catch (const SzamlaNyomtatasHiba& e) {
        throw InvoicePrintError(e.nativeCode() + QStringLiteral(" - ") + e.description(), step);
    } catch (const ReportError& e) {
        throw InvoicePrintError(e.description(), step);
    } catch (const std::exception& e) {
        throw InvoicePrintError(QString::fromUtf8(e.what()), step);
    }
    out.output = OutputKind::Viewer;
    return out;
}

QString assignInvoiceNumber(db::Connection& conn, const InvoiceSelection& selection) {
    std::optional<SzamlaszamKeres> k =
        nyomtatasiSzamozas(conn, selection.invoice, selection.kind.credited, selection.kind.copy,
                           isInstallation(selection.cegKulcs, QStringLiteral("Brisel")));
    if (!k) return QString();  // a reprint, a collective print, or numbered
    const auto ceg = companyRow(conn);
    if (ceg.isEmpty()) throw ReportError(QStringLiteral("Nincsenek megadva a cég adatai."));
    k->kezdoSzam = legacy::toInt32(legacy::val(ceg.value(QStringLiteral("KEZDO")).toString()));
    return szamlaszamKioszt(conn, *k);
}

QString invoiceDocumentName(db::Connection& conn, int invoice) {
    if (invoice < 0) return QStringLiteral("Számlák");
    const QString number =
        conn.scalar(QStringLiteral("SELECT SZLASZAM FROM SZLA WHERE AZON = ?"), {invoice}).toString();
    return number.trimmed().isEmpty() ? QStringLiteral("Számla") : number;
}

bool printInvoice(db::Connection& conn, const InvoiceSelection& selection, QPrinter& printer,
                  const std::function<bool(const QString&)>& beforePrint, QVariantMap* leaves) {
    QVariantMap run;
    const auto leave = qScopeGuard([&] {
        if (leaves) *leaves = run;
    });
    run.insert(QStringLiteral("SzamlaModJelzo"), 0);
    const auto ceg = companyRow(conn);
    if (ceg.isEmpty()) throw ReportError(QStringLiteral("Nincsenek megadva a cég adatai."));
    const QString assigned = assignInvoiceNumber(conn, selection);
    if (beforePrint && !beforePrint(invoiceDocumentName(conn, selection.invoice))) {
        // the number is final once drawn: the user learns that the invoice holds it unprinted
        if (!assigned.isEmpty()) showMessage(unprintedNumberText(assigned), programTitle(), Icon::Warning);
        return false;
    }
    const bool leporello = legacy::val(ceg.value(QStringLiteral("LEPORELLO")).toString()) != 0;
    if (!leporello)
        run.insert(QStringLiteral("SzamlaModJelzo"),
                   10 * legacy::toInt32(legacy::val(ceg.value(QStringLiteral("SZLPLD")).toString())));
    const LoadedReport invoice = loadInvoice(conn, selection);
    try {
        printLayout(printer, layoutReport(*invoice.definition, invoice.data));
    } catch (const ReportError& e) {
        throw InvoicePrintError(e.description(), 788);
    }
    run.insert(QStringLiteral("SzamlaErtek2"), -1555);
    return true;
}

}  // namespace kelvora::reports
