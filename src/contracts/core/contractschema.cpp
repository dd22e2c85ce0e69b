/*
 * Describes to db::Schema the tables the contract window works with, and derives part of the
 * szerzek columns from the field table. Registration asks szerzekOszlopok for the contract's
 * columns; it starts from a hand-written list and lets storedFieldColumns append the stored fields
 * whose column the list lacks, typed by their conversion. An index is registered after the table
 * it belongs to. The cancellation reasons sit in one array that both torlesOkKezdoSorok and the
 * starting rows read; the rows are inserted by a callback that is handed its connection.
 */
#include "contracts/core/contractschema.h"

#include "common/rules/fieldtable.h"
#include "contracts/core/contractfields.h"
#include "db/connection.h"
#include "db/schema.h"
#include "db/utf8list.h"

namespace kelvora::contracts {

namespace {
QStringList cols(std::initializer_list<const char*> list) {
    return db::utf8List(list);
}
// Takes the column list by value so that the temporary lists built by the callers are moved on and
// not copied.
void index(const char* name, const char* table, QStringList columns) {
    db::Schema::addIndex({QString::fromUtf8(name), QString::fromUtf8(table), std::move(columns)});
}

// Inserted in this order into an empty D_TorlesOkok, whose ID the database numbers. Reordering the
// array changes which reason gets which ID in a new database and leaves the existing ones as they
// are.
const char* const kTorlesOkok[] = {"nem ismert", "érdekmúlás", "évfordulóra történő felmondás",
                                   "díjnemfizetés"};
}  // namespace

// The array is static, so the caller must not free it. It has no closing null pointer, so the
// number written to count (4 here) is the only bound for a loop; count may be null when the caller
// needs no bound.
const char* const* torlesOkKezdoSorok(int* count) {
    if (count) *count = int(std::size(kTorlesOkok));
    return kTorlesOkok;
}

// Walks the table in its order and collects "name TYPE" texts for the columns still to be made.
// The names already taken are kept in lower case in nevek, which starts with the declared ones and
// grows with each column added.
QStringList storedFieldColumns(const FieldTable& table, const QStringList& declared) {
    QStringList nevek;
    // The name is the part before the first space: "KTVSZAM VARCHAR(50)" is kept as "ktvszam", so
    // a field whose column is written "KtvSzam" counts as declared.
    for (const QString& d : declared) nevek << d.section(QLatin1Char(' '), 0, 0).toLower();
    QStringList out;
    for (const FieldSpec& f : table) {
        const QString oszlop = QString::fromUtf8(f.column);
        // Both positions must be 0 for a field to count as not stored: one with store position 0
        // and change position 12 still needs its column, because the change writes it.
        if ((f.storePosition == 0 && f.changePosition == 0) || oszlop.isEmpty() ||
            nevek.contains(oszlop.toLower()) || oszlop == QLatin1String("ChangeValidFrom"))
            continue;
        QString tipus;
        switch (f.conversion) {
            case Conversion::Text:
            case Conversion::TextOrNull:
                // A maxLength of 30 gives VARCHAR(30), and 0 gives VARCHAR(255). TextOrNull needs
                // no type of its own, as the columns made here are all without NOT NULL.
                tipus = QStringLiteral("VARCHAR(%1)").arg(f.maxLength > 0 ? f.maxLength : 255);
                break;
            case Conversion::Date:
                tipus = QStringLiteral("DATE");
                break;
            case Conversion::DateTime:
                tipus = QStringLiteral("TIMESTAMP");
                break;
            case Conversion::Number:
            case Conversion::AmountComma:
            case Conversion::AmountPoint:
                // Both amount conversions share the column type of a plain number, so the
                // difference between them does not reach the database.
                tipus = QStringLiteral("DOUBLE PRECISION");
                break;
            // Takes every conversion not named above, WholeNumber among them. A conversion added
            // later also lands here without a compiler warning, so it needs its own case if its
            // values are not whole numbers.
            default:
                tipus = QStringLiteral("INTEGER");
        }
        // Recorded at once so that a later field with the same column is skipped. A column name
        // twice in one table would be refused by the database; the first field in the table
        // therefore decides the type.
        nevek << oszlop.toLower();
        out << oszlop + QLatin1Char(' ') + tipus;
    }
    return out;
}

QStringList szerzekOszlopok() {
    // An entry here wins over the field table: changing a field's conversion or maxLength leaves
    // its column as it is written in this list, so both places have to be changed together. Each
    // entry must keep the form "name TYPE" with one space after the name, since storedFieldColumns
    // cuts the name off there.
    const QStringList deklaralt = cols({"Szerződéssorszám IDENTITY",
                                        "ROGZUI INTEGER",
                                        "ROGZDAT DATE",
                                        "Állapot INTEGER",
                                        "SZERZEK_TIPUS SMALLINT",
                                        "modozat INTEGER",
                                        "biztosit INTEGER",
                                        "KTVSZAM VARCHAR(50)",
                                        "AJSZAM VARCHAR(50)",
                                        "EDCsekk VARCHAR(50)",
                                        "KEZDET DATE",
                                        "Lejár DATE",
                                        "storno DATE",
                                        "TorlesOka INTEGER",
                                        "EDIJ DOUBLE PRECISION",
                                        "BEFDIJ DOUBLE PRECISION",
                                        "BOSSZEG DOUBLE PRECISION",
                                        "SZERZODO INTEGER",
                                        "BIZTOTT INTEGER",
                                        "FIZMOD SMALLINT",
                                        "FIZUTEM SMALLINT",
                                        "UZKOTO1 INTEGER",
                                        "JUTSZAZ1 DOUBLE PRECISION",
                                        "UZKOTO2 INTEGER",
                                        "JUTSZAZ2 DOUBLE PRECISION",
                                        "UZKOTO3 INTEGER",
                                        "JUTSZAZ3 DOUBLE PRECISION",
                                        "JutSzFent1 DOUBLE PRECISION",
                                        "JutSzFent2 DOUBLE PRECISION",
                                        "JutSzFent3 DOUBLE PRECISION",
                                        "RENDSZAM VARCHAR(20)",
                                        "ELETEVFU VARCHAR(50)",
                                        "Alvázszám VARCHAR(50)",
                                        "BMbesorolas VARCHAR(10)",
                                        "KockVisHelye VARCHAR(255)",
                                        "TARTAM INTEGER",
                                        "MELLEKLET TEXT",
                                        "melleklet_old TEXT",
                                        "Díjatszedjük SMALLINT",
                                        "Díjfizetéskezdete DATE",
                                        "LízingAzonosító VARCHAR(50)",
                                        "JutÉrvKezd DATE",
                                        "Onresz VARCHAR(20)",
                                        "OnreszFt VARCHAR(20)",
                                        "Finanszírozó INTEGER",
                                        "FájlAzonosító VARCHAR(255)",
                                        "LizingKezdet DATE",
                                        "LizingVege DATE",
                                        "NyugtaSzam VARCHAR(50)",
                                        "Tarifaazonosito VARCHAR(50)",
                                        "SZ_EVFORD INTEGER",
                                        "EvforduloDatum DATE",
                                        "MABISZdij DOUBLE PRECISION",
                                        "DijRendezveIg DATE",
                                        "AktualisFizUtemSzDij DOUBLE PRECISION",
                                        "Sz_szJutTipus INTEGER",
                                        "flotta SMALLINT",
                                        "HITELCEL SMALLINT",
                                        "KAMAT_PER SMALLINT",
                                        "HITEL_KAMAT SMALLINT",
                                        "HITEL_LTP SMALLINT",
                                        "HITEL_ELET SMALLINT",
                                        "HITEL_DEV SMALLINT",
                                        "HITEL_DEVF SMALLINT",
                                        "jutment SMALLINT",
                                        "karperev VARCHAR(50)",
                                        "UgyintDij DOUBLE PRECISION",
                                        "alairas DATE",
                                        "Leadas DATE",
                                        "EBeerkezett DATE",
                                        "PBeerkezett DATE",
                                        "FenykepErkezett DATE",
                                        "SMSjutalek SMALLINT",
                                        "Nyilatkozat INTEGER"});
    // Only contractFields() is searched for further columns. A column that no field stores, such
    // as ROGZDAT, which the store's code fills, has to be named in the list above.
    return deklaralt + storedFieldColumns(contractFields(), deklaralt);
}

// Takes no connection and returns no result; the only SQL written out here is in the starting-rows
// callback.
void registerContractSchema() {
    using db::Schema;

    // One row per contract. The key is numbered by the database; the columns are the ones the
    // contract store writes and the contract window shows.
    Schema::addTable({QStringLiteral("szerzek"), szerzekOszlopok()});
    // Separate indexes, because a combined one would not serve a search by BIZTOTT or KTVSZAM
    // alone.
    index("ix_szerzek_szerzodo", "szerzek", {QStringLiteral("SZERZODO")});
    index("ix_szerzek_biztott", "szerzek", {QStringLiteral("BIZTOTT")});
    index("ix_szerzek_ktvszam", "szerzek", {QStringLiteral("KTVSZAM")});

    // The agents of a contract kept in the agents list, with their commission share in per cent.
    Schema::addTable({QStringLiteral("d_szerzuzkot"),
                      cols({"Sorszam IDENTITY", "SzerzID INTEGER NOT NULL", "UkKod INTEGER NOT NULL",
                            "UkResz DOUBLE PRECISION", "Allapot INTEGER DEFAULT 1"})});
    index("ix_d_szerzuzkot_szerz", "d_szerzuzkot", {QStringLiteral("SzerzID")});

    // Which required attachments of a contract have arrived (Allapot 1).
    Schema::addTable(
        {QStringLiteral("D_SzerzMellekletek"),
         cols({"Azonosito INTEGER NOT NULL", "MellekletID INTEGER NOT NULL", "Allapot INTEGER"})});
    // The table has no key of its own, so a row is found by contract and attachment together. With
    // Azonosito first, the index also serves reading all attachments of one contract, but not a
    // search by MellekletID alone.
    index("ix_d_szerzmellekletek", "D_SzerzMellekletek",
          {QStringLiteral("Azonosito"), QStringLiteral("MellekletID")});

    // The fleet lines of a contract: one vehicle each, numbered highest plus one by the store.
    Schema::addTable(
        {QStringLiteral("d_gepj_szerz"),
         cols({"id INTEGER NOT NULL PRIMARY KEY", "szerz INTEGER", "d_gepj INTEGER", "edij DOUBLE PRECISION",
               "kezdet DATE", "storno DATE", "onreszszaz DOUBLE PRECISION", "onreszft DOUBLE PRECISION",
               "lizingazon VARCHAR(50)", "lejar DATE", "megj VARCHAR(255)", "b_ktvszam VARCHAR(50)"})});

    // The commission invoices of a contract. kszlaid: 0 on an ordinary row, on a storno row the
    // id of the row it cancels.
    Schema::addTable({QStringLiteral("d_szerz_szlak"),
                      cols({"id IDENTITY", "szerzid INTEGER", "szlaszam VARCHAR(30)", "idoszaktol DATE",
                            "idoszakig DATE", "osszeg DOUBLE PRECISION", "valuta INTEGER",
                            "jutszaz DOUBLE PRECISION", "jutosszeg DOUBLE PRECISION", "jvaluta INTEGER",
                            "arfolyam DOUBLE PRECISION", "kszlaid INTEGER DEFAULT 0"})});
    index("ix_d_szerz_szlak_szerz", "d_szerz_szlak", {QStringLiteral("szerzid")});
    // Serves the way from an invoice to its storno: if row 9 cancels row 7, row 9 has kszlaid 7,
    // and a search for kszlaid 7 finds it.
    index("ix_d_szerz_szlak_kszla", "d_szerz_szlak", {QStringLiteral("kszlaid")});

    // Cancellation reasons, with each reason's code at the insurers that have one.
    Schema::addTable({QStringLiteral("D_TorlesOkok"),
                      cols({"ID IDENTITY", "Megnevezes VARCHAR(255) NOT NULL", "AHBkod VARCHAR(10)",
                            "GeneraliKod VARCHAR(10)", "AEGONkod VARCHAR(10)", "GroupamaKod VARCHAR(10)",
                            "UnionKod VARCHAR(10)", "UniqaKod VARCHAR(10)", "KBEkod VARCHAR(10)"})});
    Schema::addStartingRows(QStringLiteral("D_TorlesOkok"), [](db::Connection& conn) {
        // One existing row is enough to insert nothing, so reasons that were renamed or deleted do
        // not come back. A reason added to kTorlesOkok likewise reaches only databases where this
        // table is still empty.
        if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM D_TorlesOkok")).toInt() > 0) return;
        // Only the name is given: the database numbers ID, and the insurers' code columns stay
        // null.
        for (const char* ok : kTorlesOkok)
            conn.execute(QStringLiteral("INSERT INTO D_TorlesOkok (Megnevezes) VALUES (?)"),
                         {QString::fromUtf8(ok)});
    });

    // What the window reads of its neighbours' tables.
    Schema::addTable(
        {QStringLiteral("d_gepj"),
         cols({"id INTEGER", "rendszam VARCHAR(20)", "alvazszam VARCHAR(50)", "fajta VARCHAR(100)",
               "tipus VARCHAR(100)", "ertek DOUBLE PRECISION", "ccm INTEGER", "szszem INTEGER",
               "gyev INTEGER", "teherbiras DOUBLE PRECISION", "forghely DATE"})});
    // FoBiztosito is kept as text but FoModozat as a number, so a query has to bind each with its
    // own type.
    Schema::addTable({QStringLiteral("D_Mellekletek"),
                      cols({"ID INTEGER", "Megnevezes VARCHAR(255)", "FoBiztosito VARCHAR(20)",
                            "FoModozat INTEGER", "Kotelezo SMALLINT", "MindenModozat SMALLINT"})});
    Schema::addTable({QStringLiteral("D_NyilatkozatTipusok"), cols({"ID INTEGER", "Leiras VARCHAR(255)"})});
    // The arrears items belong to the premium arrears follow-up; the editor lists them.
    Schema::addProvisionalTable(
        {QStringLiteral("d_intervencio"),
         cols({"KtvSzam VARCHAR(100)", "Betoltve DATE", "NemFizNapok VARCHAR(50)",
               "DijHatralek DOUBLE PRECISION", "ElintezesStatusz SMALLINT", "ElintezesDatum DATE"})});
    Schema::addTable({QStringLiteral("d_dijeloiras"), cols({"DE_OSSZEG DOUBLE PRECISION"})});
    // A SUM over BefizOsszeg is null, not 0, when no row matches, and the column itself may hold
    // nulls.
    Schema::addTable({QStringLiteral("d_befizetesek"),
                      cols({"Szlasor_azon INTEGER", "BefizDatum DATE", "BefizOsszeg DOUBLE PRECISION"})});
    Schema::addTable({QStringLiteral("D_IKTAT"), cols({"ELERESI_UT VARCHAR(255)", "FNEV VARCHAR(255)"})});
}

}  // namespace kelvora::contracts
