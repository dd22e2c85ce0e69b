#pragma once

namespace kelvora::payments {

// D_CsekkKiadas (2): the first-premium cheque forms whose identifiers (whole, check digit
// included) lie from @P1 to @P2, with their main insurer's name, for the cheque-form print.
void registerChequeProcedures();

}  // namespace kelvora::payments
