/*
 * Copies a contract row into the archive table with a single INSERT ... SELECT, so the values
 * never pass through the program. The column list is worked out from the two tables' own columns
 * and cached; both public functions run the same statement, one returning the row count and the
 * other a value of the new archive row.
 */
#include "contracts/saving/contractarchive.h"

#include "db/connection.h"
#include "db/schema.h"

#include <QHash>
#include <QMutex>

namespace kelvora::contracts {

namespace {
// The columns the archive copies: those of the contract row that the archive also has.
QStringList archiveColumns(db::Connection& conn) {
    // The cache is shared by all threads and keyed by backend and database name. It lasts as long
    // as the process, so a column added later is not copied until a restart.
    static QMutex lock;
    static QHash<QString, QStringList> known;
    const QString key = QString::number(int(conn.backend())) + QLatin1Char('|') + conn.databaseName();
    QMutexLocker l(&lock);
    auto it = known.constFind(key);
    if (it != known.constEnd()) return *it;
    QStringList archive;
    for (const QString& c : conn.columns(QStringLiteral("d_szerzek_archiv"))) archive << c.toLower();
    QStringList out;
    // `ervtol` is left out because the statement names it itself; a second mention would make the
    // INSERT invalid.
    for (const QString& c : conn.columns(QStringLiteral("szerzek")))
        if (archive.contains(c.toLower()) && c.compare(QLatin1String("id"), Qt::CaseInsensitive) != 0 &&
            c.compare(QLatin1String("ervtol"), Qt::CaseInsensitive) != 0)
            out << db::Schema::quoteIdent(c);
    known.insert(key, out);
    return out;
}
}  // namespace

namespace {
QString archiveStatement(db::Connection& conn, const QString& validFrom) {
    const QString list = archiveColumns(conn).join(QStringLiteral(", "));
    // The three-text `arg` replaces everything in one pass, so a percent sign in `validFrom` is
    // not taken for a placeholder.
    return QStringLiteral("INSERT INTO d_szerzek_archiv (ervtol, %1) SELECT %2, %1 FROM szerzek WHERE %3 = ?")
        .arg(list, validFrom, db::Schema::quoteIdent(QStringLiteral("Szerződéssorszám")));
}
}  // namespace

int archiveContract(db::Connection& conn, const QVariant& contractKey, const QString& validFrom,
                    const QVariantList& validFromValues) {
    // The expression's placeholders come before the one in WHERE, so its values are bound first
    // and the key last.
    return conn.execute(archiveStatement(conn, validFrom), validFromValues + QVariantList{contractKey});
}

std::optional<QVariant> archiveContractGiving(db::Connection& conn, const QVariant& contractKey,
                                              const QString& validFrom, const QVariantList& validFromValues,
                                              const QString& column) {
    const db::ResultSet rs = conn.query(
        archiveStatement(conn, validFrom) + QStringLiteral(" RETURNING ") + db::Schema::quoteIdent(column),
        validFromValues + QVariantList{contractKey});
    if (rs.recordCount() == 0) return std::nullopt;
    return rs.at(0, 0);
}

}  // namespace kelvora::contracts
