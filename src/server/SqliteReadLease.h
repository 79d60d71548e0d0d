#pragma once
// The store's reading connections, shared by the files of SqliteScoreStore.
#include "server/SqliteConnection.h"
#include "server/SqliteScoreStore.h"

#include <memory>
#include <mutex>

namespace blocks::server {

// One reading connection taken from the pool for the length of a call.
class SqliteScoreStore::Lease {
public:
    explicit Lease(SqliteScoreStore& store) : _store(store) {
        {
            std::lock_guard lock(store._poolMutex);
            if (!store._idle.empty()) {
                _connection = std::move(store._idle.back());
                store._idle.pop_back();
            }
        }
        if (!_connection) _connection = std::make_unique<SqliteConnection>(store._path, SqliteConnection::Role::Another);
    }
    ~Lease() {
        std::lock_guard lock(_store._poolMutex);
        _store._idle.push_back(std::move(_connection));
    }
    SqliteConnection& operator*() { return *_connection; }

private:
    SqliteScoreStore& _store;
    std::unique_ptr<SqliteConnection> _connection;
};

}  // namespace blocks::server
