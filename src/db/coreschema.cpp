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
    // A setting is one row: its store updates it or inserts it (InstallationSettings::store).
    Schema::addUniqueKey(QStringLiteral("ux_d_set_id"), QStringLiteral("D_Set"), {QStringLiteral("ID")},
                         QStringLiteral("ix_d_set_id"));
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
    // A login name is one user's whatever its letter case, accented letters included (the folded
    // column the embedded database keeps beside the name). An older database in which two users'
    // names differ in letter case only keeps both, and each schema update names them until an
    // administrator renames one.
    Schema::addUniqueKeyOverKeptRows(
        {QStringLiteral("ux_felhaszn_login"),
         QStringLiteral("felhaszn"),
         {QStringLiteral("hu_fold(UkUserID)")},
         false,
         true,
         QStringLiteral("UkUserID <> ''")},
        QStringLiteral("UkUserID"), [](const QStringList& names) {
            QStringList quoted;
            for (const QString& n : names) quoted << QStringLiteral("„%1”").arg(n);
            const QString last = quoted.takeLast();
            return QStringLiteral(
                       "A(z) %1 és %2 felhasználónév csak a betűk méretében tér el, ezért a felhasználónevek "
                       "egyedi kulcsa nem készült el. Mindegyik felhasználó megmaradt; a rendszergazda a "
                       "jogosultságok ablakában nevezze át őket úgy, hogy a nevek ne csak a betűk "
                       "méretében különbözzenek.")
                .arg(quoted.join(QStringLiteral(", ")), last);
        });
    Schema::addTable(
        {QStringLiteral("JOGALAP"), {QStringLiteral("CSOPORT INTEGER"), QStringLiteral("JOG VARCHAR(50)")}});
    Schema::addIndex(
        {QStringLiteral("ix_jogalap_csoport"), QStringLiteral("JOGALAP"), {QStringLiteral("CSOPORT")}});
    Schema::addTable({QStringLiteral("Beállítások"),
                      {QStringLiteral("Kód INTEGER NOT NULL"), QStringLiteral("FelhID INTEGER NOT NULL"),
                       QStringLiteral("Érték INTEGER")}});
    // A user's own setting is one row of its code and user.
    Schema::addUniqueKey(QStringLiteral("ux_beallitasok_kod_felh"), QStringLiteral("Beállítások"),
                         {QStringLiteral("Kód"), QStringLiteral("FelhID")});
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
