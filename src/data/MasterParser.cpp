/*
 * Turns registry text into optional fields and hands them to Data::Load in two groups, split at
 * compile time by whether the record type derives from IMasterData. Both loaders walk the same
 * field list with opposite tests, so each field belongs to exactly one of them.
 */
#include "data/MasterParser.h"

#include "data/Data.h"
#include "log/Log.h"

namespace blocks::data {

namespace {

template <typename V>
constexpr bool IsMaster() {
    return std::is_base_of_v<IMasterData, ElementOf<typename V::value_type>>;
}

}  // namespace

MasterParser MasterParser::Parse(std::string_view json) {
    MasterParser parser;
    json::Json document;
    try {
        document = json::ParseUntrusted(json);
    } catch (const json::JsonError& error) {
        log::Error("Registry document cannot be read: {}", error.what());
        return parser;
    }
    if (!document.is_object()) {
        log::Error("Registry document is not a JSON object but {}", document.type_name());
        return parser;
    }
    parser.VisitJsonFields([&](const char* key, auto& field) {
        auto member = document.find(key);
        if (member == document.end()) return;
        try {
            using V = typename std::remove_reference_t<decltype(field)>::value_type;
            // Read would turn null into an empty vector for a list key, giving the field a value;
            // throwing keeps it nullopt.
            if (member->is_null()) throw json::JsonError(std::string("$.") + key + ": null");
            V value{};
            json::Read(*member, value, std::string("$.") + key);
            // Assigned only after a complete read, so a failure halfway leaves the field empty.
            field = std::move(value);
        } catch (const std::exception& error) {  // JsonError, or anything a hook throws
            log::Error("Registry document: {} cannot be read and is left out: {}", key, error.what());
        }
    });
    return parser;
}

void MasterParser::LoadMasterData() {
    VisitJsonFields([](const char*, auto& field) {
        // Fields of absent keys are passed on too, as empty optionals.
        if constexpr (IsMaster<std::remove_reference_t<decltype(field)>>()) Data::Load(field);
    });
}

void MasterParser::InitUserData() {
    VisitJsonFields([](const char*, auto& field) {
        if constexpr (!IsMaster<std::remove_reference_t<decltype(field)>>()) Data::Load(field);
    });
}

}  // namespace blocks::data
