#pragma once
// The few primitives the service needs, from OpenSSL.
#include <string>
#include <string_view>

namespace blocks::server {

std::string Sha256Hex(std::string_view data);
std::string HmacSha256Hex(std::string_view key, std::string_view data);
// Comparison whose time does not depend on where the texts differ.
bool SameSecret(std::string_view left, std::string_view right);
// `bytes` random bytes from the system's generator, as hex.
std::string RandomHex(int bytes);

}  // namespace blocks::server
