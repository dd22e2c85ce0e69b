/*
 * Keeps columns in the embedded database whose values are computed from other columns of the same
 * row, and gives the SQL that reads them on either backend. Declarations gather in one registry
 * shared by the whole process, which everything else here reads. Opening an embedded database adds
 * the missing columns, fills the rows whose values may be out of date, records per table the rule
 * and the last row covered, and then sets temporary triggers that follow later writes. Loads may
 * compute the simple values themselves, and the triggers then find nothing to write. Columns have
 * to be declared before the database is prepared, since a later declaration is seen only by the
 * next call.
 */
#include "db/derivedcolumns.h"

#include "db/connection.h"
#include "db/dberror.h"
#include "db/schema.h"
#include "db/textfunctions.h"

#include <QCryptographicHash>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QVector>

namespace kelvora::db::derived {

namespace {
// A static inside the function exists from its first use, so declarations may run at any point of
// start-up. There is no lock, and an append may move the elements, so pointers into it hold only
// until the next add().
QVector<DerivedColumn>& registry() {
    static QVector<DerivedColumn> r;
    return r;
}

bool same(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Group 1 is the name without its braces: in "hu_fold({NEV})" it captures NEV.
const QRegularExpression& columnMark() {
    static const QRegularExpression mark(QStringLiteral("\\{([^}]+)\\}"));
    return mark;
}

// The expression with each {COLUMN} written as the column (qualified by `prefix`).
QString expand(const QString& expression, const QString& prefix) {
    // Text between the marks is copied as it stands: "hu_fold({NEV})" with the prefix "NEW."
    // becomes hu_fold(NEW.NEV), the name as quoteIdent() writes it. An expression without marks
    // comes back unchanged.
    QString out;
    qsizetype at = 0;
    auto it = columnMark().globalMatch(expression);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += expression.mid(at, m.capturedStart() - at);
        out += prefix + Schema::quoteIdent(m.captured(1));
        at = m.capturedEnd();
    }
    return out + expression.mid(at);
}

QStringList sourceColumns(const DerivedColumn& d) {
    QStringList out;
    auto it = columnMark().globalMatch(d.expression);
    while (it.hasNext()) {
        const QString c = it.next().captured(1);
        if (!out.contains(c, Qt::CaseInsensitive)) out << c;
    }
    return out;
}

// Doubles a quote inside the name, so a"b becomes "a""b"; needed for names read back from the
// schema, which may hold any character.
QString quoted(const QString& name) {
    QString n = name;
    n.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

// The derived columns of each table, in the order declared (only those the database has).
struct TableColumns {
    QString table;
    QVector<DerivedColumn> columns;
};
// The tables of the database and their columns, each read from the database once: a connection
// opened looks up every derived column, and reading the table list again for each is most of the
// time an embedded connection takes to open. A table created in this run is known to hold its
// derived columns without reading them.
class Layout {
  public:
    // The table list is read here and not again; a schema change made while the layout is in use
    // has to be reported through added() or createdWithDerived().
    explicit Layout(Connection& conn) : conn_(conn), tables_(conn.tables()) {}
    bool hasTable(const QString& table) const {
        for (const QString& t : tables_)
            if (t.compare(table, Qt::CaseInsensitive) == 0 || t.toLower() == table.toLower()) return true;
        return false;
    }
    bool hasColumn(const QString& table, const QString& column) {
        auto c = columns_.find(table.toLower());
        if (c == columns_.end()) c = columns_.insert(table.toLower(), conn_.columns(table));
        for (const QString& name : *c)
            if (name.toLower() == column.toLower()) return true;
        return false;
    }
    // A column added since the layout was read.
    void added(const QString& table, const QString& column) {
        // Where the columns were not read yet there is nothing to correct: the first hasColumn()
        // reads them with the new one among them.
        auto c = columns_.find(table.toLower());
        if (c != columns_.end()) c->append(column);
    }
    // A table made in this run with every derived column of its own (createdWith()): only those
    // are known of its columns.
    void createdWithDerived(const QString& table) {
        created_ << table.toLower();
        // Making the entry here keeps hasColumn() from reading the database for this table; it
        // therefore answers false for the table's ordinary columns.
        QStringList& c = columns_[table.toLower()];
        for (const DerivedColumn& d : registry())
            if (same(d.table, table) && !c.contains(d.name, Qt::CaseInsensitive)) c << d.name;
    }
    bool isCreated(const QString& table) const { return created_.contains(table.toLower()); }

  private:
    Connection& conn_;
    QStringList tables_;
    QHash<QString, QStringList> columns_;
    QSet<QString> created_;
};

QVector<TableColumns> byTable(Layout& layout) {
    QVector<TableColumns> out;
    for (const DerivedColumn& d : registry()) {
        // A declared column that the database lacks is left out, so that no statement built from
        // the result names it. Missing columns must be added before this runs.
        if (!layout.hasTable(d.table) || !layout.hasColumn(d.table, d.name)) continue;
        auto t = std::find_if(out.begin(), out.end(),
                              [&](const TableColumns& e) { return same(e.table, d.table); });
        if (t == out.end()) {
            out.append({d.table, {}});
            // The append may have moved the elements, so the iterator is taken anew.
            t = out.end() - 1;
        }
        t->columns.append(d);
    }
    return out;
}

// The columns stand without a prefix, so the same text serves a plain UPDATE and the UPDATE inside
// a trigger, where each name means the row being written.
QString assignments(const TableColumns& t) {
    QStringList sets;
    for (const DerivedColumn& d : t.columns)
        sets << Schema::quoteIdent(d.name) + QStringLiteral(" = ") + expand(d.expression, {});
    return sets.join(QStringLiteral(", "));
}

// What the values of a table's derived columns are made by: its expressions and what the program's
// rules give for a probe; a change of either is a change of the rule, and every row is written again.
QString ruleDigest(const TableColumns& t) {
    // Changing this text changes the digest of every table, and so has all their derived values
    // written again. The same follows for one table when its declarations change their order.
    const QString probe = QStringLiteral("ÁÉÍÓÖŐÚÜŰ áéíóöőúüű ÀÇÑ Szűcs-Ödön O'Brien Tyukodi");
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const DerivedColumn& d : t.columns)
        hash.addData((d.name + QLatin1Char('=') + d.expression + u'\n').toUtf8());
    hash.addData((foldText(probe) + u'\n' + orderKey(probe) + u'\n' + soundexCode(probe)).toUtf8());
    return QString::fromLatin1(hash.result().toHex());
}

// An index, view or trigger stored in the file that calls a program function fails on a connection
// where that function is not registered. The temporary triggers of keepTables() are not touched,
// as sqlite_master does not list them.
void dropProgramFunctionObjects(Connection& conn) {
    const ResultSet objects =
        conn.query(QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE type IN ('index', 'view', "
                                  "'trigger') AND sql IS NOT NULL"));
    for (int i = 0; i < objects.recordCount(); ++i) {
        if (!callsProgramFunction(objects.at(i, 2).toString())) continue;
        // IF EXISTS is needed because dropping a view takes its triggers along, and those may
        // still follow in the list.
        conn.execute(QStringLiteral("DROP %1 IF EXISTS %2")
                         .arg(objects.at(i, 0).toString().toUpper(), quoted(objects.at(i, 1).toString())));
    }
}

// The temporary triggers that keep the tables' derived columns (keep()). A trigger that the
// connection holds already with the same text stays; one of another text is made again.
void keepTables(Connection& conn, const QVector<TableColumns>& tables) {
    if (tables.isEmpty()) return;
    QHash<QString, QString> held;  // name -> the text the library keeps of it
    const ResultSet have =
        conn.query(QStringLiteral("SELECT name, sql FROM sqlite_temp_schema WHERE type = 'trigger'"));
    for (int i = 0; i < have.recordCount(); ++i)
        held.insert(have.at(i, 0).toString(), have.at(i, 1).toString());
    const auto make = [&](const QString& name, const QString& definition) {
        const QString text = name + QLatin1Char(' ') + definition;
        const auto h = held.constFind(name);
        if (h != held.cend()) {
            // SQLite keeps a trigger's text from its name on behind "CREATE TRIGGER ", without the
            // word TEMP, so the comparison has to be made with that form. A mismatch only has the
            // trigger dropped and made again.
            if (h.value() == QStringLiteral("CREATE TRIGGER ") + text) return;
            conn.execute(QStringLiteral("DROP TRIGGER temp.%1").arg(name));
        }
        conn.execute(QStringLiteral("CREATE TEMP TRIGGER ") + text);
    };
    for (const TableColumns& t : tables) {
        const QString table = Schema::quoteIdent(t.table);
        // Twelve hex digits of the lower-case name's hash make a trigger name that needs no
        // quoting and stays the same whatever letter case the table is declared in.
        const QString key = QString::fromLatin1(
            QCryptographicHash::hash(t.table.toLower().toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
        QStringList sources;
        for (const DerivedColumn& d : t.columns)
            for (const QString& c : sourceColumns(d))
                if (!sources.contains(Schema::quoteIdent(c), Qt::CaseInsensitive))
                    sources << Schema::quoteIdent(c);
        // A row that already holds its derived values (a statement that wrote them itself, as the
        // loads' batches do) is not written a second time.
        QStringList stale;
        // IS NOT also compares NULL: with nothing stored and a computed 'x' it is true, where <>
        // would give NULL and the row would stay unfilled.
        for (const DerivedColumn& d : t.columns)
            stale << QStringLiteral("NEW.%1 IS NOT %2")
                         .arg(Schema::quoteIdent(d.name), expand(d.expression, QStringLiteral("NEW.")));
        // The row is found by its rowid, so the table must have one. The write sets derived
        // columns only, while the update trigger watches source columns, so it does not set itself
        // off unless one derived column is the source of another.
        const QString write = QStringLiteral("WHEN %1 BEGIN UPDATE %2 SET %3 WHERE rowid = NEW.rowid; END")
                                  .arg(stale.join(QStringLiteral(" OR ")), table, assignments(t));
        const QString inserted = QStringLiteral("derived_%1_insert").arg(key);
        const QString updated = QStringLiteral("derived_%1_update").arg(key);
        make(inserted, QStringLiteral("AFTER INSERT ON main.%1 %2").arg(table, write));
        // Fires only when a statement sets a source column; one that sets a derived column alone
        // is not corrected.
        make(updated, QStringLiteral("AFTER UPDATE OF %1 ON main.%2 %3")
                          .arg(sources.join(QStringLiteral(", ")), table, write));
    }
}

// The marks of the tables created in this run, and their rows filled: none, unless a row mend
// wrote some before the derived columns were kept. A statement each for all of them.
void markCreated(Connection& conn, const QVector<const TableColumns*>& tables, bool earlierMarks) {
    if (tables.isEmpty()) return;
    QStringList last;
    for (const TableColumns* t : tables)
        last << QStringLiteral("(SELECT COALESCE(MAX(rowid), 0) FROM %1)").arg(Schema::quoteIdent(t->table));
    // One row comes back with a column for each table, in the order of the list, so column i
    // belongs to tables[i]. An empty table gives 0.
    const ResultSet rows = conn.query(QStringLiteral("SELECT ") + last.join(QStringLiteral(", ")));
    QStringList marks;
    QStringList names;
    QVariantList values;
    QVariantList tableNames;
    for (qsizetype i = 0; i < tables.size(); ++i) {
        const TableColumns& t = *tables[i];
        const qint64 written = rows.at(0, int(i)).toLongLong();
        if (written > 0)
            conn.execute(QStringLiteral("UPDATE %1 SET %2").arg(Schema::quoteIdent(t.table), assignments(t)));
        marks << QStringLiteral("(?, ?, ?)");
        values << t.table << ruleDigest(t) << written;
        names << QStringLiteral("lower(?)");
        tableNames << t.table;
    }
    // a mark left by a table of that name that is no longer there
    if (earlierMarks)
        conn.execute(QStringLiteral("DELETE FROM db_derived_columns WHERE lower(tbl) IN (%1)")
                         .arg(names.join(QStringLiteral(", "))),
                     tableNames);
    conn.execute(QStringLiteral("INSERT INTO db_derived_columns (tbl, rule, last_row) VALUES ") +
                     marks.join(QStringLiteral(", ")),
                 values);
}
}  // namespace

void add(const DerivedColumn& column) {
    // A name has to mean the same expression in every table, because find() and read() look it up
    // by name alone. The same name on a second table with an equal expression is added, an exact
    // repeat is ignored, and a different expression throws.
    for (const DerivedColumn& d : registry()) {
        if (!same(d.name, column.name)) continue;
        if (!same(d.expression, column.expression))  // names of columns in any letter case
            throw SchemaConflict(
                QStringLiteral("A(z) %1 származtatott oszlop két különböző kifejezéssel: %2, %3")
                    .arg(column.name, d.expression, column.expression));
        if (same(d.table, column.table)) return;
    }
    registry().append(column);
}

const QVector<DerivedColumn>& all() {
    return registry();
}

bool isDerived(const QString& table, const QString& column) {
    for (const DerivedColumn& d : registry())
        if (same(d.table, table) && same(d.name, column)) return true;
    return false;
}

// Gives the first declaration of the name, whose table may be another than the caller's; its name
// and expression hold for all of them. The pointer is valid until the next add().
const DerivedColumn* find(const QString& name) {
    for (const DerivedColumn& d : registry())
        if (same(d.name, name)) return &d;
    return nullptr;
}

QString nameOf(const QString& function, const QString& column) {
    // A function other than the two named here gets the fold suffix, so declaring a further one on
    // a column that already has hu_fold ends in the conflict of add().
    const char* suffix = function == QLatin1String("hu_order")  ? kOrderSuffix
                         : function == QLatin1String("soundex") ? kSoundexSuffix
                                                                : kFoldSuffix;
    return column + QLatin1String(suffix);
}

DerivedColumn ofColumn(const QString& table, const QString& function, const QString& column) {
    const DerivedColumn d{table, nameOf(function, column),
                          function + QStringLiteral("({") + column + QStringLiteral("})")};
    add(d);
    return d;
}

QString read(Backend backend, const QString& name, const QString& alias) {
    const DerivedColumn* d = find(name);
    if (!d)
        throw DbError(
            QStringLiteral("A(z) %1 oszlopot egy index sem tartja: nincs ilyen származtatott oszlop.")
                .arg(name));
    const QString prefix = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    // The embedded backend reads the stored column, while PostgreSQL computes the expression in
    // the query itself.
    if (backend == Backend::SQLite) return prefix + Schema::quoteIdent(d->name);
    const QString expression = expand(d->expression, prefix);
    const bool text = d->expression.startsWith(QLatin1String("hu_fold(")) ||
                      d->expression.startsWith(QLatin1String("hu_order("));
    // The "C" collation compares bytes, as SQLite does by default for a TEXT column, so folded and
    // ordering texts sort alike on both backends.
    return text ? QStringLiteral("(%1 COLLATE \"C\")").arg(expression) : expression;
}

const QStringList& programFunctions() {
    static const QStringList names{QStringLiteral("hu_fold"),           QStringLiteral("hu_order"),
                                   QStringLiteral("soundex"),           QStringLiteral("difference"),
                                   QStringLiteral("kelvora_fixed_now"), QStringLiteral("kelvora_floor")};
    return names;
}

bool callsProgramFunction(const QString& sql) {
    // The word boundary and the bracket are both required: "hu_fold (x)" matches, while
    // "my_hu_fold(x)" and a bare column named hu_fold do not.
    static const QRegularExpression call(QStringLiteral("\\b(%1)\\s*\\(").arg(programFunctions().join(u'|')),
                                         QRegularExpression::CaseInsensitiveOption);
    return call.match(sql).hasMatch();
}

QStringList createdWith(Backend backend, const QString& table, const QStringList& columns) {
    QStringList out;
    if (backend != Backend::SQLite) return out;
    QStringList names = columns;
    for (const DerivedColumn& d : registry()) {
        if (!same(d.table, table) || names.contains(d.name, Qt::CaseInsensitive)) continue;
        // Adding the name to the list keeps a column from being defined twice, which would make
        // CREATE TABLE fail.
        names << d.name;
        out << Schema::quoteIdent(d.name) + QStringLiteral(" TEXT");
    }
    return out;
}

// The order matters: columns are added before byTable() groups them, since it skips absent ones,
// and the rows are filled before the triggers are set. The tables in `created` must have been made
// with the definitions of createdWith(), as their columns are taken for granted and not added
// here.
void ensureEmbedded(Connection& conn, const QStringList& created) {
    if (conn.backend() != Backend::SQLite) return;
    dropProgramFunctionObjects(conn);
    Layout layout(conn);
    for (const QString& t : created) layout.createdWithDerived(t);
    for (const DerivedColumn& d : registry())
        if (layout.hasTable(d.table) && !layout.hasColumn(d.table, d.name)) {
            conn.execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 TEXT")
                             .arg(Schema::quoteIdent(d.table), Schema::quoteIdent(d.name)));
            layout.added(d.table, d.name);
        }
    const bool marked = layout.hasTable(QStringLiteral("db_derived_columns"));
    if (!marked)
        conn.execute(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS db_derived_columns (tbl VARCHAR(255) NOT NULL PRIMARY KEY, "
            "rule VARCHAR(40) NOT NULL, last_row BIGINT NOT NULL)"));
    const QVector<TableColumns> tables = byTable(layout);
    // Points into `tables`, which must stay unchanged until markCreated() has run.
    QVector<const TableColumns*> fresh;
    for (const TableColumns& t : tables) {
        if (layout.isCreated(t.table)) {
            fresh << &t;
            continue;
        }
        const QString table = Schema::quoteIdent(t.table);
        const QString rule = ruleDigest(t);
        const ResultSet mark = conn.query(
            QStringLiteral("SELECT rule, last_row FROM db_derived_columns WHERE lower(tbl) = lower(?)"),
            {t.table});
        const bool every = mark.recordCount() == 0 || mark.at(0, 0).toString() != rule;
        // every row when the rule is new; else the rows added since (by another program, say)
        conn.execute(QStringLiteral("UPDATE %1 SET %2%3")
                         .arg(table, assignments(t), every ? QString() : QStringLiteral(" WHERE rowid > ?")),
                     every ? QVariantList{} : QVariantList{mark.at(0, 1)});
        // The mark for the next run: with 120 recorded and rows up to 123 now, only 121 to 123
        // were written above, and 123 is stored. An empty table stores 0.
        const qint64 last =
            conn.scalar(QStringLiteral("SELECT COALESCE(MAX(rowid), 0) FROM %1").arg(table)).toLongLong();
        // Deleted by the lower-case name because the key itself tells letter cases apart: a mark
        // spelled otherwise would stay beside the new one.
        conn.execute(QStringLiteral("DELETE FROM db_derived_columns WHERE lower(tbl) = lower(?)"), {t.table});
        conn.execute(QStringLiteral("INSERT INTO db_derived_columns (tbl, rule, last_row) VALUES (?, ?, ?)"),
                     {t.table, rule, last});
    }
    markCreated(conn, fresh, marked);
    keepTables(conn, tables);
}

namespace {
const QRegularExpression& oneColumnCall() {
    // Anchored at both ends, so only one function of a single column matches; a compound
    // expression is left to the triggers.
    static const QRegularExpression call(QStringLiteral("^(hu_fold|hu_order|soundex)\\(\\{([^}]+)\\}\\)$"));
    return call;
}

QString unquoted(const QString& name) {
    if (name.size() >= 2 && name.startsWith(QLatin1Char('"')) && name.endsWith(QLatin1Char('"')))
        return name.mid(1, name.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return name;
}
}  // namespace

// Tells a load which derived columns it can write itself with valueOf(), and from which of its own
// columns. For the columns NEV and KOD, a column derived by hu_fold({KOD}) comes back with source
// 1. One that is left out here still gets its value from the insert trigger.
QVector<WrittenColumn> writtenWith(Connection& conn, const QString& table, const QStringList& columns) {
    QVector<WrittenColumn> out;
    if (conn.backend() != Backend::SQLite) return out;
    const QString stored = unquoted(table);
    QStringList names;
    for (const QString& c : columns) names << unquoted(c);
    for (const DerivedColumn& d : registry()) {
        if (!same(d.table, stored) || names.contains(d.name, Qt::CaseInsensitive)) continue;
        const QRegularExpressionMatch m = oneColumnCall().match(d.expression);
        if (!m.hasMatch()) continue;
        int source = -1;
        for (int i = 0; i < names.size() && source < 0; ++i)
            if (same(names[i], m.captured(2))) source = i;
        if (source < 0 || !conn.hasColumn(stored, d.name)) continue;
        out.append({d.name, m.captured(1), source});
    }
    return out;
}

QVariant valueOf(const QString& function, const QVariant& source) {
    // a text only: another kind is left to the database, which makes its text by its own rules
    if (source.metaType().id() != QMetaType::QString) return {};
    const QString& text = *static_cast<const QString*>(source.constData());
    // A null text gives an invalid variant, while an empty one goes on to the function. The result
    // has to equal what the database function gives, else the trigger finds the row stale and
    // writes it again.
    if (text.isNull()) return {};
    if (function == QLatin1String("hu_fold")) return foldText(text);
    if (function == QLatin1String("hu_order")) return orderKey(text);
    if (function == QLatin1String("soundex")) return soundexCode(text);
    return {};
}

// Temporary triggers belong to one connection and end with it, so each further connection that
// writes needs this call. It adds no columns and fills no rows; that is left to ensureEmbedded().
void keep(Connection& conn) {
    if (conn.backend() != Backend::SQLite) return;
    Layout layout(conn);
    keepTables(conn, byTable(layout));
}

}  // namespace kelvora::db::derived
