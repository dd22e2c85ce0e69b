#pragma once

namespace kelvora::payments {

// The bank statements and premium forwarding: schema, procedures, report codes, the two bank
// windows and their rights.
void registerPayments();
// Only the schema and the procedures (the tests of the plain bank work).
void registerPaymentsSchema();

}  // namespace kelvora::payments
