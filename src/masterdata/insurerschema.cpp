#include "masterdata/insurerschema.h"

#include "db/connection.h"
#include "db/procedures.h"
#include "db/rowversion.h"
#include "db/schema.h"
#include "db/transaction.h"
#include "db/utf8list.h"
#include "masterdata/agentschema.h"
#include "masterdata/financierschema.h"
#include "masterdata/insurerkeylock.h"
#include "masterdata/modeschema.h"

namespace kelvora::masterdata {

const QVector<MainInsurer>& startingMainInsurers() {
    static const QVector<MainInsurer> rows{{24, "GAR", "Groupama-Garancia Biztosító Zrt."},
                                           {1, "AHB", "Allianz Hungária Biztosító Zrt."},
                                           {2, "AXA", "Uniqa Biztosító Zrt."},
                                           {3, "GEN", "Generali-Providencia Biztosító Zrt."},
                                           {4, "Pos", "Posta Biztosító Zrt."},
                                           {5, "ARG", "K&H Biztosító Zrt."},
                                           {6, "ÁB", "Aegon Magyarország Biztosító Zrt."},
                                           {7, "EUR", "Európa Biztosító Zrt."},
                                           {8, "KBE", "Közlekedési Biztosító Egyesület"},
                                           {9, "MÁV", "MÁV Általános Biztosító Egyesület"},
                                           {10, "UNI", "Union Biztosító Zrt."},
                                           {11, "TIR", "TIR Egyesület"},
                                           {14, "GTE", "Genertel Biztosító Zrt."},
                                           {16, "MKB", "MKB Biztosító Zrt."},
                                           {17, "SIG", "Signal Biztosító Zrt."},
                                           {18, "AIM", "AIM Általános Biztosító Zrt."},
                                           {22, "WAB", "WABARD Biztosító Zrt."},
                                           {25, "AST", "Astra Biztosító"},
                                           {71, "AXB", "AXA Bank"},
                                           {72, "EUB", "Európai Utazási Biztosító Zrt."},
                                           {99, "PRAE", "Praemium Biztosító"}};
    return rows;
}

void registerInsurerSchema() {
    using db::Schema;
    registerAgentSchema();  // the insurers' invoicing columns and the main insurers' names
    // One row per insurer (company or branch) as the brokerage deals with it. BiztKod is numbered
    // by BiztRögzítés (highest plus one inside its transaction).
    Schema::addTable(
        {QStringLiteral("Biztosit"),
         db::utf8List({"LevCim VARCHAR(255)", "Főbiztosító VARCHAR(20)", "FiókVezető VARCHAR(255)",
                       "FIDO DOUBLE PRECISION", "FMOD INTEGER", "CBSZLA INTEGER", "VALUTA INTEGER",
                       "NYELV INTEGER", "UGYNOKKOD VARCHAR(50)"})});
    Schema::readsColumns(QStringLiteral("Biztosit"),
                         {QStringLiteral("BiztKod"), QStringLiteral("BiztNeve"), QStringLiteral("ADOSZAM"),
                          QStringLiteral("EUADOSZAM")});
    Schema::addIndex({QStringLiteral("ux_biztosit_biztkod"),
                      QStringLiteral("Biztosit"),
                      {QStringLiteral("BiztKod")},
                      false,
                      true});

    // The main insurers (and banks): a catalogue that comes with the database; no window writes it
    // but for FloppyLista, which the statement layout editor sets for an insurer it makes a layout for.
    Schema::addTable({QStringLiteral("főbiztosító"),
                      db::utf8List({"tipus INTEGER", "FloppyLista INTEGER", "brokka_id INTEGER"})});
    Schema::readsColumns(QStringLiteral("főbiztosító"),
                         {QStringLiteral("ID"), QStringLiteral("RövidNév"), QStringLiteral("BiztosítóNeve")});
    // A new database starts with the main insurers whose short codes the insurers' files and lists
    // carry, numbered by the codes those files use for them, each with its name, so that every
    // main-insurer list shows names.
    Schema::addStartingRows(QStringLiteral("főbiztosító"), [](db::Connection& c) {
        if (c.scalar(QStringLiteral("SELECT COUNT(*) FROM \"főbiztosító\"")).toInt() > 0) return;
        for (const MainInsurer& r : startingMainInsurers())
            c.execute(
                QStringLiteral("INSERT INTO \"főbiztosító\" (ID, \"RövidNév\", \"BiztosítóNeve\", tipus) "
                               "VALUES (?, ?, ?, 0)"),
                {r.id, QString::fromUtf8(r.code), QString::fromUtf8(r.name)});
    });
}

void registerInsurerProcedures() {
    using db::Procedures;

    // A new insurer from its twelve values; its BiztKod is the highest existing key plus one
    // (1 for the first), taken under the table lock of the writing transaction.
    Procedures::define(
        QStringLiteral("BiztRögzítés"),
        db::utf8List({"@BiztNeve", "@LevCim", "@Főbiztosító", "@FiókVezető", "@ADOSZAM", "@EUADOSZAM",
                      "@FIDO", "@FMOD", "@CBSZLA", "@VALUTA", "@NYELV", "@UGYNOKKOD"}),
        [](db::Connection& conn, QVariantList& a) {
            db::Transaction tx(conn);
            ujKulcsZarolas(conn, QStringLiteral("Biztosit"));
            const qint32 kulcs =
                conn.scalar(QStringLiteral("SELECT COALESCE(MAX(BiztKod), 0) + 1 FROM Biztosit")).toInt();
            conn.execute(
                QStringLiteral("INSERT INTO Biztosit (BiztKod, BiztNeve, LevCim, \"Főbiztosító\", "
                               "\"FiókVezető\", ADOSZAM, EUADOSZAM, FIDO, FMOD, CBSZLA, VALUTA, NYELV, "
                               "UGYNOKKOD) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {kulcs, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11]});
            tx.commit();
            return db::ResultSet();
        });

    // Rewrites every listed column of the insurer with the given BiztKod.
    Procedures::define(
        QStringLiteral("BiztMódosítás"),
        db::utf8List({"@BiztNeve", "@LevCim", "@BiztKod", "@Főbiztosító", "@FiókVezető", "@ADOSZAM",
                      "@EUADOSZAM", "@FIDO", "@FMOD", "@CBSZLA", "@VALUTA", "@NYELV", "@UGYNOKKOD"}),
        [](db::Connection& conn, QVariantList& a) {
            conn.execute(
                QStringLiteral("UPDATE Biztosit SET BiztNeve = ?, LevCim = ?, \"Főbiztosító\" = ?, "
                               "\"FiókVezető\" = ?, ADOSZAM = ?, EUADOSZAM = ?, FIDO = ?, FMOD = ?, "
                               "CBSZLA = ?, VALUTA = ?, NYELV = ?, UGYNOKKOD = ?, %1 WHERE BiztKod = ?")
                    .arg(db::rowVersionBump()),
                {a[0], a[1], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11], a[12], a[2]});
            return db::ResultSet();
        });
}

void registerInsurerModeSchemas() {
    registerInsurerSchema();
    registerModeSchema();
    registerFinancierSchema();
}

void registerInsurerModeProcedures() {
    registerInsurerProcedures();
    registerModeProcedures();
    registerFinancierProcedures();
}

}  // namespace kelvora::masterdata
