// Any text stored or shipped under any data key: either a clean JsonError, or a record that
// writes back to text which reads again to the same text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/Data.h"

using blocks::data::Data;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const auto keys = [] {
        Data::Init();
        return Data::Keys();
    }();
    if (size == 0) return 0;
    const std::string& key = keys[bytes[0] % keys.size()];
    std::string text(reinterpret_cast<const char*>(bytes + 1), size - 1);
    try {
        Data::Load(key, text);
    } catch (const blocks::json::JsonError&) {
        return 0;
    }
    auto written = blocks::json::Dump(Data::Users().contains(key) ? Data::Users()[key] : Data::Masters()[key]);
    Data::Load(key, written);  // must not throw: what the game writes, it reads back
    auto rewritten = blocks::json::Dump(Data::Users().contains(key) ? Data::Users()[key] : Data::Masters()[key]);
    if (written != rewritten) std::abort();
    return 0;
}
