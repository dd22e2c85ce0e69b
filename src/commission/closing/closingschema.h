#pragma once

namespace kelvora::commission::closing {

// The agents' commission items (Jutalek), their kinds (D_JutTipus), the closing periods
// (D_Zaras_idoszakok), the closing columns of the contracts and the view of a contract's agents
// with their shares (D_UzkotJutSzaz_V).
void registerClosingSchema();

}  // namespace kelvora::commission::closing
