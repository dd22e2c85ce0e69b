#include "common/procedures/pickerschema.h"

#include "common/procedures/comboschema.h"
#include "db/rowversion.h"
#include "db/schema.h"
#include "db/utf8list.h"

namespace kelvora {

namespace {
void foldedIndex(const char* name, const char* table, const char* column) {
    db::Schema::addIndex(
        {QString::fromUtf8(name), QString::fromUtf8(table), {QString::fromUtf8(column)}, true});
}

void plainIndex(const char* name, const char* table, QStringList columns) {
    db::Schema::addIndex({QString::fromUtf8(name), QString::fromUtf8(table), std::move(columns)});
}
}  // namespace

void registerPickerSchema() {
    using db::Schema;
    registerComboSchema();  // the modes' names

    // Clients: what the client pickers list and the own-data restriction tests.
    Schema::addTable(
        {QStringLiteral("Ugyfel"),
         db::utf8List({"UGKOD INTEGER NOT NULL PRIMARY KEY", "UGNEV VARCHAR(255)",
                       "torolt SMALLINT DEFAULT 0", "UGISZAM VARCHAR(10)", "UGVAROS VARCHAR(100)",
                       "UGUTCA VARCHAR(255)", "UGSZDAT DATE", "MegbízásiMegszűnt DATE", "UGUZKOT INTEGER",
                       "UGUZKOT2 INTEGER", "UGUZKOT3 INTEGER", "UGBANKSZAM VARCHAR(50)"})});
    // An older database may hold the deleted flag as a plain INTEGER without its default.
    Schema::mendColumnType(QStringLiteral("Ugyfel"), QStringLiteral("torolt"));
    // The client editor stores a client back over the version it loaded; every module that
    // changes a client moves the version.
    db::versionTable(QStringLiteral("Ugyfel"));
    // The name search walks the folded name; the similar-name search the SOUNDEX code of the name
    // (soundex() is an immutable function on both backends, so the column list takes the expression).
    foldedIndex("ix_ugyfel_nev", "Ugyfel", "UGNEV");
    plainIndex("ix_ugyfel_soundex", "Ugyfel", {QStringLiteral("soundex(UGNEV)")});
    foldedIndex("ix_ugyfel_bankszam", "Ugyfel", "UGBANKSZAM");
    plainIndex("ix_ugyfel_uzkot", "Ugyfel", {QStringLiteral("UGUZKOT")});
    // The buyer list of the invoices reads every client in Hungarian order straight from an index.
    plainIndex("ix_ugyfel_nev_order", "Ugyfel", {QStringLiteral("hu_order(UGNEV)"), QStringLiteral("UGKOD")});
    // The name search of a user who sees only own data reads the own agent's clients in the order
    // of the folded name ("hu_fold(...)" is the folded form of the text comparisons).
    plainIndex("ix_ugyfel_uzkot_nev", "Ugyfel",
               {QStringLiteral("UGUZKOT"), QStringLiteral("hu_fold(UGNEV)")});
    // and its similar-name search the own agent's clients by the SOUNDEX code
    plainIndex("ix_ugyfel_uzkot_soundex", "Ugyfel",
               {QStringLiteral("UGUZKOT"), QStringLiteral("soundex(UGNEV)")});
    plainIndex("ix_ugyfel_uzkot2", "Ugyfel", {QStringLiteral("UGUZKOT2")});
    plainIndex("ix_ugyfel_uzkot3", "Ugyfel", {QStringLiteral("UGUZKOT3")});

    Schema::addTable({QStringLiteral("D_UgyfelUzkot"),
                      db::utf8List({"UgyfelID INTEGER NOT NULL", "UkKod INTEGER NOT NULL"})});
    plainIndex("ix_d_ugyfeluzkot_ugyfel", "D_UgyfelUzkot",
               {QStringLiteral("UgyfelID"), QStringLiteral("UkKod")});
    plainIndex("ix_d_ugyfeluzkot_ukkod", "D_UgyfelUzkot", {QStringLiteral("UkKod")});

    // Agents.
    Schema::addTable(
        {QStringLiteral("Uzkot"), db::utf8List({"UKKOD INTEGER NOT NULL PRIMARY KEY", "ÜkKódRégi VARCHAR(50)",
                                                "UKNEV VARCHAR(255)", "UKKILEP DATE"})});
    foldedIndex("ix_uzkot_uknev_fold", "Uzkot", "UKNEV");
    foldedIndex("ix_uzkot_kodregi_fold", "Uzkot", "ÜkKódRégi");
    Schema::addTable(
        {QStringLiteral("D_FelulJutSzazalekok"), db::utf8List({"UkKodKap INTEGER", "UkKodAd INTEGER"})});
    plainIndex("ix_d_feluljutszazalekok_kap", "D_FelulJutSzazalekok",
               {QStringLiteral("UkKodKap"), QStringLiteral("UkKodAd")});

    // Contracts: the fields the policy-number search looks in, and what its rows show.
    Schema::addProvisionalTable({QStringLiteral("Szerzek"), db::utf8List({"Szerződéssorszám INTEGER",
                                                                          "KTVSZAM VARCHAR(50)",
                                                                          "AJSZAM VARCHAR(50)",
                                                                          "EDCsekk VARCHAR(50)",
                                                                          "RENDSZAM VARCHAR(20)",
                                                                          "LízingAzonosító VARCHAR(50)",
                                                                          "Alvázszám VARCHAR(50)",
                                                                          "FájlAzonosító VARCHAR(255)",
                                                                          "NyugtaSzam VARCHAR(50)",
                                                                          "Tarifaazonosito VARCHAR(50)",
                                                                          "MODOZAT INTEGER",
                                                                          "SZERZODO INTEGER",
                                                                          "BIZTOTT INTEGER",
                                                                          "UZKOTO1 INTEGER",
                                                                          "UZKOTO2 INTEGER",
                                                                          "UZKOTO3 INTEGER",
                                                                          "KEZDET DATE",
                                                                          "storno DATE",
                                                                          "flotta SMALLINT",
                                                                          "ROGZUI INTEGER"})});
    plainIndex("ix_szerzek_sorszam", "Szerzek", {QStringLiteral("Szerződéssorszám")});
    foldedIndex("ix_szerzek_ktvszam", "Szerzek", "KTVSZAM");
    foldedIndex("ix_szerzek_ajszam", "Szerzek", "AJSZAM");
    foldedIndex("ix_szerzek_edcsekk", "Szerzek", "EDCsekk");
    foldedIndex("ix_szerzek_rendszam", "Szerzek", "RENDSZAM");
    foldedIndex("ix_szerzek_lizing", "Szerzek", "LízingAzonosító");
    foldedIndex("ix_szerzek_alvaz", "Szerzek", "Alvázszám");
    foldedIndex("ix_szerzek_fajlazon", "Szerzek", "FájlAzonosító");
    foldedIndex("ix_szerzek_nyugta", "Szerzek", "NyugtaSzam");
    foldedIndex("ix_szerzek_tarifa", "Szerzek", "Tarifaazonosito");
    // The client search walks the contracts in the order of their number (the key when the number
    // is empty) when the clients found have too many contracts to sort.
    Schema::addDerivedColumn(
        {QStringLiteral("Szerzek"), QStringLiteral("KTVSZAM_or_key_fold"),
         QStringLiteral("hu_fold(COALESCE(NULLIF({KTVSZAM}, ''), CAST({Szerződéssorszám} AS "
                        "VARCHAR(20))))")});
    plainIndex("ix_szerzek_szama", "Szerzek",
               {QStringLiteral("KTVSZAM_or_key_fold"), QStringLiteral("Szerződéssorszám")});
    plainIndex("ix_szerzek_szerzodo", "Szerzek", {QStringLiteral("SZERZODO")});
    plainIndex("ix_szerzek_biztott", "Szerzek", {QStringLiteral("BIZTOTT")});
    plainIndex("ix_szerzek_rogzui", "Szerzek", {QStringLiteral("ROGZUI")});
    plainIndex("ix_szerzek_uzkoto1", "Szerzek", {QStringLiteral("UZKOTO1")});
    plainIndex("ix_szerzek_uzkoto2", "Szerzek", {QStringLiteral("UZKOTO2")});
    plainIndex("ix_szerzek_uzkoto3", "Szerzek", {QStringLiteral("UZKOTO3")});

    Schema::addProvisionalTable(
        {QStringLiteral("D_SzerzUzkot"), db::utf8List({"SzerzID INTEGER", "UkKod INTEGER"})});
    plainIndex("ix_d_szerzuzkot_szerz", "D_SzerzUzkot", {QStringLiteral("SzerzID"), QStringLiteral("UkKod")});
    plainIndex("ix_d_szerzuzkot_ukkod", "D_SzerzUzkot", {QStringLiteral("UkKod")});

    // Fleet lines of fleet contracts and their vehicles.
    Schema::addProvisionalTable(
        {QStringLiteral("d_gepj_szerz"),
         db::utf8List({"id INTEGER", "szerz INTEGER", "d_gepj INTEGER", "kezdet DATE", "storno DATE",
                       "lizingazon VARCHAR(50)", "b_ktvszam VARCHAR(50)"})});
    plainIndex("ix_d_gepj_szerz_szerz", "d_gepj_szerz", {QStringLiteral("szerz")});
    plainIndex("ix_d_gepj_szerz_gepj", "d_gepj_szerz", {QStringLiteral("d_gepj")});
    foldedIndex("ix_d_gepj_szerz_ktvszam", "d_gepj_szerz", "b_ktvszam");
    foldedIndex("ix_d_gepj_szerz_lizing", "d_gepj_szerz", "lizingazon");
    Schema::addTable({QStringLiteral("d_gepj"),
                      db::utf8List({"id IDENTITY", "rendszam VARCHAR(20)", "alvazszam VARCHAR(50)"})});
    plainIndex("ix_d_gepj_id", "d_gepj", {QStringLiteral("id")});
    foldedIndex("ix_d_gepj_rendszam", "d_gepj", "rendszam");
    foldedIndex("ix_d_gepj_alvaz", "d_gepj", "alvazszam");

    // Modes: the names a contract row shows.
    Schema::readsColumns(QStringLiteral("Modozat"),
                         {QStringLiteral("ModKod"), QStringLiteral("MODNEVE"), QStringLiteral("MODROVNEV")});
}

}  // namespace kelvora
