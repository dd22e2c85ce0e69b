#include "common/procedures/comboschema.h"

#include "db/schema.h"

namespace kelvora {

void registerComboSchema() {
    using db::Schema;

    // Code table rows: AZON is the row's key and the item data of its drop-down entry; TKOD the kind.
    Schema::addTable({QStringLiteral("szotar"),
                      {QStringLiteral("AZON INTEGER"), QStringLiteral("TKOD VARCHAR(20)"),
                       QStringLiteral("KOD VARCHAR(50)"), QStringLiteral("NEV VARCHAR(255)"),
                       QStringLiteral("ERTEK DOUBLE PRECISION"), QStringLiteral("SZOVEG TEXT")}});
    Schema::addIndex({QStringLiteral("ix_szotar_tkod"), QStringLiteral("szotar"), {QStringLiteral("TKOD")}});

    // Insurance modes of an insurer: key, full and short name, main mode, and the switch that
    // offers the mode when contracts are recorded (null counts as 1).
    Schema::addTable({QStringLiteral("Modozat"),
                      {QStringLiteral("ModKod INTEGER"), QStringLiteral("MODNEVE VARCHAR(255)"),
                       QStringLiteral("MODROVNEV VARCHAR(20)"), QStringLiteral("MODBIZT INTEGER"),
                       QStringLiteral("MODTIP INTEGER"), QStringLiteral("MODJKP2 INTEGER")}});
    Schema::addIndex(
        {QStringLiteral("ix_modozat_modbizt"), QStringLiteral("Modozat"), {QStringLiteral("MODBIZT")}});

    Schema::addTable({QStringLiteral("Biztosit"), {QStringLiteral("BiztKod INTEGER")}});
}

}  // namespace kelvora
