/*
 * Maps a key to its cluster slot: a table built at compile time drives a CRC16 that takes one byte
 * at a time, and its remainder modulo the slot count is the slot.
 */
#include "server/redis/KeySlot.h"

#include <array>
#include <cstdint>

namespace blocks::server::redis {
namespace {

constexpr std::array<std::uint16_t, 256> kCrcTable = [] {
    std::array<std::uint16_t, 256> table{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        std::uint16_t crc = static_cast<std::uint16_t>(byte << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
        table[byte] = crc;
    }
    return table;
}();

std::uint16_t Crc16(std::string_view text) {
    std::uint16_t crc = 0;
    for (unsigned char c : text) crc = static_cast<std::uint16_t>((crc << 8) ^ kCrcTable[((crc >> 8) ^ c) & 0xFF]);
    return crc;
}

}  // namespace

int KeySlot(std::string_view key) {
    auto open = key.find('{');
    if (open != std::string_view::npos) {
        auto close = key.find('}', open + 1);
        // The key "blocks:{p:ann}:v" hashes only "p:ann", so the keys of one player share a slot.
        // An empty "{}" leaves the whole key to be hashed.
        if (close != std::string_view::npos && close > open + 1) key = key.substr(open + 1, close - open - 1);
    }
    return Crc16(key) % kSlotCount;
}

}  // namespace blocks::server::redis
