#pragma once
// Where the desktop window was and how big, kept between runs as a setting of the program
// (its own table of the settings database, not a user data key).
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace blocks::platform {

class SqliteDatabase;
class SqliteKeyValueTable;

struct WindowGeometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const WindowGeometry&, const WindowGeometry&) = default;
};

// "x y width height"; none for anything else (a damaged or hand-edited row).
std::string ToText(const WindowGeometry& geometry);
std::optional<WindowGeometry> ParseWindowGeometry(const std::string& text);

// A stored geometry made safe for the displays there are now: no smaller than `minimum`, no
// larger than the display it is on, and back on a display when its top edge is on none (a
// monitor unplugged since). Displays are their usable areas; the first is the main one.
WindowGeometry FitOnDisplays(WindowGeometry stored, const std::vector<WindowGeometry>& displays,
                             int minimumWidth, int minimumHeight);

class WindowGeometryStore {
public:
    static constexpr const char* kTable = "program_settings";
    static constexpr const char* kKey = "window_geometry";

    explicit WindowGeometryStore(std::shared_ptr<SqliteDatabase> database);
    ~WindowGeometryStore();

    std::optional<WindowGeometry> Load();
    bool Save(const WindowGeometry& geometry);

private:
    std::unique_ptr<SqliteKeyValueTable> _table;
};

}  // namespace blocks::platform
