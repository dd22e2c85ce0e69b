/*
 * Maintains the catalogue of attachments that contracts need and lists the mandatory ones still
 * missing from recent contracts. Reads go straight to the connection as queries, while adding and
 * changing an entry go through two named procedures, which registerAttachmentProcedures() must
 * have defined beforehand. A change also claims the version of the row the editor loaded, inside
 * one transaction with the update.
 */
#include "documents/attachments/attachmentcatalogue.h"

#include "common/procedures/attachmentrule.h"
#include "common/procedures/searchrestriction.h"
#include "common/rules/session.h"
#include "db/connection.h"
#include "db/procedures.h"
#include "db/transaction.h"

namespace kelvora::documents {

namespace {
// The order is that of the placeholders in both procedures: insurer, mode, name, mandatory, every
// mode. An entry for every mode stores null for insurer and mode even if the record still holds
// values there, and an empty value becomes null as well.
QVariantList entryArgs(const AttachmentEntry& e) {
    const QVariant none;
    return {e.everyMode || isEmptyValue(e.mainInsurer) ? none : e.mainInsurer,
            e.everyMode || isEmptyValue(e.mainMode) ? none : e.mainMode, e.name, e.mandatory ? 1 : 0,
            e.everyMode ? 1 : 0};
}
}  // namespace

db::ResultSet mainInsurerChoices(db::Connection& conn) {
    return conn.query(
        QStringLiteral("SELECT \"RövidNév\", \"BiztosítóNeve\" FROM \"főbiztosító\" ORDER BY ") +
        conn.dialect().orderByText(QStringLiteral("\"BiztosítóNeve\"")));
}

db::ResultSet mainModeChoices(db::Connection& conn) {
    return conn.query(
        QStringLiteral("SELECT \"FőModKod\", \"Megnevezés\" FROM \"Főmódozatok\" ORDER BY \"FőModKod\""));
}

// The left joins keep entries whose insurer or mode is null, such as those for every mode; their
// name columns come back null. Ordering by ID last gives entries with equal names a fixed order.
db::ResultSet attachmentCatalogue(db::Connection& conn) {
    const auto& d = conn.dialect();
    return conn.query(
        QStringLiteral("SELECT f.\"BiztosítóNeve\", fm.\"Megnevezés\", m.Megnevezes, m.Kotelezo, "
                       "m.MindenModozat, m.ID, ") +
        db::rowVersionSelected(QStringLiteral("m")) +
        QStringLiteral(" FROM D_Mellekletek m "
                       "LEFT JOIN \"főbiztosító\" f ON f.\"RövidNév\" = m.FoBiztosito "
                       "LEFT JOIN \"Főmódozatok\" fm ON fm.\"FőModKod\" = m.FoModozat ORDER BY ") +
        d.orderByText(QStringLiteral("f.\"BiztosítóNeve\"")) + QStringLiteral(", ") +
        d.orderByText(QStringLiteral("fm.\"Megnevezés\"")) + QStringLiteral(", ") +
        d.orderByText(QStringLiteral("m.Megnevezes")) + QStringLiteral(", m.ID"));
}

void storeAttachmentEntry(db::Connection& conn, const AttachmentEntry& entry) {
    db::Procedures::call(conn, QStringLiteral("D_MellekletRogz"), entryArgs(entry));
}

// Identifies the entry by table, key column and key value; the last text names it for the user by
// its trimmed name.
db::VersionedRow attachmentEntryRow(int id, const QString& name) {
    return {QStringLiteral("D_Mellekletek"),
            {QStringLiteral("ID")},
            {id},
            QStringLiteral("„%1” melléklet").arg(name.trimmed())};
}

void changeAttachmentEntry(db::Connection& conn, int id, const db::Versioned<AttachmentEntry>& entry) {
    QVariantList args = entryArgs(entry.record);
    // The ID becomes the sixth argument, which the update uses in its WHERE.
    args << id;
    db::Transaction tx(conn);
    // The claim has to be the transaction's first statement, ahead of the update. If either one
    // throws, commit() is not reached and the transaction's destructor rolls back.
    db::claimRowVersion(conn, attachmentEntryRow(id, entry.record.name), entry.version);
    db::Procedures::call(conn, QStringLiteral("D_MellekletMod"), args);
    tx.commit();
}

void deleteAttachmentEntry(db::Connection& conn, int id) {
    // An ID that no longer exists deletes nothing and raises no error from the statement itself.
    conn.execute(QStringLiteral("DELETE FROM D_Mellekletek WHERE ID = ?"), {id});
}

db::ResultSet missingAttachments(db::Connection& conn, const QVariant& csakSajatAdat,
                                 const QVariant& sajatUkKod) {
    // Building the statement also fills `params`, so the two must be passed on together.
    QVariantList params;
    const QString sql = missingAttachmentsStatement(conn, csakSajatAdat, sajatUkKod, params);
    return conn.query(sql, params);
}

// Pairs each contract recorded in the last seven days with the mandatory entries that apply to its
// insurer and mode, then left-joins what the contract has on file. A pair stays in the list when
// nothing is on file or its Allapot is null or 0. A contract with three mandatory attachments, one
// of them on file with Allapot 1, therefore gives two rows.
QString missingAttachmentsStatement(db::Connection& conn, const QVariant& csakSajatAdat,
                                    const QVariant& sajatUkKod, QVariantList& params) {
    const auto& d = conn.dialect();
    // INDEXED BY is binding in SQLite: without the index ix_szerzek_rogzdat the statement fails to
    // prepare, so the index cannot be dropped or renamed alone.
    QString sql =
        QStringLiteral(
            "SELECT s.KTVSZAM, m.Megnevezes, u.UGNEV, "
            "CAST(u.UGISZAM AS VARCHAR(20)) || ' ' || u.UGVAROS || ', ' || u.UGUTCA AS Cim, "
            "b.BiztNeve, mo.MODNEVE FROM szerzek s") +
        // the embedded database would walk every contract in policy-number order to spare the
        // sort, not knowing that the week's contracts are few: it reads them by their day
        (conn.backend() == db::Backend::SQLite ? QStringLiteral(" INDEXED BY ix_szerzek_rogzdat")
                                               : QString()) +
        QStringLiteral(
            " JOIN Biztosit b ON b.BiztKod = s.BIZTOSIT "
            "JOIN Modozat mo ON mo.ModKod = s.MODOZAT "
            "JOIN Ugyfel u ON u.UGKOD = s.SZERZODO "
            "JOIN D_Mellekletek m ON ") +
        attachmentApplies(QStringLiteral("m"), QStringLiteral("b.\"Főbiztosító\""),
                          QStringLiteral("mo.MODTIP")) +
        QStringLiteral(
            " LEFT JOIN D_SzerzMellekletek sm ON sm.Azonosito = s.\"Szerződéssorszám\" "
            "AND sm.MellekletID = m.ID "
            "WHERE s.ROGZDAT > ") +
        d.nowLessDays(7) +
        QStringLiteral(
            " AND m.Kotelezo = 1 AND (sm.Azonosito IS NULL OR sm.Allapot IS NULL OR sm.Allapot = 0)");
    // the user who sees only own data sees the contracts of his agents only, as the contract search
    sql += SajatAdatSzures::olvas(conn, csakSajatAdat, sajatUkKod)
               .sorFeltetel(
                   QStringLiteral("s.\"Szerződéssorszám\""),
                   {QStringLiteral("s.UZKOTO1"), QStringLiteral("s.UZKOTO2"), QStringLiteral("s.UZKOTO3")},
                   QStringLiteral("D_SzerzUzkot"), QStringLiteral("SzerzID"), params);
    sql += QStringLiteral(" ORDER BY s.KTVSZAM, ") + d.orderByText(QStringLiteral("m.Megnevezes"));
    return sql;
}

// Defines the bodies behind the names that storeAttachmentEntry() and changeAttachmentEntry()
// call. Arguments are taken by position, so a change in the order of entryArgs() has to be made in
// both statements too.
void registerAttachmentProcedures() {
    // Inserts one entry; its ID comes from the database.
    db::Procedures::define(
        QStringLiteral("D_MellekletRogz"),
        {QStringLiteral("@P1"), QStringLiteral("@P2"), QStringLiteral("@P3"), QStringLiteral("@P4"),
         QStringLiteral("@P5")},
        [](db::Connection& conn, QVariantList& a) {
            conn.execute(QStringLiteral("INSERT INTO D_Mellekletek (FoBiztosito, FoModozat, "
                                        "Megnevezes, Kotelezo, MindenModozat) VALUES (?, ?, ?, ?, ?)"),
                         {a[0], a[1], a[2], a[3], a[4]});
            return db::ResultSet();
        });
    // Sets the five values of the entry with the ID in the sixth place.
    db::Procedures::define(
        QStringLiteral("D_MellekletMod"),
        {QStringLiteral("@P1"), QStringLiteral("@P2"), QStringLiteral("@P3"), QStringLiteral("@P4"),
         QStringLiteral("@P5"), QStringLiteral("@P6")},
        [](db::Connection& conn, QVariantList& a) {
            // arg() fills only %1, with the assignment from db::rowVersionBump(); the question
            // marks stay for the six bound values, the ID last.
            conn.execute(QStringLiteral("UPDATE D_Mellekletek SET FoBiztosito = ?, FoModozat = ?, "
                                        "Megnevezes = ?, Kotelezo = ?, MindenModozat = ?, %1 WHERE ID = ?")
                             .arg(db::rowVersionBump()),
                         {a[0], a[1], a[2], a[3], a[4], a[5]});
            return db::ResultSet();
        });
}

}  // namespace kelvora::documents
