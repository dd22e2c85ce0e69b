#pragma once

namespace kelvora::masterdata {

// The financing companies that a contract can name: Finanszirozok.
void registerFinancierSchema();
// FinanszRögz (new financier) and FinanszMódosítás (changed financier).
void registerFinancierProcedures();

}  // namespace kelvora::masterdata
