/*
 * Writes a countdown as text without padding or hours: 125 gives " 2m 5s" and 3600 gives " 60m
 * 0s".
 */
#include "listeners/CountdownFormat.h"

#include <fmt/format.h>

namespace blocks::listeners {

std::string FormatTimeRemain(float remaining) {
    const int t = static_cast<int>(remaining);
    if (t < 60) return fmt::format("{0}s", t % 60);
    return fmt::format(" {0}m {1}s", t / 60, t % 60);
}

}  // namespace blocks::listeners
