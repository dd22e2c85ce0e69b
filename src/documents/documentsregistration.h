#pragma once

namespace kelvora::documents {

// The documents subsystem's tables and windows.
void registerDocuments();

}  // namespace kelvora::documents
