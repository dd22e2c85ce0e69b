#pragma once

// The field table of the cheque-form issue window "Csekk kiadás".

#include "common/rules/fieldtable.h"

namespace kelvora::payments {

// frmCsekkKiadas: the insurer, the main mode and the agent the forms are issued for, their number,
// and the print command.
const FieldTable& chequeIssueFields();

}  // namespace kelvora::payments
