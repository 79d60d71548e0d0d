#pragma once
// Which of Redis Cluster's 16384 hash slots holds a key.
#include <string_view>

namespace blocks::server::redis {

inline constexpr int kSlotCount = 16384;

// CRC16 (XMODEM) of the key, or of the text between its first '{' and the '}' after it when
// that text is not empty, modulo the slot count.
int KeySlot(std::string_view key);

}  // namespace blocks::server::redis
