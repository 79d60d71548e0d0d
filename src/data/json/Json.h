#pragma once
// The JSON form of every record: one member per public field, named as the field;
// enumerations by member name; compact text; reading starts from the type's own defaults
// and sets only the members present. Every text is treated as hostile: size and nesting
// are capped and every value is type- and range-checked before it reaches a field.
#include <nlohmann/json.hpp>

#include <concepts>
#include <cstdint>
#include <exception>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace blocks::json {

using Json = nlohmann::json;

// Malformed, oversized or mistyped text. The message names the path of the bad value.
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Limits {
    size_t maxBytes = 1 << 20;
    int maxDepth = 32;
};

// Parses untrusted text into a document, or throws JsonError.
Json ParseUntrusted(std::string_view text, const Limits& limits = {});

// Compact text; strings that are not valid UTF-8 get replacement characters instead of failing.
std::string Dump(const Json& value);

// ---- enumerations by member name -------------------------------------------------------

template <typename E>
struct EnumNames;  // specialised by BLOCKS_JSON_ENUM: static constexpr pairs of (value, name)

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::kNames; };

template <NamedEnum E>
std::string_view EnumName(E value) {
    for (const auto& [member, name] : EnumNames<E>::kNames) {
        if (member == value) return name;
    }
    return {};
}

template <NamedEnum E>
std::optional<E> EnumFromName(std::string_view text) {
    for (const auto& [member, name] : EnumNames<E>::kNames) {
        if (name == text) return member;
    }
    return std::nullopt;
}

// ---- records ------------------------------------------------------------------------------

// A record type declares its JSON members with BLOCKS_JSON_FIELDS inside its body (or
// BLOCKS_JSON_FIELDS_WITH_BASE for a derived record); the reader and writer walk them.
template <typename T>
concept Record = requires(T& value) { value.VisitJsonFields([](const char*, auto&) {}); };

template <typename T>
concept HasBeforeEncode = requires(T& value) { value.BeforeEncode(); };
template <typename T>
concept HasAfterDecode = requires(T& value) { value.AfterDecode(); };
// A record whose values must make sense together: the empty text when they do, else why not.
// A record that fails it is rejected like a mistyped one.
template <typename T>
concept HasRangeCheck = requires(const T& value) {
    { value.RangeProblem() } -> std::convertible_to<std::string>;
};
// A record that can do without one of its members: when that member does not read, the
// record keeps the member's default instead of failing as a whole (true: dropped).
template <typename T>
concept HasDroppableMembers = requires(T& value, std::string_view member, const std::exception& error) {
    { value.DropUnreadable(member, error) } -> std::same_as<bool>;
};

namespace detail {
std::string Describe(const Json& value);
[[noreturn]] void Fail(const std::string& path, const std::string& what);
template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <typename T>
struct IsStringMap : std::false_type {};
template <typename T>
struct IsStringMap<std::map<std::string, T>> : std::true_type {};
template <typename T>
struct IsSharedPtr : std::false_type {};
template <typename T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
}  // namespace detail

template <typename T>
Json Write(T& value);
template <typename T>
void Read(const Json& json, T& value, const std::string& path = "$");

template <typename T>
Json Write(T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return Json(value);
    } else if constexpr (NamedEnum<T>) {
        return Json(std::string(EnumName(value)));
    } else if constexpr (std::is_integral_v<T> || std::is_floating_point_v<T>) {
        return Json(value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Json(value);
    } else if constexpr (detail::IsOptional<T>::value || detail::IsSharedPtr<T>::value) {
        return value ? Write(*value) : Json(nullptr);
    } else if constexpr (detail::IsVector<T>::value) {
        Json array = Json::array();
        for (auto&& element : value) {
            if constexpr (std::is_same_v<typename T::value_type, bool>) {
                array.push_back(static_cast<bool>(element));
            } else {
                array.push_back(Write(element));
            }
        }
        return array;
    } else if constexpr (detail::IsStringMap<T>::value) {
        Json object = Json::object();
        for (auto& [key, element] : value) object[key] = Write(element);
        return object;
    } else if constexpr (std::is_same_v<T, Json>) {
        return value;
    } else {
        static_assert(Record<T>, "type has no JSON form");
        if constexpr (HasBeforeEncode<T>) value.BeforeEncode();
        Json object = Json::object();
        value.VisitJsonFields([&](const char* name, auto& field) { object[name] = Write(field); });
        return object;
    }
}

template <typename T>
void Read(const Json& json, T& value, const std::string& path) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) detail::Fail(path, "expected a boolean, got " + detail::Describe(json));
        value = json.get<bool>();
    } else if constexpr (NamedEnum<T>) {
        if (!json.is_string()) detail::Fail(path, "expected a member name, got " + detail::Describe(json));
        auto member = EnumFromName<T>(json.get_ref<const std::string&>());
        if (!member) detail::Fail(path, "unknown member " + json.dump());
        value = *member;
    } else if constexpr (std::is_integral_v<T>) {
        if (json.is_number_unsigned()) {
            auto number = json.get<std::uint64_t>();
            if (number > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                detail::Fail(path, "number out of range: " + json.dump());
            value = static_cast<T>(number);
        } else if (json.is_number_integer()) {
            auto number = json.get<std::int64_t>();
            if constexpr (std::is_unsigned_v<T>) {
                if (number < 0) detail::Fail(path, "number out of range: " + json.dump());
                value = static_cast<T>(number);
            } else {
                if (number < std::numeric_limits<T>::min() || number > std::numeric_limits<T>::max())
                    detail::Fail(path, "number out of range: " + json.dump());
                value = static_cast<T>(number);
            }
        } else {
            detail::Fail(path, "expected an integer, got " + detail::Describe(json));
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!json.is_number()) detail::Fail(path, "expected a number, got " + detail::Describe(json));
        auto number = json.get<double>();
        if (number > std::numeric_limits<T>::max() || number < std::numeric_limits<T>::lowest())
            detail::Fail(path, "number out of range: " + json.dump());
        value = static_cast<T>(number);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (json.is_null()) {
            value.clear();  // a null string reads as empty: the game has no null strings
            return;
        }
        if (!json.is_string()) detail::Fail(path, "expected a string, got " + detail::Describe(json));
        value = json.get<std::string>();
    } else if constexpr (detail::IsOptional<T>::value) {
        if (json.is_null()) {
            value.reset();
            return;
        }
        typename T::value_type element{};
        Read(json, element, path);
        value = std::move(element);
    } else if constexpr (detail::IsSharedPtr<T>::value) {
        if (json.is_null()) {
            value.reset();
            return;
        }
        auto element = std::make_shared<typename T::element_type>();
        Read(json, *element, path);
        value = std::move(element);
    } else if constexpr (detail::IsVector<T>::value) {
        if (json.is_null()) {
            value.clear();
            return;
        }
        if (!json.is_array()) detail::Fail(path, "expected an array, got " + detail::Describe(json));
        T result;
        result.reserve(json.size());
        for (size_t i = 0; i < json.size(); ++i) {
            typename T::value_type element{};
            Read(json[i], element, path + "[" + std::to_string(i) + "]");
            result.push_back(std::move(element));
        }
        value = std::move(result);
    } else if constexpr (detail::IsStringMap<T>::value) {
        if (!json.is_object()) detail::Fail(path, "expected an object, got " + detail::Describe(json));
        T result;
        for (const auto& [key, element] : json.items()) {
            Read(element, result[key], path + "." + key);
        }
        value = std::move(result);
    } else if constexpr (std::is_same_v<T, Json>) {
        value = json;
    } else {
        static_assert(Record<T>, "type has no JSON form");
        if (!json.is_object()) detail::Fail(path, "expected an object, got " + detail::Describe(json));
        T fresh{};  // a read never carries values over from the record it replaces
        fresh.VisitJsonFields([&](const char* name, auto& field) {
            auto member = json.find(name);
            if (member == json.end()) return;
            if constexpr (HasDroppableMembers<T>) {
                try {
                    Read(*member, field, path + "." + name);  // a failed read leaves the field as it was
                } catch (const std::exception& error) {
                    if (!fresh.DropUnreadable(name, error)) throw;
                }
            } else {
                Read(*member, field, path + "." + name);
            }
        });
        if constexpr (HasAfterDecode<T>) fresh.AfterDecode();
        if constexpr (HasRangeCheck<T>) {
            if (std::string problem = fresh.RangeProblem(); !problem.empty()) detail::Fail(path, problem);
        }
        value = std::move(fresh);
    }
}

// A new T from untrusted text.
template <typename T>
T To(std::string_view text, const Limits& limits = {}) {
    T value{};
    Read(ParseUntrusted(text, limits), value);
    return value;
}

// The record as compact JSON text, after its encoding hook.
template <typename T>
std::string ToJson(T& value) {
    return Dump(Write(value));
}

}  // namespace blocks::json

#define BLOCKS_JSON_DETAIL_VISIT(field) visit(#field, field);

// Inside a record's body: the members of its JSON form, in declaration order.
#define BLOCKS_JSON_FIELDS(...)                                                         \
    template <typename Visitor>                                                         \
    void VisitJsonFields(Visitor&& visit) {                                             \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(BLOCKS_JSON_DETAIL_VISIT, __VA_ARGS__)) \
    }

#define BLOCKS_JSON_FIELDS_WITH_BASE(Base, ...)                                         \
    template <typename Visitor>                                                         \
    void VisitJsonFields(Visitor&& visit) {                                             \
        Base::VisitJsonFields(visit);                                                   \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(BLOCKS_JSON_DETAIL_VISIT, __VA_ARGS__)) \
    }

#define BLOCKS_JSON_DETAIL_ENUM_PAIR(member) std::pair{EnumType::member, std::string_view(#member)},

// At namespace scope (blocks::json is opened for you): the member names of an enumeration.
#define BLOCKS_JSON_ENUM(Type, ...)                                                             \
    template <>                                                                                 \
    struct blocks::json::EnumNames<Type> {                                                      \
        using EnumType = Type;                                                                  \
        static constexpr std::pair<Type, std::string_view> kNames[] = {                         \
            NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(BLOCKS_JSON_DETAIL_ENUM_PAIR, __VA_ARGS__))}; \
    };
