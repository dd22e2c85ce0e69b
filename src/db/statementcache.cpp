#include "db/statementcache.h"

namespace kelvora::db {

QSqlQuery* StatementCache::find(const QString& sql) {
    const auto it = entries_.find(sql);
    if (it == entries_.end()) return nullptr;
    it->second.lastUse = ++clock_;
    return it->second.query.get();
}

QSqlQuery* StatementCache::keep(const QString& sql, std::unique_ptr<QSqlQuery> query) {
    if (entries_.find(sql) == entries_.end() && int(entries_.size()) >= capacity_) {
        auto oldest = entries_.begin();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->second.lastUse < oldest->second.lastUse) oldest = it;
        entries_.erase(oldest);
    }
    Entry& e = entries_[sql];
    e.query = std::move(query);
    e.lastUse = ++clock_;
    return e.query.get();
}

}  // namespace kelvora::db
