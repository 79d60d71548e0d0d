#include "base/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace blocks::base {

std::string QualifiedName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string ClassName(const std::type_info& type) {
    std::string qualified = QualifiedName(type);
    // Template arguments may hold "::" too; only the part before them names the class.
    auto end = qualified.find('<');
    auto separator = qualified.rfind("::", end);
    return separator == std::string::npos ? qualified : qualified.substr(separator + 2);
}

}  // namespace blocks::base
