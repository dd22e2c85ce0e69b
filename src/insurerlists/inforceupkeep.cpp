/*
 * Lists, counts and deletes the rows of allomany, and runs statements typed by hand against it. A
 * typed statement first passes the text checks of consoleRefusal and is then limited by the
 * database itself: on PostgreSQL by switching to the console role inside a transaction, otherwise
 * by an SQLite authorizer installed for the length of the run. The text checks give the user a
 * readable reason, while the database applies its own rules to what the statement really touches.
 */
#include "insurerlists/inforceupkeep.h"

#include "db/connection.h"
#include "db/dberror.h"
#include "db/rowcursor.h"
#include "db/schema.h"
#include "db/transaction.h"
#include "insurerlists/insurerlistsschema.h"

#include <sqlite3.h>
#include <QRegularExpression>
#include <QSqlDriver>

namespace kelvora::insurerlists {

// The inner join leaves out rows whose fobiztkod matches no main insurer. Grouping is by name, so
// insurers sharing a name are counted together, as insurerRows also selects them together.
db::ResultSet insurerRowCounts(db::Connection& conn) {
    return conn.query(
        QStringLiteral("SELECT F.\"BiztosítóNeve\" AS fobiztkod, COUNT(*) AS menny FROM allomany A JOIN "
                       "\"főbiztosító\" F ON F.ID = "
                       "A.fobiztkod GROUP BY F.\"BiztosítóNeve\" ORDER BY ") +
        conn.dialect().orderByText(QStringLiteral("F.\"BiztosítóNeve\"")));
}

namespace {
// The in-force table's own columns, as the list shows them (not the look-up columns the program
// keeps beside them).
QString shownColumns(db::Connection& conn) {
    // The columns carry the prefix A., so a statement using this list must give allomany that
    // alias.
    QStringList out;
    for (const QString& c : conn.columns(QStringLiteral("allomany")))
        if (!db::derived::isDerived(QStringLiteral("allomany"), c))
            out << QStringLiteral("A.") + db::Schema::quoteIdent(c);
    return out.join(QStringLiteral(", "));
}
QString wholeTableStatement(db::Connection& conn) {
    return QStringLiteral("SELECT %1 FROM allomany A ORDER BY A.fobiztkod, A.ktvszam")
        .arg(shownColumns(conn));
}
}  // namespace

// The limit applies after the sort, so these are the lowest policy numbers and not an arbitrary
// thousand.
db::ResultSet insurerRows(db::Connection& conn, const QString& insurerName) {
    return conn.query(
        QStringLiteral("SELECT %1 FROM allomany A WHERE A.fobiztkod IN (SELECT F.ID FROM \"főbiztosító\" "
                       "F WHERE F.\"BiztosítóNeve\" = ?) ORDER BY A.ktvszam LIMIT 1000")
            .arg(shownColumns(conn)),
        {insurerName});
}

db::ResultSet wholeInForceTable(db::Connection& conn) {
    return conn.query(wholeTableStatement(conn));
}

std::shared_ptr<db::RowCursor> wholeInForceTableRows(db::Connection& conn) {
    return std::make_shared<db::RowCursor>(conn, wholeTableStatement(conn));
}

int deleteAllInForceRows(db::Connection& conn) {
    return conn.execute(QStringLiteral("DELETE FROM allomany"));
}

int deleteInsurerInForceRows(db::Connection& conn, int insurer) {
    return conn.execute(QStringLiteral("DELETE FROM allomany WHERE fobiztkod = ?"), {insurer});
}

// The comparison is strict: a row cancelled on the day itself stays. A NULL date never compares as
// smaller, so it stays too.
int deleteCancelledBefore(db::Connection& conn, const QDate& day) {
    return conn.execute(QStringLiteral("DELETE FROM allomany WHERE torlesdatum < ?"), {day});
}

// The tests run in order and the first one that fails gives the message.
QString consoleRefusal(const QString& statement) {
    const QString s = statement.trimmed();
    if (s.isEmpty()) return QStringLiteral("Nincs megadva utasítás.");
    // A semicolon is refused anywhere, even at the very end or inside a quoted text.
    if (s.contains(QLatin1Char(';'))) return QStringLiteral("Egyszerre csak egy utasítás futtatható.");
    // The word boundary keeps a longer word such as "selection" from passing as SELECT. A
    // statement starting with WITH is refused as well.
    static const QRegularExpression first(QStringLiteral("^(select|update|delete|insert)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    if (!first.match(s).hasMatch())
        return QStringLiteral("Csak SELECT, UPDATE, DELETE és INSERT utasítás futtatható.");
    if (s.contains(QStringLiteral("--")) || s.contains(QStringLiteral("/*")))
        return QStringLiteral("Megjegyzés nem lehet az utasításban.");
    static const QRegularExpression words(QStringLiteral("[\\p{L}_][\\p{L}\\p{N}_$]*"));
    static const QRegularExpression system(
        QStringLiteral("^(pg_|sqlite_|information_schema|lo_|dblink|copy$|"
                       "attach$|pragma$|load_extension$|readfile$|writefile$)"),
        QRegularExpression::CaseInsensitiveOption);
    QSet<QString> tables;
    for (const QString& t : db::Schema::tableNames()) tables.insert(db::foldText(t));
    tables.remove(QStringLiteral("allomany"));
    // The scan does not tell names from quoted texts, so a literal containing another table's name
    // is refused too.
    for (auto it = words.globalMatch(s); it.hasNext();) {
        const QString w = it.next().captured();
        if (tables.contains(db::foldText(w)) || system.match(w).hasMatch())
            return QStringLiteral("A konzolról csak az állománytábla érhető el (%1).").arg(w);
    }
    // A double-quoted name may hold characters at which the word pattern splits, so the scan above
    // would not have compared it as one name.
    if (s.contains(QLatin1Char('"'))) return QStringLiteral("Idézőjeles név nem lehet az utasításban.");
    return QString();
}

namespace {

// The embedded database asks this for every table and column a typed statement would touch while
// it is prepared: the in-force table alone, read or written, and nothing else.
int consoleAuthorizer(void*, int action, const char* a, const char*, const char*, const char*) {
    // For the read, update, insert and delete actions SQLite passes the table name in this
    // argument; a null name counts as another table.
    auto onTable = [a] { return a && qstricmp(a, "allomany") == 0; };
    switch (action) {
        case SQLITE_SELECT:
        case SQLITE_FUNCTION:
        case SQLITE_RECURSIVE:
            return SQLITE_OK;
        case SQLITE_READ:
        case SQLITE_UPDATE:
        case SQLITE_INSERT:
        case SQLITE_DELETE:
            return onTable() ? SQLITE_OK : SQLITE_DENY;
        default:
            return SQLITE_DENY;
    }
}

// Limits the connection for as long as the object lives. SQLite keeps one authorizer per
// connection, so the destructor must clear it or the program's own statements would stay limited.
// Copying is off because the first copy destroyed would lift the limit early.
class ConsoleAuthorizer {
  public:
    explicit ConsoleAuthorizer(db::Connection& conn) {
        const QVariant h = conn.database().driver()->handle();
        if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
            db_ = *static_cast<sqlite3* const*>(h.constData());
        // Without an SQLite handle no authorizer can be set, so the statement is refused instead
        // of run without one.
        if (!db_) throw db::DbError(QStringLiteral("A konzol nem tudja korlátozni az utasítást."));
        sqlite3_set_authorizer(db_, consoleAuthorizer, nullptr);
    }
    ~ConsoleAuthorizer() { sqlite3_set_authorizer(db_, nullptr, nullptr); }
    ConsoleAuthorizer(const ConsoleAuthorizer&) = delete;
    ConsoleAuthorizer& operator=(const ConsoleAuthorizer&) = delete;

  private:
    sqlite3* db_ = nullptr;
};

// On PostgreSQL a typed statement runs as the console's role (made by the schema's set-up), which
// the login must hold.
void checkConsoleRole(db::Connection& conn) {
    const QString role = consoleRole();
    // Going through pg_roles means that a role that does not exist yields no row, where
    // pg_has_role given an unknown name would raise an error.
    const bool held = conn.scalar(QStringLiteral("SELECT pg_has_role(CURRENT_USER, rolname, 'USAGE') FROM "
                                                 "pg_roles WHERE rolname = ?"),
                                  {role})
                          .toBool();
    if (!held)
        throw db::DbError(QStringLiteral("A konzol SQL szerepköre (%1) nincs beállítva a bejelentkezett SQL "
                                         "felhasználónak. A beállítást a rendszergazda végzi a "
                                         "kelvora-setup programmal.")
                              .arg(role));
}

}  // namespace

db::ResultSet runConsoleStatement(db::Connection& conn, const QString& statement) {
    const QString refusal = consoleRefusal(statement);
    if (!refusal.isEmpty()) throw db::DbError(refusal);
    const QString s = statement.trimmed();
    // consoleRefusal has already made sure that a whole keyword stands first, so six characters
    // are enough to tell a query.
    const bool read = s.left(6).compare(QLatin1String("select"), Qt::CaseInsensitive) == 0;
    auto run = [&] {
        if (read) return conn.query(s);
        const int n = conn.execute(s);
        return db::ResultSet({QStringLiteral("sorok")}, {{n}});
    };
    if (conn.backend() == db::Backend::PostgreSQL) {
        db::Transaction t(conn);
        checkConsoleRole(conn);
        // LOCAL ties the role to this transaction, so a statement that throws does not leave the
        // connection on the console role.
        conn.execute(QStringLiteral("SET LOCAL ROLE %1").arg(consoleRole()));
        db::ResultSet r = run();
        conn.execute(QStringLiteral("RESET ROLE"));
        t.commit();
        return r;
    }
    // Must be a named object: it has to outlive run(), which prepares the statement.
    const ConsoleAuthorizer guard(conn);
    return run();
}

}  // namespace kelvora::insurerlists
