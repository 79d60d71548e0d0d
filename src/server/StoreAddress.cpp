/*
 * Picks the kind of store from the address's prefix and hands the rest on as a file path or as
 * host and port.
 */
#include "server/StoreAddress.h"

#include "server/RedisScoreStore.h"
#include "server/SqliteScoreStore.h"

#include <charconv>

#include <stdexcept>

namespace blocks::server {

std::unique_ptr<ScoreStore> OpenStore(const std::string& address) {
    static constexpr std::string_view kSqlite = "sqlite:";
    // A bare "sqlite:" without a path falls through to the error at the end.
    if (address.starts_with(kSqlite) && address.size() > kSqlite.size())
        return std::make_unique<SqliteScoreStore>(address.substr(kSqlite.size()));
    static constexpr std::string_view kRedis = "redis://";
    if (address.starts_with(kRedis)) {
        auto hostAndPort = std::string_view(address).substr(kRedis.size());
        if (hostAndPort.ends_with('/')) hostAndPort.remove_suffix(1);
        auto colon = hostAndPort.rfind(':');
        int port = 6379;
        if (colon != std::string_view::npos) {
            auto digits = hostAndPort.substr(colon + 1);
            auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
            // All the text after the colon has to be a number from 1 to 65535, so "70x" or nothing
            // is refused.
            if (error != std::errc{} || end != digits.data() + digits.size() || port < 1 || port > 65535)
                throw std::invalid_argument("bad port in store address " + address);
            hostAndPort = hostAndPort.substr(0, colon);
        }
        if (hostAndPort.empty()) throw std::invalid_argument("no host in store address " + address);
        return std::make_unique<RedisScoreStore>(std::string(hostAndPort), port);
    }
    throw std::invalid_argument("unknown store address " + address + " (sqlite:PATH or redis://HOST:PORT)");
}

}  // namespace blocks::server
