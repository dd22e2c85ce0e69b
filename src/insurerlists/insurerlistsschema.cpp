#include "insurerlists/insurerlistsschema.h"

#include "common/rules/recordeditor.h"
#include "contracts/core/inforcecolumns.h"
#include "db/connection.h"
#include "db/rowversion.h"
#include "db/schema.h"
#include "db/utf8list.h"
#include "insurerlists/arrearsfields.h"
#include "insurerlists/inforcefields.h"

namespace kelvora::insurerlists {

const QStringList& arrearsProfileColumns() {
    static const QStringList columns = [] {
        const FieldTable& t = arrearsProfileFields();
        return fieldColumns(t, storedFieldKeys(t));
    }();
    return columns;
}

QString consoleRole() {
    return QStringLiteral("kelvora_allomany_console");
}

namespace {
// The console's role and its rights, made by a login that may change the schema: the office's
// roles script makes the role and gives it to the owner and the login role, the owner's set-up
// gives it the in-force table. The login role works with what is there.
void prepareConsoleRole(db::Connection& conn) {
    if (conn.backend() != db::Backend::PostgreSQL || !db::Schema::mayChangeSchema(conn)) return;
    const QString role = consoleRole();
    if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_roles WHERE rolname = ?"), {role}).toInt() == 0)
        conn.execute(
            QStringLiteral("DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = '%1') THEN "
                           "CREATE ROLE %1 NOLOGIN; END IF; EXCEPTION WHEN duplicate_object OR "
                           "unique_violation THEN NULL; END $$")
                .arg(role));
    const QString schema = conn.scalar(QStringLiteral("SELECT current_schema()")).toString();
    conn.execute(QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(db::Schema::quoteIdent(schema), role));
    conn.execute(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON allomany TO %1").arg(role));
    conn.execute(
        QStringLiteral("DO $$ BEGIN IF NOT pg_has_role(CURRENT_USER, '%1', 'USAGE') THEN GRANT %1 TO "
                       "CURRENT_USER; END IF; END $$")
            .arg(role));
}
}  // namespace

void registerInsurerListsSchema() {
    using db::Schema;
    // One row per listed policy of a main insurer (főbiztosító.ID), written only by the loader.
    Schema::addTable({QStringLiteral("allomany"),
                      contracts::allomanyOszlopok("modozatneve VARCHAR(255)", "EvforduloDatum DATE")});
    Schema::mendColumnType(QStringLiteral("allomany"), QStringLiteral("modozatkod"));
    Schema::addIndex({QStringLiteral("ux_allomany_insurer_policy"),
                      QStringLiteral("allomany"),
                      {QStringLiteral("fobiztkod"), QStringLiteral("ktvszam")},
                      false,
                      true});
    Schema::addIndex({QStringLiteral("ix_allomany_ktvszam_stored"),
                      QStringLiteral("allomany"),
                      {QStringLiteral("ktvszam")}});
    Schema::addRowMend(QStringLiteral("in-force console role"), prepareConsoleRole);

    // The in-force import profiles: every value text as typed.
    QStringList param = db::utf8List({"fobiztkod INTEGER", "fobiztkod_rsz VARCHAR(255)"});
    for (const InForceField& f : inForceFields()) param << f.column + QStringLiteral(" VARCHAR(255)");
    Schema::addTable({QStringLiteral("allomany_param"), param});
    db::versionTable(QStringLiteral("allomany_param"));
    Schema::addTable(
        {QStringLiteral("allomany_param_kod"), db::utf8List({"fobiztkod VARCHAR(20)", "mezonev VARCHAR(50)",
                                                             "kod VARCHAR(255)", "skod VARCHAR(255)"})});

    // The arrears items and their import profiles.
    Schema::addTable(
        {QStringLiteral("d_intervencio"),
         db::utf8List({"id IDENTITY", "KtvSzam VARCHAR(100)", "EDij DOUBLE PRECISION", "DijFizetveIg DATE",
                       "NemFizNapok VARCHAR(50)", "DijHatralek DOUBLE PRECISION", "SzerzNeve VARCHAR(255)",
                       "SzerzIrSzam VARCHAR(255)", "SzerzVaros VARCHAR(255)", "SzerzUtca VARCHAR(255)",
                       "SzerzTelefon VARCHAR(255)", "FoBiztKod VARCHAR(20)", "Betoltve DATE",
                       "Kinyomtatva VARCHAR(50)", "ElintezesStatusz SMALLINT", "ElintezesDatum DATE",
                       "KiIntezte INTEGER", "BeszamolasiHI DATE"})});
    db::versionTable(QStringLiteral("d_intervencio"));
    for (const char* c : {"NemFizNapok", "Betoltve", "ElintezesStatusz"})
        Schema::mendColumnType(QStringLiteral("d_intervencio"), QString::fromLatin1(c));
    Schema::addIndex({QStringLiteral("ix_d_intervencio_ktvszam"),
                      QStringLiteral("d_intervencio"),
                      {QStringLiteral("KtvSzam")}});
    QStringList arrears;
    for (const QString& c : arrearsProfileColumns()) arrears << c + QStringLiteral(" VARCHAR(255)");
    Schema::addTable({QStringLiteral("D_intervencio_param"), arrears});
    db::versionTable(QStringLiteral("D_intervencio_param"));

    // The reconciliation finds contracts by the proposal number as stored.
    Schema::addIndex(
        {QStringLiteral("ix_szerzek_ajszam_stored"), QStringLiteral("szerzek"), {QStringLiteral("AJSZAM")}});

    // What the reconciliation and the arrears list read of the other subsystems.
    Schema::readsColumns(QStringLiteral("főbiztosító"),
                         db::utf8List({"ID", "RövidNév", "BiztosítóNeve", "tipus"}));
    Schema::readsColumns(QStringLiteral("biztosit"), db::utf8List({"BiztKod", "BiztNeve", "Főbiztosító"}));
    Schema::readsColumns(QStringLiteral("D_TorlesOkok"), db::utf8List({"ID", "Megnevezes"}));
    Schema::readsColumns(QStringLiteral("d_gepj_szerz"),
                         db::utf8List({"id", "szerz", "b_ktvszam", "edij", "storno"}));
    Schema::readsColumns(QStringLiteral("uzkot"),
                         db::utf8List({"UKKOD", "ÜkKódRégi", "UKNEV", "UKTITULUS", "UKKILEP"}));
}

}  // namespace kelvora::insurerlists
