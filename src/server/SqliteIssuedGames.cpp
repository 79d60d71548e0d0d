// Issued games in the SQLite file: written through the store's one writer, so an issue or a
// settlement shares the commit of the reports waiting with it.
#include "server/SqliteConnection.h"
#include "server/SqliteGroupCommit.h"
#include "server/SqliteReadLease.h"
#include "server/SqliteScoreStore.h"

namespace blocks::server {

// Issues games, looks them up and settles them. Issuing and settling run as lambdas on the store's
// writer and hand their result back through captured locals, while the two lookups lease a reading
// connection. A game given a once key stays ranked only if the player has no earlier game with
// that key on the board; the check and the insert share one lambda, so no other write falls
// between them.
IssuedGame SqliteScoreStore::IssueGame(IssuedGame game, const std::string& onceKey) {
    _writer->Commit([&](SqliteConnection& db) {
        game.ranked = true;
        if (!onceKey.empty()) {
            auto* earlier = db.Bind(kOnceGame, game.playerId, game.board, onceKey);
            if (db.Step(earlier)) game.ranked = false;
            Done(earlier);
        }
        db.Step(db.Bind(kIssueGame, game.gameId, game.playerId, game.board, static_cast<std::int64_t>(game.seed),
                        game.issuedAt, onceKey, static_cast<std::int64_t>(game.ranked)));
    });
    return game;
}

bool SqliteScoreStore::HasOnceGame(const std::string& playerId, const std::string& board, const std::string& onceKey) {
    Lease db(*this);
    auto* earlier = (*db).Bind(kOnceGame, playerId, board, onceKey);
    const bool found = (*db).Step(earlier);
    Done(earlier);
    return found;
}

// The player is part of the lookup, so a game issued to someone else comes back as none.
std::optional<IssuedGame> SqliteScoreStore::FindGame(const std::string& playerId, const std::string& gameId) {
    Lease db(*this);
    auto* found = (*db).Bind(kFindGame, gameId, playerId);
    if (!(*db).Step(found)) {
        Done(found);
        return std::nullopt;
    }
    IssuedGame game{gameId,
                    playerId,
                    ColumnText(found, 0),
                    static_cast<std::uint64_t>(ColumnInteger(found, 1)),
                    ColumnInteger(found, 2),
                    ColumnInteger(found, 3) != 0,
                    ColumnInteger(found, 4) != 0};
    Done(found);
    return game;
}

std::optional<std::int64_t> SqliteScoreStore::SettleGame(const std::string& playerId, const std::string& gameId,
                                                         std::int64_t score, bool counted) {
    std::optional<std::int64_t> total;
    _writer->Commit([&](SqliteConnection& db) {
        // Cleared first, so the result is that of the latest run of the lambda.
        total.reset();
        db.Step(db.Bind(kSettleGame, gameId, playerId, score));
        // No row was settled: the total stays untouched and the caller gets none.
        if (db.Changes() == 0) return;
        // An uncounted game adds 0, which still fetches the current total.
        auto* added = db.Bind(kAddToTotal, playerId, counted ? score : std::int64_t{0});
        if (!db.Step(added)) throw StoreError("a verified total is missing");
        total = ColumnInteger(added, 0);
        Done(added);
    });
    return total;
}

}  // namespace blocks::server
