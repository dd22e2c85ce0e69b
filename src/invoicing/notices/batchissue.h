#pragma once

// The batch save's issue: the new notices of many clients issued at once, every client's on one
// cheque or one numbered invoice, each step written for the whole batch in a few statements.

#include "invoicing/notices/noticestore.h"

#include <QDate>
#include <QList>
#include <functional>
#include <optional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::invoicing::notices {

// One client's notices of the batch (DE_ID), in the order of its rows.
struct ClientNotices {
    int client = 0;
    QList<int> notices;
};

// How the batch issues: on cheques or on invoices numbered in the year of `today`, with the
// payment deadline; `first` to `last` are the keys of the batch's notices.
struct BatchIssueTerms {
    bool cheques = false;
    QDate deadline;
    QDate today;
    int first = 0;
    int last = 0;
};

// Issues every client's listed notices that are still unissued, not cancelled and of a contract
// the client holds, as issueNotices would one client after the other (with `only`, the invoice's
// fulfilment date the earliest start, numbered at once): the same headers, lines, keys and
// numbers in the order of `clients`, each notice taken for its line. `documents` receives the
// cheque headers or invoices in that order (a client with nothing to issue gets none); the refusal
// (missing company data, no premium-notice article, a cheque header beyond the payment id's 8
// digits) leaves the caller to roll back. Runs inside the caller's transaction of the notices'
// job; `clientDone` (optional) hears every client done.
std::optional<Refusal> issueBatch(db::Connection& conn, const QList<ClientNotices>& clients,
                                  const BatchIssueTerms& terms, QList<int>& documents,
                                  const std::function<void()>& clientDone = {});

}  // namespace kelvora::invoicing::notices
