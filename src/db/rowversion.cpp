/*
 * Guards rows against being stored over by an editor that read an older state, through a counter
 * column compared in the WHERE of an UPDATE. The SQL is put together from a VersionedRow, so the
 * values must be bound in the order of the placeholders. The overloads that take LoadedValues try
 * the plain guarded write first; when it is refused they claim the row whatever its version and
 * compare the stored columns with the loaded ones. They belong inside the caller's transaction,
 * because only its rollback undoes that second claim. The list of versioned tables is shared by
 * the whole process behind one mutex.
 */
#include "db/rowversion.h"

#include "db/connection.h"
#include "db/numbervalue.h"
#include "db/schema.h"

#include <QMutex>
#include <QMutexLocker>

namespace kelvora::db {

namespace {

struct Registry {
    // Held for each access to the list below; versionedTables() returns its copy while it still
    // holds the lock.
    QMutex mutex;
    QStringList tables;
};

Registry& registry() {
    static Registry r;
    return r;
}

QString keyCondition(const VersionedRow& row) {
    // Each key column becomes one placeholder, so a shorter or longer key would shift the values
    // bound after it, such as the read version in updateOverVersion().
    if (row.keyColumns.size() != row.key.size())
        throw DbError(QStringLiteral("A(z) %1 tábla sorának kulcsa nincs megadva.").arg(row.table));
    if (row.keyColumns.isEmpty()) return QStringLiteral("1 = 1");  // a table of one row
    QStringList parts;
    for (const QString& c : row.keyColumns) parts << Schema::quoteIdent(c) + QStringLiteral(" = ?");
    return parts.join(QStringLiteral(" AND "));
}

}  // namespace

QString rowVersionColumn() {
    return QStringLiteral("row_version");
}

QString rowVersionSelected(const QString& alias) {
    return alias.isEmpty() ? rowVersionColumn() : alias + QLatin1Char('.') + rowVersionColumn();
}

qint64 rowVersionOf(const ResultSet& rs, int row) {
    return rs.at(row, rowVersionColumn()).toLongLong();
}

qint64 rowVersionOf(const ResultSet& rs) {
    return rs.value(rowVersionColumn()).toLongLong();
}

void versionTable(const QString& table, SourcePlace where) {
    {
        // The lock ends with this block, before Schema::addTable() is called. A table registered
        // already, in whatever letter case, leaves the function here and is not declared again.
        QMutexLocker lock(&registry().mutex);
        for (const QString& t : registry().tables)
            if (t.compare(table, Qt::CaseInsensitive) == 0) return;
        registry().tables << table;
    }
    // The default lets the NOT NULL column be added to a table that already has rows.
    Schema::addTable({table, {rowVersionColumn() + QStringLiteral(" INTEGER NOT NULL DEFAULT 0")}}, where);
}

QStringList versionedTables() {
    QMutexLocker lock(&registry().mutex);
    return registry().tables;
}

bool isVersionedTable(const QString& table) {
    QMutexLocker lock(&registry().mutex);
    for (const QString& t : registry().tables)
        if (t.compare(table, Qt::CaseInsensitive) == 0) return true;
    return false;
}

RowChanged::RowChanged(const QString& record) : DbError(rowChangedText(record)), record_(record) {}

QString rowChangedText(const QString& record) {
    return QStringLiteral(
               "A(z) %1 adatait közben egy másik munkaállomás módosította; a mentés nem történt meg.")
        .arg(record);
}

QString rowChangedReloadQuestion(const QString& record) {
    return rowChangedText(record) + QStringLiteral("\nBetöltsem újra?");
}

qint64 readRowVersion(Connection& conn, const VersionedRow& row) {
    const ResultSet rs = conn.query(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3")
            .arg(Schema::quoteIdent(rowVersionColumn()), Schema::quoteIdent(row.table), keyCondition(row)),
        row.key);
    // The counter starts at 0 and only moves up, so -1 cannot be taken for a stored version.
    if (rs.recordCount() == 0) return -1;
    return rs.at(0, 0).toLongLong();
}

qint64 updateOverVersion(Connection& conn, const VersionedRow& row, const QString& assignments,
                         const QVariantList& values, qint64 readVersion) {
    const QString v = Schema::quoteIdent(rowVersionColumn());
    QString set = assignments.trimmed();
    // Blank assignments leave the bump alone in the SET, which is how the plain claim uses this;
    // "a = ?" becomes "a = ?, row_version = row_version + 1".
    if (!set.isEmpty()) set += QStringLiteral(", ");
    set += rowVersionBump();
    QVariantList params = values;
    // The order follows the statement: SET values, key, version. Values {5}, key {12} and version
    // 3 bind 5, 12, 3.
    params << row.key << readVersion;
    const int changed = conn.execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3 AND %4 = ?")
                                         .arg(Schema::quoteIdent(row.table), set, keyCondition(row), v),
                                     params);
    if (changed == 0) throw RowChanged(row.record);
    // No second read is needed: the WHERE matched readVersion and the SET added one, so 3 gives 4.
    return readVersion + 1;
}

qint64 claimRowVersion(Connection& conn, const VersionedRow& row, qint64 readVersion) {
    return updateOverVersion(conn, row, QString(), {}, readVersion);
}

LoadedValues loadedValuesOf(const ResultSet& rs, int row, const QStringList& columns) {
    LoadedValues base;
    // A row outside the result gives an empty base, and with that a later claim falls back to the
    // plain one.
    if (row < 0 || row >= rs.recordCount()) return base;
    for (const QString& c : columns) {
        const int i = rs.fieldIndex(c);
        // Skipping the name and the value together keeps the two lists in step.
        if (i < 0) continue;
        base.columns << c;
        base.values << rs.at(row, i);
    }
    return base;
}

namespace {
ResultSet storedColumns(Connection& conn, const VersionedRow& row, const QStringList& columns) {
    QStringList quoted;
    for (const QString& c : columns) quoted << Schema::quoteIdent(c);
    return conn.query(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3")
            .arg(quoted.join(QStringLiteral(", ")), Schema::quoteIdent(row.table), keyCondition(row)),
        row.key);
}
}  // namespace

LoadedValues readLoadedValues(Connection& conn, const VersionedRow& row, const QStringList& columns) {
    if (columns.isEmpty()) return {};
    const ResultSet rs = storedColumns(conn, row, columns);
    LoadedValues base;
    if (rs.recordCount() == 0) return base;
    base.columns = columns;
    for (int i = 0; i < columns.size(); ++i) base.values << rs.at(0, i);
    return base;
}

bool sameStoredValue(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    // Asked before the types are compared, so an integer 5 equals a 5.0 that came back as a
    // double.
    if (holdsNumber(a) && holdsNumber(b)) return a.toDouble() == b.toDouble();
    if (a.typeId() == b.typeId()) return a == b;
    return a.toString() == b.toString();
}

QStringList changedSinceLoaded(Connection& conn, const VersionedRow& row, const LoadedValues& base) {
    if (base.isEmpty()) return {};
    const ResultSet rs = storedColumns(conn, row, base.columns);
    if (rs.recordCount() == 0) return base.columns;
    QStringList changed;
    for (int i = 0; i < base.columns.size(); ++i)
        if (!sameStoredValue(rs.at(0, i), base.values.value(i))) changed << base.columns[i];
    return changed;
}

qint64 claimRowVersion(Connection& conn, const VersionedRow& row, qint64 readVersion,
                       const LoadedValues& base) {
    try {
        return claimRowVersion(conn, row, readVersion);
    } catch (const RowChanged&) {
        if (base.isEmpty()) throw;
    }
    // the row is this workstation's from the claim on (its row lock, the embedded write lock), so
    // what is compared below stays as read until the store's transaction ends
    const int claimed =
        conn.execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                         .arg(Schema::quoteIdent(row.table), rowVersionBump(), keyCondition(row)),
                     row.key);
    // The claim has moved the version by now, so this refusal counts on the caller's rollback to
    // take it back.
    if (claimed == 0 || !changedSinceLoaded(conn, row, base).isEmpty()) throw RowChanged(row.record);
    // Read back because the version before the claim is not known here: read at 3, moved to 5 by
    // others, it is 6 after the claim.
    return readRowVersion(conn, row);
}

qint64 updateOverVersion(Connection& conn, const VersionedRow& row, const QString& assignments,
                         const QVariantList& values, qint64 readVersion, const LoadedValues& base) {
    try {
        // A refused UPDATE has changed no row, so the same assignments can still be stored below.
        return updateOverVersion(conn, row, assignments, values, readVersion);
    } catch (const RowChanged&) {
        if (base.isEmpty()) throw;
    }
    const qint64 now = claimRowVersion(conn, row, readVersion, base);
    QVariantList params = values;
    params << row.key;
    // Neither the version check nor the bump is repeated, since the claim above has done both.
    conn.execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                     .arg(Schema::quoteIdent(row.table), assignments, keyCondition(row)),
                 params);
    return now;
}

QString rowVersionBump() {
    const QString v = Schema::quoteIdent(rowVersionColumn());
    return QStringLiteral("%1 = %1 + 1").arg(v);
}

}  // namespace kelvora::db
