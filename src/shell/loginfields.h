#pragma once

// The field table of the login window "Felhasználó azonosítás".

#include "common/rules/fieldtable.h"

namespace kelvora {

// frmLogin: the user and the password, the server (typed, or picked from the saved profiles' list
// in the start mode that keeps several; one of the two shows, in the same place), the database and
// its password, and the two commands.
const FieldTable& loginWindowFields();

}  // namespace kelvora
