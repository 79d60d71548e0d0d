/*
 * Funnels writes from many threads into one thread that owns the connection. Commit queues a write
 * and blocks on its future; Loop takes the whole queue as a batch, RunBatch runs it in one
 * transaction and then answers each waiter. Between batches the loop gives the chore a turn.
 */
#include "server/SqliteGroupCommit.h"

#include <chrono>

namespace blocks::server {

// The thread starts running Loop at once, so _thread must stay the last member, built after those
// it uses.
SqliteGroupCommit::SqliteGroupCommit(std::unique_ptr<SqliteConnection> connection, Chore chore)
    : _db(std::move(connection)), _chore(std::move(chore)), _thread([this] { Loop(); }) {}

// Writes already queued are still run, since Loop returns only once the queue is empty.
SqliteGroupCommit::~SqliteGroupCommit() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_one();
    _thread.join();
}

void SqliteGroupCommit::Commit(Write write) {
    std::future<void> committed;
    {
        std::lock_guard lock(_mutex);
        _queue.push_back({std::move(write), {}});
        // Taken under the lock, because the loop may swap the entry away as soon as it is
        // released.
        committed = _queue.back().committed.get_future();
    }
    _wake.notify_one();
    committed.get();
}

void SqliteGroupCommit::Loop() {
    bool choresLeft = true;  // a new start may find old periods to prune
    std::vector<Pending> batch;
    for (;;) {
        {
            std::unique_lock lock(_mutex);
            auto ready = [this] { return _stopping || !_queue.empty(); };
            // With chores left, the wait ends after 20 ms even without a write, so they go on in
            // slices and a new write cuts in between.
            if (choresLeft)
                _wake.wait_for(lock, std::chrono::milliseconds(20), ready);
            else
                _wake.wait(lock, ready);
            if (_queue.empty() && _stopping) return;
            // Leaves an empty queue behind, so callers can add writes while this batch runs
            // unlocked.
            batch.swap(_queue);
        }
        if (!batch.empty()) RunBatch(batch);
        batch.clear();
        try {
            choresLeft = _chore && _chore(*_db);
        } catch (const StoreError&) {
            _db->RollBack();
            choresLeft = false;  // tried again after the next batch
        }
    }
}

void SqliteGroupCommit::RunBatch(std::vector<Pending>& batch) {
    std::vector<std::exception_ptr> failures(batch.size());
    try {
        _db->Run(kBegin);
        for (size_t i = 0; i < batch.size(); ++i) {
            // Each write in a savepoint of its own: one that fails leaves the others' changes.
            _db->Run(kSavepoint);
            try {
                batch[i].write(*_db);
                _db->Run(kRelease);
            } catch (...) {
                failures[i] = std::current_exception();
                _db->Run(kRollbackToSavepoint);
                // Rolling back to a savepoint leaves it open, so it is released as well.
                _db->Run(kRelease);
            }
        }
        _db->Run(kCommit);
    } catch (...) {
        _db->RollBack();
        auto failure = std::current_exception();
        // Nothing was committed, so writes that had succeeded are reported as failed too.
        for (auto& each : failures) each = failure;
    }
    // Waiters are answered only here, after the commit has succeeded or failed.
    for (size_t i = 0; i < batch.size(); ++i) {
        if (failures[i])
            batch[i].committed.set_exception(failures[i]);
        else
            batch[i].committed.set_value();
    }
}

}  // namespace blocks::server
