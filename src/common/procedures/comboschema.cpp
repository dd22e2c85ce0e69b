#include "common/procedures/comboschema.h"

#include "db/rowversion.h"
#include "db/schema.h"

namespace kelvora {

void registerComboSchema() {
    using db::Schema;

    // Code table rows: AZON is the row's key and the item data of its drop-down entry; TKOD the kind.
    Schema::addTable({QStringLiteral("szotar"), {QStringLiteral("AZON INTEGER")}});
    Schema::readsColumns(QStringLiteral("szotar"),
                         {QStringLiteral("TKOD"), QStringLiteral("KOD"), QStringLiteral("NEV"),
                          QStringLiteral("ERTEK"), QStringLiteral("SZOVEG")});
    Schema::addIndex({QStringLiteral("ix_szotar_tkod"), QStringLiteral("szotar"), {QStringLiteral("TKOD")}});

    // Insurance modes of an insurer: key, full and short name, main mode, and the switch that
    // offers the mode when contracts are recorded (null counts as 1).
    Schema::addTable({QStringLiteral("Modozat"),
                      {QStringLiteral("ModKod INTEGER"), QStringLiteral("MODNEVE VARCHAR(255)"),
                       QStringLiteral("MODROVNEV VARCHAR(6)"), QStringLiteral("MODBIZT INTEGER"),
                       QStringLiteral("MODTIP INTEGER"), QStringLiteral("MODJKP2 INTEGER")}});
    // The short name holds at most 6 characters, as the mode editor stores it; an older database
    // may hold it wider.
    Schema::mendColumnType(QStringLiteral("Modozat"), QStringLiteral("MODROVNEV"));
    Schema::addIndex(
        {QStringLiteral("ix_modozat_modbizt"), QStringLiteral("Modozat"), {QStringLiteral("MODBIZT")}});

    Schema::addTable({QStringLiteral("Biztosit"), {QStringLiteral("BiztKod INTEGER")}});
    // The mode window, the insurer register and the code table's window store a row back over the
    // version they listed; every module that changes one moves the version.
    db::versionTable(QStringLiteral("Modozat"));
    db::versionTable(QStringLiteral("Biztosit"));
    db::versionTable(QStringLiteral("szotar"));
}

}  // namespace kelvora
