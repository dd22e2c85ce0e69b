#include "clients/clientschema.h"

#include "db/schema.h"

namespace kelvora::clients {

namespace {
QStringList cols(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* c : list) out << QString::fromUtf8(c);
    return out;
}
}  // namespace

void registerClientSchema() {
    using db::IndexDef;
    using db::Schema;

    // One row per client. Rows are never removed: a client merged into another keeps its row
    // with torolt = 1.
    Schema::addTable(
        {QStringLiteral("Ugyfel"),
         cols({"UGKOD INTEGER NOT NULL PRIMARY KEY", "UGNEV VARCHAR(255)", "Magánszemély SMALLINT",
               "torolt SMALLINT DEFAULT 0",
               // permanent and mailing address
               "UGISZAM VARCHAR(10)", "UGVAROS VARCHAR(100)", "UGUTCA VARCHAR(255)", "cim_bejelent DATE",
               "LevCIrsz VARCHAR(10)", "LevCVaros VARCHAR(100)", "LevCUtca VARCHAR(255)",
               // contacts
               "UGPRTEL VARCHAR(255)", "UGMTEL VARCHAR(100)", "UGRTEL VARCHAR(100)", "Email VARCHAR(255)",
               // private person and identity document
               "UGSZDAT DATE", "SzületésiHely VARCHAR(100)", "LeánykoriNév VARCHAR(255)",
               "AnyjaNeve VARCHAR(255)", "Állampolgársága VARCHAR(50)", "UgAdoazonosito VARCHAR(20)",
               "OkiratTípus SMALLINT", "OkiratSzám VARCHAR(50)", "OkiratotKiállította VARCHAR(255)",
               // company
               "FőTevékenység VARCHAR(255)", "UgAdoszam VARCHAR(30)", "UgCegjegyzSzam VARCHAR(30)",
               "Székhelyek TEXT", "Képviselők TEXT", "Kézbesítők TEXT", "ugkamara VARCHAR(50)",
               // brokerage mandate
               "UGMBSZK DATE", "MegbízásiSorszáma INTEGER", "MegbízásiMegszűnt DATE",
               // agents and their shares (page agent layout)
               "UGUZKOT INTEGER", "UgUzkotResz1 DOUBLE PRECISION", "UgJutFentResz1 DOUBLE PRECISION",
               "UGUZKOT2 INTEGER", "UgUzkotResz2 DOUBLE PRECISION", "UgJutFentResz2 DOUBLE PRECISION",
               "UGUZKOT3 INTEGER", "UgUzkotResz3 DOUBLE PRECISION", "UgJutFentResz3 DOUBLE PRECISION",
               // personal data, classification, marketing
               "UGMHELY VARCHAR(255)", "UGBeo VARCHAR(100)", "UGFOGL VARCHAR(100)", "UGCsalÁll SMALLINT",
               "UGNévnap VARCHAR(50)", "UGHobbi VARCHAR(255)", "UGBANKSZAM VARCHAR(50)",
               "UGBankNeve VARCHAR(100)", "UGOSZT SMALLINT", "UGMEGMOD VARCHAR(255)", "UGMEGID TIMESTAMP",
               "UGMEGJ TEXT", "ugmarketing SMALLINT",
               // household income for loans
               "Ighavi_netto DOUBLE PRECISION", "Tarshavi_netto DOUBLE PRECISION",
               "Egyebjov DOUBLE PRECISION", "havikiadas DOUBLE PRECISION", "Pu_kot DOUBLE PRECISION",
               "jogviszony SMALLINT",
               // stamps
               "UGROGZIT INTEGER", "UGROGZDAT DATE", "UGUTMOD INTEGER", "UGUTMODDAT TIMESTAMP"})});
    Schema::addIndex(
        {QStringLiteral("ix_ugyfel_nev"), QStringLiteral("Ugyfel"), {QStringLiteral("UGNEV")}, true});
    // The similar-name search compares SOUNDEX codes; this index is on the code of the name
    // (the column list takes the expression as it stands: soundex() is immutable on both backends).
    Schema::addIndex(
        {QStringLiteral("ix_ugyfel_soundex"), QStringLiteral("Ugyfel"), {QStringLiteral("soundex(UGNEV)")}});
    Schema::addIndex({QStringLiteral("ix_ugyfel_megbsorsz"),
                      QStringLiteral("Ugyfel"),
                      {QStringLiteral("MegbízásiSorszáma")}});

    // The agents of a client in the grid agent layout: at most one row per agent.
    Schema::addTable(
        {QStringLiteral("D_UgyfelUzkot"),
         cols({"UgyfelID INTEGER NOT NULL", "UkKod INTEGER NOT NULL", "UzkotResz DOUBLE PRECISION"})});
    Schema::addIndex({QStringLiteral("ix_d_ugyfeluzkot_ugyfel"),
                      QStringLiteral("D_UgyfelUzkot"),
                      {QStringLiteral("UgyfelID"), QStringLiteral("UkKod")}});

    // What the client windows read of the agents.
    Schema::addTable(
        {QStringLiteral("Uzkot"), cols({"UKKOD INTEGER NOT NULL", "UKNEV VARCHAR(255)",
                                        "ÜkKódRégi VARCHAR(50)", "UKTITULUS VARCHAR(50)", "UKKILEP DATE"})});
    // Postal codes, provided with the database.
    Schema::addTable({QStringLiteral("Irányítószámok"), cols({"IrSzam INTEGER", "Varos VARCHAR(100)"})});
    Schema::addIndex({QStringLiteral("ix_iranyitoszamok_irszam"),
                      QStringLiteral("Irányítószámok"),
                      {QStringLiteral("IrSzam")}});
    // The contracts' client columns (policyholder and insured), which the duplicate merge rewrites.
    // The contract register owns the table (contracts/contractschema.cpp), with these two columns'
    // types and indexes; they are named here with the same types so that the client module's own
    // tests find them.
    Schema::addTable({QStringLiteral("szerzek"), cols({"SZERZODO INTEGER", "BIZTOTT INTEGER"})});
}

}  // namespace kelvora::clients
