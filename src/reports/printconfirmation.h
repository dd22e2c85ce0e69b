#pragma once

// What the report window's own print button records after "Sikeres volt a nyomtatás?": transfers
// listed, stationery and cheque forms issued, proposals handed over, arrears items handled. Each
// records exactly the rows of the printed report, in one transaction.

#include "reports/reportcatalogue.h"

#include <QString>

namespace kelvora::db {
class Connection;
}

namespace kelvora::reports {

inline const QString kPrintQuestion = QStringLiteral("Sikeres volt a nyomtatás?");

// What the registration of the request's code asks for after a good print (None when it records
// nothing). `reads` as for loadReport.
Confirmation confirmationFor(const ReportRequest& request, QSet<QString>* reads = nullptr);

// The state of contracts waiting for hand-over: 1 when installation setting 3 is 0, otherwise the
// code of the current user (`userCode`).
QVariant waitingProposalState(db::Connection& conn, const QVariant& userCode);

struct PaperworkResult {
    int rows = 0;         // records changed in the main database
    QString onlineIssue;  // why online offers could not be marked (empty when they were, or none)
};

// Records the states for the report that was printed, as its code's registration does it (from the
// caller fields and the printed rows). The main database's changes are one transaction; online
// offers the recording names are marked on `online` afterwards (nullptr or a closed connection: not marked,
// and the result says so).
PaperworkResult recordPaperwork(db::Connection& conn, db::Connection* online, const LoadedReport& printed,
                                const ReportRequest& request);

}  // namespace kelvora::reports
