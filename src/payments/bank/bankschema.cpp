#include "payments/bank/bankschema.h"

#include "db/connection.h"
#include "db/rowversion.h"
#include "db/schema.h"
#include "db/utf8list.h"
#include "payments/bank/bankprocedures.h"
#include "payments/bank/bankviews.h"

namespace kelvora::payments {

void registerBankSchema() {
    using db::Schema;

    // One row per bank statement of an account.
    Schema::addTable(
        {QStringLiteral("D_Bank_Kivonat"),
         db::utf8List({"ID IDENTITY", "kivonat VARCHAR(50)", "datum DATE", "nyito DOUBLE PRECISION",
                       "zaro DOUBLE PRECISION", "bankszla_id INTEGER"})});
    // The statement's header, the items and the breakdown rows are stored back by the bank windows'
    // editors over the version they read.
    db::versionTable(QStringLiteral("D_Bank_Kivonat"));
    db::versionTable(QStringLiteral("D_BankSzamlaDijszedeshez"));
    db::versionTable(QStringLiteral("d_befizetesek"));
    db::versionTable(QStringLiteral("D_tovabbutalasok"));
    Schema::addIndex({QStringLiteral("ix_d_bank_kivonat_szla"),
                      QStringLiteral("D_Bank_Kivonat"),
                      {QStringLiteral("bankszla_id")}});

    // One row per line of a statement; its running number is unique within the statement.
    Schema::addTable(
        {QStringLiteral("D_BankSzamlaDijszedeshez"),
         db::utf8List({"ID IDENTITY", "Szamlaszam INTEGER", "KivonatSzam VARCHAR(50)", "Sorszam INTEGER",
                       "Osszeg DOUBLE PRECISION", "UjEgyenleg DOUBLE PRECISION", "Rogzitette INTEGER",
                       "RogzDat TIMESTAMP", "Erteknap DATE", "Betoltve SMALLINT DEFAULT 0", "Jogcim INTEGER",
                       "Ptipus SMALLINT", "Pneve VARCHAR(255)", "FOKKONYV_AZON INTEGER"})});
    // Every item is written again after it is stored (closed, stamped by the ledger export): on
    // PostgreSQL its pages keep half their room, so that the new version stays on the page and
    // the indexes are not written again.
    Schema::addRowMend(QStringLiteral("bank item pages keep room for their stamps"), [](db::Connection& c) {
        if (c.backend() != db::Backend::PostgreSQL) return;
        const QVariant options =
            c.scalar(QStringLiteral("SELECT array_to_string(reloptions, ',') FROM pg_class WHERE oid = "
                                    "to_regclass(current_schema() || '.d_bankszamladijszedeshez')"));
        if (options.toString().contains(QLatin1String("fillfactor=50"))) return;
        c.execute(QStringLiteral("ALTER TABLE D_BankSzamlaDijszedeshez SET (fillfactor = 50)"));
    });
    Schema::addIndex({QStringLiteral("ux_d_bankszamladijszedeshez_sorszam"),
                      QStringLiteral("D_BankSzamlaDijszedeshez"),
                      {QStringLiteral("Szamlaszam"), QStringLiteral("Sorszam")},
                      false,
                      true});

    // The bank family of the payments received (the key, the cheque and the contract columns
    // belong to the invoicing rules below this subsystem).
    Schema::addTable({QStringLiteral("d_befizetesek"), db::utf8List({"SzerzodoNeve VARCHAR(255)",
                                                                     "SzerzCimIrszam INTEGER",
                                                                     "SzerzCimVaros VARCHAR(100)",
                                                                     "SzerzCimUtca VARCHAR(255)",
                                                                     "Befizetett DOUBLE PRECISION",
                                                                     "DijElolegKelvoraban DOUBLE PRECISION",
                                                                     "MABISZdij DOUBLE PRECISION",
                                                                     "BefizetesDatum DATE",
                                                                     "Feldolgozas TIMESTAMP",
                                                                     "Lezart SMALLINT",
                                                                     "Felad INTEGER",
                                                                     "BankkivonatAzon VARCHAR(50)",
                                                                     "BankkivonatDatum DATE",
                                                                     "BankkivonatID INTEGER",
                                                                     "Tipus VARCHAR(1)",
                                                                     "Rogzitette INTEGER",
                                                                     "rogzdat DATE",
                                                                     "KockKezd DATE",
                                                                     "Kereskedo VARCHAR(100)",
                                                                     "SzlaAzon INTEGER"})});
    Schema::readsColumns(QStringLiteral("d_befizetesek"),
                         {QStringLiteral("ID"), QStringLiteral("CsekkAzon"), QStringLiteral("Biztosito"),
                          QStringLiteral("Modozat"), QStringLiteral("Rendszam"), QStringLiteral("KtvSzam"),
                          QStringLiteral("Ajanlatszam")});
    Schema::addIndex({QStringLiteral("ix_d_befizetesek_bankkivonatid"),
                      QStringLiteral("d_befizetesek"),
                      {QStringLiteral("BankkivonatID")}});
    // The cheque balance list of a range of first payments reads the cheques paid in the range, and
    // each one's first payment, from the indexes alone.
    Schema::addIndex({QStringLiteral("ix_d_befizetesek_befizetesdatum"),
                      QStringLiteral("d_befizetesek"),
                      {QStringLiteral("BefizetesDatum"), QStringLiteral("CsekkAzon")}});
    Schema::addIndex({QStringLiteral("ix_d_befizetesek_csekk_befizetesdatum"),
                      QStringLiteral("d_befizetesek"),
                      {QStringLiteral("CsekkAzon"), QStringLiteral("BefizetesDatum")}});
    // A cheque's received total is read from the index alone.
    Schema::addIndex({QStringLiteral("ix_d_befizetesek_csekk_tipus_osszeg"),
                      QStringLiteral("d_befizetesek"),
                      {QStringLiteral("CsekkAzon"), QStringLiteral("Tipus"), QStringLiteral("Befizetett")}});
    // The open-payment list looks payments up by the folded client name without its blanks and by
    // the folded insurer name.
    Schema::addDerivedColumn({QStringLiteral("d_befizetesek"), QStringLiteral("SzerzodoNeve_blankless_fold"),
                              QStringLiteral("hu_fold(REPLACE({SzerzodoNeve}, ' ', ''))")});
    Schema::addIndex({QStringLiteral("ix_d_befizetesek_nev"),
                      QStringLiteral("d_befizetesek"),
                      {QStringLiteral("SzerzodoNeve_blankless_fold")}});
    // The payment search finds payments by the beginning of the folded client name.
    Schema::addIndex({QStringLiteral("ix_d_befizetesek_nev_fold"),
                      QStringLiteral("d_befizetesek"),
                      {QStringLiteral("hu_fold(SzerzodoNeve)")}});
    // An insurer's payments are grouped by cheque and type, with everything the list shows, from the
    // index alone, in its order.
    Schema::addIndex({QStringLiteral("ix_d_befizetesek_biztosito_csekk"),
                      QStringLiteral("d_befizetesek"),
                      {QStringLiteral("hu_fold(Biztosito)"), QStringLiteral("CsekkAzon"),
                       QStringLiteral("Tipus"), QStringLiteral("Befizetett"), QStringLiteral("Biztosito"),
                       QStringLiteral("SzerzodoNeve"), QStringLiteral("ID")}});
    // An insurer's payments in the open-payment list's order (the holder's Hungarian order, then
    // cheque and type), with everything the list reads of them, from the index alone: the list read
    // in parts has its first rows before its later ones are read.
    Schema::addIndex({QStringLiteral("ix_d_befizetesek_biztosito_nev"),
                      QStringLiteral("d_befizetesek"),
                      {QStringLiteral("hu_fold(Biztosito)"), QStringLiteral("hu_order(SzerzodoNeve)"),
                       QStringLiteral("CsekkAzon"), QStringLiteral("Tipus"), QStringLiteral("Befizetett"),
                       QStringLiteral("Biztosito"), QStringLiteral("ID")}});

    // One row per part of a payment passed on to an insurer.
    Schema::addTable({QStringLiteral("D_tovabbutalasok"), db::utf8List({"ID IDENTITY",
                                                                        "CsekkAzon VARCHAR(30)",
                                                                        "Biztosito VARCHAR(255)",
                                                                        "Modozat VARCHAR(255)",
                                                                        "Rendszam VARCHAR(20)",
                                                                        "SzerzodoNeve VARCHAR(255)",
                                                                        "SzerzCimIrszam INTEGER",
                                                                        "SzerzCimVaros VARCHAR(100)",
                                                                        "SzerzCimUtca VARCHAR(255)",
                                                                        "KtvSzam VARCHAR(50)",
                                                                        "Ajanlatszam VARCHAR(50)",
                                                                        "elutaltosszeg DOUBLE PRECISION",
                                                                        "MABISZdij DOUBLE PRECISION",
                                                                        "BefizetesDatum DATE",
                                                                        "Feldolgozas SMALLINT",
                                                                        "Lezart SMALLINT",
                                                                        "Felad INTEGER",
                                                                        "tovabbutal INTEGER",
                                                                        "tovabbutaldatum DATE",
                                                                        "Tipus VARCHAR(1)",
                                                                        "Rogzitette INTEGER",
                                                                        "rogzdat DATE"})});
    // The payment search finds the forwardings of a client by the folded name.
    Schema::addIndex({QStringLiteral("ix_d_tovabbutalasok_nev_fold"),
                      QStringLiteral("D_tovabbutalasok"),
                      {QStringLiteral("hu_fold(SzerzodoNeve)")}});
    Schema::addIndex({QStringLiteral("ix_d_tovabbutalasok_felad"),
                      QStringLiteral("D_tovabbutalasok"),
                      {QStringLiteral("Felad")}});
    // A cheque's forwarded total is read from the index alone; it replaces the index of the cheque
    // and type without the amount.
    Schema::addRowMend(QStringLiteral("D_tovabbutalasok forwarded totals index"), [](db::Connection& conn) {
        conn.execute(QStringLiteral("DROP INDEX IF EXISTS ix_d_tovabbutalasok_csekk_tipus"));
    });
    Schema::addIndex(
        {QStringLiteral("ix_d_tovabbutalasok_csekk_tipus_osszeg"),
         QStringLiteral("D_tovabbutalasok"),
         {QStringLiteral("CsekkAzon"), QStringLiteral("Tipus"), QStringLiteral("elutaltosszeg")}});

    // The working payer list's columns that the older window's matching and batches write.
    Schema::addTable(
        {QStringLiteral("D_BefizetokOsszevontLista"), db::utf8List({"ID IDENTITY",
                                                                    "oszlop2 VARCHAR(50)",
                                                                    "Tipus INTEGER",
                                                                    "AZONOSITO INTEGER",
                                                                    "biztosito VARCHAR(255)",
                                                                    "modozat VARCHAR(100)",
                                                                    "rendszam VARCHAR(20)",
                                                                    "szerzodoneve VARCHAR(255)",
                                                                    "szerzcimirszam INTEGER",
                                                                    "szerzcimvaros VARCHAR(100)",
                                                                    "szerzcimutca VARCHAR(255)",
                                                                    "ktvszam VARCHAR(50)",
                                                                    "ajanlatszam VARCHAR(50)",
                                                                    "ugyfelid INTEGER",
                                                                    "dijeloleg DOUBLE PRECISION",
                                                                    "elutaltosszeg DOUBLE PRECISION",
                                                                    "UgyintezesiDij DOUBLE PRECISION",
                                                                    "BANKKIVONATID INTEGER",
                                                                    "FELAD INTEGER",
                                                                    "JutalekElutalva TIMESTAMP",
                                                                    "Jbankkivonatid INTEGER",
                                                                    "tovabbutal INTEGER",
                                                                    "tovabbutaldatum TIMESTAMP",
                                                                    "lezart SMALLINT",
                                                                    "befizetesdatum DATE",
                                                                    "BANKDATUM DATE",
                                                                    "kitoltesdatuma TIMESTAMP"})});
    // The payer balances (banki_egyenleg) are summed per identifier and joined to the payer rows by
    // it: without the index the embedded database reads every balance for each payer row listed.
    Schema::addIndex({QStringLiteral("ix_d_befizetokosszevontlista_oszlop2"),
                      QStringLiteral("D_BefizetokOsszevontLista"),
                      {QStringLiteral("oszlop2")}});
    // The payer list of an outgoing item offers the payer rows of the chosen insurer.
    Schema::addIndex({QStringLiteral("ix_d_befizetokosszevontlista_biztosito"),
                      QStringLiteral("D_BefizetokOsszevontLista"),
                      {QStringLiteral("biztosito")}});
    // A new outgoing item's payer list of an insurer walks the insurer's rows in its order (the
    // payer's Hungarian order, then the row).
    Schema::addIndex(
        {QStringLiteral("ix_d_befizetokosszevontlista_biztosito_nev"),
         QStringLiteral("D_BefizetokOsszevontLista"),
         {QStringLiteral("biztosito"), QStringLiteral("hu_order(szerzodoneve)"), QStringLiteral("ID")}});

    // The handling-fee invoices: their batch, settlement date and seller's EU tax number; the
    // article catalogue's handling-fee article (the catalogue's owner is not part of the program yet).
    Schema::addTable({QStringLiteral("SZLA"),
                      db::utf8List({"ugyint_batch INTEGER", "KIEGY DATE", "SEUADOSZAM VARCHAR(30)"})});
    Schema::addProvisionalTable({QStringLiteral("SZLA"), db::utf8List({"KOVETEL DOUBLE PRECISION"})});
    // The premium-notice cheques whose identifier the payment list shows.
    Schema::addProvisionalTable(
        {QStringLiteral("CSEKK_FEJ"), db::utf8List({"AZON INTEGER", "CSEKK_AZON VARCHAR(50)"})});
    Schema::addProvisionalTable(
        {QStringLiteral("d_cikk"),
         db::utf8List({"AZON INTEGER", "MEGN TEXT", "me INTEGER", "AFA INTEGER", "tipus INTEGER"})});

    // What the bank windows read of the tables of other subsystems.
    Schema::readsColumns(QStringLiteral("bankszla"),
                         {QStringLiteral("AZON"), QStringLiteral("BSZLASZ"), QStringLiteral("BANK")});
    Schema::readsColumns(
        QStringLiteral("szotar"),
        {QStringLiteral("AZON"), QStringLiteral("TKOD"), QStringLiteral("KOD"), QStringLiteral("NEV"),
         QStringLiteral("ERTEK"), QStringLiteral("TartozikSzamla"), QStringLiteral("KovetelSzamla")});

    // Both stamps carry the time of day (an older database declared them as dates).
    Schema::mendColumnType(QStringLiteral("d_befizetesek"), QStringLiteral("Feldolgozas"));
    Schema::mendColumnType(QStringLiteral("D_BefizetokOsszevontLista"), QStringLiteral("kitoltesdatuma"));

    registerBankViews();
    registerBankProcedures();
}

}  // namespace kelvora::payments
