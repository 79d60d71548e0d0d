#pragma once
// Writes to the score file from one thread: every write waiting when a transaction starts
// joins it, so concurrent reports share one commit and one fsync. A write returns only
// once its transaction has committed.
#include "server/SqliteConnection.h"

#include <condition_variable>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace blocks::server {

class SqliteGroupCommit {
public:
    using Write = std::function<void(SqliteConnection&)>;
    // Work of its own between transactions (pruning); true while some is left.
    using Chore = std::function<bool(SqliteConnection&)>;

    SqliteGroupCommit(std::unique_ptr<SqliteConnection> connection, Chore chore);
    ~SqliteGroupCommit();

    // Runs `write` in the next shared transaction and waits for its commit; a StoreError it
    // throws, or the commit's, comes back here, and its changes are rolled back alone.
    void Commit(Write write);

private:
    struct Pending {
        Write write;
        std::promise<void> committed;
    };

    void Loop();
    void RunBatch(std::vector<Pending>& batch);

    std::unique_ptr<SqliteConnection> _db;
    Chore _chore;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::vector<Pending> _queue;
    bool _stopping = false;
    std::thread _thread;
};

}  // namespace blocks::server
