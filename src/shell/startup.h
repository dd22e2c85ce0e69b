#pragma once

namespace kelvora {

// The program: Qt application, start mode, first-start database, login window, event loop.
int runProgram(int argc, char** argv);

}  // namespace kelvora

#include <QString>

namespace kelvora {
// The start procedure: start values into the session, the three connections, the login window.
// Gives false for an invalid start mode (nothing is shown).
bool Main(const QString& parancssor);
}  // namespace kelvora
