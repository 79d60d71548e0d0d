#pragma once
// Argument arrays of window showings and hidings: values of any type, read back by position.
//
//   Arguments args = MakeArguments(nullptr, 5, "x");   // none, 5, std::string("x")
//   Value<int>(args, 1, 0)                              // 5
//   Value<int>(args, 7, 0)                              // 0: past the end, the default
//   Value<std::optional<GameArgument>>(args, 0, d)      // nullopt: a none element is none
//
// An element of another type than asked for is an InvalidCastError; so is a none element read
// as a plain value type, which cannot be none.
#include <any>
#include <cstddef>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace blocks::base {

// An empty std::any is a none element.
using Arguments = std::vector<std::any>;

class InvalidCastError : public std::runtime_error {
public:
    InvalidCastError(std::size_t index, const std::type_info& held, const std::type_info& wanted);
};

namespace detail {

template <class T>
struct Nullable : std::false_type {};
template <class T>
struct Nullable<std::optional<T>> : std::true_type {
    using Inner = T;
};
template <class T>
struct Nullable<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct Nullable<T*> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class Arg>
std::any ToElement(Arg&& arg) {
    using Plain = std::decay_t<Arg>;
    if constexpr (std::is_same_v<Plain, std::nullptr_t>) {
        return {};
    } else if constexpr (std::is_same_v<Plain, const char*> || std::is_same_v<Plain, char*> ||
                         std::is_same_v<Plain, std::string_view>) {
        return std::string(arg);
    } else {
        return std::any(std::forward<Arg>(arg));
    }
}

}  // namespace detail

// Builds an argument array; nullptr becomes a none element and C strings become std::string.
// A single Arguments value is taken as the array itself.
template <class... Args>
Arguments MakeArguments(Args&&... args) {
    if constexpr (sizeof...(Args) == 1 && (std::is_same_v<std::decay_t<Args>, Arguments> && ...)) {
        return (Arguments(std::forward<Args>(args)), ...);
    } else {
        Arguments made;
        made.reserve(sizeof...(Args));
        (made.push_back(detail::ToElement(std::forward<Args>(args))), ...);
        return made;
    }
}

// The argument at `index`: `defaultValue` when `args` is absent or too short; none when that
// element is none; the element when it holds a T (or, for std::optional<U>, a U).
template <class T>
T Value(const Arguments* args, std::size_t index, T defaultValue) {
    if (!args || index >= args->size()) return defaultValue;
    const std::any& element = (*args)[index];
    if (!element.has_value()) {
        if constexpr (detail::Nullable<T>::value) {
            return T{};
        } else {
            throw InvalidCastError(index, typeid(void), typeid(T));
        }
    }
    if (const T* held = std::any_cast<T>(&element)) return *held;
    if constexpr (detail::IsOptional<T>::value) {
        using Inner = typename detail::Nullable<T>::Inner;
        if (const Inner* held = std::any_cast<Inner>(&element)) return T(*held);
    }
    throw InvalidCastError(index, element.type(), typeid(T));
}

template <class T>
T Value(const Arguments& args, std::size_t index, T defaultValue) {
    return Value<T>(&args, index, std::move(defaultValue));
}

}  // namespace blocks::base
