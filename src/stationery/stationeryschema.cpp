#include "stationery/stationeryschema.h"

#include "db/connection.h"
#include "db/schema.h"
#include "db/utf8list.h"
#include "stationery/stationerykinds.h"

namespace kelvora::stationery {

namespace {

// Rows that still hold a main insurer's ID instead of its short code get the short code; receipt
// books keep the brokerage's "0", and a value that is a short code already stays.
void mainInsurerCodes(db::Connection& c) {
    const auto mend = [&](const QString& table, const QString& column, const QString& except) {
        if (!c.hasTable(table) || !c.hasColumn(table, column) || !c.hasTable(QStringLiteral("főbiztosító")))
            return;
        const QString t = db::Schema::quoteIdent(table);
        const QString col = db::Schema::quoteIdent(column);
        c.execute(QStringLiteral(
                      "UPDATE %1 SET %2 = (SELECT F.\"RövidNév\" FROM \"főbiztosító\" F WHERE "
                      "CAST(F.ID AS VARCHAR(20)) = %1.%2) WHERE %3 %2 IN (SELECT CAST(ID AS VARCHAR(20)) "
                      "FROM \"főbiztosító\") AND %2 NOT IN (SELECT \"RövidNév\" FROM \"főbiztosító\" "
                      "WHERE \"RövidNév\" IS NOT NULL)")
                      .arg(t, col, except));
    };
    mend(QStringLiteral("Nyomtatványok"), QStringLiteral("NyBiztosit"),
         QStringLiteral("NyModozat <> -2 AND"));
    mend(QStringLiteral("NyomtKiadasok"), QStringLiteral("FőBiztKód"),
         QStringLiteral("\"NyomtTipKód\" <> '-2' AND"));
}

}  // namespace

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
    // An older database named a main insurer by its row's ID in the register and the issue records.
    Schema::mendColumnType(QStringLiteral("Nyomtatványok"), QStringLiteral("NyBiztosit"));
    Schema::mendColumnType(QStringLiteral("NyomtKiadasok"), QStringLiteral("FőBiztKód"));
    Schema::mendColumnType(QStringLiteral("NyomtKiadasok"), QStringLiteral("NyomtTipKód"));
    Schema::addRowMend(QStringLiteral("stationery main insurer codes"), mainInsurerCodes);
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
