#pragma once

// The batch window's "Mentés": the chosen rows become premium notices, and every client among them
// gets one cheque or one numbered invoice of its new notices, all in one transaction.

#include "db/clock.h"
#include "invoicing/notices/noticestore.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::invoicing::notices {

// One chosen row as the list holds it: the policy number (for messages), the period start
// ("yyyy.mm.dd"), the period end text (its first ten characters are the date: a trailing point of
// the short date form is dropped), the amount text (a decimal comma or point), the contract and
// the client.
struct BatchRow {
    QString ktvszam;
    QString start;
    QString end;
    QString amount;
    int contract = 0;
    int client = 0;
};

// What the batch stored: the documents issued (cheque headers or invoices, in the order of their
// clients' first rows), or the refusal with nothing stored.
struct BatchOutcome {
    QList<int> documents;
    std::optional<Refusal> refusal;
};

// Every row is checked first (dates, amount, the deadline); then, in one job's transaction, the
// notices are inserted (keys in the order of the rows) and each client's new notices are issued on
// one cheque (`cheques`) or one invoice numbered in this year, with the deadline (issueBatch). Any refusal (a
// bad row, missing company data, no premium-notice article, a cheque id beyond 8 digits) or failure stores
// nothing. `progress` (optional) hears the rows and clients done out of all.
BatchOutcome saveBatch(db::Connection& conn, const QList<BatchRow>& rows, bool cheques,
                       const QString& deadline, const QDate& today = clock::today(),
                       const std::function<void(int done, int all)>& progress = {});

}  // namespace kelvora::invoicing::notices
