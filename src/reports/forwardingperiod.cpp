/*
 * Keeps one replaceable callback that supplies the forwarding period choice, and answers -1 while
 * none is set.
 */
#include "reports/forwardingperiod.h"

namespace kelvora::reports {

namespace {
std::function<int()>& source() {
    static std::function<int()> s;
    return s;
}
}  // namespace

void setForwardingPeriodSource(std::function<int()> s) {
    source() = std::move(s);
}

int forwardingPeriodChoice() {
    return source() ? source()() : -1;
}

}  // namespace kelvora::reports
