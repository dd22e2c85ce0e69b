#pragma once

namespace kelvora::clients {

// Registers the client editor and the duplicate-client window with the window registry.
void registerClientWindows();

}  // namespace kelvora::clients
