#include "invoicing/notices/noticeprint.h"

#include "common/rules/session.h"
#include "reports/invoiceprinting.h"
#include "reports/invoicerequests.h"
#include "reports/reportrunner.h"

#include <QStringList>

namespace kelvora::invoicing::notices {

void printChequeOfLine(int chequeLine, QWidget* caller) {
    reports::openReport(reports::keyedRequest(505, chequeLine, QString(), caller));
}

void printInvoice(int invoice, const QString& year, QWidget* caller) {
    Munkamenet& m = munkamenet();
    // an invoice of notices credits nothing (a credit note's print may have left its invoice here)
    m.SzamlaErtek2 = 0;
    m.SzamlaSzoveg2.clear();
    reports::openReport(reports::keyedRequest(reports::kInvoiceCode, invoice, year, caller));
}

void printDocuments(const QList<int>& documents, bool cheques, QWidget* caller) {
    QStringList ids;
    for (int d : documents) ids << QString::number(d);
    Munkamenet& m = munkamenet();
    m.SzamlaErtek2 = 0;
    m.SzamlaSzoveg2.clear();
    reports::openReport(
        reports::keyedRequest(cheques ? 505 : reports::kInvoiceCode, -1, ids.join(QLatin1Char(',')), caller));
}

}  // namespace kelvora::invoicing::notices
