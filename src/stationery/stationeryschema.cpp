#include "stationery/stationeryschema.h"

#include "db/connection.h"
#include "db/schema.h"
#include "db/utf8list.h"
#include "stationery/stationerykinds.h"

namespace kelvora::stationery {

void registerStationerySchema() {
    using db::Schema;
    // One row per serial of a kind and a main insurer (NyBiztosit: its short code, "0" for the
    // brokerage's own receipt books). The first five columns stand in this order.
    Schema::addTable({QStringLiteral("Nyomtatványok"),
                      db::utf8List({"NyBiztosit VARCHAR(20)", "NySzáma BIGINT", "NyÜzletkötő INTEGER",
                                    "NyÁllapot SMALLINT", "NyModozat INTEGER", "BevetDat TIMESTAMP",
                                    "KiadDat TIMESTAMP", "Kiad_ID INTEGER"})});
    Schema::addIndex({QStringLiteral("ux_nyomtatvanyok_sorszam"), QStringLiteral("Nyomtatványok"),
                      db::utf8List({"NyBiztosit", "NyModozat", "NySzáma"}), false, true});
    // The counts and the drill-down select by state and kind, and count from the index alone.
    Schema::addIndex({QStringLiteral("ix_nyomtatvanyok_allapot"), QStringLiteral("Nyomtatványok"),
                      db::utf8List({"NyÁllapot", "NyModozat", "NyBiztosit", "NyÜzletkötő", "NySzáma"})});

    Schema::addTable({QStringLiteral("Nyomtatvány állapotok"),
                      db::utf8List({"NyÁllapot SMALLINT", "ÁllMegnevezés VARCHAR(50)"})});
    Schema::addStartingRows(QStringLiteral("Nyomtatvány állapotok"), [](db::Connection& c) {
        if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM \"Nyomtatvány állapotok\"")).toInt() > 0) return;
        const QStringList names = stateNames();
        for (int i = 0; i < names.size(); ++i)
            c.execute(
                QStringLiteral(
                    "INSERT INTO \"Nyomtatvány állapotok\" (\"NyÁllapot\", \"ÁllMegnevezés\") VALUES (?, ?)"),
                {i + 1, names.at(i)});
    });

    // One row per serial range of an issue to an agent, all ranges of one issue under one ID.
    Schema::addTable({QStringLiteral("NyomtKiadasok"),
                      db::utf8List({"FőBizt VARCHAR(255)", "NyomtTip VARCHAR(255)", "SorszTol VARCHAR(30)",
                                    "SorszIg VARCHAR(30)", "UkNev VARCHAR(255)", "ID INTEGER",
                                    "Felhaszn INTEGER", "Állapot SMALLINT", "UkKod INTEGER",
                                    "FőBiztKód VARCHAR(20)", "NyomtTipKód VARCHAR(20)"})});
    Schema::addIndex(
        {QStringLiteral("ix_nyomtkiadasok_id"), QStringLiteral("NyomtKiadasok"), {QStringLiteral("ID")}});

    // The green cards recorded for motor liability contracts.
    Schema::addTable(
        {QStringLiteral("D_Zoldkartya"),
         db::utf8List({"ID IDENTITY", "SzerzID INTEGER", "FoBiztKod VARCHAR(20)", "UgKod INTEGER",
                       "KtvSzam VARCHAR(50)", "Rendszam VARCHAR(20)", "ErvTol DATE", "ErvIg DATE",
                       "Sorszam VARCHAR(30)", "Felhaszn INTEGER", "Rogzitve TIMESTAMP"})});
    Schema::addIndex({QStringLiteral("ix_d_zoldkartya_szerzid"),
                      QStringLiteral("D_Zoldkartya"),
                      {QStringLiteral("SzerzID")}});

    Schema::readsColumns(QStringLiteral("Nyomtatványtipusok"),
                         db::utf8List({"AjKód", "AjBiztosit", "AjTipus", "AjNeve"}));
    Schema::readsColumns(QStringLiteral("főbiztosító"), db::utf8List({"RövidNév", "BiztosítóNeve"}));
    Schema::readsColumns(QStringLiteral("Uzkot"), db::utf8List({"UKKOD", "UKNEV", "ÜkKódRégi", "UKKILEP"}));
}

void createProposalNumberTable(db::Connection& conn) {
    if (conn.hasTable(QStringLiteral("D_AjSzamok"))) return;
    QStringList ddl;
    for (const char* c :
         {"HIVO VARCHAR(50)", "BIZTKOD VARCHAR(10)", "SORSZ BIGINT", "STATUS INTEGER", "TERMEK VARCHAR(20)"})
        ddl << db::Schema::columnDdl(conn, QString::fromLatin1(c));
    conn.execute(QStringLiteral("CREATE TABLE D_AjSzamok (%1)").arg(ddl.join(QStringLiteral(", "))));
}

}  // namespace kelvora::stationery
