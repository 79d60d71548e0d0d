/*
 * Converts between text and JSON trees, strict about size and nesting on the way in and tolerant
 * of bad UTF-8 on the way out. Parse errors of the library become JsonError, the type Fail also
 * throws.
 */
#include "data/json/Json.h"

namespace blocks::json {

namespace detail {

std::string Describe(const Json& value) { return value.type_name(); }

// Must not return: Read uses the value straight after its checks.
void Fail(const std::string& path, const std::string& what) { throw JsonError(path + ": " + what); }

}  // namespace detail

Json ParseUntrusted(std::string_view text, const Limits& limits) {
    if (text.size() > limits.maxBytes) {
        throw JsonError("document of " + std::to_string(text.size()) + " bytes is over the cap of " +
                        std::to_string(limits.maxBytes));
    }
    // The depth check runs while parsing, so a deeply nested text never builds a deep tree.
    Json::parser_callback_t depthGuard = [&](int depth, Json::parse_event_t event, Json&) {
        // The outermost container has depth 0, so with the default limit of 32 the 33rd nested
        // level throws.
        if ((event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start) &&
            depth >= limits.maxDepth) {
            throw JsonError("document nests deeper than " + std::to_string(limits.maxDepth));
        }
        return true;
    };
    try {
        return Json::parse(text.begin(), text.end(), depthGuard, /*allow_exceptions=*/true,
                           /*ignore_comments=*/false);
    } catch (const JsonError&) {
        throw;
    } catch (const Json::exception& error) {
        throw JsonError(std::string("malformed JSON: ") + error.what());
    }
}

std::string Dump(const Json& value) {
    // The library's default handler would throw on invalid UTF-8.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace blocks::json
