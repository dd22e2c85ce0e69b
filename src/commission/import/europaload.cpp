/*
 * Loads the insurer's sheet, already present as a database table, into EuropaJut. Each sheet row
 * is turned into 23 arguments by europaArguments, which is given the contract lookup and the day,
 * and is then stored through the procedure EuropaXLSBetolt. registerEuropaLoad must have run
 * first, since it declares the table and defines the procedure that the load calls by name. A load
 * replaces the whole content of EuropaJut in one transaction.
 */
#include "commission/import/europaload.h"

#include "commission/import/contractquery.h"
#include "commission/import/europarow.h"
#include "commission/import/importjobs.h"
#include "db/claim.h"
#include "db/connection.h"
#include "db/dberror.h"
#include "db/procedures.h"
#include "db/schema.h"

namespace kelvora::commission::import {

namespace {
// The table's text columns, the width check of the sheet and the split of the arguments all rest
// on this number. With the 6 derived values it makes the procedure's 23 parameters, a number
// written out in registerEuropaLoad.
constexpr int kSheetColumns = 17;

QStringList europaColumns() {
    QStringList cols{QStringLiteral("id IDENTITY")};
    for (int i = 1; i <= kSheetColumns; ++i) cols << QStringLiteral("oszlop%1 VARCHAR(255)").arg(i);
    cols << QStringLiteral("juttipus INTEGER") << QStringLiteral("jutszazal DOUBLE PRECISION")
         << QStringLiteral("jutosszeg DOUBLE PRECISION") << QStringLiteral("jutalap DOUBLE PRECISION")
         << QStringLiteral("ervtol DATE") << QStringLiteral("ervig DATE");
    return cols;
}

// EuropaXLSBetolt: stores its 23 values as one EuropaJut row, the sheet's columns in their text form.
db::ResultSet storeEuropaRow(db::Connection& conn, QVariantList& args) {
    QStringList names, marks;
    QVariantList values;
    for (int i = 0; i < kSheetColumns; ++i) {
        names << QStringLiteral("oszlop%1").arg(i + 1);
        // value() gives an invalid QVariant past the end of the list, so a missing argument is
        // stored as null.
        const QVariant v = args.value(i);
        // A null keeps the column's type, so that the statement binds a typed null and not an
        // untyped one.
        values << (v.isNull() || !v.isValid() ? QVariant(QMetaType::fromType<QString>())
                                              : QVariant(v.toString()));
    }
    names << QStringLiteral("juttipus") << QStringLiteral("jutszazal") << QStringLiteral("jutosszeg")
          << QStringLiteral("jutalap") << QStringLiteral("ervtol") << QStringLiteral("ervig");
    // These types stand in the order of the six names above; the two lists must change together.
    const QMetaType types[] = {QMetaType::fromType<int>(),    QMetaType::fromType<double>(),
                               QMetaType::fromType<double>(), QMetaType::fromType<double>(),
                               QMetaType::fromType<QDate>(),  QMetaType::fromType<QDate>()};
    // Arguments 17 to 22, counted from 0, are the derived values: i = 0 reads juttipus and i = 5
    // reads ervig.
    for (int i = 0; i < 6; ++i) {
        const QVariant v = args.value(kSheetColumns + i);
        values << (v.isNull() || !v.isValid() ? QVariant(types[i]) : v);
    }
    for (int i = 0; i < names.size(); ++i) marks << QStringLiteral("?");
    conn.execute(
        QStringLiteral("INSERT INTO EuropaJut (%1) VALUES (%2)").arg(names.join(','), marks.join(',')),
        values);
    return {};
}
}  // namespace

// The apostrophes belong to the table's name, which is why the query passes it through quoteIdent.
QString europaSheetTable() {
    return QStringLiteral("'B 340$'");
}

void registerEuropaLoad() {
    db::Schema::addTable({QStringLiteral("EuropaJut"), europaColumns()});
    QStringList params;
    for (int i = 1; i <= 23; ++i) params << QStringLiteral("@P%1").arg(i);
    db::Procedures::define(QStringLiteral("EuropaXLSBetolt"), params, storeEuropaRow);
}

EuropaOutcome loadEuropaSheet(db::Connection& conn, const QDate& today) {
    EuropaOutcome out;
    const QString sheet = europaSheetTable();
    if (!conn.hasTable(sheet)) {
        out.error = QStringLiteral("A(z) %1 munkalap nem található az adatbázisban.").arg(sheet);
        return out;
    }
    try {
        const db::ResultSet rows =
            conn.query(QStringLiteral("SELECT * FROM %1").arg(db::Schema::quoteIdent(sheet)));
        // The cells are read by position, so a narrower sheet is refused before the stored rows
        // are touched. Columns beyond the 17th are ignored.
        if (rows.fieldCount() < kSheetColumns) {
            out.error = QStringLiteral("A(z) %1 munkalapnak kevesebb mint %2 oszlopa van.")
                            .arg(sheet)
                            .arg(kSheetColumns);
            return out;
        }
        SqlContractLookup contracts(conn);
        // One load of the sheet at a time: a second workstation waits for the first, then empties
        // what the first one stored and stores the sheet once more, so its rows are there once.
        db::JobTransaction tx(conn, kEuropaLoadJob);
        // Emptying and refilling share the transaction, so the new rows replace the old ones
        // together at commit().
        conn.execute(QStringLiteral("DELETE FROM EuropaJut"));
        for (int r = 0; r < rows.recordCount(); ++r) {
            QVariantList columns;
            for (int c = 0; c < kSheetColumns; ++c) columns << rows.at(r, c);
            QVariantList args = europaArguments(columns, contracts, today);
            db::Procedures::call(conn, QStringLiteral("EuropaXLSBetolt"), args);
        }
        tx.commit();
        // The count is set after the commit, so it reports stored rows; a database error leaves it
        // 0 and gives its text in error.
        out.rows = rows.recordCount();
    } catch (const db::DbError& e) {
        out.error = e.description();
        out.rows = 0;
    }
    return out;
}

}  // namespace kelvora::commission::import
