#pragma once

// Requests for the reports that take their invoices or cheques by key (the mandate letter 504, the
// notice cheques 505, the invoice 10000): the key and the list travel in the request's fields under
// the names their callers know them by.

#include "reports/reportrequest.h"

namespace kelvora::reports {

// One invoice, cheque line or mandate (-1: the list's items instead).
inline const QString kInvoiceValue = QStringLiteral("SzamlaErtek4");
// The keys of a collective print, comma separated.
inline const QString kInvoiceListValue = QStringLiteral("SzamlaSzuroSzoveg");

inline ReportRequest keyedRequest(int code, int key, const QString& list = QString(),
                                  QWidget* caller = nullptr) {
    ReportRequest r;
    r.code = code;
    r.caller = caller;
    r.fields.insert(kInvoiceValue, key);
    r.fields.insert(kInvoiceListValue, list);
    return r;
}

}  // namespace kelvora::reports
