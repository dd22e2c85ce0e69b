/*
 * Keeps prepared queries in a hash map keyed by their SQL text, with a counter that rises on each
 * find() and keep() to order them by last use. The map owns the queries: a pointer handed out dies
 * when its entry is dropped, replaced, pushed out or cleared.
 */
#include "db/statementcache.h"

namespace kelvora::db {

struct StatementCache::Entries {
    struct Entry {
        std::unique_ptr<QSqlQuery> query;
        quint64 lastUse = 0;
    };
    std::unordered_map<QString, Entry> map;
};

StatementCache::StatementCache(int capacity) : entries_(new Entries), capacity_(std::max(capacity, 1)) {}

StatementCache::~StatementCache() {
    delete entries_;
}

void StatementCache::drop(const QString& sql) {
    entries_->map.erase(sql);
}

void StatementCache::clear() {
    entries_->map.clear();
}

int StatementCache::size() const {
    return int(entries_->map.size());
}

QSqlQuery* StatementCache::find(const QString& sql) {
    const auto it = entries_->map.find(sql);
    if (it == entries_->map.end()) return nullptr;
    it->second.lastUse = ++clock_;
    return it->second.query.get();
}

QSqlQuery* StatementCache::keep(const QString& sql, std::unique_ptr<QSqlQuery> query) {
    auto& map = entries_->map;
    // Replacing a statement already kept pushes nothing out. Capacity is at least 1, so a full map
    // has an entry to erase.
    if (map.find(sql) == map.end() && int(map.size()) >= capacity_) {
        auto oldest = map.begin();
        for (auto it = map.begin(); it != map.end(); ++it)
            if (it->second.lastUse < oldest->second.lastUse) oldest = it;
        map.erase(oldest);
    }
    Entries::Entry& e = map[sql];
    e.query = std::move(query);
    e.lastUse = ++clock_;
    return e.query.get();
}

}  // namespace kelvora::db
