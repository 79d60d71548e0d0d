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
    // Maximised when the program closed: the size and place above are the ones it goes back to.
    bool maximised = false;
    friend bool operator==(const WindowGeometry&, const WindowGeometry&) = default;
};

// "x y width height", then " maximised" when it was; none for anything else (a damaged or
// hand-edited row).
std::string ToText(const WindowGeometry& geometry);
std::optional<WindowGeometry> ParseWindowGeometry(const std::string& text);

// A stored geometry made safe for the displays there are now: no smaller than `minimum`, no
// larger than the display it is on, and back on a display when its top edge is on none (a
// monitor unplugged since). Displays are their usable areas; the first is the main one.
WindowGeometry FitOnDisplays(WindowGeometry stored, const std::vector<WindowGeometry>& displays,
                             int minimumWidth, int minimumHeight);

// What showing a desktop window where it was left needs of it: SDL's window in the app.
class PlaceableWindow {
public:
    virtual ~PlaceableWindow() = default;
    // The window's own area (no frame) on the desktop, as the system reports it.
    virtual WindowGeometry Geometry() const = 0;
    virtual void Resize(int width, int height) = 0;
    virtual void Move(int x, int y) = 0;
    // Returns once the window is on screen and framed.
    virtual void Show() = 0;
    virtual void Maximise() = 0;
};

// Shows the window with its own area at `geometry` (none: where the system puts it). The
// size and place are asked for before it shows, so it never flashes elsewhere first, and the
// place again once it is framed, where the frame first pushed it aside; then it is maximised
// when it was, so un-maximising brings back that size and place.
void ShowAt(PlaceableWindow& window, const std::optional<WindowGeometry>& geometry);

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
