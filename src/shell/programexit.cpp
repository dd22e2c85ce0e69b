/*
 * Ends the process through one function, whose ending a hook kept in a function-local static can
 * replace.
 */
#include "shell/programexit.h"

#include "common/rules/session.h"

#include <cstdlib>

namespace kelvora {

namespace {
std::function<void()>& hook() {
    static std::function<void()> h;
    return h;
}
}  // namespace

void endProgram(int exitCode) {
    if (hook()) {
        hook()();
        return;
    }
    Munkamenet& m = munkamenet();
    // std::exit does not unwind the callers' stack, so the connections are closed here by hand.
    for (auto* conn : {m.FoKapcsolat.get(), m.MasodikKapcsolat.get(), m.HarmadikKapcsolat.get()})
        if (conn) conn->close();
    std::exit(exitCode);
}

void setEndProgramHook(std::function<void()> h) {
    hook() = std::move(h);
}

}  // namespace kelvora
