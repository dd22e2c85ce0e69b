#pragma once

namespace kelvora::payments {

// The bank reports: 506 the payers whose received and forwarded totals differ (caller fields
// "TxtHatárnap" and "TxtHatárnap1", value-date bounds, and "OsszesTetel", every such row rather
// than only the payers whose own rows do not balance); 507 the forwarding items of a batch (caller
// field "tovabbutal", empty for the items not yet in a batch).
void registerBankReports();

}  // namespace kelvora::payments
