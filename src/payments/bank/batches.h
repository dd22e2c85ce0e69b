#pragma once

// The forwarding batches of the older bank window: the payer list's invoice and cheque payments
// (kinds above 1) not yet in a batch are closed into the next batch number.

#include "db/resultset.h"

namespace kelvora::db {
class Connection;
}

namespace kelvora::payments {

// Closes every open payment into a new batch (the highest number plus one, the server's time)
// under the batches' lock, claiming each row while it is still open; returns the batch number, 0
// when nothing was open (no number used up).
int closeForwardingBatch(db::Connection& conn);

// The closed batches, newest first: tovabbutal, tovabbutaldatum.
db::ResultSet batchList(db::Connection& conn);

// The forwarding items of a batch (0: those not yet in a batch), by policy number.
db::ResultSet batchItems(db::Connection& conn, int batch);

// The insurers of the choice list: the older window's processed payer rows, the newer window's
// payment rows that are not closed.
db::ResultSet insurerChoices(db::Connection& conn, bool olderWindow);

}  // namespace kelvora::payments
