#include "commission/structures/structuresschema.h"

#include "db/rowversion.h"
#include "db/schema.h"
#include "db/utf8list.h"

namespace kelvora::commission::structures {

void registerStructuresSchema() {
    using db::Schema;

    // A multi-level structure: its unique name and the value of one point.
    Schema::addTable({QStringLiteral("mlm_alap"),
                      db::utf8List({"ID IDENTITY", "NEV VARCHAR(255)", "PONT DOUBLE PRECISION"})});
    db::versionTable(QStringLiteral("mlm_alap"));
    // Its levels: a level number unique within the structure, the points and the unit price.
    Schema::addTable(
        {QStringLiteral("mlm_alap_sor"),
         db::utf8List({"AZON IDENTITY", "MLM_AZON INTEGER", "SZINT INTEGER", "SAJATPONT DOUBLE PRECISION",
                       "TOTALPONT DOUBLE PRECISION", "EGYSEGAR DOUBLE PRECISION"})});
    db::versionTable(QStringLiteral("mlm_alap_sor"));
    Schema::addIndex({QStringLiteral("ix_mlm_alap_sor_mlm"),
                      QStringLiteral("mlm_alap_sor"),
                      {QStringLiteral("MLM_AZON"), QStringLiteral("SZINT")}});

    // An agent's place: the superior (ukmlm, 0 the company) and the level are the agent record's;
    // the structure is ours.
    Schema::addTable({QStringLiteral("Uzkot"), db::utf8List({"ukmlm_tipus INTEGER"})});
    Schema::readsColumns(QStringLiteral("Uzkot"),
                         {QStringLiteral("UKKOD"), QStringLiteral("UKNEV"), QStringLiteral("ÜkKódRégi"),
                          QStringLiteral("UKKILEP"), QStringLiteral("ukmlm"), QStringLiteral("ukmlm_szint"),
                          QStringLiteral("ukhiercim"), QStringLiteral("UKISZAM"), QStringLiteral("UKVAROS"),
                          QStringLiteral("UKUTCA"), QStringLiteral("UKTELSZAM"), QStringLiteral("UKRTEL")});

    // A sales group's payment parameters (the group's key, name, kind and active flag belong to the
    // agent records, whose editor lists the active groups).
    Schema::addTable(
        {QStringLiteral("d_csoport"),
         db::utf8List({"juttipus SMALLINT", "ErvTol DATE", "KotesiRegi NUMERIC(19,4)",
                       "KotesiUj NUMERIC(19,4)", "FenntRegi NUMERIC(19,4)", "FenntUj NUMERIC(19,4)"})});
    Schema::readsColumns(QStringLiteral("d_csoport"), {QStringLiteral("id"), QStringLiteral("nev"),
                                                       QStringLiteral("tipus"), QStringLiteral("aktiv")});
    // the groups window stores a listed group back: over the version it read
    db::versionTable(QStringLiteral("d_csoport"));

    // A dealer group's rate set for one main insurer, valid from ErvTol to ErvIg (open: empty).
    Schema::addTable(
        {QStringLiteral("D_CsoportJutSzBizt"),
         db::utf8List({"ID IDENTITY", "CsoportKod INTEGER NOT NULL", "FoBiztosito INTEGER NOT NULL",
                       "CascoSzazal DOUBLE PRECISION", "KGFBSzazal DOUBLE PRECISION",
                       "LakasSzazal DOUBLE PRECISION", "CascoFentSz DOUBLE PRECISION",
                       "KGFBFentSz DOUBLE PRECISION", "LakasFentSz DOUBLE PRECISION", "ErvTol DATE NOT NULL",
                       "ErvIg DATE", "BefolytJutalekos INTEGER", "JutalekAlap SMALLINT"})});
    Schema::addIndex(
        {QStringLiteral("ix_d_csoportjutszbizt_cs"),
         QStringLiteral("D_CsoportJutSzBizt"),
         {QStringLiteral("CsoportKod"), QStringLiteral("FoBiztosito"), QStringLiteral("ErvTol")}});

    // The snapshot of the structures at a closing (its agents and superiors are the shared
    // procedures'): each agent's level, its place in the walk and the agents listed with it.
    Schema::addTable({QStringLiteral("mlm_zaras"),
                      db::utf8List({"mlm_szint INTEGER", "sorrend INTEGER", "listazandok TEXT"})});
    Schema::readsColumns(QStringLiteral("mlm_zaras"),
                         {QStringLiteral("zaras_id"), QStringLiteral("mlm_rendszer"),
                          QStringLiteral("mlm_ukkod"), QStringLiteral("felettes")});
    // One row per period closing whose structures were frozen, with the multi-level name.
    Schema::addTable(
        {QStringLiteral("mlm_zarasok"),
         db::utf8List({"zaras_id INTEGER NOT NULL", "idoszaknev VARCHAR(255)", "rogzitve TIMESTAMP"}),
         {QStringLiteral("PRIMARY KEY (zaras_id)")}});
    // The contracts whose multi-level commission a closing has settled, with the amount handed over.
    Schema::addTable({QStringLiteral("mlm_kiosztas"),
                      db::utf8List({"zaras_id INTEGER NOT NULL", "SzerződésSorszáma INTEGER NOT NULL",
                                    "alap DOUBLE PRECISION"}),
                      {QStringLiteral("PRIMARY KEY (zaras_id, \"SzerződésSorszáma\")")}});
    // The multi-level commission: one row per agent of the chain above a contract's first agent.
    Schema::addTable(
        {QStringLiteral("mlm_jutalek"),
         db::utf8List({"ID IDENTITY", "zaras_id INTEGER", "mlm_rendszer INTEGER", "SzerződésSorszáma INTEGER",
                       "mlm_ukkod INTEGER", "kototte INTEGER", "mlm_szint INTEGER", "tavolsag INTEGER",
                       "alap DOUBLE PRECISION", "pont DOUBLE PRECISION", "egysegar DOUBLE PRECISION",
                       "osszeg DOUBLE PRECISION"})});
    Schema::addIndex({QStringLiteral("ix_mlm_jutalek_zaras"),
                      QStringLiteral("mlm_jutalek"),
                      {QStringLiteral("zaras_id"), QStringLiteral("mlm_ukkod")}});

    // The group commission items are agent commission items (the closing's) marked with the group
    // whose rate made them.
    Schema::addTable({QStringLiteral("Jutalek"), db::utf8List({"CsoportKod INTEGER"})});
    Schema::readsColumns(
        QStringLiteral("Jutalek"),
        {QStringLiteral("Sorszám"), QStringLiteral("JuUkKod"), QStringLiteral("JuModKod"),
         QStringLiteral("JuKtvKod"), QStringLiteral("JuEvesDij"), QStringLiteral("JuSzazal"),
         QStringLiteral("JuOssz"), QStringLiteral("JuSzfDat"), QStringLiteral("JuKifDat"),
         QStringLiteral("JuFizheto"), QStringLiteral("JuKototte"), QStringLiteral("JuTipus"),
         QStringLiteral("JuAlap"), QStringLiteral("JPriSorszám"), QStringLiteral("szerződéssorszáma"),
         QStringLiteral("JuTERHK"), QStringLiteral("JuTERHV"), QStringLiteral("zaras_id")});
    Schema::readsColumns(
        QStringLiteral("D_Zaras_idoszakok"),
        {QStringLiteral("Zaras_ID"), QStringLiteral("IdoszakNev"), QStringLiteral("idoszakig")});

    // What the settlements read of the received commission, the contracts, insurers and modes.
    Schema::readsColumns(
        QStringLiteral("jutprinc"),
        {QStringLiteral("Sorszám"), QStringLiteral("SzerződésSorszáma"), QStringLiteral("KTVSZAM"),
         QStringLiteral("MODKOD"), QStringLiteral("BIZTOSITO"), QStringLiteral("EVESDIJ"),
         QStringLiteral("JUTALAP"), QStringLiteral("OSSZEG"), QStringLiteral("TERHKEZD"),
         QStringLiteral("TERHVEGE"), QStringLiteral("JUTTIPUS"), QStringLiteral("zaras_id")});
    Schema::readsColumns(QStringLiteral("szerzek"),
                         {QStringLiteral("Szerződéssorszám"), QStringLiteral("UZKOTO1")});
    Schema::readsColumns(QStringLiteral("biztosit"),
                         {QStringLiteral("BiztKod"), QStringLiteral("Főbiztosító")});
    Schema::readsColumns(QStringLiteral("főbiztosító"),
                         {QStringLiteral("ID"), QStringLiteral("RövidNév"), QStringLiteral("BiztosítóNeve")});
    Schema::readsColumns(QStringLiteral("modozat"), {QStringLiteral("ModKod"), QStringLiteral("MODTIP")});
}

}  // namespace kelvora::commission::structures
