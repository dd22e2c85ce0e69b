#pragma once

// The period chosen in the proposal forwarding list, which the forwarding sheet by insurer
// (report code 7) reads when it is printed: the question, and the hand-over on Yes, come only while
// that list shows the new hand-over ("Új leadás", index 0).

#include <functional>

namespace kelvora::reports {

// The list window gives its choice: the index chosen in its period list, -1 when nothing is chosen
// or the list is not open.
void setForwardingPeriodSource(std::function<int()> source);
int forwardingPeriodChoice();

}  // namespace kelvora::reports
