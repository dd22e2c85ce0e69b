#include "db/rowversion.h"

#include "db/connection.h"
#include "db/schema.h"

#include <QMutex>
#include <QMutexLocker>

namespace kelvora::db {

namespace {

struct Registry {
    QMutex mutex;
    QStringList tables;
};

Registry& registry() {
    static Registry r;
    return r;
}

QString keyCondition(const VersionedRow& row) {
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
        QMutexLocker lock(&registry().mutex);
        for (const QString& t : registry().tables)
            if (t.compare(table, Qt::CaseInsensitive) == 0) return;
        registry().tables << table;
    }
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
    if (rs.recordCount() == 0) return -1;
    return rs.at(0, 0).toLongLong();
}

qint64 updateOverVersion(Connection& conn, const VersionedRow& row, const QString& assignments,
                         const QVariantList& values, qint64 readVersion) {
    const QString v = Schema::quoteIdent(rowVersionColumn());
    QString set = assignments.trimmed();
    if (!set.isEmpty()) set += QStringLiteral(", ");
    set += rowVersionBump();
    QVariantList params = values;
    params << row.key << readVersion;
    const int changed = conn.execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3 AND %4 = ?")
                                         .arg(Schema::quoteIdent(row.table), set, keyCondition(row), v),
                                     params);
    if (changed == 0) throw RowChanged(row.record);
    return readVersion + 1;
}

qint64 claimRowVersion(Connection& conn, const VersionedRow& row, qint64 readVersion) {
    return updateOverVersion(conn, row, QString(), {}, readVersion);
}

QString rowVersionBump() {
    const QString v = Schema::quoteIdent(rowVersionColumn());
    return QStringLiteral("%1 = %1 + 1").arg(v);
}

}  // namespace kelvora::db
