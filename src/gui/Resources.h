#pragma once
// The window table. Rows name their window class, so the classes themselves can live in the
// folders built on this one: the first FindMeta<T>() binds T to the row of T's class name.
// Showing a class that has no row is a composition error (std::logic_error).
#include <string>
#include <typeindex>
#include <typeinfo>
#include <type_traits>
#include <vector>

#include "gui/WindowMeta.h"

namespace blocks::gui {

class Window;

class Resources {
public:
    struct Row {
        std::string windowName;
        std::type_index groupType;
        std::string path;
    };

    // Adds a row; the table starts with the game's windows.
    static void Registry(std::string windowName, std::type_index groupType, std::string path);
    static const std::vector<Row>& Rows();

    template <class T>
    static const WindowMeta& FindMeta() {
        static_assert(std::is_base_of_v<Window, T>, "only window classes have a row");
        return FindMeta(typeid(T));
    }
    static const WindowMeta& FindMeta(const std::type_info& windowType);
};

}  // namespace blocks::gui
