#pragma once

// "Listák feldolgozása" of the bank lists window: the payer rows not yet completed are filled in
// from their contracts (by first-premium cheque) and from the GFB offers of the two online sales
// databases, the offers of the rows completed in the last seven days get their status mark in the
// second online database, and the insurer names of the whole list are brought to one name each.

#include <QString>
#include <QVector>
#include <functional>

namespace kelvora::db {
class Connection;
}

namespace kelvora::payments {

struct PayerCompletionOutcome {
    int fromContracts = 0;
    int fromOffers = 0;
    int marked = 0;   // payer rows whose offer status was marked
    int renamed = 0;  // insurer names rewritten
};

// Progress of a step: the value and the maximum of the bar.
using CompletionProgress = std::function<void(int value, int maximum)>;

QString completionDoneText();

// The four steps, in order. `first` and `second` are the online sales databases (either may be
// missing: its offers are then not looked up). Each step runs in its own transaction on each
// connection, so a failure keeps the earlier steps' work and nothing half of a step.
PayerCompletionOutcome completePayerList(db::Connection& conn, db::Connection* first, db::Connection* second,
                                         const CompletionProgress& progress = {});

// The payer list's insurer names, one per insurer: the fourteen rewrites in order.
int unifyPayerInsurerNames(db::Connection& conn, const std::function<void(int done)>& step = {});

// The offer columns of the online sales databases that the completion reads and marks, added to
// the offer table where they are missing (tests and installations that host the databases).
void createPayerOfferColumns(db::Connection& online);

}  // namespace kelvora::payments
