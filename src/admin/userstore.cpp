/*
 * Reads and stores users, rights groups with their grants, the rights catalogue and the agents who
 * can still become users. Users and groups share the table felhaszn and differ by the sign of
 * UkJogSzint: a group row holds a negative number, its users the same number without the sign.
 * loadUsers and loadGroups return each row with its version, and the updates need that version
 * back. Stores that set a login name go through storingLogin, while saving and deleting a group
 * both run under kGroupsJob.
 */
#include "admin/userstore.h"

#include "admin/adminjobs.h"
#include "admin/grantfields.h"
#include "common/rules/passwords.h"
#include "common/rules/recordeditor.h"
#include "db/claim.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/dialect.h"
#include "db/repeatable.h"
#include "db/rowversion.h"
#include "db/transaction.h"

namespace kelvora::admin {

namespace {

QString text(const db::ResultSet& rs, int r, const QString& field) {
    const QVariant v = rs.at(r, field);
    return v.isNull() ? QString() : v.toString();
}

// A null counts as 0, and a value with a fraction is rounded rather than cut off.
int whole(const db::ResultSet& rs, int r, const QString& field) {
    return qRound(rs.at(r, field).toDouble());
}

QString loginTakenText() {
    return QStringLiteral("A felhasználónév már foglalt!");
}

// Runs a store that gives a user a login name, as one repeatable transaction that checks the name
// before it writes. A name that another workstation took meanwhile and the schema's unique key
// refused (the key ignores letter case as the check does) is told as taken.
template <typename Store>
void storingLogin(db::Connection& conn, const QString& login, int ukkod, Store&& store) {
    try {
        // The store may run more than once, so whatever it checks must be read inside it and not
        // carried over from an earlier run.
        db::repeatable(conn, store);
    } catch (const db::RowChanged&) {
        // Handled ahead of DbError so that a row changed by someone else is reported as that and
        // not as a taken login name.
        throw;
    } catch (const db::DbError&) {
        // The name is looked up again only when no transaction is open any more. If it turns out
        // to be free, the failure had another cause and the first error goes on unchanged.
        if (!conn.inTransaction() && loginTaken(conn, login, ukkod)) throw db::DbError(loginTakenText());
        throw;
    }
}

}  // namespace

QStringList userColumns() {
    return fieldColumns(grantFields(), storedFieldKeys(grantFields()));
}

// Group rows are left out by the sign of UkJogSzint, and a user without a matching agent in Uzkot
// by the join. The values fill UserRow by position, so the order below must follow its fields.
QVector<db::Versioned<UserRow>> loadUsers(db::Connection& conn) {
    const db::ResultSet rs = conn.query(
        QStringLiteral(
            "SELECT F.UKKOD, U.UKNEV AS NEV, F.FNEVE, F.UkUserID, F.UkJogSzint, F.\"CsakSaját\", F.CTarifa, "
            "F.EMailNev, F.EmailCim, ") +
        db::rowVersionSelected(QStringLiteral("F")) +
        QStringLiteral(
            " FROM felhaszn F JOIN Uzkot U ON U.UKKOD = F.UKKOD WHERE F.UkJogSzint > 0 ORDER BY ") +
        conn.dialect().orderByText(QStringLiteral("F.FNEVE")) + QStringLiteral(", F.UKKOD"));
    QVector<db::Versioned<UserRow>> out;
    out.reserve(rs.recordCount());
    // These columns are taken from the same result to keep their stored values, so a new stored
    // field belongs in the SELECT above as well.
    const QStringList stored = userColumns();
    for (int r = 0; r < rs.recordCount(); ++r)
        out.append(db::Versioned<UserRow>(
            {whole(rs, r, QStringLiteral("UKKOD")), text(rs, r, QStringLiteral("NEV")),
             text(rs, r, QStringLiteral("FNEVE")), text(rs, r, QStringLiteral("UkUserID")),
             whole(rs, r, QStringLiteral("UkJogSzint")), whole(rs, r, QStringLiteral("CsakSaját")),
             whole(rs, r, QStringLiteral("CTarifa")), text(rs, r, QStringLiteral("EMailNev")),
             text(rs, r, QStringLiteral("EmailCim")), db::loadedValuesOf(rs, r, stored)},
            db::rowVersionOf(rs, r)));
    return out;
}

// Numbers are negative, so the descending order puts -1 first, then -2, which is the order in
// which saveGroup hands them out.
QVector<db::Versioned<GroupRow>> loadGroups(db::Connection& conn) {
    const db::ResultSet rs =
        conn.query(QStringLiteral("SELECT UkJogSzint, FNEVE, ") + db::rowVersionSelected() +
                   QStringLiteral(" FROM felhaszn WHERE UkJogSzint < 0 ORDER BY UkJogSzint DESC, ") +
                   conn.dialect().orderByText(QStringLiteral("FNEVE")));
    QVector<db::Versioned<GroupRow>> out;
    for (int r = 0; r < rs.recordCount(); ++r)
        out.append(db::Versioned<GroupRow>(
            {whole(rs, r, QStringLiteral("UkJogSzint")), text(rs, r, QStringLiteral("FNEVE"))},
            db::rowVersionOf(rs, r)));
    return out;
}

// The order by TIPUS, then AZON is what treeParents relies on to meet a parent before its
// children. Codes are trimmed so that they compare equal to each other; the label is kept as
// stored.
QList<CatalogueEntry> loadCatalogue(db::Connection& conn) {
    const db::ResultSet rs = conn.query(
        QStringLiteral("SELECT AZON, TIPUS, HELY, NYELV1 FROM JOG WHERE ENG = '+' ORDER BY TIPUS, AZON"));
    QList<CatalogueEntry> out;
    out.reserve(rs.recordCount());
    for (int r = 0; r < rs.recordCount(); ++r)
        out.append({text(rs, r, QStringLiteral("AZON")).trimmed(),
                    text(rs, r, QStringLiteral("TIPUS")).trimmed(),
                    text(rs, r, QStringLiteral("HELY")).trimmed(), text(rs, r, QStringLiteral("NYELV1"))});
    return out;
}

// Grants whose catalogue entry is missing or not marked "+" are not returned, and a code stored
// twice comes back once.
QStringList loadGrants(db::Connection& conn, int groupNumber) {
    const db::ResultSet rs =
        conn.query(QStringLiteral("SELECT DISTINCT G.JOG FROM JOGALAP G JOIN JOG C ON C.AZON = G.JOG "
                                  "WHERE G.CSOPORT = ? AND C.ENG = '+' ORDER BY G.JOG"),
                   {groupNumber});
    QStringList out;
    for (int r = 0; r < rs.recordCount(); ++r) out << rs.at(r, 0).toString().trimmed();
    return out;
}

// The typed text is bound through prefixBounds to match the condition that textPrefix writes, so
// the two must be changed together. With activeOnly, agents who have a UKKILEP are left out.
db::ResultSet agentsWithoutUser(db::Connection& conn, const QString& typed, bool byName, bool activeOnly) {
    // The quoted name goes into the ORDER BY, while IndexedColumn below takes the bare one. The
    // first subquery skips null UKKODs, which group rows have, because one null in a NOT IN list
    // would leave no agent at all.
    const QString field = byName ? QStringLiteral("UKNEV") : QStringLiteral("\"ÜkKódRégi\"");
    // An agent whose code is a user's key is a user too (the first administrator has no agent).
    return conn.query(QStringLiteral("SELECT UKKOD, UKNEV, UKTITULUS, \"ÜkKódRégi\" FROM Uzkot WHERE %1%2 "
                                     "AND UKKOD NOT IN (SELECT UKKOD FROM felhaszn WHERE UKKOD IS NOT NULL) "
                                     "AND UKKOD NOT IN (SELECT FKODJA FROM felhaszn) ORDER BY %3, UKKOD")
                          .arg(conn.dialect().textPrefix(db::IndexedColumn{
                                   byName ? QStringLiteral("UKNEV") : QStringLiteral("ÜkKódRégi")}),
                               activeOnly ? QStringLiteral(" AND UKKILEP IS NULL") : QString(),
                               conn.dialect().orderByText(field)),
                      db::Dialect::prefixBounds(typed));
}

// Each row holds the searched text, the other text, the UKKOD, the name with title and the row's
// index. For name "Kis", title "dr." and code "A1", a search by name gives "Kis ", "A1", the
// UKKOD, "Kis dr.", 0; a search by code gives "A1 ", "Kis dr." and the same rest.
QVector<QVector<QVariant>> agentPickerRows(const db::ResultSet& agents, bool byName) {
    QVector<QVector<QVariant>> rows;
    for (int r = 0; r < agents.recordCount(); ++r) {
        const QString name = text(agents, r, QStringLiteral("UKNEV"));
        const QString code = text(agents, r, QStringLiteral("ÜkKódRégi"));
        const QString shown = name + QLatin1Char(' ') + text(agents, r, QStringLiteral("UKTITULUS"));
        const QString searched = byName ? name : code;
        // Agents without the searched text are skipped before the index is taken, so the indexes
        // stay consecutive.
        if (searched.isEmpty()) continue;
        rows.append({searched + QLatin1Char(' '), byName ? code : shown,
                     whole(agents, r, QStringLiteral("UKKOD")), shown, int(rows.size())});
    }
    return rows;
}

// The user's own row is excepted so that keeping the same name is allowed. Rows with a null UKKOD
// need their own condition, since comparing null with <> is never true.
bool loginTaken(db::Connection& conn, const QString& login, int exceptUkkod) {
    return conn.scalar(
                   QStringLiteral("SELECT COUNT(*) FROM felhaszn WHERE %1 AND (UKKOD IS NULL OR UKKOD <> ?)")
                       .arg(conn.dialect().textEquals(db::IndexedColumn{QStringLiteral("UkUserID")})),
                   {login, exceptUkkod})
               .toInt() > 0;
}

// Merges field by field: what was typed wins only where it differs from what was shown, otherwise
// the stored value stays. If group 2 was shown and 4 is stored by now, leaving 2 gives 4, and
// choosing 3 gives 3.
UserFields keptUnlessChanged(const UserRow& stored, const UserFields& shown, const UserFields& typed) {
    UserFields out;
    out.login = typed.login != shown.login ? typed.login : stored.login;
    out.group = typed.group != shown.group ? typed.group : stored.group;
    out.csakSajat = typed.csakSajat != shown.csakSajat ? typed.csakSajat : stored.csakSajat;
    out.ctarifa = typed.ctarifa != shown.ctarifa ? typed.ctarifa : stored.ctarifa;
    out.emailNev = typed.emailNev != shown.emailNev ? typed.emailNev : stored.emailNev;
    out.emailCim = typed.emailCim != shown.emailCim ? typed.emailCim : stored.emailCim;
    return out;
}

void insertUser(db::Connection& conn, int ukkod, const QString& displayName, const UserFields& f,
                const QString& password) {
    const QString stored = JelszoTaroltForma(password);  // hashed once, not at each run of the store
    storingLogin(conn, f.login, ukkod, [&] {
        // This check passes over rows with the same UKKOD; an agent who already is a user is
        // caught by the next one.
        if (loginTaken(conn, f.login, ukkod)) throw db::DbError(loginTakenText());
        // FKODJA is checked too because a user's key may equal an agent's code without the UKKOD
        // being set to it.
        if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM felhaszn WHERE UKKOD = ? OR FKODJA = ?"),
                        {ukkod, ukkod})
                .toInt() > 0)
            throw db::DbError(QStringLiteral("Az üzletkötőnek már van felhasználója."));
        // The agent's code serves as both FKODJA and UKKOD. EmailCim is bound before EMailNev
        // here, the other way round from updateUser.
        conn.execute(
            QStringLiteral("INSERT INTO felhaszn (FKODJA, UKKOD, FNEVE, UkUserID, UkPSW, UkJogSzint, "
                           "\"CsakSaját\", CTarifa, \"EMAILBENKÜLD\", EmailCim, EMailNev, Dok_tarol) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, 0)"),
            {ukkod, ukkod, displayName, f.login, stored, f.group, f.csakSajat, f.ctarifa, f.emailCim,
             f.emailNev});
    });
}

// The last value names the row in messages; a user without a login name is called by the agent's
// name.
db::VersionedRow userVersionRow(const UserRow& user) {
    return {QStringLiteral("felhaszn"),
            {QStringLiteral("UKKOD")},
            {user.ukkod},
            QStringLiteral("„%1” felhasználó").arg(user.login.isEmpty() ? user.nev.trimmed() : user.login)};
}

// Group rows are stored without a UKKOD, so their negative number is the key.
db::VersionedRow groupVersionRow(const GroupRow& group) {
    return {QStringLiteral("felhaszn"),
            {QStringLiteral("UkJogSzint")},
            {group.number},
            QStringLiteral("„%1” csoport").arg(group.name)};
}

void updateUser(db::Connection& conn, const db::Versioned<UserRow>& read, const UserFields& f) {
    const UserRow& user = read.record;
    storingLogin(conn, f.login, user.ukkod, [&] {
        // Checked in the same transaction as the update, and again at each run of the store.
        if (loginTaken(conn, f.login, user.ukkod)) throw db::DbError(loginTakenText());
        db::updateOverVersion(conn, userVersionRow(user),
                              QStringLiteral("EMailNev = ?, UkUserID = ?, UkJogSzint = ?, \"CsakSaját\" = ?, "
                                             "CTarifa = ?, EmailCim = ?"),
                              {f.emailNev, f.login, f.group, f.csakSajat, f.ctarifa, f.emailCim},
                              read.version, user.stored);
    });
}

// Only UkPSW is written, and only over the version read. No login name changes, so storingLogin is
// not needed.
void setUserPassword(db::Connection& conn, const db::Versioned<UserRow>& user, const QString& password) {
    db::Transaction tx(conn);
    db::updateOverVersion(conn, userVersionRow(user.record), QStringLiteral("UkPSW = ?"),
                          {JelszoTaroltForma(password)}, user.version);
    tx.commit();
}

// Without a group a new one is created, otherwise the given one is renamed; either way its grants
// are replaced and its number returned.
int saveGroup(db::Connection& conn, const std::optional<db::Versioned<GroupRow>>& group, const QString& name,
              const QStringList& grants) {
    db::JobTransaction tx(conn, kGroupsJob);
    int n = 0;
    if (!group) {
        // The minimum runs over users as well: with users only it is positive and the first group
        // gets -1, with groups down to -3 the next gets -4. Once the lowest group is deleted, its
        // number is given out again.
        n = newGroupNumber(conn.scalar(QStringLiteral("SELECT MIN(UkJogSzint) FROM felhaszn")));
        conn.execute(QStringLiteral("INSERT INTO felhaszn (FKODJA, FNEVE, UkJogSzint) VALUES (?, ?, ?)"),
                     {n, name, n});
    } else {
        n = group->record.number;
        // over the version read, before the grants are rewritten
        db::updateOverVersion(conn, groupVersionRow(group->record), QStringLiteral("FNEVE = ?"), {name},
                              group->version);
    }
    // Clears the grants of a new group too, so that nothing left under a reused number passes to
    // it. The list given must therefore be the complete set.
    conn.execute(QStringLiteral("DELETE FROM JOGALAP WHERE CSOPORT = ?"), {n});
    for (const QString& code : grants)
        conn.execute(QStringLiteral("INSERT INTO JOGALAP (CSOPORT, JOG) VALUES (?, ?)"), {n, code});
    tx.commit();
    return n;
}

// Expects the group's negative number. Returns false, with nothing deleted, while the group still
// has users.
bool deleteGroup(db::Connection& conn, int number) {
    db::JobTransaction tx(conn, kGroupsJob);
    // Group -3 is in use when a user has level 3, hence the changed sign.
    if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM felhaszn WHERE UkJogSzint = ?"), {-number}).toInt() >
        0)
        return false;
    // The grants go in the same transaction as the group row, so neither is left without the
    // other.
    conn.execute(QStringLiteral("DELETE FROM JOGALAP WHERE CSOPORT = ?"), {number});
    conn.execute(QStringLiteral("DELETE FROM felhaszn WHERE UkJogSzint = ?"), {number});
    tx.commit();
    return true;
}

}  // namespace kelvora::admin
