#pragma once

#include "common/rules/fieldtable.h"

namespace kelvora {

// The fields of "E-mail küldés": the recipient's address (offered from the clients' addresses,
// or typed), the subject and the message, with the two commands under them.
const FieldTable& emailCimzettMezok();

}  // namespace kelvora
