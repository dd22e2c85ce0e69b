#pragma once

// The field table of the in-force list window "Állomány beolvasás".

#include "common/rules/fieldtable.h"

namespace kelvora::insurerlists {

// FrmAllomany: the insurer and its profile choice, the load commands, the load's log and the
// loaded lists, the deletions and the console of the table. The profile's value labels and map
// boxes come from the in-force profile's own table (inforcefields.h).
const FieldTable& inForceWindowFields();

}  // namespace kelvora::insurerlists
