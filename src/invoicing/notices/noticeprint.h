#pragma once

// Hands issued notice documents to the report window: cheques by report 505, invoices by 10000.

#include <QList>
#include <QString>

class QWidget;

namespace kelvora::invoicing::notices {

// The cheque that holds cheque line `chequeLine`.
void printChequeOfLine(int chequeLine, QWidget* caller);
// One invoice; `year` (when not empty) is the year its print numbers it in.
void printInvoice(int invoice, const QString& year, QWidget* caller);
// The cheque headers or invoices listed.
void printDocuments(const QList<int>& documents, bool cheques, QWidget* caller);

}  // namespace kelvora::invoicing::notices
