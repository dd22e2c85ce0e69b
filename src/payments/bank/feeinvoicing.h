#pragma once

// The invoicing of the handling fees that payers paid with their premiums ("J" payment rows):
// one invoice per fee row, numbered in the invoice register and printed together.

#include "db/resultset.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace kelvora::db {
class Connection;
}

namespace kelvora::payments {

// The fee rows not yet invoiced of statements after 2011.01.01, by statement date.
db::ResultSet feeRowsToInvoice(db::Connection& conn);

// The issue date (statement date + 14 days) and the numbering year (of the later of the issue
// date and 2012.09.11).
QDate feeIssueDate(const QDate& statementDate);
int feeNumberingYear(const QDate& statementDate);

// What one click made.
struct FeeInvoicing {
    QVector<int> invoices;  // the invoices made, in order
    int batch = 0;
    int skipped = 0;  // fee rows gone or invoiced meanwhile by another workstation
    QString refusal;  // why the run stopped (no article, no company data); empty otherwise
};

// Invoices the fee rows: each in its own transaction under the invoices' lock (the header with the
// next key, the line, the fee row claimed while it is still un-invoiced, the provisional and the
// register number), the batch number taken with the first invoice. Refuses before any header when
// the catalogue holds no handling-fee article or the company data are missing. The register numbers
// follow the installation `cegKulcs` (Brisel starts them again each year).
FeeInvoicing invoiceFees(db::Connection& conn, const QString& cegKulcs, const QVector<qint64>& feeRows);

}  // namespace kelvora::payments
