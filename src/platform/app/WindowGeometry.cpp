#include "platform/app/WindowGeometry.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <string>
#include <string_view>

#include "log/Log.h"
#include "platform/storage/SqliteKeyValueTable.h"

namespace blocks::platform {

namespace {

constexpr int kLargest = 1 << 15;
constexpr const char* kMaximised = "maximised";  // beyond any display; guards against overflow in the checks

// Moves `at` forward past the number only on success. A minus sign is accepted, a plus sign is
// not, and a number too big for int fails.
bool ReadInt(const char*& at, const char* end, int& value) {
    while (at < end && *at == ' ') ++at;
    auto [next, error] = std::from_chars(at, end, value);
    if (error != std::errc() || next == at) return false;
    at = next;
    return true;
}

bool Overlaps(const WindowGeometry& a, const WindowGeometry& b) {
    // Strict comparisons: rectangles that merely touch do not overlap, such as x 0 with width 100
    // beside x 100.
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

std::string ToText(const WindowGeometry& g) {
    std::ostringstream out;
    out << g.x << ' ' << g.y << ' ' << g.width << ' ' << g.height;
    if (g.maximised) out << ' ' << kMaximised;
    return out.str();
}

std::optional<WindowGeometry> ParseWindowGeometry(const std::string& text) {
    WindowGeometry g;
    const char* at = text.data();
    const char* end = at + text.size();
    if (!ReadInt(at, end, g.x) || !ReadInt(at, end, g.y) || !ReadInt(at, end, g.width) || !ReadInt(at, end, g.height)) {
        return std::nullopt;
    }
    const std::string_view rest(at, static_cast<std::size_t>(end - at));
    if (rest == std::string(" ") + kMaximised) {
        g.maximised = true;
    } else if (!rest.empty()) {
        return std::nullopt;
    }
    auto sane = [](int v) { return v > -kLargest && v < kLargest; };
    if (!sane(g.x) || !sane(g.y) || g.width <= 0 || g.height <= 0 || g.width >= kLargest || g.height >= kLargest) {
        return std::nullopt;
    }
    return g;
}

WindowGeometry FitOnDisplays(WindowGeometry g, const std::vector<WindowGeometry>& displays, int minimumWidth,
                             int minimumHeight) {
    // The minimum comes before the display's cap, so a small display wins: a minimum of 800 on a
    // display 640 wide gives 640.
    g.width = std::max(g.width, minimumWidth);
    g.height = std::max(g.height, minimumHeight);
    if (displays.empty()) return g;
    // The title bar is what the player grabs: it has to be on a display.
    const WindowGeometry titleBar{g.x, g.y, g.width, std::min(g.height, 32)};
    auto on = std::find_if(displays.begin(), displays.end(), [&](const auto& d) { return Overlaps(titleBar, d); });
    const WindowGeometry& display = on != displays.end() ? *on : displays.front();
    g.width = std::min(g.width, std::max(display.width, 1));
    g.height = std::min(g.height, std::max(display.height, 1));
    if (on == displays.end()) {
        // Centred only when the title bar was on no display: width 800 on 1920 at x 0 gives x 560.
        g.x = display.x + (display.width - g.width) / 2;
        g.y = display.y + (display.height - g.height) / 2;
    }
    // Keeps 64 units of width reachable at either side: for width 800 on 0 to 1920, x stays within
    // -736 to 1856.
    g.x = std::clamp(g.x, display.x - g.width + 64, display.x + display.width - 64);
    g.y = std::clamp(g.y, display.y, display.y + display.height - 32);
    return g;
}

// A window manager frames a window that is not shown yet with its frame at the place asked
// for, which puts the window's own area a border and a title bar further; once the window is
// framed, the place asked for is its own area's. So the place is asked for again once shown.
void ShowAt(PlaceableWindow& window, const std::optional<WindowGeometry>& geometry) {
    if (geometry) {
        window.Resize(geometry->width, geometry->height);
        window.Move(geometry->x, geometry->y);
    }
    window.Show();
    if (!geometry) return;
    window.Move(geometry->x, geometry->y);
    if (geometry->maximised) window.Maximise();
}

WindowGeometryStore::WindowGeometryStore(std::shared_ptr<SqliteDatabase> database)
    : _table(std::make_unique<SqliteKeyValueTable>(std::move(database), kTable)) {}

// Defined here, where the table's type is complete, as the header only declares it and unique_ptr
// must delete it.
WindowGeometryStore::~WindowGeometryStore() = default;

std::optional<WindowGeometry> WindowGeometryStore::Load() {
    auto text = _table->Get(kKey);
    if (!text) return std::nullopt;
    auto geometry = ParseWindowGeometry(*text);
    if (!geometry) log::Warn("Stored window geometry not understood, using the default: {}", *text);
    return geometry;
}

bool WindowGeometryStore::Save(const WindowGeometry& geometry) { return _table->Commit({{kKey, ToText(geometry)}}); }

}  // namespace blocks::platform
