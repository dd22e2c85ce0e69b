#pragma once

namespace kelvora::payments {

// The transfer list's rows (D_Dijutalas_lista): the payments of one transfer with their contracts,
// policyholders and main insurers.
void registerSettlementProcedures();

}  // namespace kelvora::payments
