#pragma once

// The field table of the attachment catalogue window "Mellékletek karbantartása".

#include "common/rules/fieldtable.h"

namespace kelvora::documents {

// Melleklet: the catalogue's list, and the entry panel's insurer, mode, name, two flags and
// commands.
const FieldTable& attachmentWindowFields();

}  // namespace kelvora::documents
