#include "commission/checking/historyschema.h"

#include "db/schema.h"
#include "db/utf8list.h"

namespace kelvora::commission::checking {

void registerCommissionHistorySchema() {
    using db::Schema;

    // A contract's recorded annual premiums and commission rates, each from its first day until the
    // contract's next row. Rows are only added (and, for premiums, removed by their first day);
    // of several rows with one first day the one recorded last applies.
    Schema::addTable({QStringLiteral("SzerzodesEvesdij"),
                      db::utf8List({"id IDENTITY", "SzerzID INTEGER NOT NULL",
                                    "EvesDij NUMERIC(19,2) NOT NULL", "ErvenyesKezdete DATE NOT NULL"})});
    Schema::addIndex({QStringLiteral("ix_szerzodesevesdij_szerz"),
                      QStringLiteral("SzerzodesEvesdij"),
                      {QStringLiteral("SzerzID"), QStringLiteral("ErvenyesKezdete")}});
    Schema::addTable(
        {QStringLiteral("SzerzodesJutszazalek"),
         db::utf8List({"id IDENTITY", "SzerzID INTEGER NOT NULL", "KotesiSzazalek NUMERIC(9,4) NOT NULL",
                       "FenntartasiSzazalek NUMERIC(9,4) NOT NULL", "ErvenyesKezdete DATE NOT NULL"})});
    Schema::addIndex({QStringLiteral("ix_szerzodesjutszazalek_szerz"),
                      QStringLiteral("SzerzodesJutszazalek"),
                      {QStringLiteral("SzerzID"), QStringLiteral("ErvenyesKezdete")}});

    // Stand-ins, in their owners' types, for the program parts that run without the contract
    // register, the commission entry or the closing.
    Schema::addProvisionalTable(
        {QStringLiteral("szerzek"), db::utf8List({"TorlesOka INTEGER", "MODOZAT INTEGER", "BIZTOSIT INTEGER",
                                                  "KEZDET DATE", "storno DATE"})});
    Schema::addProvisionalTable(
        {QStringLiteral("D_TorlesOkok"), db::utf8List({"ID IDENTITY", "Megnevezes VARCHAR(255)"})});
    Schema::addProvisionalTable(
        {QStringLiteral("jutprinc"),
         db::utf8List({"Sorszám IDENTITY", "MODKOD INTEGER", "KTVSZAM VARCHAR(50)",
                       "EVESDIJ DOUBLE PRECISION", "SZAZALEK DOUBLE PRECISION", "OSSZEG DOUBLE PRECISION",
                       "TERHKEZD DATE", "TERHVEGE DATE", "JUTTIPUS INTEGER", "JUTALAP DOUBLE PRECISION",
                       "SzerződésSorszáma INTEGER", "zaras_id INTEGER"})});
    Schema::addProvisionalTable(
        {QStringLiteral("D_Zaras_idoszakok"), db::utf8List({"zaras_id INTEGER", "IdoszakNev VARCHAR(100)"})});

    Schema::readsColumns(
        QStringLiteral("szerzek"),
        {QStringLiteral("Szerződéssorszám"), QStringLiteral("KTVSZAM"), QStringLiteral("EDIJ"),
         QStringLiteral("FIZUTEM"), QStringLiteral("MODOZAT"), QStringLiteral("BIZTOSIT"),
         QStringLiteral("KEZDET"), QStringLiteral("storno"), QStringLiteral("TorlesOka")});
    Schema::readsColumns(QStringLiteral("Modozat"),
                         {QStringLiteral("ModKod"), QStringLiteral("MODJUTKPRI"), QStringLiteral("MODFENPRI"),
                          QStringLiteral("ModKotUt")});
    Schema::readsColumns(QStringLiteral("Biztosit"),
                         {QStringLiteral("BiztKod"), QStringLiteral("Főbiztosító")});
    Schema::readsColumns(QStringLiteral("főbiztosító"), {QStringLiteral("ID"), QStringLiteral("RövidNév")});
    Schema::readsColumns(QStringLiteral("D_TorlesOkok"),
                         {QStringLiteral("ID"), QStringLiteral("Megnevezes")});
}

}  // namespace kelvora::commission::checking
