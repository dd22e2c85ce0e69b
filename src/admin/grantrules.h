#pragma once

// The rights window's decisions as plain functions: which check refuses a save, and which rights
// code a save needs.

#include <QString>
#include <optional>

namespace kelvora::admin {

// The window's states.
enum GrantState : int {
    kLoading = -1,
    kBrowsing = 0,
    kUserEdit = 1,
    kGroupEdit = 2,
    kNewGroup = 3,
    kPasswordEdit = 4,
};

// What a save of the user editor is made of.
struct UserSaveInput {
    int state = kBrowsing;
    bool newFlag = false;
    bool hasCurrentUser = false;  // a user is current in the list
    QString login;
    bool groupChosen = false;
    bool agentChosen = false;
    QString password1;
    QString password2;
};

// A refused save: the message, the control that gets the focus, and whether both password fields
// are emptied.
struct SaveRefusal {
    QString message;
    QString focus;
    bool clearPasswords = false;
};

// The checks of "OK" in states 1 and 4, in their order.
std::optional<SaveRefusal> userSaveRefusal(const UserSaveInput& in);

// The check of "OK" in states 2 and 3.
std::optional<SaveRefusal> groupSaveRefusal(const QString& name);

// The rights code a save of the state needs (checked again at the save, as its button was): a new
// user 410501, a changed user 410601, a password 410401, a changed group 410103, a new group
// 410101 (410102 when it began as a subgroup). Empty for none.
QString saveRightsCode(int state, bool newFlag, bool subgroup);

// The message of a save refused for want of its rights code.
QString noRightMessage();

}  // namespace kelvora::admin
