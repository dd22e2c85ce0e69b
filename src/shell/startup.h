#pragma once

namespace kelvora {

// The program: Qt application, start mode, first-start database, login window, event loop.
int runProgram(int argc, char** argv);

}  // namespace kelvora
