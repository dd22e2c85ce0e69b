#pragma once

#include <functional>

namespace kelvora {

// Ends the program at once, without opening or saving anything more: the open connections are
// closed (an open transaction is rolled back) and the process exits with `exitCode`.
// Tests replace the ending with a hook; when a hook is installed, endProgram() calls it and
// returns, so the caller must stop its own work right after the call.
void endProgram(int exitCode = 1);
// Installs the hook (nullptr or an empty function restores the real ending).
void setEndProgramHook(std::function<void()> hook);

}  // namespace kelvora
