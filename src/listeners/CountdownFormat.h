#pragma once
#include <string>

namespace blocks::listeners {

// "{t}s" under a minute, otherwise " {m}m {s}s" (with its leading space); t is the time
// left truncated toward zero, so anything under one second, also just past zero, shows "0s".
std::string FormatTimeRemain(float remaining);

}  // namespace blocks::listeners
