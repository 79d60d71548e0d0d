#pragma once
// One row of the window table: which class a window is, which group shows it and where its
// template is registered.
#include <string>
#include <typeindex>
#include <typeinfo>

namespace blocks::gui {

struct WindowMeta {
    std::type_index windowType = typeid(void);
    std::type_index groupType = typeid(void);
    std::string path;
    std::string name;  // the window class's name, as the table lists it

    const std::string& Name() const { return name; }
    friend bool operator==(const WindowMeta& a, const WindowMeta& b) { return a.windowType == b.windowType; }
};

}  // namespace blocks::gui
