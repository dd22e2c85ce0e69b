/*
 * Hands out a query's rows on demand, first those held in memory, then those of the open query.
 * That order keeps the query's own sequence after holdRest() has moved the remainder into memory.
 * A kept failure is thrown once, after the rows before it.
 */
#include "db/rowcursor.h"

#include "db/connection.h"

#include <QSqlQuery>

namespace kelvora::db {

RowCursor::RowCursor(Connection& conn, const QString& sql, const QVariantList& params)
    : conn_(&conn), textDates_(conn.backend() == Backend::SQLite) {
    query_ = conn.openCursor(*this, sql, params, fields_);
}

RowCursor::~RowCursor() {
    if (query_) conn_->closeCursor(*this);
}

namespace {
bool handOut(std::optional<DbError>& failure) {
    if (failure) throw DbError(*std::exchange(failure, std::nullopt));
    return false;
}
}  // namespace

bool RowCursor::read(ResultSet& into, int rows) {
    if (into.fieldCount() == 0 && into.recordCount() == 0) into = ResultSet(fields_, {});
    int wanted = rows > 0 ? rows : -1;
    while (heldFrom_ < held_.size() && wanted != 0) {
        into.appendRow(std::move(held_[heldFrom_++]));
        if (wanted > 0) --wanted;
    }
    // The list is cleared only when its last row has moved out, as atEnd() tests the list and not
    // heldFrom_.
    if (heldFrom_ >= held_.size()) {
        held_.clear();
        heldFrom_ = 0;
    }
    // With 5 held rows, a closed query and a kept failure, reading 5 gives true, so the caller's
    // next read throws.
    if (wanted == 0) return !atEnd() || failure_.has_value();
    pull(into, wanted);
    return query_ ? true : handOut(failure_);
}

void RowCursor::pull(ResultSet& into, int wanted) {
    while (query_) {
        const qsizetype before = into.recordCount();
        const bool more = into.appendFromQuery(*query_, textDates_, wanted);
        const int got = int(into.recordCount() - before);
        if (wanted > 0) wanted -= got;
        // Counts down across reads: a part of 100 has 70 left after 30. Above 0 when the query
        // runs out, the part came short and no other is fetched.
        partLeft_ -= got;
        if (more) return;  // as many rows as wanted
        // the statement's rows are out: a cursor of the server that gave its whole part has
        // the next part of the rows wanted (all when all are wanted)
        if (serverName_.isEmpty() || partLeft_ > 0 || partAll_ || !conn_->fetchServerPart(*this, wanted))
            conn_->closeCursor(*this);
    }
}

void RowCursor::holdRest() {
    if (!query_) return;
    ResultSet rest(fields_, {});
    pull(rest, -1);
    for (const QVector<QVariant>& r : rest.rows()) held_.append(r);
}

ResultSet readAll(RowCursor& cursor) {
    ResultSet all;
    cursor.read(all, 0);
    return all;
}

}  // namespace kelvora::db
