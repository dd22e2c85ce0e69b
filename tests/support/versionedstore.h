#pragma once

// Two workstations storing one record back through an editor's plain store function, over the
// version each read (db/rowversion.h): the first one's store goes through, the second one's is
// refused naming the record and stores nothing; read again, it goes through, and then the first
// one, over the version its own store left, is refused in turn. A test gives one case per editor.
// Two workstations changing two different fields of one record (storeOther): neither is ever lost.

#include "db/connection.h"
#include "db/rowversion.h"

#include <QString>
#include <QTest>
#include <functional>

namespace kelvora::test {

struct VersionedStore {
    // One record as the editor works on it, made in the fresh database; its name "Régi".
    std::function<void(db::Connection&)> seed;
    // The version the editor's window reads with the record (its list or load).
    std::function<qint64(db::Connection&)> read;
    // The editor's store of a new name over a version.
    std::function<void(db::Connection&, const QString&, qint64)> store;
    // The stored name, and how a refusal names the record (%1, where it stands: the name the store
    // was given).
    QString nameQuery;
    QString record;
    // For the table of every store a window calls: the function the window calls, and the
    // versioned table whose version it stores over.
    QString function = {};
    QString table = {};
    // The same editor storing another of its fields over a version with the name given (as it was
    // read, or as read again), every other field as seeded; the query of that field and what it
    // holds after that store. None for an editor of one field.
    std::function<void(db::Connection&, const QString&, qint64)> storeOther = {};
    QString otherQuery = {};
    QString otherValue = {};
};

// The four names as numbers, for an editor whose stored value is a number or a member of a list:
// "Régi" 10, "Első" 11, "Második" 12, "Harmadik" 13.
inline int namedNumber(const QString& name) {
    const QStringList names = {QStringLiteral("Régi"), QStringLiteral("Első"), QStringLiteral("Második"),
                               QStringLiteral("Harmadik")};
    return 10 + int(names.indexOf(name));
}
// The SQL expression naming such a number held in `column` back ("Régi" .. "Harmadik").
inline QString numberName(const QString& column) {
    return QStringLiteral(
               "CASE CAST(%1 AS INTEGER) WHEN 10 THEN 'Régi' WHEN 11 THEN 'Első' WHEN 12 THEN "
               "'Második' WHEN 13 THEN 'Harmadik' END")
        .arg(column);
}

// How the refusal of the store of `name` names the record.
inline QString refusedRecord(const VersionedStore& e, const QString& name) {
    return e.record.contains(QLatin1String("%1")) ? e.record.arg(name) : e.record;
}

// The version of the row of a listed result set whose `key` column holds `value`; -2 when none.
inline qint64 listedVersion(const db::ResultSet& rs, const QString& key, const QVariant& value = 1) {
    for (int r = 0; r < rs.recordCount(); ++r)
        if (rs.at(r, key) == value || rs.at(r, key).toString() == value.toString())
            return rs.at(r, db::rowVersionColumn()).toLongLong();
    return -2;
}

// Runs the case on two connections of `setup`'s database; QTest failures as they come.
inline void checkTwoWorkstations(const VersionedStore& e, db::Connection& setup) {
    e.seed(setup);
    db::Connection first, second;
    first.open(setup.connectionText());
    second.open(setup.connectionText());
    const qint64 readFirst = e.read(first);
    const qint64 readSecond = e.read(second);
    QVERIFY(readFirst >= 0);
    QCOMPARE(readSecond, readFirst);
    auto name = [&] { return setup.scalar(e.nameQuery).toString(); };

    e.store(first, QStringLiteral("Első"), readFirst);
    QCOMPARE(name(), QStringLiteral("Első"));
    try {
        e.store(second, QStringLiteral("Második"), readSecond);
        QFAIL("the later store went through");
    } catch (const db::RowChanged& x) {
        QCOMPARE(x.record(), refusedRecord(e, QStringLiteral("Második")));
    }
    QCOMPARE(name(), QStringLiteral("Első"));
    QVERIFY(!second.inTransaction());

    const qint64 again = e.read(second);
    QVERIFY(again > readSecond);
    e.store(second, QStringLiteral("Második"), again);
    QCOMPARE(name(), QStringLiteral("Második"));
    QVERIFY_THROWS_EXCEPTION(db::RowChanged, e.store(first, QStringLiteral("Harmadik"), again));
    QCOMPARE(name(), QStringLiteral("Második"));
}

}  // namespace kelvora::test
