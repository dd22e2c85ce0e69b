#include "clients/clientschema.h"

#include "db/schema.h"
#include "db/utf8list.h"
#include "masterdata/agentschema.h"

namespace kelvora::clients {

void registerClientSchema() {
    using db::IndexDef;
    using db::Schema;
    masterdata::registerAgentSchema();  // the clients' and agents' shared columns, the postal codes

    // One row per client. Rows are never removed: a client merged into another keeps its row
    // with torolt = 1.
    Schema::addTable(
        {QStringLiteral("Ugyfel"),
         db::utf8List(
             {"Magánszemély SMALLINT",
              // permanent and mailing address
              "cim_bejelent DATE", "LevCIrsz VARCHAR(10)", "LevCVaros VARCHAR(100)", "LevCUtca VARCHAR(255)",
              // contacts
              "UGPRTEL VARCHAR(255)", "UGMTEL VARCHAR(100)", "UGRTEL VARCHAR(100)", "Email VARCHAR(255)",
              // private person and identity document
              "SzületésiHely VARCHAR(100)", "LeánykoriNév VARCHAR(255)", "AnyjaNeve VARCHAR(255)",
              "Állampolgársága VARCHAR(50)", "UgAdoazonosito VARCHAR(20)", "OkiratTípus SMALLINT",
              "OkiratSzám VARCHAR(50)", "OkiratotKiállította VARCHAR(255)",
              // company
              "FőTevékenység VARCHAR(255)", "UgAdoszam VARCHAR(30)", "UgCegjegyzSzam VARCHAR(30)",
              "Székhelyek TEXT", "Képviselők TEXT", "Kézbesítők TEXT", "ugkamara VARCHAR(50)",
              // brokerage mandate
              "UGMBSZK DATE", "MegbízásiSorszáma INTEGER",
              // agents' shares (page agent layout)
              "UgUzkotResz1 DOUBLE PRECISION", "UgJutFentResz1 DOUBLE PRECISION",
              "UgUzkotResz2 DOUBLE PRECISION", "UgJutFentResz2 DOUBLE PRECISION",
              "UgUzkotResz3 DOUBLE PRECISION", "UgJutFentResz3 DOUBLE PRECISION",
              // personal data, classification, marketing
              "UGMHELY VARCHAR(255)", "UGBeo VARCHAR(100)", "UGFOGL VARCHAR(100)", "UGCsalÁll SMALLINT",
              "UGNévnap VARCHAR(50)", "UGHobbi VARCHAR(255)", "UGBankNeve VARCHAR(100)", "UGOSZT SMALLINT",
              "UGMEGMOD VARCHAR(255)", "UGMEGID TIMESTAMP", "UGMEGJ TEXT", "ugmarketing SMALLINT",
              // household income for loans
              "Ighavi_netto DOUBLE PRECISION", "Tarshavi_netto DOUBLE PRECISION", "Egyebjov DOUBLE PRECISION",
              "havikiadas DOUBLE PRECISION", "Pu_kot DOUBLE PRECISION", "jogviszony SMALLINT",
              // stamps
              "UGROGZIT INTEGER", "UGROGZDAT DATE", "UGUTMOD INTEGER", "UGUTMODDAT TIMESTAMP"})});
    Schema::readsColumns(
        QStringLiteral("Ugyfel"),
        {QStringLiteral("UGKOD"), QStringLiteral("UGNEV"), QStringLiteral("torolt"),
         QStringLiteral("UGISZAM"), QStringLiteral("UGVAROS"), QStringLiteral("UGUTCA"),
         QStringLiteral("UGSZDAT"), QStringLiteral("MegbízásiMegszűnt"), QStringLiteral("UGUZKOT"),
         QStringLiteral("UGUZKOT2"), QStringLiteral("UGUZKOT3"), QStringLiteral("UGBANKSZAM")});
    Schema::addIndex(
        {QStringLiteral("ix_ugyfel_nev"), QStringLiteral("Ugyfel"), {QStringLiteral("UGNEV")}, true});
    // The buyer lists read every client in name order: read from this index, not sorted each time.
    Schema::addIndex({QStringLiteral("ix_ugyfel_nev_kod"),
                      QStringLiteral("Ugyfel"),
                      {QStringLiteral("UGNEV"), QStringLiteral("UGKOD")}});
    // The similar-name search compares SOUNDEX codes; this index is on the code of the name
    // (the column list takes the expression as it stands: soundex() is immutable on both backends).
    Schema::addIndex(
        {QStringLiteral("ix_ugyfel_soundex"), QStringLiteral("Ugyfel"), {QStringLiteral("soundex(UGNEV)")}});
    Schema::addIndex({QStringLiteral("ix_ugyfel_megbsorsz"),
                      QStringLiteral("Ugyfel"),
                      {QStringLiteral("MegbízásiSorszáma")}});

    // The agents of a client in the grid agent layout: at most one row per agent.
    Schema::addTable({QStringLiteral("D_UgyfelUzkot"), db::utf8List({"UzkotResz DOUBLE PRECISION"})});
    Schema::readsColumns(QStringLiteral("D_UgyfelUzkot"),
                         {QStringLiteral("UgyfelID"), QStringLiteral("UkKod")});
    Schema::addIndex({QStringLiteral("ix_d_ugyfeluzkot_ugyfel"),
                      QStringLiteral("D_UgyfelUzkot"),
                      {QStringLiteral("UgyfelID"), QStringLiteral("UkKod")}});

    // What the client windows read of the agents.
    Schema::readsColumns(QStringLiteral("Uzkot"),
                         {QStringLiteral("UKKOD"), QStringLiteral("ÜkKódRégi"), QStringLiteral("UKNEV"),
                          QStringLiteral("UKKILEP"), QStringLiteral("UKTITULUS")});
    // Postal codes, provided with the database.
    Schema::readsColumns(QStringLiteral("Irányítószámok"),
                         {QStringLiteral("IrSzam"), QStringLiteral("Varos")});
    Schema::addIndex({QStringLiteral("ix_iranyitoszamok_irszam"),
                      QStringLiteral("Irányítószámok"),
                      {QStringLiteral("IrSzam")}});
    // The contracts' client columns (policyholder and insured), which the duplicate merge rewrites.
    // The contract register owns the table (contracts/core/contractschema.cpp), with these two columns'
    // types and indexes; they are named here with the same types so that the client module's own
    // tests find them.
    Schema::addProvisionalTable(
        {QStringLiteral("szerzek"), db::utf8List({"SZERZODO INTEGER", "BIZTOTT INTEGER"})});
}

}  // namespace kelvora::clients
