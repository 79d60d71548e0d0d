/*
 * Wraps OpenSSL's hashing, keyed hashing, comparison and random generation; byte results leave as
 * lowercase hex through Hex, and a failed OpenSSL call becomes a std::runtime_error instead of a
 * result.
 */
#include "server/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace blocks::server {
namespace {

// Writes the high four bits first, so the byte 0xAF becomes `af` and the text is twice as long as
// the data.
std::string Hex(const unsigned char* data, size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(size * 2, '0');
    for (size_t i = 0; i < size; ++i) {
        text[2 * i] = kDigits[data[i] >> 4];
        text[2 * i + 1] = kDigits[data[i] & 15];
    }
    return text;
}

}  // namespace

std::string Sha256Hex(std::string_view data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &size, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    // Only `size` bytes are filled: 32 for SHA-256, hence 64 characters.
    return Hex(digest, size);
}

std::string HmacSha256Hex(std::string_view key, std::string_view data) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(data.data()), data.size(), mac, &size))
        throw std::runtime_error("HMAC-SHA256 failed");
    return Hex(mac, size);
}

bool SameSecret(std::string_view left, std::string_view right) {
    // The lengths must match first, since CRYPTO_memcmp reads the same count from both sides.
    return left.size() == right.size() && CRYPTO_memcmp(left.data(), right.data(), left.size()) == 0;
}

// A count of 16 gives 32 characters; it must not be negative.
std::string RandomHex(int bytes) {
    std::vector<unsigned char> buffer(static_cast<size_t>(bytes));
    if (RAND_bytes(buffer.data(), bytes) != 1) throw std::runtime_error("no random bytes from the system");
    return Hex(buffer.data(), buffer.size());
}

}  // namespace blocks::server
