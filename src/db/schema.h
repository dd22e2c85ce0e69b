#pragma once

#include "db/dberror.h"
#include "db/derivedcolumns.h"
#include "db/sourceplace.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

namespace kelvora::db {

class Connection;

// The schema version a new database starts at, and that the program expects.
inline constexpr int kScriptVersion = 227;  // alap.DBVER "v2.2.7"
inline constexpr int kUpdateLevel = 215;    // alap.dbver2
// The job lock (db::JobTransaction) under which one workstation at a time makes or updates the
// schema and its starting rows, each step from what it finds.
inline const QString kSchemaJob = QStringLiteral("schema-update");

// A table of the schema. Column definitions use types both backends read alike (INTEGER,
// BIGINT, SMALLINT, VARCHAR(n), TEXT, NUMERIC(p,s), DOUBLE PRECISION, DATE, TIMESTAMP) and the
// token IDENTITY for a key the database numbers. Names with non-ASCII letters are quoted by the
// schema itself: write them bare.
struct TableDef {
    QString name;
    QStringList columns;            // "name TYPE [NOT NULL] [DEFAULT ...]"
    QStringList constraints;        // e.g. "PRIMARY KEY (a, b)"
    bool addMissingColumns = true;  // false: columns are the business of the program's own updates
};

// An index column is a column name, or one of the values only the program computes: "hu_fold(C)"
// (the folded form of column C), "hu_order(C)" (the Hungarian order of C: its key, then C itself),
// "soundex(C)", or the name of a derived column declared with Schema::addDerivedColumn(). The
// embedded database indexes the derived column the program writes beside C (derivedcolumns.h);
// PostgreSQL indexes the expression.
struct IndexDef {
    QString name;
    QString table;
    QStringList columns;
    bool folded = false;  // an index on the Hungarian folded form of the single column
    bool unique = false;
    // A condition that limits the index to some rows (a partial index), in SQL both backends read
    // alike and without the program's functions; empty: every row.
    QString where;
};

// A trigger of a set (Schema::addTriggerSet): its name and the table it is on, and whether only
// PostgreSQL has it (an event the embedded database has no trigger for, such as TRUNCATE).
struct TriggerName {
    QString name;
    QString table;
    bool serverOnly = false;
};
struct TriggerSet {
    QString name;
    std::function<QStringList(Backend)> made;
    QVector<TriggerName> triggers;
    QStringList functions;  // PostgreSQL: the trigger functions, "name()"
    std::function<void(Connection&)> fill;
};

// A declaration that contradicts another: two different typed declarations of one column, or a
// column read that no module declares. It names the column and where each declaration is.
class SchemaConflict : public DbError {
  public:
    using DbError::DbError;
};

// Each module declares its tables, indexes and starting rows once, at start-up, through
// registerXxxSchema() functions; the schema then creates a new database or completes an older one.
//
// One owner per column: the module that declares a column with its type owns it (the lowest layer
// that needs the column, so that its tests create it). Other modules name the columns they read,
// without types, through readsColumns(). A second typed declaration of a column that differs from
// the owner's throws SchemaConflict at once (at start-up, while the modules register); a read
// column that nobody owns throws it from checkDeclarations(), which ensure() runs first.
class Schema {
  public:
    // The owner's typed columns of a table; several modules may own different columns of one table.
    static void addTable(const TableDef& table, SourcePlace where = SourcePlace::current());
    // A stand-in for columns of a table whose owning subsystem is not part of this program yet (or
    // lies above the declaring module): each column is created with this type only while no owner
    // declares it; an owner's typed declaration, registered before or after, replaces it silently.
    static void addProvisionalTable(const TableDef& table, SourcePlace where = SourcePlace::current());
    // The columns a module reads (or writes) in a table that another module owns.
    static void readsColumns(const QString& table, const QStringList& columns,
                             SourcePlace where = SourcePlace::current());
    // An existing database may hold this column with another type or default than its owner's
    // declaration (an earlier declaration of another module won): ensure() corrects it.
    static void mendColumnType(const QString& table, const QString& column);
    // Throws SchemaConflict when a read column has no owner.
    static void checkDeclarations();
    static void addIndex(const IndexDef& index);
    // A value computed from other columns of a row that an index holds (derivedcolumns.h); declared
    // before the index that names it.
    static void addDerivedColumn(const DerivedColumn& column);
    // A step that mends rows of an older database which a newer declaration would refuse (rows that
    // a unique index added later forbids), run by ensure() after the tables and columns, before the
    // indexes, on every database; it changes nothing where nothing needs mending.
    static void addRowMend(const QString& name, std::function<void(Connection&)> mend);
    // The unique key that an update-or-insert of the table relies on (INSERT ... ON CONFLICT on
    // these columns): a unique index, made after a row mend that leaves an older database's latest
    // row of each key (the one written last) and deletes the others. An index of the same columns
    // that was not unique (`replaces`) is dropped.
    static void addUniqueKey(const QString& name, const QString& table, const QStringList& columns,
                             const QString& replaces = {});
    // A unique key over rows that an older database may already hold twice (stored by two
    // workstations at once before the key existed), where neither row may be dropped unseen: the
    // index is made only once no two rows share the key. Until then each schema update keeps the
    // rows, leaves the index out and gives among its notices (ensure()) one text per key that rows
    // share: `notice` of those rows' `rowText` (an SQL expression over the row that names it for
    // the person who settles it, e.g. the login name).
    static void addUniqueKeyOverKeptRows(const IndexDef& index, const QString& rowText,
                                         std::function<QString(const QStringList& rows)> notice);
    // Starting rows of a new database, run in the order added (after every table exists).
    static void addStartingRows(const QString& name, std::function<void(Connection&)> seed);
    // A view, created by ensure() after every table and index from the same SELECT text on both
    // backends (non-ASCII names double-quoted in the text). A view already there is left as it is.
    static void addView(const QString& name, const QString& select);

    // Triggers that keep a table of the program's own in step with the tables it is made from,
    // whichever statement writes those (the program, another workstation, the sqlite3 tool). Their
    // texts use standard SQL only, so the embedded file stays one that every SQLite program writes
    // alike. ensure() makes a set anew when the database does not hold it as `made` gives it for
    // its backend: it drops the set's `triggers` and `functions` (PostgreSQL), runs `made`, then
    // `fill` (which writes the kept table from the tables it follows), in one job transaction, so
    // no row written meanwhile is missed. A login that may not change the schema leaves it.
    static void addTriggerSet(const TriggerSet& set);
    // Whether the database holds the set as this program makes it (an older database opened by a
    // login that may not change the schema may not hold it yet).
    static bool triggerSetInPlace(Connection& conn, const QString& name);

    // Creates what is missing: the backend functions, the tables, the missing columns, the indexes.
    // Gives what an administrator has to settle before the update can be completed (the notices of
    // addUniqueKeyOverKeptRows), empty when nothing is left.
    static QStringList ensure(Connection& conn);
    // Whether the connection's login may change the schema: always on the embedded database; on
    // PostgreSQL a login that may create in the schema and acts as the owner of the version table
    // (alap), not the office's login role that may only work with the rows.
    static bool mayChangeSchema(Connection& conn);
    // A new database: ensure(), the version row of alap at the expected versions, starting rows;
    // all in one transaction.
    static void createNew(Connection& conn);

    static QString quoteIdent(const QString& name);
    static QString columnDdl(const Connection& conn, const QString& definition);
    static QStringList tableNames();
    // A digest of everything registered (tables, indexes, views, starting rows, mends): two
    // databases that createNew made under one digest hold the same schema and starting rows.
    static QByteArray fingerprint();
    // The owner's definition of a column ("NAME TYPE ..."), empty when nobody owns it.
    static QString columnDefinition(const QString& table, const QString& column);
    // The most characters the owner's declaration lets a text column hold (VARCHAR(n), CHAR(n)):
    // both backends are held to it. 0 for a column without a length (TEXT, numbers, no owner).
    static int columnLength(const QString& table, const QString& column);
    // Forgets one table's declarations (tests that declare tables of their own).
    static void forgetTable(const QString& table);
};

}  // namespace kelvora::db
