#pragma once
// One named value of an analytics event: text, a 32- or 64-bit integer, a floating value or a flag.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace blocks::analytics {

using AnalyticValue = std::variant<std::string, int, std::int64_t, double, bool>;

struct AnalyticParameter {
    AnalyticParameter(std::string name, AnalyticValue value) : Name(std::move(name)), Value(std::move(value)) {}
    AnalyticParameter(std::string name, const char* text) : Name(std::move(name)), Value(std::string(text)) {}

    std::string Name;
    AnalyticValue Value;
};

// The value's text form: integers in decimal, flags as "True"/"False", floating values in
// their shortest form.
std::string ToText(const AnalyticValue& value);

}  // namespace blocks::analytics
