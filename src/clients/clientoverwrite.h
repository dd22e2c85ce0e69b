#pragma once

// Before the change of a stored client is saved: a new name or another kind (a person made a
// company or the other way) may be a new client typed over the one shown, so it is asked about.

#include "clients/clientform.h"

#include <QString>
#include <optional>

namespace kelvora::clients {

// The question to ask before the client loaded into the form is overwritten with another name or
// kind; nothing when the name (blanks around it aside) and the kind stay, or no client is loaded.
std::optional<QString> felulirasKerdes(const UgyfelUrlap& u);

}  // namespace kelvora::clients
