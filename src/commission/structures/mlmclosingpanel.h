#pragma once

// The multi-level controls of the closing window: the settlement buttons "MLM zárás" (closing tab)
// and "Jutalékszámfejtés" (multi-level tab), both running the one settlement of the newest closing,
// and the agent boxes ÜK2 and MLM_uzkot filled on Ctrl, Enter.

namespace kelvora::commission::closing {
class ClosingWindow;
}

namespace kelvora::commission::structures {

// Installs the controls into every closing window, and the settlement into the period closing.
void installMlmClosingControls();

// The settlement as the window's buttons run it: the newest closing, named by its own period, the
// window's progress bars driven; a message when there is no closing. Gives whether it ran.
bool mlmSzamfejtesAblakbol(closing::ClosingWindow& w);

}  // namespace kelvora::commission::structures
