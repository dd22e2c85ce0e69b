#pragma once

#include "db/dberror.h"
#include "db/resultset.h"
#include "db/sourceplace.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <type_traits>
#include <utility>

namespace kelvora::db {

class Connection;

// How an editor stores a record back only over the version it read, so that two clerks on one
// record lose nothing:
//
//   const qint64 read = db::readRowVersion(conn, row);          // 1. when the record is loaded
//   ... the user edits ...
//   db::Transaction tx(conn);
//   db::claimRowVersion(conn, row, read);                       // 2. the first write of the store
//   ... the store's own statements (the archive copy, the row, its lines) ...
//   const qint64 now = db::readRowVersion(conn, row);           // 3. what the editor keeps
//   tx.commit();
//
// A table whose rows editors store back carries a version column (versionTable()). The store
// moves it on in an UPDATE whose WHERE compares it with the version the editor read (the claim,
// or updateOverVersion when one statement is the whole store). When another workstation stored
// the row since, that UPDATE changes no row and the store throws RowChanged before it writes
// anything else; the transaction is rolled back, and the window tells the user and offers to read
// the record again (askReloadChangedRecord in common/rules). The row the claim changed stays this
// workstation's until its transaction ends (PostgreSQL's row lock, the embedded database's write
// lock), so the statements after it cannot be interleaved.
//
// The editor's shape: its load gives the record with the version it was read at (Versioned<T>; a
// list gives each row's version through rowVersionOf), and its store takes both back,
//   Versioned<Fields> load(Connection&, key);  qint64 store(Connection&, const Versioned<Fields>&);
// A list a window stores as a whole (a fleet's contracts) is versioned through the row that owns it:
// its load reads the owner's version first, its store claims it.
//
// Every other statement that changes a versioned row (a stored procedure's body, a job, a merge)
// moves the version as well (rowVersionBump()), so that an editor which read the row before is
// refused instead of storing over the change; tests/layering/tst_rowversions finds an UPDATE of a
// versioned table that does neither.

// The version column of a versioned table: a counter, 0 for rows stored before it existed. The
// column's name is spelt here only: a statement selects it with rowVersionSelected(), a listed or
// loaded row gives it through rowVersionOf() (tests/layering/tst_rowversions fails on the name
// anywhere else in src/).
QString rowVersionColumn();
// The column in a select list: bare, or of the table of `alias` ("F" gives the column of F).
QString rowVersionSelected(const QString& alias = QString());
// The version of row `row` of a result set that selected the column (the first column of that
// name, when a join selects two); the version of the current record without a row.
qint64 rowVersionOf(const ResultSet& rs, int row);
qint64 rowVersionOf(const ResultSet& rs);

// One editor shape: the load gives the record with the version it was read at, the store takes
// both back and gives the version it left (which the editor keeps for its next store). Made of a
// record only together with its version ({record, version}); a brace list of the record's own
// fields does not compile, so no record is ever stored over a version nobody named. Made empty, it
// is a new record (version -1) that a load fills in.
template <class T>
struct Versioned {
  private:
    template <class U>
    static constexpr bool isSelf = std::is_same_v<std::remove_cvref_t<U>, Versioned>;

  public:
    Versioned() = default;
    Versioned(T r, qint64 v) : record(std::move(r)), version(v) {}
    // Any other argument list is refused here, not taken as the record's fields; a Versioned of
    // its own kind alone is copied or moved as any value (a non-const one too, which this would
    // otherwise match better than the copy).
    template <class... A>
    requires(sizeof...(A) != 2 && sizeof...(A) != 0 && !(sizeof...(A) == 1 && (isSelf<A> && ...)))
        Versioned(A&&...)
    = delete;

    T record{};
    qint64 version = -1;  // -1: no stored row read (a new record)
};

// Declares the version column of `table` through the schema (an older database gets it on its next
// schema update, its rows at version 0) and lists the table among the versioned ones. Called from
// the owning module's schema registration; a second call for one table changes nothing.
void versionTable(const QString& table, SourcePlace where = SourcePlace::current());
// The versioned tables, in the order registered.
QStringList versionedTables();
bool isVersionedTable(const QString& table);

// One stored row of a versioned table, and how a message names it ("a(z) 12 számú szerződés").
struct VersionedRow {
    QString table;
    QStringList keyColumns;  // bare names; the helper quotes them; none for a table of one row
    QVariantList key;        // one value per key column
    QString record;          // e.g. "„12” szerződés": what the refusal says was changed
};

// The store was refused: another workstation stored (or removed) the record since it was read.
// Nothing of the store is kept once its transaction is rolled back.
class RowChanged : public DbError {
  public:
    explicit RowChanged(const QString& record);
    const QString& record() const { return record_; }

  private:
    QString record_;
};

// "A(z) <record> adatait közben egy másik munkaállomás módosította; a mentés nem történt meg."
QString rowChangedText(const QString& record);
// The same with the question that offers to read the record again.
QString rowChangedReloadQuestion(const QString& record);

// The row's version as stored now; -1 when there is no such row.
qint64 readRowVersion(Connection& conn, const VersionedRow& row);

// Moves the row's version on from `readVersion` (UPDATE ... SET v = v + 1 WHERE key AND v = ?) and
// gives the new version; throws RowChanged when no row holds `readVersion` any more.
qint64 claimRowVersion(Connection& conn, const VersionedRow& row, qint64 readVersion);

// The values an editor loaded of the columns it stores back (its base), read with the row and its
// version. A job that changed only other columns of the row since (a posting's stamps, a job's
// counters) moved the version without touching anything the editor stores, and does not refuse
// the editor's store: see the claim below.
struct LoadedValues {
    QStringList columns;  // bare names
    QVariantList values;  // one per column, as the database gave them
    bool isEmpty() const { return columns.isEmpty(); }
};

// The base out of a row the editor loaded (`row` of `rs`, which holds every column named); a
// column the result lacks is left out.
LoadedValues loadedValuesOf(const ResultSet& rs, int row, const QStringList& columns);
// The same read from the stored row now (none: empty values).
LoadedValues readLoadedValues(Connection& conn, const VersionedRow& row, const QStringList& columns);
// The columns of `base` whose stored value now differs from the one loaded, in its order; a row
// gone gives every column.
QStringList changedSinceLoaded(Connection& conn, const VersionedRow& row, const LoadedValues& base);
// Whether two values of one column, read by one driver, are the same stored value (nulls equal
// each other only; numbers by their value).
bool sameStoredValue(const QVariant& a, const QVariant& b);

// The claim of an editor that keeps its base: over `readVersion` as above; when the version moved
// on, the row is claimed over whatever version it holds (so nothing interleaves from here on) and
// its stored values of `base`'s columns are compared with the loaded ones: all the same, the store
// goes on over the current version (its new version is returned); one differs, or the row is gone,
// RowChanged, and the caller's transaction is to be rolled back as with every refusal (it undoes
// the claim). An empty base claims as the plain claimRowVersion.
qint64 claimRowVersion(Connection& conn, const VersionedRow& row, qint64 readVersion,
                       const LoadedValues& base);

// The guarded UPDATE in one statement: `assignments` ("a = ?, b = ?", bound to `values`) and the
// version moved on, over the version read; the new version, or RowChanged as claimRowVersion.
qint64 updateOverVersion(Connection& conn, const VersionedRow& row, const QString& assignments,
                         const QVariantList& values, qint64 readVersion);

// The same with the editor's base (the claim above): over a version another job moved without
// touching `base`'s columns, the assignments are stored all the same.
qint64 updateOverVersion(Connection& conn, const VersionedRow& row, const QString& assignments,
                         const QVariantList& values, qint64 readVersion, const LoadedValues& base);

// The assignment that moves a row's version on, for a statement that changes a versioned row
// without an editor's read version (a job, a merge): "row_version = row_version + 1". An editor
// that read the row earlier is then refused instead of storing over the change.
QString rowVersionBump();

}  // namespace kelvora::db
