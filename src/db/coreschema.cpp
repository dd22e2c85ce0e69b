#include "db/coreschema.h"

#include "db/connection.h"
#include "db/rowversion.h"
#include "db/schema.h"

namespace kelvora::db {

void registerCoreSchema() {
    Schema::addTable({QStringLiteral("alap"),
                      {QStringLiteral("DBVER VARCHAR(20)"), QStringLiteral("dbver2 INTEGER")},
                      {},
                      false});
    Schema::addTable({QStringLiteral("D_Set"),
                      {QStringLiteral("ID INTEGER NOT NULL"), QStringLiteral("Ertek VARCHAR(255)"),
                       QStringLiteral("Megjegyzés TEXT"), QStringLiteral("megj2 TEXT")}});
    Schema::addIndex({QStringLiteral("ix_d_set_id"), QStringLiteral("D_Set"), {QStringLiteral("ID")}});
    Schema::addTable({QStringLiteral("D_log"),
                      {QStringLiteral("id IDENTITY"), QStringLiteral("Idopont TIMESTAMP"),
                       QStringLiteral("Felhasznalo VARCHAR(255)"), QStringLiteral("FelhID INTEGER"),
                       QStringLiteral("Esemeny TEXT")}});
    Schema::addTable(
        {QStringLiteral("felhaszn"),
         {QStringLiteral("FKODJA INTEGER NOT NULL PRIMARY KEY"), QStringLiteral("UkUserID VARCHAR(50)"),
          QStringLiteral("UkPSW VARCHAR(255)"), QStringLiteral("FNEVE VARCHAR(100)"),
          QStringLiteral("UkJogSzint INTEGER"), QStringLiteral("EMailNev VARCHAR(100)"),
          QStringLiteral("EmailCim VARCHAR(100)"), QStringLiteral("Dok_tarol INTEGER"),
          QStringLiteral("CTarifa DOUBLE PRECISION"), QStringLiteral("CsakSaját INTEGER"),
          QStringLiteral("UKKOD INTEGER"), QStringLiteral("uzenetid INTEGER")}});
    // users and rights groups are stored back by the rights window
    versionTable(QStringLiteral("felhaszn"));
    Schema::addIndex(
        {QStringLiteral("ix_felhaszn_user"), QStringLiteral("felhaszn"), {QStringLiteral("UkUserID")}, true});
    Schema::addTable(
        {QStringLiteral("JOGALAP"), {QStringLiteral("CSOPORT INTEGER"), QStringLiteral("JOG VARCHAR(50)")}});
    Schema::addIndex(
        {QStringLiteral("ix_jogalap_csoport"), QStringLiteral("JOGALAP"), {QStringLiteral("CSOPORT")}});
    Schema::addTable({QStringLiteral("Beállítások"),
                      {QStringLiteral("Kód INTEGER NOT NULL"), QStringLiteral("FelhID INTEGER NOT NULL"),
                       QStringLiteral("Érték INTEGER")}});
    Schema::addTable({QStringLiteral("szotar"),
                      {QStringLiteral("ID IDENTITY"), QStringLiteral("TKOD VARCHAR(20)"),
                       QStringLiteral("KOD VARCHAR(50)"), QStringLiteral("NEV VARCHAR(255)"),
                       QStringLiteral("ERTEK DOUBLE PRECISION"), QStringLiteral("SZOVEG TEXT")}});
    Schema::addTable({QStringLiteral("dbupdt"),
                      {QStringLiteral("ID INTEGER NOT NULL PRIMARY KEY"), QStringLiteral("sql TEXT"),
                       QStringLiteral("sql2 TEXT"), QStringLiteral("sql3 TEXT")}});
    Schema::addTable({QStringLiteral("d_uzi"),
                      {QStringLiteral("id INTEGER NOT NULL PRIMARY KEY"), QStringLiteral("uzenet TEXT")}});
}

}  // namespace kelvora::db
