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
    explicit StatementCache(int capacity = 32);
    ~StatementCache();
    StatementCache(const StatementCache&) = delete;
    StatementCache& operator=(const StatementCache&) = delete;

    // The statement kept for `sql`, or null.
    QSqlQuery* find(const QString& sql);
    // Keeps a prepared statement for `sql` and gives it back.
    QSqlQuery* keep(const QString& sql, std::unique_ptr<QSqlQuery> query);
    void drop(const QString& sql);
    void clear();
    int size() const;

  private:
    // The kept statements by their text, defined with the cache's functions: the map's code is then
    // compiled once and not in every file that includes the connection. Owned (a smart pointer's
    // code would again be compiled in every such file).
    struct Entries;
    Entries* entries_;
    int capacity_;
    quint64 clock_ = 0;
};

}  // namespace kelvora::db
