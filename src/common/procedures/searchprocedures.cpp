/*
 * Binds the names and parameter lists of three database procedures to the C++ functions that run
 * them.
 */
#include "common/procedures/searchprocedures.h"

#include "common/procedures/clientsearch.h"
#include "common/procedures/policysearch.h"
#include "db/procedures.h"

namespace kelvora {

void registerPickerProcedures() {
    using db::Procedures;
    Procedures::define(QStringLiteral("D_UgyfelTallozo_csoport"),
                       {QStringLiteral("@JogSzint"), QStringLiteral("@CsakSajatAdat"), QStringLiteral("@Nev"),
                        QStringLiteral("@SajatUkKod")},
                       ugyfelTallozoCsoport);
    Procedures::define(
        QStringLiteral("D_UgyfelTallozo_Bank"),
        {QStringLiteral("@JogSzint"), QStringLiteral("@CsakSajatAdat"), QStringLiteral("@Szoveg")},
        ugyfelTallozoBank);
    // kotvenyszamok reads its arguments by index, with @Szoveg at 3 and @SajatUkKod at 7, so
    // moving or inserting a name here means renumbering the args.value() calls there.
    Procedures::define(
        QStringLiteral("D_Kotvenyszamok"),
        {QStringLiteral("@Mod"), QStringLiteral("@CsakSajatAdat"), QStringLiteral("@KeresesiMod"),
         QStringLiteral("@Szoveg"), QStringLiteral("@MaxSor"), QStringLiteral("@Shift"),
         QStringLiteral("@FelhasznaloKod"), QStringLiteral("@SajatUkKod")},
        kotvenyszamok);
}

}  // namespace kelvora
