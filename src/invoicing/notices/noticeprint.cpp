/*
 * Builds report requests for cheques and invoices and opens them in the report window on behalf of
 * the calling widget.
 */
#include "invoicing/notices/noticeprint.h"

#include "reports/invoiceprinting.h"
#include "reports/invoicerequests.h"
#include "reports/reportrunner.h"

#include <QStringList>

namespace kelvora::invoicing::notices {

void printChequeOfLine(int chequeLine, QWidget* caller) {
    reports::openReport(reports::keyedRequest(505, chequeLine, QString(), caller));
}

void printInvoice(int invoice, const QString& year, QWidget* caller) {
    // an invoice of notices credits nothing, whatever an earlier credit note's print left
    reports::openReport(reports::invoiceRequest(invoice, year, {}, caller));
}

// The ids travel as one comma-joined text, 12 and 15 as "12,15", with -1 in place of the single
// key. For invoices that text takes the argument which carries the year in printInvoice.
void printDocuments(const QList<int>& documents, bool cheques, QWidget* caller) {
    QStringList ids;
    for (int d : documents) ids << QString::number(d);
    const QString list = ids.join(QLatin1Char(','));
    reports::openReport(cheques ? reports::keyedRequest(505, -1, list, caller)
                                : reports::invoiceRequest(-1, list, {}, caller));
}

}  // namespace kelvora::invoicing::notices
