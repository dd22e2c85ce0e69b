#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace kelvora::db {

class Connection;

// The schema version a new database starts at, and that the program expects.
inline constexpr int kScriptVersion = 227;  // alap.DBVER "v2.2.7"
inline constexpr int kUpdateLevel = 215;    // alap.dbver2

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

struct IndexDef {
    QString name;
    QString table;
    QStringList columns;
    bool folded = false;  // an index on the Hungarian folded form of the single column
    bool unique = false;
};

// Each module declares its tables, indexes and starting rows once, at start-up, through
// registerXxxSchema() functions; the schema then creates a new database or completes an older one.
class Schema {
  public:
    static void addTable(const TableDef& table);
    static void addIndex(const IndexDef& index);
    // Starting rows of a new database, run in the order added (after every table exists).
    static void addStartingRows(const QString& name, std::function<void(Connection&)> seed);
    // A view, created by ensure() after every table and index from the same SELECT text on both
    // backends (non-ASCII names double-quoted in the text). A view already there is left as it is.
    static void addView(const QString& name, const QString& select);

    // Creates what is missing: the backend functions, the tables, the missing columns, the indexes.
    static void ensure(Connection& conn);
    // A new database: ensure(), the version row of alap at the expected versions, starting rows;
    // all in one transaction.
    static void createNew(Connection& conn);

    static QString quoteIdent(const QString& name);
    static QString columnDdl(const Connection& conn, const QString& definition);
    static QStringList tableNames();
};

}  // namespace kelvora::db
