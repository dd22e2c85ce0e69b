#pragma once

// The field tables of the stationery windows.

#include "common/rules/fieldtable.h"

namespace kelvora::stationery {

const FieldTable& typeFields();         // NyomtTip
const FieldTable& intakeFields();       // NyomtBevét: one group per frame
const FieldTable& stateChangeFields();  // NyomtAllModosit
const FieldTable& issueFields();        // NyomtKiad, with the upload frame "feltoltes"
const FieldTable& listFields();         // NyomtListázás
const FieldTable& greenCardFields();    // frmZoldKartyaKiad, below the contract search frame

// Picker columns of a main-insurer or kind list: the name shown, the code its value.
inline constexpr PickerColumns kCodeList{2, 0, 1, "200 pt;0 pt"};
// An agent list: 0 the searched field, 1 the other, 2 UKKOD (the value), 3 the name (shown).
inline constexpr PickerColumns kAgentList{4, 3, 2, "0 pt;0 pt;0 pt;150 pt"};

}  // namespace kelvora::stationery
