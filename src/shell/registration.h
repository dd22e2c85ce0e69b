#pragma once

namespace kelvora {

// Declares every table, procedure and window of the program once, at start-up.
void programRegisztracio();

}  // namespace kelvora
