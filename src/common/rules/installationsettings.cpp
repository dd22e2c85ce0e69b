/*
 * Reads rows of D_Set, either with a query per call or from rows held in memory, and writes single
 * rows back. A reader answers from memory once keep() has filled it and the ID is one it covers;
 * otherwise the call goes to the database. The typed getters all go through row(), so they share
 * that choice. One process-wide reader serves atLogin(), and store() drops it so that the next
 * atLogin() sees the new value.
 */
#include "common/rules/installationsettings.h"

#include "common/rules/legacy.h"
#include "db/connection.h"

#include <cmath>
#include <memory>

namespace kelvora {

namespace {
// Null until atLogin() fills it, and null again after forgetLogin().
std::unique_ptr<InstallationSettings>& loginCache() {
    static std::unique_ptr<InstallationSettings> cache;
    return cache;
}

InstallationSetting fromRow(const db::ResultSet& rs, int i) {
    InstallationSetting s;
    s.value = rs.at(i, QStringLiteral("Ertek"));
    s.note = rs.at(i, QStringLiteral("Megjegyzés")).toString();
    s.note2 = rs.at(i, QStringLiteral("megj2")).toString();
    return s;
}
}  // namespace

InstallationSettings::InstallationSettings(db::Connection& conn) : conn_(&conn) {}

std::optional<InstallationSetting> InstallationSettings::row(int id) const {
    // When every row is held, an ID not found is a final answer and no query follows. After
    // ofRows() with IDs 3 and 5, row(3) comes from memory and row(7) is queried.
    if (cached_ && (only_.isEmpty() || only_.contains(id))) {
        const auto it = rows_.constFind(id);
        if (it == rows_.constEnd()) return std::nullopt;
        return it.value();
    }
    const db::ResultSet rs =
        conn_->query(QStringLiteral("SELECT ID, Ertek, \"Megjegyzés\", megj2 FROM D_Set WHERE ID = ?"), {id});
    if (rs.recordCount() == 0) return std::nullopt;
    return fromRow(rs, 0);
}

std::optional<InstallationSetting> InstallationSettings::singleRow(int id) const {
    // rows_ holds only the first row of a repeated ID, so the repeat shows only in counts_.
    if (cached_ && (only_.isEmpty() || only_.contains(id)))
        return counts_.value(id) == 1 ? row(id) : std::nullopt;
    const db::ResultSet rs =
        conn_->query(QStringLiteral("SELECT ID, Ertek, \"Megjegyzés\", megj2 FROM D_Set WHERE ID = ?"), {id});
    if (rs.recordCount() != 1) return std::nullopt;
    return fromRow(rs, 0);
}

QVariant InstallationSettings::value(int id) const {
    const auto r = row(id);
    return r ? r->value : QVariant();
}

QString InstallationSettings::text(int id) const {
    const QVariant v = value(id);
    return v.isNull() ? QString() : v.toString();
}

QString InstallationSettings::note(int id) const {
    const auto r = row(id);
    return r ? r->note : QString();
}

QString InstallationSettings::note2(int id) const {
    const auto r = row(id);
    return r ? r->note2 : QString();
}

std::optional<double> InstallationSettings::number(int id) const {
    const QVariant v = value(id);
    if (!v.isValid() || v.isNull()) return std::nullopt;
    return legacy::numericValue(v.toString());
}

int InstallationSettings::wholeNumber(int id, int otherwise) const {
    const auto n = number(id);
    // Tested before the conversion because toInt32() throws on overflow, while this method
    // promises `otherwise`. 2.5 gives 2 and 3.5 gives 4.
    if (!n || !std::isfinite(*n) || std::abs(*n) > 2147483647.0) return otherwise;
    return legacy::toInt32(*n);
}

bool InstallationSettings::isOn(int id) const {
    const auto n = number(id);
    return n && *n == 1.0;
}

void InstallationSettings::store(db::Connection& conn, int id, const QVariant& value, const QString& note) {
    // one statement on the setting's unique key: two workstations storing it at once leave one row
    conn.execute(
        QStringLiteral("INSERT INTO D_Set (ID, Ertek, \"Megjegyzés\") VALUES (?, ?, ?) ON CONFLICT (ID) "
                       "DO UPDATE SET Ertek = excluded.Ertek, \"Megjegyzés\" = excluded.\"Megjegyzés\""),
        {id, value, note});
    forgetLogin();
}

// The returned reference lasts until forgetLogin(), store() or a call with another connection
// destroys the reader behind it, so callers must not hold it across those.
const InstallationSettings& InstallationSettings::atLogin(db::Connection& conn) {
    auto& cache = loginCache();
    if (cache && cache->conn_ == &conn) return *cache;
    // The default constructor is private, which std::make_unique could not reach.
    auto fresh = std::unique_ptr<InstallationSettings>(new InstallationSettings());
    fresh->conn_ = &conn;
    fresh->keep(conn.query(QStringLiteral("SELECT ID, Ertek, \"Megjegyzés\", megj2 FROM D_Set ORDER BY ID")));
    // Replaced only after the query has succeeded: if it throws, the previous reader stays in
    // place.
    cache = std::move(fresh);
    return *cache;
}

InstallationSettings InstallationSettings::ofRows(db::Connection& conn, const QList<int>& ids) {
    InstallationSettings s(conn);
    // An empty list would give "IN ()", and an empty only_ would mean that every ID is held. The
    // reader therefore stays uncached and queries each ID when asked.
    if (ids.isEmpty()) return s;
    QStringList marks;
    QVariantList values;
    for (const int id : ids) {
        marks << QStringLiteral("?");
        values << id;
    }
    s.keep(conn.query(QStringLiteral("SELECT ID, Ertek, \"Megjegyzés\", megj2 FROM D_Set WHERE ID IN (%1)")
                          .arg(marks.join(QStringLiteral(", "))),
                      values));
    s.only_ = ids;
    return s;
}

void InstallationSettings::keep(const db::ResultSet& rs) {
    for (int i = 0; i < rs.recordCount(); ++i) {
        const int id = rs.at(i, QStringLiteral("ID")).toInt();
        ++counts_[id];
        if (!rows_.contains(id)) rows_.insert(id, fromRow(rs, i));  // the first row of an ID
    }
    cached_ = true;
}

void InstallationSettings::forgetLogin() {
    loginCache().reset();
}

}  // namespace kelvora
