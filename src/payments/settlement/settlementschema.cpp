#include "payments/settlement/settlementschema.h"

#include "db/schema.h"
#include "db/utf8list.h"

namespace kelvora::payments {

void registerSettlementSchema() {
    using db::Schema;

    // The settled-premium family of the payments received: the contract and premium notice a
    // payment settles, and the stamps of the transfer that passed it on (null: not yet).
    Schema::addTable({QStringLiteral("d_befizetesek"),
                      db::utf8List({"SzerzID INTEGER", "DE_ID INTEGER", "UgKod INTEGER", "Elutalva SMALLINT",
                                    "Hitel SMALLINT", "BEFBIZ VARCHAR(50)", "D_Tetelszam INTEGER",
                                    "feldolgozva TIMESTAMP", "utalasid INTEGER", "utalaspartner VARCHAR(20)",
                                    "UtalasDatum DATE", "UtalasAzon VARCHAR(100)"})});
    Schema::addIndex({QStringLiteral("ix_d_befizetesek_feldolgozva"),
                      QStringLiteral("d_befizetesek"),
                      {QStringLiteral("feldolgozva"), QStringLiteral("SzerzID")}});
    Schema::addIndex({QStringLiteral("ix_d_befizetesek_utalasid"),
                      QStringLiteral("d_befizetesek"),
                      {QStringLiteral("utalasid")}});

    // The day an invoice of premium notices was paid off.
    Schema::addTable({QStringLiteral("SZLA"), db::utf8List({"kiegy DATE"})});
    Schema::addIndex({QStringLiteral("ix_d_dijeloiras_de_szla"),
                      QStringLiteral("d_dijeloiras"),
                      {QStringLiteral("DE_SZLA")}});
    Schema::addIndex({QStringLiteral("ix_d_befizetesek_de_id"),
                      QStringLiteral("d_befizetesek"),
                      {QStringLiteral("DE_ID")}});

    // Read of the neighbours; their owners' declarations replace these.
    Schema::addProvisionalTable({QStringLiteral("szerzek"), db::utf8List({"Sz_szJutTipus INTEGER"})});
    Schema::addProvisionalTable({QStringLiteral("modozat"), db::utf8List({"MODJUTKPRI DOUBLE PRECISION",
                                                                          "MODFENPRI DOUBLE PRECISION"})});
    Schema::addProvisionalTable({QStringLiteral("d_dijeloiras"), db::utf8List({"DE_B_SZERZID INTEGER"})});
    Schema::addProvisionalTable({QStringLiteral("főbiztosító"), db::utf8List({"tipus INTEGER"})});
    Schema::addProvisionalTable({QStringLiteral("biztosit"), db::utf8List({"Ugynokkod VARCHAR(50)"})});
    Schema::addProvisionalTable({QStringLiteral("d_gepj"), db::utf8List({"tipus VARCHAR(100)"})});
    Schema::addProvisionalTable({QStringLiteral("d_cikk"), db::utf8List({"SZJ VARCHAR(50)"})});
    Schema::addIndex(
        {QStringLiteral("ix_d_dijeloiras_de_id"), QStringLiteral("d_dijeloiras"), {QStringLiteral("DE_ID")}});
}

}  // namespace kelvora::payments
