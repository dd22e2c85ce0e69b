#pragma once

namespace kelvora {

// Declares the shared procedures' tables and stored procedures; called once at start-up.
void registerCommon();

}  // namespace kelvora
