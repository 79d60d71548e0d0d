#include "server/StoreAddress.h"

#include "server/SqliteScoreStore.h"

#include <stdexcept>

namespace blocks::server {

std::unique_ptr<ScoreStore> OpenStore(const std::string& address) {
    static constexpr std::string_view kSqlite = "sqlite:";
    if (address.starts_with(kSqlite) && address.size() > kSqlite.size())
        return std::make_unique<SqliteScoreStore>(address.substr(kSqlite.size()));
    throw std::invalid_argument("unknown store address " + address + " (sqlite:PATH or redis://HOST:PORT)");
}

}  // namespace blocks::server
