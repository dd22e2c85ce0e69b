#include "masterdata/modeschema.h"

#include "common/procedures/comboschema.h"
#include "db/connection.h"
#include "db/procedures.h"
#include "db/rowversion.h"
#include "db/schema.h"
#include "db/utf8list.h"

#include <tuple>

namespace kelvora::masterdata {

void registerModeSchema() {
    using db::Schema;
    registerComboSchema();  // the modes' key, names, insurer and main mode

    // One row per insurance mode of an insurer branch; ModKod is the highest key plus one.
    Schema::addTable({QStringLiteral("Modozat"), db::utf8List({"MODEVFUGGO INTEGER",
                                                               "MODEVF INTEGER",
                                                               "MODJUTKPRI DOUBLE PRECISION",
                                                               "MODFENPRI DOUBLE PRECISION",
                                                               "ModJutkK1 DOUBLE PRECISION",
                                                               "ModFenk1 DOUBLE PRECISION",
                                                               "KMODJUTKPRI DOUBLE PRECISION",
                                                               "KMODFENPRI DOUBLE PRECISION",
                                                               "MODJALPRI INTEGER",
                                                               "ModKotUt INTEGER",
                                                               "ModFentUt INTEGER",
                                                               "EVFORD INTEGER",
                                                               "RESP DOUBLE PRECISION",
                                                               "MLMOssz DOUBLE PRECISION",
                                                               "BiztositoKod TEXT",
                                                               "MODktvszelotag VARCHAR(50)",
                                                               "MODktvszutotag VARCHAR(50)",
                                                               "LUHNkell INTEGER",
                                                               "Sztornotartalek DOUBLE PRECISION",
                                                               "MODKIFSZ INTEGER"})});
    Schema::readsColumns(QStringLiteral("Modozat"),
                         {QStringLiteral("ModKod"), QStringLiteral("MODNEVE"), QStringLiteral("MODROVNEV"),
                          QStringLiteral("MODBIZT"), QStringLiteral("MODTIP"), QStringLiteral("MODJKP2")});
    Schema::addIndex({QStringLiteral("ux_modozat_modkod"),
                      QStringLiteral("Modozat"),
                      {QStringLiteral("ModKod")},
                      false,
                      true});
    Schema::addIndex(
        {QStringLiteral("ix_modozat_modbizt"), QStringLiteral("Modozat"), {QStringLiteral("MODBIZT")}});

    // The main modes (the catalogue of products across insurers) come with the database; no window
    // writes them. A mode whose main mode is not chosen stores -1.
    Schema::addTable({QStringLiteral("Főmódozatok"),
                      db::utf8List({"FőModKod INTEGER", "Megnevezés VARCHAR(255)", "TIPUS INTEGER",
                                    "Id INTEGER", "Ervdattol DATE", "Ervdatig DATE"})});
    // A new database starts with the main modes whose codes the program itself relies on: 11 life,
    // 21 casco, 22 compulsory motor liability, 32 home (insurers' main modes, type 0), 1000 loan and
    // 1001 bank account (banks' main modes, type 1). Further main modes come with the installation's data.
    Schema::addStartingRows(QStringLiteral("Főmódozatok"), [](db::Connection& c) {
        if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM \"Főmódozatok\"")).toInt() > 0) return;
        const QList<std::tuple<int, const char*, int>> rows{
            {11, "Élet", 0},  {21, "Casco", 0},   {22, "Kötelező gépjármű-felelősségbiztosítás", 0},
            {32, "Lakás", 0}, {1000, "Hitel", 1}, {1001, "Bankszámla", 1}};
        int id = 0;
        for (const auto& [kod, nev, tipus] : rows)
            c.execute(QStringLiteral("INSERT INTO \"Főmódozatok\" (\"FőModKod\", \"Megnevezés\", TIPUS, Id) "
                                     "VALUES (?, ?, ?, ?)"),
                      {kod, QString::fromUtf8(nev), tipus, ++id});
    });

    // Proposal-form types of a main insurer (AjBiztosit: its RövidNév).
    Schema::addTable(
        {QStringLiteral("Nyomtatványtipusok"), db::utf8List({"AjKód IDENTITY", "AjBiztosit VARCHAR(20)",
                                                             "AjTipus INTEGER", "AjNeve VARCHAR(255)"})});

    // Year commission rows of a mode: one per contract term in years (2 or more).
    Schema::addTable({QStringLiteral("D_MODJUT"),
                      db::utf8List({"AZON INTEGER", "MODOZAT INTEGER", "EV DOUBLE PRECISION",
                                    "KOTES DOUBLE PRECISION", "FENNTART DOUBLE PRECISION",
                                    "KKOTES DOUBLE PRECISION", "KFENNTART DOUBLE PRECISION"})});
    Schema::addIndex({QStringLiteral("ux_d_modjut_azon"),
                      QStringLiteral("D_MODJUT"),
                      {QStringLiteral("AZON")},
                      false,
                      true});
    Schema::addIndex(
        {QStringLiteral("ix_d_modjut_modozat"), QStringLiteral("D_MODJUT"), {QStringLiteral("MODOZAT")}});
    // the window stores one listed row back at a time: each row carries its own version
    db::versionTable(QStringLiteral("D_MODJUT"));

    // MLM factor bands of a mode.
    Schema::addTable(
        {QStringLiteral("d_mlm_modjutalek"),
         db::utf8List({"id INTEGER", "ev DOUBLE PRECISION", "tartamtol DOUBLE PRECISION",
                       "tartamig DOUBLE PRECISION", "evesdijtol DOUBLE PRECISION",
                       "evesdijig DOUBLE PRECISION", "biztosszegtol DOUBLE PRECISION",
                       "biztosszegig DOUBLE PRECISION", "gyakorisag INTEGER", "mod INTEGER",
                       "faktor DOUBLE PRECISION", "faktorszaz DOUBLE PRECISION", "modozat INTEGER"})});
    db::versionTable(QStringLiteral("d_mlm_modjutalek"));
    Schema::addIndex({QStringLiteral("ux_d_mlm_modjutalek_id"),
                      QStringLiteral("d_mlm_modjutalek"),
                      {QStringLiteral("id")},
                      false,
                      true});

    // The in-force list rows (owned by the in-force list import): the main insurer (főbiztosító.ID)
    // and the insurer's own mode code.
    Schema::addProvisionalTable(
        {QStringLiteral("allomany"), db::utf8List({"fobiztkod INTEGER", "modozatkod VARCHAR(255)"})});
}

void registerModeProcedures() {
    // Every mode with its insurer and main mode, ordered by insurer and mode name: what the mode
    // list file shows.
    db::Procedures::define(QStringLiteral("modozatlista"), {}, [](db::Connection& conn, QVariantList&) {
        return conn.query(
            QStringLiteral(
                "SELECT Biztosit.BiztNeve, Modozat.ModKod, Modozat.MODROVNEV, Modozat.MODNEVE, "
                "\"Főmódozatok\".\"Megnevezés\" AS \"Főmódozat\", Modozat.MODJUTKPRI, Modozat.MODFENPRI, "
                "Modozat.ModJutkK1, Modozat.ModFenk1, Modozat.KMODJUTKPRI, Modozat.KMODFENPRI, "
                "Modozat.MODJALPRI, "
                "Modozat.ModKotUt, Modozat.ModFentUt, Modozat.EVFORD, Modozat.BiztositoKod, "
                "Modozat.MODktvszelotag, Modozat.MODktvszutotag, Modozat.LUHNkell, Modozat.Sztornotartalek, "
                "Modozat.MODJKP2 FROM Modozat LEFT JOIN Biztosit ON Biztosit.BiztKod = Modozat.MODBIZT "
                "LEFT JOIN \"Főmódozatok\" ON \"Főmódozatok\".\"FőModKod\" = Modozat.MODTIP "
                "ORDER BY %1, %2, Modozat.ModKod")
                .arg(conn.dialect().orderByText(QStringLiteral("Biztosit.BiztNeve")),
                     conn.dialect().orderByText(QStringLiteral("Modozat.MODNEVE"))));
    });
}

}  // namespace kelvora::masterdata
