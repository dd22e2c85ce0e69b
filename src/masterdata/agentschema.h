#pragma once

namespace kelvora::masterdata {

// The tables of the sales agents, their rates per main insurer, the override commissions, and the
// commission view per contract (with the columns of the neighbouring tables that it reads).
void registerAgentSchema();

// The text of the view D_JutalekKotvenyenkent (the same on both backends).
const char* jutalekKotvenyenkentNezet();

}  // namespace kelvora::masterdata
