#include "commission/entry/receivedschema.h"

#include "db/schema.h"
#include "db/utf8list.h"

namespace kelvora::commission {

void registerReceivedCommissionSchema() {
    using db::Schema;

    // One row per commission received on one contract for one period, in the order a full insert
    // names the columns (Sorszám, the key, is numbered by the database). KIFIZDAT stays empty and
    // KIFIZETVE 0 until the distribution to the agents; zaras_id is the closing that took the row.
    Schema::addTable({QStringLiteral("jutprinc"), db::utf8List({"Sorszám IDENTITY",
                                                                "MODKOD INTEGER",
                                                                "KTVSZAM VARCHAR(50)",
                                                                "EVESDIJ DOUBLE PRECISION",
                                                                "SZAZALEK DOUBLE PRECISION",
                                                                "OSSZEG DOUBLE PRECISION",
                                                                "TERHKEZD DATE",
                                                                "TERHVEGE DATE",
                                                                "SZAMFDAT DATE",
                                                                "KOTOTTE INTEGER",
                                                                "KIFIZETVE SMALLINT",
                                                                "KIFIZDAT DATE",
                                                                "BIZTOSITO INTEGER",
                                                                "ELETMKOD VARCHAR(50)",
                                                                "JUTTIPUS INTEGER",
                                                                "JUTALAP DOUBLE PRECISION",
                                                                "AJSZAM VARCHAR(50)",
                                                                "ROGZUI INTEGER",
                                                                "SzerződésSorszáma INTEGER",
                                                                "Type SMALLINT",
                                                                "JutOka INTEGER",
                                                                "SzlasorID INTEGER",
                                                                "B_KtvSzam VARCHAR(50)",
                                                                "FlottaID INTEGER",
                                                                "zaras_id INTEGER"})});
    // A contract's rows newest first, its latest period end and its sum received all walk this.
    Schema::addIndex({QStringLiteral("ix_jutprinc_szerzodes"),
                      QStringLiteral("jutprinc"),
                      {QStringLiteral("SzerződésSorszáma"), QStringLiteral("Sorszám")}});
    // The travel insurer's commission batch (JutOka 201) records one row per contract and period.
    // An older database in which two workstations' batches stored a contract's row twice keeps
    // both rows, and each schema update names them until the extra one is deleted.
    Schema::addUniqueKeyOverKeptRows(
        {QStringLiteral("ux_jutprinc_utas"),
         QStringLiteral("jutprinc"),
         {QStringLiteral("SzerződésSorszáma"), QStringLiteral("TERHKEZD"), QStringLiteral("TERHVEGE")},
         false,
         true,
         QStringLiteral("JutOka = 201")},
        QString::fromUtf8("CAST(\"Sorszám\" AS VARCHAR(20)) || ' (' || COALESCE(KTVSZAM, '') || ')'"),
        [](const QStringList& rows) {
            return QStringLiteral(
                       "Az utasbiztosítások jutalékrögzítése egy szerződés egy időszakára több sort "
                       "rögzített "
                       "(sorszám, kötvényszám): %1. Az egyedi kulcs nem készült el; mindegyik sor "
                       "megmaradt. A jutalékrögzítésben törölje a fölösleges sort.")
                .arg(rows.join(QStringLiteral(", ")));
        });

    // One row per entry on an agent's current account. Jogcím "2" a commission payout, "3" a manual
    // booking (both booked by FolyószalKönyvelés), "0" and "1" entries of the closing.
    Schema::addTable(
        {QStringLiteral("ÜKFolyószla"),
         db::utf8List({"Sorszám IDENTITY", "ÜkKódja INTEGER", "Biztosító INTEGER", "Jogcím VARCHAR(10)",
                       "Összeg DOUBLE PRECISION", "Tipus VARCHAR(100)", "Megjegyzés VARCHAR(255)",
                       "Rögzítve TIMESTAMP", "UtolsóMódosító VARCHAR(100)", "zaras_id INTEGER"})});
    Schema::addIndex({QStringLiteral("ix_ukfolyoszla_uk_tipus"),
                      QStringLiteral("ÜKFolyószla"),
                      {QStringLiteral("ÜkKódja"), QStringLiteral("Tipus"), QStringLiteral("Sorszám")}});
}

// What the commission entry and its look-ups read of the contract register (contracts own it).
void registerContractReads() {
    using db::Schema;
    Schema::readsColumns(
        QStringLiteral("szerzek"),
        {QStringLiteral("Szerződéssorszám"), QStringLiteral("KTVSZAM"), QStringLiteral("MODOZAT"),
         QStringLiteral("BIZTOSIT"), QStringLiteral("SZERZODO"), QStringLiteral("BIZTOTT"),
         QStringLiteral("KEZDET"), QStringLiteral("Lejár"), QStringLiteral("storno"), QStringLiteral("EDIJ"),
         QStringLiteral("BOSSZEG"), QStringLiteral("FIZUTEM"), QStringLiteral("UZKOTO1"),
         QStringLiteral("UZKOTO2"), QStringLiteral("UZKOTO3"), QStringLiteral("ELETEVFU"),
         QStringLiteral("AJSZAM"), QStringLiteral("RENDSZAM"), QStringLiteral("flotta")});
    Schema::readsColumns(QStringLiteral("d_gepj_szerz"),
                         {QStringLiteral("szerz"), QStringLiteral("d_gepj"), QStringLiteral("b_ktvszam"),
                          QStringLiteral("kezdet"), QStringLiteral("edij")});
    Schema::readsColumns(QStringLiteral("d_szerzuzkot"),
                         {QStringLiteral("SzerzID"), QStringLiteral("UkKod"), QStringLiteral("UkResz")});
}

}  // namespace kelvora::commission
