#pragma once
// A response body collected by curl that stops the transfer once it would grow past a limit,
// so a hostile or broken server cannot make the game hold an unbounded answer.
#include <cstddef>
#include <string>

namespace blocks::platform {

struct CappedBody {
    std::string& text;
    std::size_t limit;
};

// For CURLOPT_WRITEFUNCTION, with a CappedBody as CURLOPT_WRITEDATA.
inline std::size_t CollectCapped(char* data, std::size_t size, std::size_t count, void* target) {
    auto* body = static_cast<CappedBody*>(target);
    const std::size_t bytes = size * count;
    if (body->text.size() + bytes > body->limit) return 0;  // aborts the transfer
    body->text.append(data, bytes);
    return bytes;
}

}  // namespace blocks::platform
