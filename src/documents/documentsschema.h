#pragma once

namespace kelvora::documents {

// The tables the documents subsystem owns (the mail queue, the proposal folders, the terms
// catalogue of the online-sales database) and what it reads of its neighbours'.
void registerDocumentsSchema();

}  // namespace kelvora::documents
