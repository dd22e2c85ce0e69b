/*
 * Declares to db::Schema the tables, indexes and columns that opening a contract reads, and
 * separately builds the offer table l_forg2 on a given connection. The registration takes no
 * connection and only records declarations, whereas createOnlineSalesTables checks the database it
 * is given and runs its statements there. The additional contract columns are kept in one list
 * that is used twice, for szerzek and for its archive, so a column added there reaches both
 * tables. The columns of l_forg2 come from three lists merged by name, where the first declaration
 * of a name wins.
 */
#include "contracts/opening/contractopenschema.h"

#include "common/procedures/onlineoffers.h"
#include "contracts/brokka/brokkaschema.h"
#include "contracts/core/contractschema.h"
#include "contracts/offers/onlinesalesdb.h"
#include "db/connection.h"
#include "db/schema.h"
#include "db/utf8list.h"

#include <QSet>

namespace kelvora::contracts {

namespace {
// Contract columns the opening shows that the register's first declaration lacks.
QStringList tovabbiSzerzekOszlopok() {
    // Used for szerzek and for d_szerzek_archiv alike: a column declared for only one of them
    // would leave the current contract and its versions with different columns.
    return db::utf8List({"UTMODUI INTEGER", "UtModDat DATE", "LeadasDatuma TIMESTAMP",
                         "HITEL_LTP_OSSZEG DOUBLE PRECISION", "HITEL_ELET_OSSZEG DOUBLE PRECISION"});
}
}  // namespace

QStringList onlineSalesOfferColumns() {
    // Each entry is a name, one blank and a type; the merge in createOnlineSalesTables takes the
    // text before the first blank as the name. These entries go in first, so their types win over
    // those of the same column in the other offer lists.
    return db::utf8List({"ID INTEGER",
                         "FTLID INTEGER",
                         "txtjfajta VARCHAR(100)",
                         "statusz VARCHAR(50)",
                         "txtgyartmany VARCHAR(100)",
                         "txtmodel VARCHAR(100)",
                         "txttipus VARCHAR(100)",
                         "gyartev VARCHAR(10)",
                         "hengerurtartalom VARCHAR(20)",
                         "kszerzbm VARCHAR(10)",
                         "cszerzbm VARCHAR(10)",
                         "hasznalatimod VARCHAR(100)",
                         "forgalombahelyezes VARCHAR(20)",
                         "teljesitmeny VARCHAR(20)",
                         "szallszemely VARCHAR(10)",
                         "vasarlasdatuma VARCHAR(20)",
                         "ossztomeg VARCHAR(20)",
                         "hajtoanyag VARCHAR(50)",
                         "hasznalatjelleg VARCHAR(100)",
                         "elozobiztosito VARCHAR(100)",
                         "txtelozocbiztkod VARCHAR(100)",
                         "txtelozokbiztkod VARCHAR(100)",
                         "teherbiras VARCHAR(20)",
                         "Dij VARCHAR(20)",
                         "cevesdij VARCHAR(20)",
                         "kevesdij VARCHAR(20)",
                         "MabiszDij VARCHAR(20)",
                         "igenybkedv TEXT",
                         "eurotax VARCHAR(20)",
                         "cstatus VARCHAR(10)",
                         "kstatus VARCHAR(10)",
                         "katad_statusz VARCHAR(50)"});
}

void createOnlineSalesTables(db::Connection& conn) {
    // A table that is already there keeps its columns: the merging and the two key indexes below
    // run only when l_forg2 is missing.
    if (!conn.hasTable(QStringLiteral("l_forg2"))) {
        QStringList oszlopok;
        QSet<QString> names;
        const auto add = [&](const QString& c) {
            // Names are compared in lower case and without their type, since the lists overlap and
            // a table cannot hold a column twice. After "ID INTEGER", an entry "id VARCHAR(20)"
            // also gives "id" and is dropped, so the column stays an INTEGER.
            if (names.contains(c.section(QLatin1Char(' '), 0, 0).toLower())) return;
            names.insert(c.section(QLatin1Char(' '), 0, 0).toLower());
            oszlopok << c;
        };
        // The order of the three loops matters: it decides which type a column gets when the lists
        // declare it differently.
        for (const QString& c : onlineSalesOfferColumns()) add(c);
        // the columns the offer list and the status writers read besides, and the offer loaders'
        // (made with the table: one statement, not one widening for each)
        for (const QString& c : online::offerListColumns()) add(c);
        for (const QString& c : onlineOfferColumns()) add(c);
        createOnlineTable(conn, QStringLiteral("l_forg2"), oszlopok);
        conn.execute(QStringLiteral("CREATE INDEX ix_l_forg2_id ON l_forg2 (ID)"));
        conn.execute(QStringLiteral("CREATE INDEX ix_l_forg2_ftlid ON l_forg2 (FTLID)"));
    }
    // the offers that the loaders of the contract window read and hand over
    createOnlineOfferObjects(conn);
    // This stands outside the branch above, so it also runs for a table that existed before. Such
    // a table may lack one of the status columns, and the list indexes are then left out; a table
    // made above has both, as onlineSalesOfferColumns names them.
    if (conn.hasColumn(QStringLiteral("l_forg2"), QStringLiteral("kstatus")) &&
        conn.hasColumn(QStringLiteral("l_forg2"), QStringLiteral("cstatus")))
        for (const QString& index : online::offerListIndexes()) conn.execute(index);
}

void registerContractOpenSchema() {
    using db::Schema;
    Schema::addTable({QStringLiteral("szerzek"), tovabbiSzerzekOszlopok()});

    // A contract's versions: the row as it was before a change, valid from `ervtol`.
    QStringList archiv = db::utf8List({"id IDENTITY", "ervtol DATE"});
    // The archive takes over the contract columns with one exception. The contract number is cut
    // down to a plain INTEGER, whatever else the register declares for it, because a contract with
    // three archived versions has the same number in three rows. The blank at the end of the
    // prefix keeps a column whose name merely begins the same way from being caught.
    for (const QString& c : szerzekOszlopok() + tovabbiSzerzekOszlopok())
        archiv << (c.startsWith(QStringLiteral("Szerződéssorszám "))
                       ? QStringLiteral("Szerződéssorszám INTEGER")
                       : c);
    // The archive's own id, not the contract number, identifies a version; verzioLista reads it as
    // the version's key.
    Schema::addTable({QStringLiteral("d_szerzek_archiv"), archiv});
    // Fits the query of verzioLista, which picks one contract by its number and sorts its versions
    // by ervtol.
    Schema::addIndex({QStringLiteral("ix_d_szerzek_archiv_szerz"),
                      QStringLiteral("d_szerzek_archiv"),
                      {QStringLiteral("Szerződéssorszám"), QStringLiteral("ervtol")}});

    // The statements given for a contract (allapot: the statement type).
    Schema::addTable(
        {QStringLiteral("d_szerznyilatkozat"), db::utf8List({"szerzid INTEGER", "allapot INTEGER"})});
    // The table declares no key, so a contract can have several rows, one for each statement; the
    // index brings them together by contract.
    Schema::addIndex({QStringLiteral("ix_d_szerznyilatkozat"),
                      QStringLiteral("d_szerznyilatkozat"),
                      {QStringLiteral("szerzid")}});

    // The old system's contract records, shown field by field for "gw" offer numbers.
    Schema::addTable(
        {QStringLiteral("a_szerzek"),
         db::utf8List({"id INTEGER", "ktvszam VARCHAR(50)", "ugnev VARCHAR(255)", "rendszam VARCHAR(20)",
                       "modozat VARCHAR(100)", "kezdet DATE", "dij DOUBLE PRECISION"})});
    // The id is declared as a plain INTEGER without a key, so finding a record by it rests on this
    // index.
    Schema::addIndex(
        {QStringLiteral("ix_a_szerzek_id"), QStringLiteral("a_szerzek"), {QStringLiteral("id")}});

    // Staging rows of loaded Brokka files, which the outside-data panel reads.
    registerBrokkaSchema();

    // The money of a first-premium cheque (the bank-statement subsystem records it).
    Schema::addProvisionalTable(
        {QStringLiteral("d_befizetesek"),
         db::utf8List({"BefizetesDatum DATE", "Befizetett DOUBLE PRECISION", "Tipus VARCHAR(5)",
                       "Rogzitette INTEGER", "BankKivonatID INTEGER"})});
    // The declaration above does not list CsekkAzon, although befizetesekTolt looks payments up by
    // cheque, so the column is named here as one that is read. D_tovabbutalasok below declares it
    // itself.
    Schema::readsColumns(QStringLiteral("d_befizetesek"), {QStringLiteral("CsekkAzon")});
    Schema::addProvisionalTable(
        {QStringLiteral("D_tovabbutalasok"),
         db::utf8List({"CsekkAzon VARCHAR(30)", "ElutaltOsszeg DOUBLE PRECISION", "Biztosito VARCHAR(255)",
                       "Tipus VARCHAR(5)", "Rogzitette INTEGER", "Felad INTEGER"})});
    Schema::addProvisionalTable(
        {QStringLiteral("D_BankSzamlaDijszedeshez"),
         db::utf8List({"id INTEGER", "Erteknap DATE", "szamlaszam INTEGER", "jogcim INTEGER"})});
    Schema::addProvisionalTable({QStringLiteral("D_Bank_Kivonat"),
                                 db::utf8List({"ID INTEGER", "Kivonat VARCHAR(50)", "Datum DATE"})});

    // From here on the columns are given by name alone, without types: this code reads them but
    // does not define the tables they belong to.
    Schema::readsColumns(QStringLiteral("felhaszn"),
                         {QStringLiteral("FKODJA"), QStringLiteral("FNEVE"), QStringLiteral("UKKOD")});
    Schema::readsColumns(QStringLiteral("Ugyfel"),
                         {QStringLiteral("UGKOD"), QStringLiteral("UGNEV"), QStringLiteral("UGISZAM"),
                          QStringLiteral("UGVAROS"), QStringLiteral("UGUTCA"), QStringLiteral("UGSZDAT"),
                          QStringLiteral("LevCIrsz"), QStringLiteral("LevCVaros"), QStringLiteral("LevCUtca"),
                          QStringLiteral("MegbízásiMegszűnt")});
    Schema::readsColumns(QStringLiteral("szotar"),
                         {QStringLiteral("AZON"), QStringLiteral("KOD"), QStringLiteral("NEV")});
}

}  // namespace kelvora::contracts
