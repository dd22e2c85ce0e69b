/*
 * Decides, without touching the window or the database, whether a save may go on and which rights
 * code it needs. FrmGrant asks for the code first, then hands over the user's input or the group's
 * name and shows the refusal it gets back; nullopt means that no check objected.
 */
#include "admin/grantrules.h"

#include "admin/rightscatalogue.h"

namespace kelvora::admin {

// The first failing check wins, so their order decides which message appears.
std::optional<SaveRefusal> userSaveRefusal(const UserSaveInput& in) {
    if (in.state == kUserEdit && in.login.isEmpty())
        return SaveRefusal{QStringLiteral("Nincs megadva felhasználó név!"), QStringLiteral("TxtNév")};
    if (in.state == kUserEdit && !in.groupChosen)
        return SaveRefusal{QStringLiteral("Nincs megadva jogosultság!"), QStringLiteral("CmbJogosultság")};
    // FrmGrant sets newFlag for a password edit too, so that state has to be excluded here.
    if (in.newFlag && in.state != kPasswordEdit && !in.agentChosen)
        return SaveRefusal{QStringLiteral("Nincs kiválasztva az üzletkötő!"), QStringLiteral("Kiválasztott")};
    // A new user needs a first password, so the pair is checked then as well. Two empty fields are
    // refused although they are equal.
    if (in.state == kPasswordEdit || in.newFlag) {
        if (in.password1.isEmpty() || in.password2.isEmpty() || in.password1 != in.password2)
            return SaveRefusal{QStringLiteral("A két jelszó nem egyezik meg!"), QStringLiteral("TxtJelszó1"),
                               true};
    }
    // A change or a password names the current user: with an empty list there is none.
    if ((in.state == kPasswordEdit || (in.state == kUserEdit && !in.newFlag)) && !in.hasCurrentUser)
        return SaveRefusal{QStringLiteral("Nincs kiválasztva felhasználó!"), QStringLiteral("FGSped")};
    return std::nullopt;
}

std::optional<SaveRefusal> groupSaveRefusal(const QString& name) {
    if (name.trimmed().isEmpty())
        return SaveRefusal{QStringLiteral("Csoport neve nincs megadva!"), QStringLiteral("TxtCsoportnév")};
    return std::nullopt;
}

// newFlag counts in the user edit alone and subgroup for a new group alone.
QString saveRightsCode(int state, bool newFlag, bool subgroup) {
    switch (state) {
        case kUserEdit:
            return QString::fromLatin1(newFlag ? kNewUserCode : kChangeUserCode);
        case kPasswordEdit:
            return QString::fromLatin1(kNewPasswordCode);
        case kGroupEdit:
            return QString::fromLatin1(kChangeGroupCode);
        case kNewGroup:
            return QString::fromLatin1(subgroup ? kNewSubgroupCode : kNewGroupCode);
        default:
            return {};
    }
}

QString noRightMessage() {
    return QStringLiteral("Nincs jogosultsága ehhez a művelethez!");
}

}  // namespace kelvora::admin
