#pragma once

#include <QSqlQuery>
#include <QString>
#include <algorithm>
#include <memory>
#include <unordered_map>

namespace kelvora::db {

// Prepared statements kept by their SQL text, so that a statement run again only takes its new
// values (on PostgreSQL a fresh statement costs a PREPARE and a DEALLOCATE beside its EXECUTE). At
// most `capacity` statements are kept; a new one pushes out the one used longest ago. The owner
// decides when the kept statements may no longer fit the schema and clears the cache.
class StatementCache {
  public:
    explicit StatementCache(int capacity = 32) : capacity_(std::max(capacity, 1)) {}
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // The statement kept for `sql`, or null.
    QSqlQuery* find(const QString& sql);
    // Keeps a prepared statement for `sql` and gives it back.
    QSqlQuery* keep(const QString& sql, std::unique_ptr<QSqlQuery> query);
    void drop(const QString& sql) { entries_.erase(sql); }
    void clear() { entries_.clear(); }
    int size() const { return int(entries_.size()); }

  private:
    struct Entry {
        std::unique_ptr<QSqlQuery> query;
        quint64 lastUse = 0;
    };
    std::unordered_map<QString, Entry> entries_;
    int capacity_;
    quint64 clock_ = 0;
};

}  // namespace kelvora::db
