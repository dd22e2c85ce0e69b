/*
 * Holds the process-wide registry of declared tables, indexes, views, mends, seeds and trigger
 * sets, and brings a database into line with it. Registration fills the registry and refuses
 * declarations that contradict each other; ensure() then works through it. Its order matters:
 * functions and tables come first, then type mends, row mends and derived columns, and only then
 * the indexes, which need all of these, followed by the views and the trigger sets. createNew()
 * runs ensure() and the starting rows in one job transaction. Names are compared without regard to
 * letter case almost throughout, since the backends store them differently.
 */
#include "db/schema.h"

#include "db/claim.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/dialect.h"
#include "db/textfunctions.h"
#include "db/transaction.h"

#include <QCryptographicHash>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QVector>
#include <algorithm>
#include <optional>

namespace kelvora::db {

namespace {
// A column that a module reads without giving its type; checkDeclarations() demands that some
// declaration gives it.
struct ColumnRead {
    QString table;
    QString column;
    // The file:line of the first reader, for the message of checkDeclarations().
    QString where;
};
// A unique key made only once no two rows share it (Schema::addUniqueKeyOverKeptRows).
struct KeptRowsKey {
    QString index;
    // An SQL expression, placed unchanged in the select list of sharedKeys(); it gives the text
    // that names one row.
    QString rowText;
    // Receives the sorted texts of the rows that share one key value and makes a single notice of
    // them.
    std::function<QString(const QStringList&)> notice;
};
// The vectors keep the order of registration. ensure() works in that order and fingerprint()
// hashes in it, so the same declarations registered in another order give another fingerprint.
struct Registry {
    QVector<TableDef> tables;
    QHash<QString, QString> declaredAt;  // "table\ncolumn" (lower case) -> file:line of the owner
    QSet<QString> provisional;           // columns only a stand-in declaration gave so far
    QVector<ColumnRead> reads;
    // Table and column names alone; the definition is looked up when ensure() runs, so a mend may
    // be registered before its column is declared.
    QVector<QPair<QString, QString>> mends;
    QVector<IndexDef> indexes;
    QVector<QPair<QString, std::function<void(Connection&)>>> seeds;
    // Run at every ensure() with no record kept of it, so a mend must bear being repeated on rows
    // it has already put right.
    QVector<QPair<QString, std::function<void(Connection&)>>> rowMends;
    QVector<QPair<QString, QString>> views;
    QVector<KeptRowsKey> keptKeys;
    QVector<TriggerSet> triggerSets;
};
// Built at the first call, so a registration made during static initialisation does not depend on
// the order in which source files are initialised.
Registry& reg() {
    static Registry r;
    return r;
}

// The digests made so far, by set and backend: a reader asks whether a set is in place at each
// read, and the texts do not change while the program runs (a set declared again forgets them).
QHash<QString, QString>& triggerSetDigests() {
    static QHash<QString, QString> digests;
    return digests;
}

// A plain ASCII name goes into the SQL unquoted and PostgreSQL folds it to lower case, while a
// name with an accented letter or a space is quoted and keeps its case. This is why the catalogue
// lookups here compare names in lower case.
bool needsQuotes(const QString& name) {
    for (QChar c : name)
        if (c.unicode() > 127 || c == QLatin1Char(' ')) return true;
    return false;
}

// An index column "hu_fold(C)", "hu_order(C)" or "soundex(C)" of a single column C.
const QRegularExpression& derivedOfColumn() {
    // Without the Unicode option \w would match ASCII letters only, and an index column such as
    // "hu_fold(Név)" would not be recognised.
    static const QRegularExpression call(QStringLiteral("^(hu_fold|hu_order|soundex)\\((\\w+)\\)$"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    return call;
}

// The names of the current schema's indexes whose definition calls `function`. On PostgreSQL
// from the indexes over expressions or with a condition alone: pg_indexes writes out the
// definition of every index of the database, the catalogue's hundreds among them, before it can
// compare one.
ResultSet indexesCalling(Connection& conn, const QString& function) {
    const QString pattern = QStringLiteral("%") + function + QStringLiteral("(%");
    if (conn.backend() != Backend::PostgreSQL)
        return conn.query(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND sql LIKE ?"), {pattern});
    return conn.query(
        QStringLiteral(
            "SELECT c.relname FROM pg_index x JOIN pg_class c ON c.oid = x.indexrelid JOIN "
            "pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = current_schema() AND "
            "(x.indexprs IS NOT NULL OR x.indpred IS NOT NULL) AND pg_get_indexdef(x.indexrelid) ILIKE ?"),
        {pattern});
}

// Creates each function only when a check finds it missing or giving another result. hu_fold() has
// to come first, because the body of hu_order() calls it.
void ensureBackendFunctions(Connection& conn) {
    if (conn.backend() != Backend::PostgreSQL) return;  // the embedded connection registers its own
    const bool hasFold =
        conn.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_proc WHERE proname = 'hu_fold'")).toInt() > 0;
    if (!hasFold) {
        // the letters of every language folded by ICU where the server has it, else by the
        // database's own rule (asked first: a failed attempt would break the open transaction)
        const bool icu =
            conn.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_collation WHERE collname = 'und-x-icu'"))
                .toInt() > 0;
        // PostgreSQL accepts only IMMUTABLE functions in an index expression, which is what this
        // one is used for; STRICT makes a null give null.
        conn.execute(QStringLiteral("CREATE OR REPLACE FUNCTION hu_fold(text) RETURNS text LANGUAGE sql "
                                    "IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT lower($1%1) $$")
                         .arg(icu ? QStringLiteral(" COLLATE \"und-x-icu\"") : QString()));
    }
    // The key of the Hungarian order (orderKey()), written from the same letters; a body that
    // gives another key than the program's (an older rule) is replaced. Its call of hu_fold() names
    // the schema: an index on the key is built again by a restore, which runs without a search path.
    const QString schema = conn.scalar(QStringLiteral("SELECT current_schema()")).toString();
    // A quote inside the schema's name is doubled, so a schema a"b is written "a""b".hu_fold($1).
    const QString foldCall =
        QStringLiteral("\"%1\".hu_fold($1)").arg(QString(schema).replace(u'"', QStringLiteral("\"\"")));
    QString body = foldCall;
    // Each turn wraps the body made so far in one more replace(), so the first letter is replaced
    // innermost and the last one outermost. A letter with 2 marks becomes its base letter followed
    // by the mark character twice.
    for (const OrderLetter& l : orderLetters())
        body = QStringLiteral("replace(%1, '%2', '%3' || repeat(chr(%4), %5))")
                   .arg(body, QString(QChar(l.letter)), QString(QChar(l.base)),
                        QString::number(int(kOrderMark)), QString::number(l.marks));
    const QString probe = QStringLiteral("ÁÉÍÓÖŐÚÜŰôõû");
    // The order of the three checks matters: hu_order() is called only once the catalogue shows
    // it, since a call of a missing function would break the open transaction. The last check
    // reads the source text, because a body that calls hu_fold() without its schema can give the
    // same key and so pass the probe.
    const bool hasOrder =
        conn.scalar(
                QStringLiteral("SELECT COUNT(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                               "WHERE p.proname = 'hu_order' AND n.nspname = current_schema()"))
                .toInt() > 0 &&
        conn.scalar(QStringLiteral("SELECT hu_order(?)"), {probe}).toString() == orderKey(probe) &&
        conn.scalar(
                QStringLiteral("SELECT prosrc FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                               "WHERE p.proname = 'hu_order' AND n.nspname = current_schema()"))
            .toString()
            .contains(foldCall);
    if (!hasOrder) {
        conn.execute(
            QStringLiteral("CREATE OR REPLACE FUNCTION hu_order(text) RETURNS text LANGUAGE sql IMMUTABLE "
                           "STRICT PARALLEL SAFE AS $$ SELECT %1 $$")
                .arg(body));
        // an index on the keys of the older rule would list names in that order: built again
        const ResultSet indexes = indexesCalling(conn, QStringLiteral("hu_order"));
        for (int i = 0; i < indexes.recordCount(); ++i)
            conn.execute(
                QStringLiteral("REINDEX INDEX %1").arg(Schema::quoteIdent(indexes.at(i, 0).toString())));
    }
    // SQL Server's SOUNDEX (H and W do not separate equal codes; fuzzystrmatch's differs there),
    // the same rule as the embedded backend's registered function.
    const bool hasSoundex =
        conn.scalar(
                QStringLiteral("SELECT COUNT(*) FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                               "WHERE p.proname = 'difference' AND n.nspname = current_schema()"))
                .toInt() > 0 &&
        conn.scalar(QStringLiteral("SELECT soundex(?)"), {QStringLiteral("Ács")}).toString() ==
            QLatin1String("A200");
    // "Ács" gives A200 only when Á is read as A and the equal codes of c and s count once.
    // difference() is created last of the two, so its presence is what is asked for before
    // soundex() is tried.
    if (!hasSoundex) {
        // A vowel has code 0 and resets the last code, so an equal code after it counts again; H
        // and W leave the last code alone. In "Ashcraft" the c is dropped, because only an h parts
        // it from the s of the same code, and the result is A261. Characters other than letters
        // are passed over, and a text without a letter gives an empty code.
        conn.execute(
            QStringLiteral(
                "CREATE OR REPLACE FUNCTION soundex(t text) RETURNS text LANGUAGE plpgsql IMMUTABLE STRICT "
                "AS "
                "$$\n"
                "DECLARE u text := upper(translate(t, '%1', '%2')); i int := 1; n int := length(u); c text; "
                "d text; last text; code "
                "text;\n"
                "BEGIN\n"
                "  WHILE i <= n AND substr(u, i, 1) !~ '^[A-Z]$' LOOP i := i + 1; END LOOP;\n"
                "  IF i > n THEN RETURN ''; END IF;\n"
                "  code := substr(u, i, 1);\n"
                "  last := translate(code, 'AEIOUYHWBFPVCGJKQSXZDTLMNR', '000000hh111122222222334556');\n"
                "  i := i + 1;\n"
                "  WHILE i <= n AND length(code) < 4 LOOP\n"
                "    c := substr(u, i, 1);\n"
                "    IF c ~ '^[A-Z]$' THEN\n"
                "      d := translate(c, 'AEIOUYHWBFPVCGJKQSXZDTLMNR', '000000hh111122222222334556');\n"
                "      IF d <> 'h' THEN\n"
                "        IF d <> '0' AND d <> last THEN code := code || d; END IF;\n"
                "        last := d;\n"
                "      END IF;\n"
                "    END IF;\n"
                "    i := i + 1;\n"
                "  END LOOP;\n"
                "  RETURN rpad(code, 4, '0');\n"
                "END $$")
                .arg(QString::fromUtf8(kSoundexAccented), QString::fromUtf8(kSoundexPlain)));
        // Counts the places at which the two codes agree, from 0 to 4: A200 and A261 agree in the
        // first two and give 2. The empty case is taken out first, since two empty codes would
        // otherwise agree at all four places.
        conn.execute(
            QStringLiteral("CREATE OR REPLACE FUNCTION difference(a text, b text) RETURNS int LANGUAGE sql "
                           "IMMUTABLE STRICT AS $$\n"
                           "SELECT CASE WHEN soundex(a) = '' OR soundex(b) = '' THEN 0 ELSE\n"
                           "  (substr(soundex(a),1,1) = substr(soundex(b),1,1))::int + "
                           "(substr(soundex(a),2,1) = substr(soundex(b),2,1))::int\n"
                           "  + (substr(soundex(a),3,1) = substr(soundex(b),3,1))::int + "
                           "(substr(soundex(a),4,1) = substr(soundex(b),4,1))::int END\n"
                           "$$"));
    }
}

// A column definition's name, its first word, read in place: the registration and the windows'
// length limits look a table's columns up by name many times over, where making each name a text
// of its own cost more than all the rest of a test program's start.
QStringView nameOf(QStringView definition) {
    // The view returned points into the caller's text, so it must not outlive that definition.
    definition = definition.trimmed();
    const qsizetype space = definition.indexOf(QLatin1Char(' '));
    return space < 0 ? definition : definition.first(space);
}

QString columnName(const QString& definition) {
    return nameOf(definition).toString();
}

// The line break keeps the two names apart: without it table "ab" with column "c" and table "a"
// with column "bc" would share one key.
QString columnKey(const QString& table, const QString& column) {
    return table.toLower() + QLatin1Char('\n') + column.toLower();
}

// Two declarations count as equal when they differ only in letter case or in the amount of white
// space. "VARCHAR (6)" and "VARCHAR(6)" still differ, as one space remains in the first.
QString normalized(const QString& definition) {
    return definition.simplified().toUpper();
}

QString place(const SourcePlace& where) {
    QString file = QString::fromUtf8(where.file_name());
    // The last "/src/" is taken, so a parent directory of the same name does not matter; 5 is its
    // length. A path ending in /src/db/schema.cpp is shown as db/schema.cpp.
    const int src = file.lastIndexOf(QLatin1String("/src/"));
    if (src >= 0) file = file.mid(src + 5);
    return QStringLiteral("%1:%2").arg(file).arg(where.line());
}

// The pointer leads into the registry's vector, so it holds only until a table is appended or
// removed.
TableDef* findTable(const QString& name) {
    for (auto& t : reg().tables)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

// Records the owner of each column; a different typed declaration of a column is a conflict.
// A stand-in declaration (`provisional`) never conflicts: it gives a column only while no owner
// does, and an owner's declaration replaces it.
void claimColumns(const TableDef& declared, TableDef& stored, const QString& where,
                  bool provisional = false) {
    // the stored columns by name in any letter case (a table holds some hundred of them)
    QHash<QString, qsizetype> byName;
    for (qsizetype i = stored.columns.size() - 1; i >= 0; --i)  // the first of a name stays
        byName.insert(columnName(stored.columns[i]).toCaseFolded(), i);
    for (const QString& c : declared.columns) {
        const QString name = columnName(c);
        const QString key = columnKey(stored.name, name);
        const QString folded = name.toCaseFolded();
        const qsizetype at = byName.value(folded, -1);
        if (at < 0) {
            // Entered at once with the index the column is about to get, so a second mention of
            // the name within the same declaration is compared with the first instead of being
            // added again.
            byName.insert(folded, stored.columns.size());
            stored.columns << c;
            reg().declaredAt.insert(key, where);
            if (provisional) reg().provisional.insert(key);
            continue;
        }
        if (provisional) continue;  // a stand-in changes no column that is there
        QString& e = stored.columns[at];
        if (reg().provisional.contains(key)) {
            e = c;
            reg().provisional.remove(key);
            reg().declaredAt.insert(key, where);
        } else if (normalized(e) != normalized(c)) {
            throw SchemaConflict(
                QStringLiteral("A(z) %1.%2 oszlopot két helyen adják meg eltérő típussal: \"%3\" (%4) és "
                               "\"%5\" (%6). Egy oszlopot egy modul ad meg típussal, a többi csak "
                               "megnevezi.")
                    .arg(stored.name, name, e, reg().declaredAt.value(key), c, where));
        }
    }
}

// The type and the default of a column definition "NAME TYPE [NOT NULL] [DEFAULT x] [PRIMARY KEY]".
struct ColumnType {
    QString type;          // upper case, e.g. "VARCHAR(6)", "SMALLINT"
    QString defaultValue;  // empty for none
};

// "AR DOUBLE PRECISION NOT NULL DEFAULT 0" gives the type DOUBLEPRECISION and the default 0. The
// spaces are removed from the type, so pgTypeName() and sqlType() look for the joined spelling.
ColumnType columnType(const QString& definition) {
    static const QRegularExpression rx(
        QStringLiteral(
            "^\\S+\\s+(.*?)(?:\\s+NOT\\s+NULL|\\s+DEFAULT\\s+(\\S+)|\\s+PRIMARY\\s+KEY|\\s+UNIQUE|$)"),
        QRegularExpression::CaseInsensitiveOption);
    ColumnType out;
    const QString d = definition.simplified();
    const auto m = rx.match(d);
    out.type = m.captured(1).toUpper().remove(QLatin1Char(' '));
    // The default is searched for separately because the first pattern stops at whatever follows
    // the type: with NOT NULL ahead of DEFAULT, its own group for the default stays empty.
    static const QRegularExpression def(QStringLiteral("\\bDEFAULT\\s+(\\S+)"),
                                        QRegularExpression::CaseInsensitiveOption);
    out.defaultValue = def.match(d).captured(1);
    return out;
}

// PostgreSQL's own name of a declared type (format_type), for comparison.
QString pgTypeName(const QString& type) {
    // VARCHAR(6) becomes character varying(6), and a type without a case of its own is only put in
    // lower case. A type that format_type() spells in another way needs a case here, or
    // mendColumn() would take it as changed at every run.
    static const QRegularExpression varchar(QStringLiteral("^VARCHAR\\((\\d+)\\)$"));
    if (const auto m = varchar.match(type); m.hasMatch())
        return QStringLiteral("character varying(%1)").arg(m.captured(1));
    if (type == QLatin1String("INTEGER") || type == QLatin1String("INT")) return QStringLiteral("integer");
    if (type == QLatin1String("DOUBLEPRECISION")) return QStringLiteral("double precision");
    if (type == QLatin1String("TIMESTAMP")) return QStringLiteral("timestamp without time zone");
    return type.toLower();
}

// Puts back the space that columnType() removed, for use in a statement.
QString sqlType(const QString& type) {
    return type == QLatin1String("DOUBLEPRECISION") ? QStringLiteral("DOUBLE PRECISION") : type;
}

int varcharLength(const QString& type) {
    static const QRegularExpression varchar(QStringLiteral("^VARCHAR\\((\\d+)\\)$"));
    const auto m = varchar.match(type);
    // The -1 makes mendColumn() skip the check for values that are too long, as the type sets no
    // length.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// SQLite's type affinity of a declared type.
QString sqliteAffinity(const QString& type) {
    // The order of the tests decides when a name fits several of them. TIMESTAMP and DATE fit none
    // and come out as NUMERIC, so a date column can become a TIMESTAMP without changing its
    // affinity.
    const QString t = type.toUpper();
    if (t.contains(QLatin1String("INT"))) return QStringLiteral("INTEGER");
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) ||
        t.contains(QLatin1String("TEXT")))
        return QStringLiteral("TEXT");
    if (t.isEmpty() || t.contains(QLatin1String("BLOB"))) return QStringLiteral("BLOB");
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) ||
        t.contains(QLatin1String("DOUB")))
        return QStringLiteral("REAL");
    return QStringLiteral("NUMERIC");
}

// Splits the column list of a CREATE TABLE text at its top-level commas.
QStringList topLevelParts(const QString& list) {
    QStringList parts;
    int depth = 0;
    bool quoted = false;
    QString cur;
    // A comma inside parentheses or double quotes does not split: 'A NUMERIC(12,2), "x,y" TEXT'
    // gives two parts. White space is kept, so joining the parts with commas gives the same text
    // back.
    for (QChar c : list) {
        if (c == QLatin1Char('"')) quoted = !quoted;
        if (!quoted && c == QLatin1Char('(')) ++depth;
        if (!quoted && c == QLatin1Char(')')) --depth;
        if (!quoted && depth == 0 && c == QLatin1Char(',')) {
            parts << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    parts << cur;
    return parts;
}

QString unquoted(QString name) {
    if (name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
        name = name.mid(1, name.size() - 2);
    return name;
}

// Gives an existing column its owner's type and default. On PostgreSQL through ALTER TABLE; a
// text column is narrowed only when every stored value fits, so nothing stored is cut. On SQLite,
// whose declared types only choose an affinity, the table's stored definition is rewritten when
// the affinity stays (the stored values need no change), as SQLite's own documentation describes.
void mendColumn(Connection& conn, const QString& table, const QString& definition) {
    const QString column = columnName(definition);
    const ColumnType want = columnType(definition);
    const QString qt = Schema::quoteIdent(table);
    const QString qc = Schema::quoteIdent(column);
    if (conn.backend() == Backend::PostgreSQL) {
        const ResultSet rs = conn.query(
            QStringLiteral(
                "SELECT format_type(a.atttypid, a.atttypmod), pg_get_expr(d.adbin, d.adrelid), a.attname "
                "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
                "JOIN pg_namespace n ON n.oid = c.relnamespace "
                "LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
                "WHERE n.nspname = current_schema() AND lower(c.relname) = lower(?) "
                "AND lower(a.attname) = lower(?) AND a.attnum > 0 AND NOT a.attisdropped"),
            {table, column});
        if (rs.recordCount() == 0) return;
        const QString haveType = rs.at(0, 0).toString();
        const QString haveDefault = rs.at(0, 1).toString();
        QString storedName = rs.at(0, 2).toString();
        // The name is used as the catalogue holds it. One with an upper-case letter has to be
        // quoted, because PostgreSQL would otherwise fold it to lower case and not find the
        // column.
        if (storedName != storedName.toLower() || needsQuotes(storedName))
            storedName = QLatin1Char('"') + storedName.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                         QLatin1Char('"');
        if (haveType != pgTypeName(want.type)) {
            const int length = varcharLength(want.type);
            if (length > 0) {
                // Counts the values that would not fit: for VARCHAR(6), those of 7 characters or
                // more. The cast to TEXT lets length() work on a column that is not a text yet.
                const int longer =
                    conn.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE length(CAST(%2 AS TEXT)) > ?")
                                    .arg(qt, storedName),
                                {length})
                        .toInt();
                if (longer > 0) {
                    qWarning("%s.%s keeps its type: %d stored values are longer than %d characters",
                             qPrintable(table), qPrintable(column), longer, length);
                    // The default stays as it is too, since the function ends here.
                    return;
                }
            }
            // The cast is written out because PostgreSQL converts by itself only between some
            // types; from text to integer, for one, it refuses without USING.
            conn.execute(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 TYPE %3 USING %2::%3")
                             .arg(qt, storedName, sqlType(want.type)));
        }
        // A definition without a default leaves a stored default in place on this backend.
        if (!want.defaultValue.isEmpty() && haveDefault != want.defaultValue)
            conn.execute(QStringLiteral("ALTER TABLE %1 ALTER COLUMN %2 SET DEFAULT %3")
                             .arg(qt, storedName, want.defaultValue));
        return;
    }
    const ResultSet info = conn.query(
        QStringLiteral("SELECT type, dflt_value FROM pragma_table_info(?) WHERE lower(name) = lower(?)"),
        {table, column});
    if (info.recordCount() == 0) return;
    // Brought to the form columnType() gives, in upper case and without spaces, so that the two
    // can be compared as texts.
    const QString haveType = info.at(0, 0).toString().toUpper().remove(QLatin1Char(' '));
    const QString haveDefault = info.at(0, 1).toString();
    if (haveType == want.type && haveDefault == want.defaultValue) return;
    if (sqliteAffinity(haveType) != sqliteAffinity(want.type)) {
        qWarning("%s.%s keeps its type: the stored values would need converting", qPrintable(table),
                 qPrintable(column));
        return;
    }
    const QString sql =
        conn.scalar(QStringLiteral(
                        "SELECT sql FROM sqlite_master WHERE type = 'table' AND lower(name) = lower(?)"),
                    {table})
            .toString();
    // The first opening and the last closing parenthesis enclose the whole column list, whatever
    // parentheses the types contain. The text before and after them goes into the new definition
    // unchanged.
    const int open = sql.indexOf(QLatin1Char('('));
    const int close = sql.lastIndexOf(QLatin1Char(')'));
    if (open < 0 || close < open) return;
    QStringList parts = topLevelParts(sql.mid(open + 1, close - open - 1));
    bool changed = false;
    for (QString& part : parts) {
        const QString name = unquoted(part.trimmed().section(QLatin1Char(' '), 0, 0));
        if (name.compare(column, Qt::CaseInsensitive) != 0) continue;
        QString ddl = Schema::columnDdl(conn, definition);
        // The stored rows were never checked against a key or a NOT NULL the table did not have,
        // so those words are taken over only where the stored definition has them already.
        if (!part.contains(QLatin1String("PRIMARY KEY"), Qt::CaseInsensitive))
            ddl.remove(QRegularExpression(QStringLiteral("\\s+PRIMARY KEY.*$")));
        if (!part.contains(QLatin1String("NOT NULL"), Qt::CaseInsensitive))
            ddl.remove(QRegularExpression(QStringLiteral("\\s+NOT NULL"),
                                          QRegularExpression::CaseInsensitiveOption));
        part = QLatin1Char(' ') + ddl;
        changed = true;
    }
    if (!changed) return;
    const QString rewritten = sql.left(open + 1) + parts.join(QLatin1Char(',')) + sql.mid(close);
    // Read before the change and written back one higher, which tells SQLite's connections that
    // the definition they hold is out of date and must be read again.
    const int version = conn.scalar(QStringLiteral("PRAGMA schema_version")).toInt();
    conn.execute(QStringLiteral("PRAGMA writable_schema = ON"));
    try {
        conn.execute(QStringLiteral(
                         "UPDATE sqlite_master SET sql = ? WHERE type = 'table' AND lower(name) = lower(?)"),
                     {rewritten, table});
        conn.execute(QStringLiteral("PRAGMA schema_version = %1").arg(version + 1));
    } catch (...) {
        // The setting belongs to the connection and not to the statement, so it is switched off on
        // the failing path as well as on the ordinary one.
        conn.execute(QStringLiteral("PRAGMA writable_schema = OFF"));
        throw;
    }
    conn.execute(QStringLiteral("PRAGMA writable_schema = OFF"));
    // A bare day gains T00:00:00.000. strftime() gives null for a text it cannot read as a date,
    // which the WHERE leaves out, and the last condition spares the rows that have the form
    // already, so a repeated run changes nothing.
    if (want.type == QLatin1String("TIMESTAMP")) {
        // A date column that becomes a date and time: its stored days and the times the server's
        // clock wrote take the one form of a bound QDateTime, so they compare as the times they are
        // (a day as its midnight); a text that is no date stays as it is.
        const QString canonical = QStringLiteral("strftime('%Y-%m-%dT%H:%M:%f', %1)").arg(qc);
        conn.execute(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE typeof(%2) = 'text' AND %3 IS NOT NULL "
                                    "AND %2 <> %3")
                         .arg(qt, qc, canonical));
    }
}
}  // namespace

void Schema::addTable(const TableDef& table, SourcePlace where) {
    const QString at = place(where);
    TableDef* stored = findTable(table.name);
    if (!stored) {
        // Starts from a copy without columns, so that claimColumns() records the owner of each one
        // and compares a name given twice. The constraints and the addMissingColumns setting come
        // along with the copy.
        TableDef t = table;
        t.columns.clear();
        claimColumns(table, t, at);
        reg().tables.append(t);
        return;
    }
    // A further owner adds its columns (and constraints) to the table.
    TableDef& t = *stored;
    claimColumns(table, t, at);
    // An IDENTITY column counts as the table's key just as a PRIMARY KEY does.
    auto hasKey = [&] {
        for (const QString& e : t.columns)
            if (e.contains(QLatin1String("PRIMARY KEY")) || e.contains(QLatin1String("IDENTITY")))
                return true;
        for (const QString& e : t.constraints)
            if (e.contains(QLatin1String("PRIMARY KEY"))) return true;
        return false;
    };
    for (const QString& k : table.constraints) {
        if (t.constraints.contains(k)) continue;
        // A table can have only one primary key, so the key of the owner registered first stays
        // and a further one is passed over.
        if (k.contains(QLatin1String("PRIMARY KEY")) && hasKey()) continue;
        t.constraints << k;
    }
}

void Schema::addProvisionalTable(const TableDef& table, SourcePlace where) {
    const QString at = place(where);
    TableDef* stored = findTable(table.name);
    if (!stored) {
        TableDef t = table;
        t.columns.clear();
        claimColumns(table, t, at, true);
        reg().tables.append(t);
        return;
    }
    claimColumns(table, *stored, at, true);
}

void Schema::readsColumns(const QString& table, const QStringList& columns, SourcePlace where) {
    const QString at = place(where);
    for (const QString& c : columns) {
        bool known = false;
        for (const ColumnRead& r : reg().reads)
            if (r.table.compare(table, Qt::CaseInsensitive) == 0 &&
                r.column.compare(c, Qt::CaseInsensitive) == 0)
                known = true;
        // Only the first reader of a column is kept, so that is the place the message names.
        if (!known) reg().reads.append({table, c, at});
    }
}

void Schema::mendColumnType(const QString& table, const QString& column) {
    for (const auto& m : reg().mends)
        if (m.first.compare(table, Qt::CaseInsensitive) == 0 &&
            m.second.compare(column, Qt::CaseInsensitive) == 0)
            return;
    reg().mends.append({table, column});
}

// Returns the whole definition, name included, of the first column that fits; an unknown table and
// an unknown column both give an empty text.
QString Schema::columnDefinition(const QString& table, const QString& column) {
    if (const TableDef* t = findTable(table))
        for (const QString& c : t->columns)
            if (nameOf(c).compare(column, Qt::CaseInsensitive) == 0) return c;
    return {};
}

// "NEV VARCHAR(40)" gives 40. A result of 0 means either that the column is not declared or that
// its type has no length.
int Schema::columnLength(const QString& table, const QString& column) {
    static const QRegularExpression length(
        QStringLiteral("^\\S+\\s+(?:VARCHAR|CHAR|CHARACTER VARYING)\\s*\\(\\s*(\\d+)\\s*\\)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = length.match(columnDefinition(table, column).trimmed());
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

// Takes out the table with its column owners, its reads and its indexes. Views, seeds, mends and
// trigger sets stay registered; a type mend left behind does nothing, because ensure() finds no
// definition for its column.
void Schema::forgetTable(const QString& table) {
    auto& tables = reg().tables;
    for (int i = 0; i < tables.size(); ++i)
        if (tables[i].name.compare(table, Qt::CaseInsensitive) == 0) {
            // Done before the table is removed, since the names of its columns are read from it.
            for (const QString& c : tables[i].columns) {
                reg().declaredAt.remove(columnKey(table, columnName(c)));
                reg().provisional.remove(columnKey(table, columnName(c)));
            }
            tables.remove(i);
            break;
        }
    auto& reads = reg().reads;
    reads.erase(
        std::remove_if(reads.begin(), reads.end(),
                       [&](const ColumnRead& r) { return r.table.compare(table, Qt::CaseInsensitive) == 0; }),
        reads.end());
    auto& indexes = reg().indexes;
    indexes.erase(
        std::remove_if(indexes.begin(), indexes.end(),
                       [&](const IndexDef& i) { return i.table.compare(table, Qt::CaseInsensitive) == 0; }),
        indexes.end());
}

void Schema::checkDeclarations() {
    for (const ColumnRead& r : reg().reads)
        if (!reg().declaredAt.contains(columnKey(r.table, r.column)) &&
            columnDefinition(r.table, r.column).isEmpty())
            throw SchemaConflict(
                QStringLiteral("A(z) %1.%2 oszlopot olvassák (%3), de egy modul sem adja meg a "
                               "típusával.")
                    .arg(r.table, r.column, r.where));
}

namespace {
bool sameIndex(const IndexDef& a, const IndexDef& b) {
    if (a.table.compare(b.table, Qt::CaseInsensitive) != 0 || a.folded != b.folded || a.unique != b.unique ||
        a.columns.size() != b.columns.size() || a.where.simplified() != b.where.simplified())
        return false;
    // The order of the columns counts: an index on (A, B) is not the same as one on (B, A).
    for (qsizetype i = 0; i < a.columns.size(); ++i)
        if (a.columns[i].compare(b.columns[i], Qt::CaseInsensitive) != 0) return false;
    return true;
}

QString indexText(const IndexDef& i) {
    return QStringLiteral("%1%2 %3(%4)%5")
        .arg(i.unique ? QStringLiteral("egyedi ") : QString(), i.table,
             i.folded ? QStringLiteral("hu_fold ") : QString(), i.columns.join(QStringLiteral(", ")),
             i.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + i.where);
}
}  // namespace

// A second declaration of an index by its name is the same index (a module registered twice, or
// two modules needing it); one of another definition would be dropped unseen, whichever module
// registers first winning, so it is refused.
void Schema::addIndex(const IndexDef& index) {
    for (const auto& i : reg().indexes)
        if (i.name.compare(index.name, Qt::CaseInsensitive) == 0) {
            if (sameIndex(i, index)) return;
            throw SchemaConflict(QStringLiteral("A(z) %1 indexet két modul másként adja meg: %2 és %3.")
                                     .arg(index.name, indexText(i), indexText(index)));
        }
    reg().indexes.append(index);
    // A folded index is built over its first column alone, here as in the foldIndex() call of
    // ensure().
    if (index.folded) derived::ofColumn(index.table, QStringLiteral("hu_fold"), index.columns.value(0));
    for (const QString& c : index.columns) {
        // "hu_order(NEV)" is split into function and column and registered as a derived column,
        // which gives indexColumn() a real column to name on the embedded database.
        const QRegularExpressionMatch m = derivedOfColumn().match(c);
        if (m.hasMatch())
            derived::ofColumn(index.table, m.captured(1), m.captured(2));
        else if (derived::callsProgramFunction(c))
            throw SchemaConflict(QStringLiteral("A(z) %1 index oszlopa (%2) a program függvényét hívja egy "
                                                "kifejezésen: a kifejezés származtatott oszlop legyen.")
                                     .arg(index.name, c));
    }
}

void Schema::addDerivedColumn(const DerivedColumn& column) {
    derived::add(column);
}

void Schema::addUniqueKey(const QString& name, const QString& table, const QStringList& columns,
                          const QString& replaces) {
    // Registered as a row mend because ensure() runs those before it makes the indexes: by then
    // the rows that would make the unique index fail are gone. The lambda copies its arguments,
    // since it runs long after this call has returned.
    addRowMend(
        table + QStringLiteral(" one row per ") + columns.join(QStringLiteral(", ")), [=](Connection& conn) {
            if (!replaces.isEmpty())
                conn.execute(QStringLiteral("DROP INDEX IF EXISTS %1").arg(quoteIdent(replaces)));
            if (!conn.hasTable(table)) return;
            // the row written last: the embedded rowid grows with each insert, a server row
            // moves to a higher place at each write
            const QString row =
                conn.backend() == Backend::PostgreSQL ? QStringLiteral("ctid") : QStringLiteral("rowid");
            const QString t = quoteIdent(table);
            QStringList same;
            // A null is equal to nothing in SQL, so rows with a null in a key column are not
            // counted as doubles; a unique index accepts them side by side too.
            for (const QString& c : columns) same << QStringLiteral("L.%1 = %2.%1").arg(quoteIdent(c), t);
            // Deletes each row for which a later one with the same key exists. Of three such rows
            // at places 3, 7 and 9, the first two go and 9 stays.
            conn.execute(QStringLiteral("DELETE FROM %1 WHERE EXISTS (SELECT 1 FROM %1 L WHERE %2 AND "
                                        "L.%3 > %1.%3)")
                             .arg(t, same.join(QStringLiteral(" AND ")), row));
        });
    addIndex({name, table, columns, false, true});
}

void Schema::addUniqueKeyOverKeptRows(const IndexDef& index, const QString& rowText,
                                      std::function<QString(const QStringList&)> notice) {
    IndexDef unique = index;
    // Set here whatever the caller passed; the rows that share a key are left alone, and ensure()
    // holds the index back while there are any.
    unique.unique = true;
    addIndex(unique);
    for (const KeptRowsKey& k : reg().keptKeys)
        if (k.index.compare(index.name, Qt::CaseInsensitive) == 0) return;
    reg().keptKeys.append({index.name, rowText, std::move(notice)});
}

void Schema::addStartingRows(const QString& name, std::function<void(Connection&)> seed) {
    // The first registration of a name stays, so a module registered twice does not add its rows
    // twice.
    for (const auto& s : reg().seeds)
        if (s.first == name) return;
    reg().seeds.append({name, std::move(seed)});
}

void Schema::addRowMend(const QString& name, std::function<void(Connection&)> mend) {
    for (const auto& m : reg().rowMends)
        if (m.first == name) return;
    reg().rowMends.append({name, std::move(mend)});
}

void Schema::addView(const QString& name, const QString& select) {
    // A later declaration replaces the earlier one and keeps its place in the order. A view the
    // database already has is not changed by this, because ensure() only creates missing ones.
    for (auto& v : reg().views)
        if (v.first.compare(name, Qt::CaseInsensitive) == 0) {
            v.second = select;
            return;
        }
    reg().views.append({name, select});
}

void Schema::addTriggerSet(const TriggerSet& set) {
    // The digests are kept by name, so a set declared again would otherwise go on being judged by
    // the texts of the one it replaces.
    triggerSetDigests().clear();
    for (TriggerSet& t : reg().triggerSets)
        if (t.name == set.name) {
            t = set;
            return;
        }
    reg().triggerSets.append(set);
}

namespace {
// The marks of the trigger sets a database holds: the digest of the texts each was made from.
const char* const kTriggerMarks = "db_trigger_sets";

QString triggerSetDigest(const TriggerSet& set, Backend backend) {
    // The backend is part of the key because made() is asked for its texts by backend.
    const QString key = set.name + (backend == Backend::SQLite ? u'L' : u'P');
    auto known = triggerSetDigests().constFind(key);
    if (known != triggerSetDigests().cend()) return *known;
    const QString digest =
        QString::fromLatin1(QCryptographicHash::hash(set.made(backend).join(QStringLiteral("\n;\n")).toUtf8(),
                                                     QCryptographicHash::Sha1)
                                .toHex());
    triggerSetDigests().insert(key, digest);
    return digest;
}

// The triggers of the set that the backend makes.
int triggersMade(const TriggerSet& set, Backend backend) {
    return int(std::count_if(set.triggers.cbegin(), set.triggers.cend(), [backend](const TriggerName& t) {
        return !t.serverOnly || backend == Backend::PostgreSQL;
    }));
}

int triggersHeld(Connection& conn, const TriggerSet& set) {
    QStringList marks;
    QVariantList names;
    // Takes the same triggers as triggersMade() counts, so that the two numbers can be compared.
    for (const TriggerName& t : set.triggers) {
        if (t.serverOnly && conn.backend() != Backend::PostgreSQL) continue;
        marks << QStringLiteral("?");
        // makeTriggerSet() writes the names unquoted and PostgreSQL stores such names in lower
        // case, so that is the form to look for.
        names << t.name.toLower();
    }
    if (conn.backend() == Backend::SQLite)
        return conn
            .scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND "
                                   "lower(name) IN (%1)")
                        .arg(marks.join(QStringLiteral(", "))),
                    names)
            .toInt();
    return conn
        .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid "
                               "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = "
                               "current_schema() AND CAST(t.tgname AS TEXT) IN (%1)")
                    .arg(marks.join(QStringLiteral(", "))),
                names)
        .toInt();
}

bool setInPlace(Connection& conn, const TriggerSet& set) {
    // Asked first because on PostgreSQL a query of a missing table would break an open
    // transaction.
    if (!conn.hasTable(QString::fromLatin1(kTriggerMarks))) return false;
    const QVariant digest = conn.scalar(
        QStringLiteral("SELECT digest FROM %1 WHERE name = ?").arg(QString::fromLatin1(kTriggerMarks)),
        {set.name});
    // The digest shows that the set was made from the present texts, and the count shows that none
    // of its triggers has been dropped since.
    return digest.toString() == triggerSetDigest(set, conn.backend()) &&
           triggersHeld(conn, set) == triggersMade(set, conn.backend());
}

// Expects the table of marks to exist already, which ensureTriggerSets() sees to beforehand.
void makeTriggerSet(Connection& conn, const TriggerSet& set) {
    const bool pg = conn.backend() == Backend::PostgreSQL;
    // The triggers go before the functions, because PostgreSQL refuses to drop a function that a
    // trigger still uses.
    for (const TriggerName& t : set.triggers)
        if (pg || !t.serverOnly)
            conn.execute(pg ? QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2")
                                  .arg(t.name, Schema::quoteIdent(t.table))
                            : QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(t.name));
    if (pg)
        for (const QString& f : set.functions)
            conn.execute(QStringLiteral("DROP FUNCTION IF EXISTS %1").arg(f));
    for (const QString& statement : set.made(conn.backend())) conn.execute(statement);
    if (set.fill) set.fill(conn);
    // The mark is written last, so it stands only when the statements and the fill have gone
    // through. Deleting before inserting serves a first making and a renewal alike.
    conn.execute(QStringLiteral("DELETE FROM %1 WHERE name = ?").arg(QString::fromLatin1(kTriggerMarks)),
                 {set.name});
    conn.execute(
        QStringLiteral("INSERT INTO %1 (name, digest) VALUES (?, ?)").arg(QString::fromLatin1(kTriggerMarks)),
        {set.name, triggerSetDigest(set, conn.backend())});
}

// The trigger sets the database does not hold as this program makes them, made anew (ensure()).
void ensureTriggerSets(Connection& conn) {
    // A login that may not change the schema leaves outdated sets as they are; callers can learn
    // of it from triggerSetInPlace().
    if (reg().triggerSets.isEmpty() || !Schema::mayChangeSchema(conn)) return;
    QVector<const TriggerSet*> stale;
    // Looked through before a transaction is opened, so a run that finds everything in place does
    // not wait for the schema job.
    for (const TriggerSet& set : reg().triggerSets)
        if (!setInPlace(conn, set)) stale << &set;
    if (stale.isEmpty()) return;
    // One workstation at a time; the triggers, once made, hold every writer of their tables
    // until the fill has read them.
    std::optional<JobTransaction> tx;
    // Within a transaction the caller has open, as in createNew(), the work joins that one and the
    // commit is left to the caller.
    if (!conn.inTransaction()) tx.emplace(conn, kSchemaJob);
    conn.execute(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (name VARCHAR(64) NOT NULL PRIMARY KEY, "
                                "digest VARCHAR(40) NOT NULL)")
                     .arg(QString::fromLatin1(kTriggerMarks)));
    // Asked again now that the job is held: another workstation may have made the set while this
    // one was waiting.
    for (const TriggerSet* set : stale)
        if (!setInPlace(conn, *set)) makeTriggerSet(conn, *set);
    if (tx) tx->commit();
}
}  // namespace

bool Schema::triggerSetInPlace(Connection& conn, const QString& name) {
    for (const TriggerSet& set : reg().triggerSets)
        if (set.name == name) return setInPlace(conn, set);
    // A name nobody registered counts as not in place.
    return false;
}

QStringList Schema::tableNames() {
    QStringList out;
    for (const auto& t : reg().tables) out << t.name;
    return out;
}

// Hashes names and SQL texts, but of the seeds, row mends and fills, which are code, at most the
// name. A changed body under the same name therefore leaves the fingerprint as it was.
QByteArray Schema::fingerprint() {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const auto add = [&hash](const QString& text) {
        hash.addData(text.toUtf8());
        // Ends each text, so that moving letters from the end of one to the start of the next
        // changes the hash.
        hash.addData(QByteArrayView("\n"));
    };
    for (const auto& t : reg().tables) {
        add(t.name);
        for (const QString& c : t.columns) add(c);
        for (const QString& c : t.constraints) add(c);
    }
    for (const auto& i : reg().indexes) {
        add(i.name + i.table + i.columns.join(QLatin1Char(',')) + (i.folded ? u'f' : u'-') +
            (i.unique ? u'u' : u'-') + i.where);
    }
    for (const KeptRowsKey& k : reg().keptKeys) add(k.index + k.rowText);
    for (const DerivedColumn& d : derived::all()) add(d.table + d.name + d.expression);
    for (const auto& v : reg().views) add(v.first + v.second);
    for (const auto& s : reg().seeds) add(s.first);
    for (const auto& m : reg().rowMends) add(m.first);
    for (const auto& m : reg().mends) add(m.first + m.second);
    // The texts for both backends go in, so the result does not depend on which database is
    // connected.
    for (const TriggerSet& t : reg().triggerSets)
        add(t.name + t.made(Backend::SQLite).join(u'\n') + t.made(Backend::PostgreSQL).join(u'\n'));
    return hash.result().toHex();
}

// "alap" is returned as it is, while "Ár" comes back in double quotes. Quotes inside a name are
// doubled only when the name is quoted at all.
QString Schema::quoteIdent(const QString& name) {
    if (!needsQuotes(name)) return name;
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// Everything after the first space is passed on as written, except that the word IDENTITY becomes
// the backend's own wording of an automatic key. The name ends at that space, so a declared column
// name cannot contain one.
QString Schema::columnDdl(const Connection& conn, const QString& definition) {
    const QString name = definition.section(QLatin1Char(' '), 0, 0);
    QString rest = definition.section(QLatin1Char(' '), 1);
    static const QRegularExpression identity(QStringLiteral("\\bIDENTITY\\b"));
    if (rest.contains(QLatin1String("IDENTITY"))) rest.replace(identity, conn.dialect().identityKey());
    return quoteIdent(name) + QLatin1Char(' ') + rest;
}

namespace {
// An index column as the backend's DDL writes it (IndexDef): on the embedded database the derived
// column of a value only the program computes; on PostgreSQL the expression, a folded text or
// order key compared by its characters' codes (as Dialect::fold and Dialect::orderByText).
QString indexColumn(const Connection& conn, const QString& c) {
    const bool pg = conn.backend() == Backend::PostgreSQL;
    const QRegularExpressionMatch m = derivedOfColumn().match(c);
    if (m.hasMatch()) {
        const QString function = m.captured(1);
        const QString column = m.captured(2);
        const QString name = derived::nameOf(function, column);
        // The text follows its order key so that names with equal keys still have a fixed order.
        // NULLS FIRST puts the nulls where SQLite has them by default.
        if (function == QLatin1String("hu_order"))
            return pg ? QStringLiteral("(hu_order(%1)) COLLATE \"C\" NULLS FIRST, (%1) COLLATE \"C\"")
                            .arg(Schema::quoteIdent(column))
                      : Schema::quoteIdent(name) + QStringLiteral(", ") + Schema::quoteIdent(column);
        if (!pg) return Schema::quoteIdent(name);
        return function == QLatin1String("hu_fold")
                   ? QStringLiteral("(hu_fold(%1)) COLLATE \"C\"").arg(Schema::quoteIdent(column))
                   : QStringLiteral("%1(%2)").arg(function, Schema::quoteIdent(column));
    }
    // The embedded database has a registered derived column as a real column. PostgreSQL indexes
    // the expression itself, which it wants in parentheses.
    if (derived::find(c)) {
        if (!pg) return Schema::quoteIdent(c);
        const QString e = derived::read(Backend::PostgreSQL, c);
        return e.startsWith(QLatin1Char('(')) ? e : QStringLiteral("(%1)").arg(e);
    }
    return Schema::quoteIdent(c);
}

// The sound code's rule changed (accented letters read as their unaccented letters): the indexes
// over soundex() are rebuilt once in a database whose stored rule is older.
constexpr int kSoundexRule = 2;

void rebuildSoundCodeIndexes(Connection& conn) {
    if (!conn.hasTable(QStringLiteral("db_rule_versions")))
        conn.execute(
            QStringLiteral("CREATE TABLE db_rule_versions (rule VARCHAR(30) NOT NULL PRIMARY KEY, "
                           "version INTEGER NOT NULL)"));
    // A database without a record counts as version 0, which is below 2, and so has its indexes
    // rebuilt once.
    const int have =
        conn.scalar(QStringLiteral(
                        "SELECT COALESCE(MAX(version), 0) FROM db_rule_versions WHERE rule = 'soundex'"))
            .toInt();
    if (have >= kSoundexRule) return;
    const bool pg = conn.backend() == Backend::PostgreSQL;
    const ResultSet indexes = indexesCalling(conn, QStringLiteral("soundex"));
    for (int i = 0; i < indexes.recordCount(); ++i)
        conn.execute((pg ? QStringLiteral("REINDEX INDEX %1") : QStringLiteral("REINDEX %1"))
                         .arg(Schema::quoteIdent(indexes.at(i, 0).toString())));
    // Recorded only after the rebuild, so a run that fails on the way is repeated the next time.
    conn.execute(QStringLiteral("DELETE FROM db_rule_versions WHERE rule = 'soundex'"));
    conn.execute(QStringLiteral("INSERT INTO db_rule_versions (rule, version) VALUES ('soundex', ?)"),
                 {kSoundexRule});
}
// The notices of a unique key that rows of the table share (addUniqueKeyOverKeptRows): one per
// key value held more than once, naming its rows; none when the index can be made.
QStringList sharedKeys(Connection& conn, const IndexDef& index, const KeptRowsKey& kept) {
    if (!conn.hasTable(index.table)) return {};
    QStringList keys;
    QStringList conditions;
    if (!index.where.isEmpty()) conditions << QStringLiteral("(%1)").arg(index.where);
    // Rows with a null in a key column, or outside the index's own condition, cannot violate the
    // unique index and are left out of the search.
    for (const QString& c : index.columns) {
        keys << indexColumn(conn, c);
        conditions << QStringLiteral("%1 IS NOT NULL").arg(keys.last());
    }
    const QString table = Schema::quoteIdent(index.table);
    const QString condition = conditions.join(QStringLiteral(" AND "));
    // Gives one row for each key value held more than once. If one value is held by two rows and
    // another by three, two notices come out, with two and three texts.
    const ResultSet shared =
        conn.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 GROUP BY %1 HAVING COUNT(*) > 1 ORDER BY %1")
                       .arg(keys.join(QStringLiteral(", ")), table, condition));
    QStringList notices;
    for (int g = 0; g < shared.recordCount(); ++g) {
        QStringList same;
        QVariantList values;
        for (int k = 0; k < keys.size(); ++k) {
            same << QStringLiteral("%1 = ?").arg(keys[k]);
            values << shared.at(g, k);
        }
        // The index's condition is applied again, so a row with the same key that the index does
        // not cover is not named.
        const ResultSet rows =
            conn.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3 AND %4")
                           .arg(kept.rowText, table, condition, same.join(QStringLiteral(" AND "))),
                       values);
        QStringList texts;
        for (int r = 0; r < rows.recordCount(); ++r) texts << rows.at(r, 0).toString();
        texts.sort();  // by their characters, alike on both backends
        notices << kept.notice(texts);
    }
    return notices;
}

// The names of the indexes the database has, in lower case.
QSet<QString> indexNames(Connection& conn) {
    const ResultSet rs = conn.query(
        conn.backend() == Backend::PostgreSQL
            ? QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = current_schema()")
            : QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"));
    QSet<QString> names;
    for (int i = 0; i < rs.recordCount(); ++i) names.insert(rs.at(i, 0).toString().toLower());
    return names;
}
}  // namespace

// Returns the notices of unique indexes that had to wait because rows share a key; an empty list
// means none was held back.
QStringList Schema::ensure(Connection& conn) {
    checkDeclarations();
    ensureBackendFunctions(conn);
    conn.findOwnFunctions();
    // Read once, before anything is created. A table made below therefore does not count as
    // existing for the type mends, which it does not need, having been created from the present
    // definitions.
    const QStringList existing = conn.tables();
    auto exists = [&](const QString& t) {
        for (const QString& e : existing)
            if (e.toLower() == t.toLower()) return true;
        return false;
    };
    QStringList created;
    for (const TableDef& t : reg().tables) {
        if (!exists(t.name)) {
            // on the embedded database with the derived columns the program writes beside its own
            QStringList parts;
            QStringList names;
            for (const QString& c : t.columns) {
                parts << columnDdl(conn, c);
                names << columnName(c);
            }
            // The constraints come last because SQLite accepts them only after the columns.
            parts << derived::createdWith(conn.backend(), t.name, names) << t.constraints;
            conn.execute(QStringLiteral("CREATE TABLE %1 (%2)")
                             .arg(quoteIdent(t.name), parts.join(QStringLiteral(", "))));
            created << t.name;
            continue;
        }
        if (!t.addMissingColumns) continue;
        const QStringList have = conn.columns(t.name);
        for (const QString& c : t.columns) {
            const QString cname = c.section(QLatin1Char(' '), 0, 0);
            bool found = false;
            for (const QString& h : have)
                if (h.toLower() == cname.toLower()) found = true;
            if (found) continue;
            QString def = columnDdl(conn, c);
            // SQLite cannot add a primary key column to an existing table, and a table that has a
            // key could not take a second one. "ID INTEGER PRIMARY KEY" is added as "ID INTEGER".
            def.remove(QRegularExpression(QStringLiteral("\\s+PRIMARY KEY.*$")));
            conn.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(quoteIdent(t.name), def));
        }
    }
    for (const auto& m : reg().mends) {
        const QString definition = columnDefinition(m.first, m.second);
        if (!definition.isEmpty() && exists(m.first)) mendColumn(conn, m.first, definition);
    }
    // Must stay ahead of the indexes: addUniqueKey() removes the doubled rows here that would make
    // its index fail.
    for (const auto& m : reg().rowMends) m.second(conn);
    derived::ensureEmbedded(conn, created);
    // Only what is missing is made: a login that may work with the rows but not change the
    // schema goes through an update that finds nothing to do.
    const QSet<QString> indexes = indexNames(conn);
    QStringList notices;
    for (const IndexDef& i : reg().indexes) {
        // Only the name is compared. An index whose definition changes needs a new name, or a
        // database that has the old one keeps it.
        if (indexes.contains(i.name.toLower())) continue;
        const auto kept = std::find_if(
            reg().keptKeys.cbegin(), reg().keptKeys.cend(),
            [&](const KeptRowsKey& k) { return k.index.compare(i.name, Qt::CaseInsensitive) == 0; });
        if (kept != reg().keptKeys.cend()) {
            const QStringList shared = sharedKeys(conn, i, *kept);
            if (!shared.isEmpty()) {
                notices << shared;
                // The index is still missing after this, so the next ensure() looks at the rows
                // again and makes it once they no longer share a key.
                continue;
            }
        }
        if (i.folded) {
            conn.execute(conn.dialect().foldIndex(i.name, i.table, i.columns.value(0)));
        } else {
            QStringList cols;
            for (const QString& c : i.columns) cols << indexColumn(conn, c);
            conn.execute(QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2 ON %3 (%4)%5")
                             .arg(i.unique ? QStringLiteral("UNIQUE ") : QString(), quoteIdent(i.name),
                                  quoteIdent(i.table), cols.join(QStringLiteral(", ")),
                                  i.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + i.where));
        }
    }
    rebuildSoundCodeIndexes(conn);
    for (const auto& v : reg().views) {
        // PostgreSQL has no IF NOT EXISTS for a plain view, so it is looked up first. Both sides
        // take the database's own collation, as lower() under "C" would fold ASCII letters alone.
        if (conn.backend() == Backend::PostgreSQL) {
            const bool have =
                conn.scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.views "
                                           "WHERE table_schema = current_schema() AND "
                                           "lower(CAST(table_name AS TEXT) COLLATE \"default\") = "
                                           "lower(CAST(? AS TEXT) COLLATE \"default\")"),
                            {v.first})
                    .toInt() > 0;
            if (!have)
                conn.execute(QStringLiteral("CREATE VIEW %1 AS %2").arg(quoteIdent(v.first), v.second));
        } else {
            conn.execute(
                QStringLiteral("CREATE VIEW IF NOT EXISTS %1 AS %2").arg(quoteIdent(v.first), v.second));
        }
    }
    // Comes last, when the tables that the triggers and their fills work on are in place.
    ensureTriggerSets(conn);
    return notices;
}

// On PostgreSQL the right to create in the schema is not enough, since altering a table takes its
// owner's rights; the owner of alap stands for the others. When alap does not exist yet, the right
// to create decides alone.
bool Schema::mayChangeSchema(Connection& conn) {
    if (conn.backend() != Backend::PostgreSQL) return true;
    return conn
        .scalar(QStringLiteral("SELECT has_schema_privilege(current_schema(), 'CREATE') AND "
                               "COALESCE((SELECT pg_has_role(c.relowner, 'USAGE') FROM pg_class c "
                               "JOIN pg_namespace n ON n.oid = c.relnamespace "
                               "WHERE n.nspname = current_schema() AND c.relname = 'alap'), TRUE)"))
        .toBool();
}

void Schema::createNew(Connection& conn) {
    // one workstation at a time makes the tables and their starting rows, each from what it finds
    JobTransaction tx(conn, kSchemaJob);
    ensure(conn);
    // Counted while the job is held, so a workstation that waited for another one finds the row
    // and adds no second.
    if (conn.scalar(QStringLiteral("SELECT COUNT(*) FROM alap")).toInt() == 0) {
        // The digits are taken one by one: a script version of 123 would be written as v1.2.3. The
        // number must have at least three digits.
        const QString v = QString::number(kScriptVersion);
        conn.execute(QStringLiteral("INSERT INTO alap (DBVER, dbver2) VALUES (?, ?)"),
                     {QStringLiteral("v%1.%2.%3").arg(v[0]).arg(v[1]).arg(v[2]), kUpdateLevel});
    }
    // The seeds run at each call, on a database that has its rows already too, so each must check
    // for itself what is there.
    for (const auto& s : reg().seeds) s.second(conn);
    tx.commit();
}

}  // namespace kelvora::db
