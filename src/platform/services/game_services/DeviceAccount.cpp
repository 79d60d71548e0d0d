/*
 * Loads the account at the given path, or makes a new one when the file is absent or cannot be
 * used. A file that parses and passes the length check is returned as read; otherwise it is moved
 * aside. A new account is drawn at random, written to a neighbouring file and renamed into place,
 * and the caller gets it even when keeping it failed.
 */
#include "platform/services/game_services/DeviceAccount.h"

#include <fstream>
#include <random>
#include <sstream>

#include "log/Log.h"

namespace blocks::platform {

namespace {

// Gives two digits per byte, taken from the low eight bits of a fresh draw: 0xa7 becomes "a7", and
// 16 bytes make 32 characters.
std::string RandomHex(size_t bytes) {
    std::random_device source;
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = 0; i < bytes; ++i) {
        auto value = source();
        text += kDigits[(value >> 4) & 15];
        text += kDigits[value & 15];
    }
    return text;
}

// New accounts fit these bounds: the id has 7 + 32 = 39 characters, the secret 64.
bool Usable(const DeviceAccountFile& account) {
    return account.device.size() >= 16 && account.device.size() <= 128 && account.secret.size() >= 32 &&
           account.secret.size() <= 256;
}

}  // namespace

// Only its owner may read the file: it holds the
// secret that proves this device to the service.
DeviceAccountFile LoadOrCreateAccount(const std::filesystem::path& path) {
    std::error_code error;
    if (std::filesystem::exists(path, error)) {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        try {
            auto account = json::To<DeviceAccountFile>(text.str(), {.maxBytes = 4096, .maxDepth = 4});
            if (Usable(account)) return account;
        } catch (const json::JsonError&) {
        }
        auto aside = path;
        aside += ".damaged";
        std::filesystem::rename(path, aside, error);
        log::Error("score service account {} is damaged; kept as {}, a new account is made", path.string(),
                   aside.string());
    }
    DeviceAccountFile account{"device-" + RandomHex(16), RandomHex(32)};
    auto partial = path;
    partial += ".partial";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        // Set while the file is still empty, before the secret goes in.
        std::filesystem::permissions(partial, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                     error);
        file << json::ToJson(account);
        if (!file.flush()) log::Error("cannot write the score service account to {}", partial.string());
    }
    // The stream must be closed by now, hence the block above.
    std::filesystem::rename(partial, path, error);
    if (error) log::Error("cannot keep the score service account at {}: {}", path.string(), error.message());
    return account;
}

}  // namespace blocks::platform
