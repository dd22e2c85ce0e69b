#pragma once

namespace kelvora::commission::closing {

// The commission closing: its schema, procedures, right and the closing window "Zárás".
void registerClosing();

}  // namespace kelvora::commission::closing
