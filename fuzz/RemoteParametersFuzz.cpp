// A hostile parameters document: the document is read under its caps, and each parameter
// that names a master key goes through that key's reader, as the loader applies them.
#include <cstdint>
#include <string>

#include "data/Data.h"

using blocks::data::Data;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const auto masterKeys = [] {
        Data::Init();
        return Data::MasterKeys();
    }();
    blocks::json::Json document;
    try {
        document = blocks::json::ParseUntrusted(std::string_view(reinterpret_cast<const char*>(bytes), size),
                                                {4 << 20, 64});
    } catch (const blocks::json::JsonError&) {
        return 0;
    }
    if (!document.is_object()) return 0;
    for (const auto& key : masterKeys) {
        auto member = document.find(key);
        if (member == document.end()) continue;
        std::string text = member->is_string() ? member->get<std::string>() : blocks::json::Dump(*member);
        try {
            Data::Load(key, text);
        } catch (const blocks::json::JsonError&) {
        }
    }
    return 0;
}
