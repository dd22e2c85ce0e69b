#include "common/invoicing/invoicingschema.h"

#include "common/procedures/pickerschema.h"
#include "db/connection.h"
#include "db/rowversion.h"
#include "db/schema.h"
#include "db/utf8list.h"

namespace kelvora::invoicing {

namespace {
// Copy numbers a new database starts with; the invoice print repeats the header once per copy.
constexpr int kSzamokSzama = 100;

}  // namespace

void registerInvoicingSchema() {
    registerPickerSchema();  // the contracts, modes and code rows an invoice refers to
    using db::Schema;

    // Number blocks: the last number issued per year (text) and block (0 invoices, 1 cancellations).
    Schema::addTable(
        {QStringLiteral("SZLATOMB"),
         db::utf8List({"EV VARCHAR(4) NOT NULL", "SZLATOMB INTEGER NOT NULL", "SZLASZAM INTEGER"})});
    Schema::addIndex({QStringLiteral("ux_szlatomb_ev_tomb"),
                      QStringLiteral("SZLATOMB"),
                      {QStringLiteral("EV"), QStringLiteral("SZLATOMB")},
                      false,
                      true});

    Schema::addTable({QStringLiteral("SZLA"), db::utf8List({"AZON INTEGER NOT NULL PRIMARY KEY",
                                                            "SZLATIP INTEGER",
                                                            "SZLASZAM VARCHAR(30)",
                                                            "szlatomb INTEGER",
                                                            "GEP VARCHAR(10)",
                                                            "PARTNER INTEGER",
                                                            "PNEV VARCHAR(255)",
                                                            "PCIM TEXT",
                                                            "BANKSZLA INTEGER",
                                                            "FIZMOD INTEGER",
                                                            "SZKELT DATE",
                                                            "SZTELJ DATE",
                                                            "FIZHAT DATE",
                                                            "VALUTA INTEGER",
                                                            "ARFOLYAM DOUBLE PRECISION",
                                                            "NERT DOUBLE PRECISION",
                                                            "AFA DOUBLE PRECISION",
                                                            "BERT DOUBLE PRECISION",
                                                            "STATUSZ INTEGER",
                                                            "MEGJ TEXT",
                                                            "MELL TEXT",
                                                            "Folyamatos INTEGER",
                                                            "Egyenleg DOUBLE PRECISION",
                                                            "PORSZAG VARCHAR(100)",
                                                            "ADOSZAM VARCHAR(30)",
                                                            "PEUADOSZAM VARCHAR(30)",
                                                            "SEUADOSZAM VARCHAR(30)",
                                                            "BANKAZON INTEGER",
                                                            "KOVETEL DOUBLE PRECISION",
                                                            "TELJ INTEGER",
                                                            "KIEGY DATE",
                                                            "BefizOsszeg DOUBLE PRECISION",
                                                            "ugyint_batch INTEGER",
                                                            "FF INTEGER",
                                                            "MUNKAALLOMAS VARCHAR(100)",
                                                            "FOKKONYV_AZON INTEGER"})});

    // The invoice editor stores an invoice back over the version it read.
    db::versionTable(QStringLiteral("SZLA"));

    // An invoice's partner and its other invoices (the balance printed on it); a block's latest issue
    // date (the earliest date the next invoice may take); a workstation's unfinished invoice.
    Schema::addIndex(
        {QStringLiteral("ix_szla_partner"), QStringLiteral("SZLA"), {QStringLiteral("PARTNER")}});
    Schema::addIndex({QStringLiteral("ix_szla_tomb_kelt"),
                      QStringLiteral("SZLA"),
                      {QStringLiteral("szlatomb"), QStringLiteral("SZKELT")}});
    Schema::addIndex({QStringLiteral("ix_szla_gep_munkaallomas"),
                      QStringLiteral("SZLA"),
                      {QStringLiteral("GEP"), QStringLiteral("MUNKAALLOMAS")}});
    // The register lists the invoices of a span of fulfilment, issue or settlement dates. Over the
    // fulfilment dates the index carries what the list's order and its usual filters read (number,
    // workstation mark, buyer's name), so that the span's invoices are put in order from the index
    // alone and only the listed rows are read from the table. It replaces the index of the date
    // alone that an older database has.
    Schema::addRowMend(
        QStringLiteral("ix_szla_sztelj replaced by ix_szla_sztelj_lista"),
        [](db::Connection& c) { c.execute(QStringLiteral("DROP INDEX IF EXISTS ix_szla_sztelj")); });
    Schema::addIndex({QStringLiteral("ix_szla_sztelj_lista"),
                      QStringLiteral("SZLA"),
                      {QStringLiteral("SZTELJ"), QStringLiteral("SZLASZAM"), QStringLiteral("GEP"),
                       QStringLiteral("PNEV")}});
    for (const char* column : {"SZKELT", "KIEGY"})
        Schema::addIndex({QStringLiteral("ix_szla_%1").arg(QString::fromLatin1(column).toLower()),
                          QStringLiteral("SZLA"),
                          {QString::fromLatin1(column)}});

    Schema::addTable(
        {QStringLiteral("SZLASOR"),
         db::utf8List({"AZON INTEGER NOT NULL PRIMARY KEY", "SZLA INTEGER", "TETELSZAM INTEGER", "MEGN TEXT",
                       "ME INTEGER", "MENNY DOUBLE PRECISION", "AR DOUBLE PRECISION", "AFA INTEGER",
                       "NERT DOUBLE PRECISION", "AERT DOUBLE PRECISION", "BERT DOUBLE PRECISION",
                       "ALAPNERT DOUBLE PRECISION", "ALAPAERT DOUBLE PRECISION", "VTSZ VARCHAR(50)",
                       "CIKKSZ INTEGER", "SZS_DIJELOLEG INTEGER", "SZERZ_SZLA INTEGER", "SZERZID INTEGER",
                       "ugyint_tetel INTEGER"})});
    Schema::addIndex(
        {QStringLiteral("ix_szlasor_szla"), QStringLiteral("SZLASOR"), {QStringLiteral("SZLA")}});

    // Consecutive whole numbers 1, 2, 3 ...: the copy numbers of the invoice print.
    Schema::addTable({QStringLiteral("D_SZAMOK"), db::utf8List({"SZAM INTEGER NOT NULL PRIMARY KEY"})});
    Schema::addStartingRows(QStringLiteral("D_SZAMOK"), [](db::Connection& conn) {
        if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM D_SZAMOK")).toInt() > 0) return;
        for (int i = 1; i <= kSzamokSzama; ++i)
            conn.execute(QStringLiteral("INSERT INTO D_SZAMOK (SZAM) VALUES (?)"), {i});
    });

    // The company row and its bank accounts.
    Schema::addTable({QStringLiteral("CEG"),
                      db::utf8List({"KEZDO INTEGER", "SZLPLD INTEGER", "VALUTA INTEGER", "PNZ VARCHAR(20)",
                                    "NEV VARCHAR(255)", "IRSZ VARCHAR(10)", "VAROS VARCHAR(100)",
                                    "CIM VARCHAR(255)", "ADOSZAM VARCHAR(30)", "EUADOSZAM VARCHAR(30)"})});
    // The company data window stores the company row back over the version it showed.
    db::versionTable(QStringLiteral("CEG"));
    Schema::addTable({QStringLiteral("bankszla"), db::utf8List({"AZON INTEGER NOT NULL PRIMARY KEY",
                                                                "BANK INTEGER", "BSZLASZ VARCHAR(50)"})});
    // The company data window stores an account back over the version it listed.
    db::versionTable(QStringLiteral("bankszla"));

    // Templates of the invoices that recur every month, kept outside the program.
    Schema::addTable({QStringLiteral("szla_alap"), db::utf8List({"AZON INTEGER NOT NULL PRIMARY KEY",
                                                                 "aktiv INTEGER",
                                                                 "pnev VARCHAR(255)",
                                                                 "PARTNER INTEGER",
                                                                 "SZLATIP INTEGER",
                                                                 "BANKAZON INTEGER",
                                                                 "PNEV VARCHAR(255)",
                                                                 "PORSZAG VARCHAR(100)",
                                                                 "BANKSZLA INTEGER",
                                                                 "FIZMOD INTEGER",
                                                                 "TELJ INTEGER",
                                                                 "AFA DOUBLE PRECISION",
                                                                 "NERT DOUBLE PRECISION",
                                                                 "BERT DOUBLE PRECISION",
                                                                 "KOVETEL DOUBLE PRECISION",
                                                                 "STATUSZ INTEGER",
                                                                 "GEP VARCHAR(10)",
                                                                 "MEGJ TEXT",
                                                                 "MELL TEXT",
                                                                 "FF INTEGER",
                                                                 "SEUADOSZAM VARCHAR(30)",
                                                                 "PEUADOSZAM VARCHAR(30)",
                                                                 "VALUTA INTEGER",
                                                                 "ARFOLYAM DOUBLE PRECISION",
                                                                 "ugyint_batch INTEGER",
                                                                 "Folyamatos INTEGER"})});
    Schema::addTable(
        {QStringLiteral("szlasor_alap"),
         db::utf8List({"azon INTEGER NOT NULL PRIMARY KEY", "szla INTEGER", "TETELSZAM INTEGER", "MEGN TEXT",
                       "ME INTEGER", "MENNY DOUBLE PRECISION", "AR DOUBLE PRECISION", "AFA INTEGER",
                       "NERT DOUBLE PRECISION", "AERT DOUBLE PRECISION", "BERT DOUBLE PRECISION",
                       "ALAPNERT DOUBLE PRECISION", "ALAPAERT DOUBLE PRECISION", "VTSZ VARCHAR(50)",
                       "CIKKSZ INTEGER", "SZS_DIJELOLEG INTEGER", "SZERZ_SZLA INTEGER", "SZERZID INTEGER",
                       "ugyint_tetel INTEGER"})});

    // The article master: what an invoice line can be made from.
    Schema::addTable(
        {QStringLiteral("d_cikk"),
         db::utf8List({"AZON INTEGER", "MEGN TEXT", "CIKKCSOP INTEGER", "me INTEGER", "AFA INTEGER",
                       "AR DOUBLE PRECISION", "SZJ VARCHAR(50)", "tipus INTEGER"})});
    // The article master's window stores an article back over the version it listed.
    db::versionTable(QStringLiteral("d_cikk"));

    // The code table is keyed by AZON wherever invoices and the bank titles refer to it, without
    // the kind: the key is unique over the whole table. A database that holds one AZON twice keeps
    // it on the first entry (the lowest ID); the later ones get new numbers above every one in use.
    Schema::readsColumns(QStringLiteral("szotar"), {QStringLiteral("AZON"), QStringLiteral("ID")});
    Schema::addRowMend(QStringLiteral("szotar unique AZON"), [](db::Connection& conn) {
        conn.execute(QStringLiteral("DROP INDEX IF EXISTS ix_szotar_azon"));
        conn.execute(
            QStringLiteral("UPDATE szotar SET AZON = (SELECT MAX(M.AZON) FROM szotar M) + ID, %1 WHERE "
                           "EXISTS (SELECT 1 FROM szotar E WHERE E.AZON = szotar.AZON AND E.ID < szotar.ID)")
                .arg(db::rowVersionBump()));
    });
    Schema::addIndex(
        {QStringLiteral("ux_szotar_azon"), QStringLiteral("szotar"), {QStringLiteral("AZON")}, false, true});

    // What an invoice line can invoice, and where its print texts come from.
    Schema::addTable(
        {QStringLiteral("biztosit"),
         db::utf8List({"BiztNeve VARCHAR(255)", "ADOSZAM VARCHAR(30)", "EUADOSZAM VARCHAR(30)"})});
    Schema::readsColumns(QStringLiteral("biztosit"), {QStringLiteral("BiztKod")});
    Schema::addProvisionalTable(
        {QStringLiteral("szerzek"), db::utf8List({"MODOZAT INTEGER", "BIZTOSIT INTEGER"})});
    // The contract window stores a contract back over the version it opened; every module that
    // changes a contract moves the version.
    db::versionTable(QStringLiteral("szerzek"));
    Schema::readsColumns(QStringLiteral("szerzek"), {QStringLiteral("Szerződéssorszám"),
                                                     QStringLiteral("RENDSZAM"), QStringLiteral("KTVSZAM")});
    Schema::readsColumns(QStringLiteral("modozat"), {QStringLiteral("ModKod"), QStringLiteral("ModNeve")});
    Schema::addTable({QStringLiteral("d_dijeloiras"),
                      db::utf8List({"DE_ID INTEGER", "DE_TIPUS INTEGER", "DE_SZLA INTEGER",
                                    "DE_SZERZID INTEGER", "DE_KEZD DATE", "DE_VEG DATE"})});
    // The notices window stores a changed notice back over the version it listed; issuing a notice,
    // freeing it and cancelling it move the version.
    db::versionTable(QStringLiteral("d_dijeloiras"));
    Schema::addProvisionalTable({QStringLiteral("D_SZERZ_SZLAK"),
                                 db::utf8List({"ID INTEGER", "SZERZID INTEGER", "SZLASZAM VARCHAR(30)",
                                               "IDOSZAKTOL DATE", "IDOSZAKIG DATE"})});
    Schema::addTable({QStringLiteral("d_befizetesek"),
                      db::utf8List({"id IDENTITY", "csekkazon VARCHAR(30)", "Biztosito VARCHAR(255)",
                                    "modozat VARCHAR(255)", "rendszam VARCHAR(20)", "ajanlatszam VARCHAR(50)",
                                    "ktvszam VARCHAR(50)"})});
}

}  // namespace kelvora::invoicing
