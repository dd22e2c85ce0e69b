#pragma once

// Requests for the reports that take their invoices or cheques by key (the mandate letter 504, the
// notice cheques 505, the invoice 10000): the key, the list and the invoice print's kind travel in
// the request's fields under the names their callers know them by.

#include "reports/reportrequest.h"

namespace kelvora::reports {

inline constexpr int kInvoiceCode = 10000;

// One invoice, cheque line or mandate (-1: the list's items instead).
inline const QString kInvoiceValue = QStringLiteral("SzamlaErtek4");
// The keys of a collective print, comma separated.
inline const QString kInvoiceListValue = QStringLiteral("SzamlaSzuroSzoveg");
// The invoice print's copy selector: not 0 for a copy of an invoice already printed.
inline const QString kCopyValue = QStringLiteral("SzamlaPeldany");
// On a credit note the number of the invoice it credits, else empty.
inline const QString kCreditedNumberValue = QStringLiteral("SzamlaSzoveg2");
// On a credit note the key of the invoice it credits, else 0 or less.
inline const QString kCreditedInvoiceValue = QStringLiteral("SzamlaErtek2");

inline ReportRequest keyedRequest(int code, int key, const QString& list = QString(),
                                  QWidget* caller = nullptr) {
    ReportRequest r;
    r.code = code;
    r.caller = caller;
    r.fields.insert(kInvoiceValue, key);
    r.fields.insert(kInvoiceListValue, list);
    return r;
}

// What an invoice print (code 10000) is told beside its invoices: a copy or the first print, and
// on a credit note the invoice it credits.
struct InvoicePrintKind {
    bool copy = false;
    QString creditedNumber;
    int credited = 0;
};

// The request of code 10000 for one invoice (or -1 and the keys of a collective print).
inline ReportRequest invoiceRequest(int invoice, const QString& list, const InvoicePrintKind& kind,
                                    QWidget* caller = nullptr) {
    ReportRequest r = keyedRequest(kInvoiceCode, invoice, list, caller);
    r.fields.insert(kCopyValue, kind.copy ? 1 : 0);
    r.fields.insert(kCreditedNumberValue, kind.creditedNumber);
    r.fields.insert(kCreditedInvoiceValue, kind.credited);
    return r;
}

}  // namespace kelvora::reports
