#pragma once

#include <QString>
#include <QVariant>

#include "db/resultset.h"
#include "db/rowcursor.h"

namespace kelvora::test {

// The rows a list read in parts hands out, read `part` rows at a time (0: the rest at once).
inline db::ResultSet readInParts(db::RowCursor& cursor, int part) {
    db::ResultSet rows;
    while (cursor.read(rows, part)) {
    }
    return rows;
}

// How two readings of one list differ, empty when they hold the same fields and the same values
// row by row (`asText`: values compared as the grid shows them, so that a number read as text on
// one backend equals the number).
inline QString rowsDiffer(const db::ResultSet& expected, const db::ResultSet& got, bool asText = false) {
    if (got.fields() != expected.fields())
        return QStringLiteral("fields %1 / %2")
            .arg(got.fields().join(QLatin1Char(',')), expected.fields().join(QLatin1Char(',')));
    if (got.recordCount() != expected.recordCount())
        return QStringLiteral("%1 rows / %2").arg(got.recordCount()).arg(expected.recordCount());
    for (int r = 0; r < expected.recordCount(); ++r)
        for (int c = 0; c < expected.fieldCount(); ++c) {
            const QVariant a = got.at(r, c);
            const QVariant b = expected.at(r, c);
            if (asText ? a.toString() != b.toString() : a != b)
                return QStringLiteral("row %1, %2: %3 / %4")
                    .arg(r)
                    .arg(expected.fieldName(c), a.toString(), b.toString());
        }
    return {};
}

}  // namespace kelvora::test
