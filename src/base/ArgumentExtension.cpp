/*
 * Builds the message of a failed argument read.
 */
#include "base/ArgumentExtension.h"

#include "base/TypeName.h"

namespace blocks::base {

namespace {
// `Value` passes typeid(void) for a none element, which has no type to name.
std::string Readable(const std::type_info& type) { return type == typeid(void) ? "none" : QualifiedName(type); }
}  // namespace

InvalidCastError::InvalidCastError(std::size_t index, const std::type_info& held, const std::type_info& wanted)
    : std::runtime_error("Argument " + std::to_string(index) + " is " + Readable(held) + ", not " + Readable(wanted)) {}

}  // namespace blocks::base
