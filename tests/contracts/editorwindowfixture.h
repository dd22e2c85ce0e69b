#pragma once

// The contract window as a user reaches it: the rights that show it and its controls, and the
// window opened from the main menu.

#include "common/rules/session.h"
#include "contracts/editor/contracteditor.h"
#include "db/connection.h"
#include "shell/mainwindow.h"

namespace kelvora::test {

// Setting 1 on and the rights 1 and 10 of the signed-in user.
inline void szerzodesAblakJogok(db::Connection& c) {
    c.execute(QStringLiteral("INSERT INTO D_Set (ID, Ertek) VALUES (1, '1')"));
    munkamenet().JogLista = db::ResultSet(
        {QStringLiteral("JOG")}, {{QVariant(QStringLiteral("1"))}, {QVariant(QStringLiteral("10"))}});
}

// The contract window opened by its menu entry in a shown main window; nothing when the entry
// cannot be reached.
inline contracts::frmSzerzModosito* szerzodesAblakMenubol() {
    FoAblak& f = FoAblak::peldany();
    f.show();
    if (!f.isReachable(QStringLiteral("Modosito"))) return nullptr;
    f.entry(QStringLiteral("Modosito"))->trigger();
    return qobject_cast<contracts::frmSzerzModosito*>(f.openWindow(contracts::frmSzerzModosito::formName()));
}

}  // namespace kelvora::test
