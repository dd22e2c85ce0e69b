#pragma once

namespace kelvora::masterdata {

// The agent editor, the rates per main insurer, the override commissions and the commission
// look-up per contract, as feature windows of the main window.
void registerAgentWindows();

}  // namespace kelvora::masterdata
