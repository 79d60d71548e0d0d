#pragma once
// Readable names of C++ types, for log lines and for tables keyed by class name.
#include <string>
#include <typeinfo>

namespace blocks::base {

// "blocks::screens::ConfirmDialog"
std::string QualifiedName(const std::type_info& type);
// "ConfirmDialog": the qualified name without its namespaces.
std::string ClassName(const std::type_info& type);

}  // namespace blocks::base
