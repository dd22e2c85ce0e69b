#pragma once

#include "common/rules/fieldtable.h"

namespace kelvora::admin {

// The rights window's fields and buttons: the user editor, the password fields, the group name and
// the button array CmdB, with the states and rights codes their tags carry. The fields a change of a
// user stores name their columns of felhaszn.
const FieldTable& grantFields();

// The button array's indexes.
enum GrantButton : int {
    kBtnNewPassword = 0,
    kBtnChangeUser = 1,
    kBtnNewUser = 2,
    kBtnOk = 3,
    kBtnCancel = 4,
    kBtnNewGroup = 5,
    kBtnChangeGroup = 6,
    kBtnNewSubgroup = 7,
    kBtnDeleteGroup = 8,
};
inline constexpr int kGrantButtons = 9;

// The texts of the visibility list, in the order of their values 0, 1, 2.
QStringList visibilityTexts();

}  // namespace kelvora::admin
