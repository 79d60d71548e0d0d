// What the desktop window keeps and shows of itself: its stored size and place, read back
// safely whatever the row holds and whatever displays there are now, and its icon's pixels.
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "log/Log.h"
#include "platform/app/WindowGeometry.h"
#include "platform/app/WindowIcon.h"
#include "platform/storage/SqliteDatabase.h"
#include "platform/time/WallClock.h"

namespace blocks::platform {
namespace {

// An `expected` of nullopt means the text must be refused as a whole; no case accepts part of a
// geometry.
struct ParseCase {
    const char* name;
    const char* text;
    std::optional<WindowGeometry> expected;
};

class StoredGeometryText : public ::testing::TestWithParam<ParseCase> {};

TEST_P(StoredGeometryText, IsReadOrRefused) { EXPECT_EQ(ParseWindowGeometry(GetParam().text), GetParam().expected); }

// The four numbers are x, y, width and height. A negative x is accepted, since a display may lie
// left of the main one, but a zero or negative size is refused, and so are a number too big for an
// int and a width of 2000000. After the numbers only the exact word "maximised" may follow.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredGeometryText,
    ::testing::Values(ParseCase{"Written", "-20 40 540 960", WindowGeometry{-20, 40, 540, 960}},
                      ParseCase{"Maximised", "-20 40 540 960 maximised", WindowGeometry{-20, 40, 540, 960, true}},
                      ParseCase{"AnotherWordAfter", "-20 40 540 960 minimised", std::nullopt},
                      ParseCase{"Empty", "", std::nullopt}, ParseCase{"Words", "left top wide high", std::nullopt},
                      ParseCase{"TooFew", "10 20 540", std::nullopt}, ParseCase{"TrailingText", "10 20 540 960 x", std::nullopt},
                      ParseCase{"NoSize", "10 20 0 960", std::nullopt}, ParseCase{"Negative", "10 20 540 -960", std::nullopt},
                      ParseCase{"Overflowing", "99999999999 20 540 960", std::nullopt},
                      ParseCase{"Huge", "0 0 2000000 960", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// `stored` is what an earlier run left behind, `expected` the geometry to open with on the
// displays of the test below.
struct FitCase {
    const char* name;
    WindowGeometry stored;
    WindowGeometry expected;
};

class GeometryOnDisplays : public ::testing::TestWithParam<FitCase> {};

// A main display and a second one to its right.
TEST_P(GeometryOnDisplays, StaysReachableAndUsable) {
    // The second display spans x from 1920 to 3200 and is 50 lower in height than the first. The
    // 324 and 576 below are the smallest width and height a window may get.
    const std::vector<WindowGeometry> displays{{0, 0, 1920, 1050}, {1920, 0, 1280, 1000}};
    EXPECT_EQ(FitOnDisplays(GetParam().stored, displays, 324, 576), GetParam().expected);
}

// A window that can't be reached is centred on the first display with its size kept: (1920 - 540)
// / 2 = 690 and (1050 - 960) / 2 = 45. That holds for x = 4000, right of both displays, and for y
// = -500, where the lower part would still show but the title bar would not. A window merely too
// tall stays on its own display and is cut to that height, 4000 to 1000.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeometryOnDisplays,
    ::testing::Values(FitCase{"KeptAsItWas", {100, 50, 540, 960}, {100, 50, 540, 960}},
                      FitCase{"OnTheSecondDisplay", {2000, 10, 540, 960}, {2000, 10, 540, 960}},
                      FitCase{"ShrunkBelowTheMinimum", {100, 50, 200, 300}, {100, 50, 324, 576}},
                      FitCase{"TallerThanItsDisplay", {2000, 0, 540, 4000}, {2000, 0, 540, 1000}},
                      FitCase{"OnAMonitorUnpluggedSince", {4000, 100, 540, 960}, {690, 45, 540, 960}},
                      FitCase{"TitleBarAboveTheScreen", {100, -500, 540, 960}, {690, 45, 540, 960}}),
    [](const auto& info) { return std::string(info.param.name); });

// A window under an X11 window manager: one asked to a place before it is shown gets its frame
// there, so its own area (what is reported, and stored) lands a frame's border and title bar
// further; once shown and framed, a place asked for is that of its own area.
class FramedWindow final : public PlaceableWindow {
public:
    FramedWindow(int left, int top) : _left(left), _top(top) {}
    WindowGeometry Geometry() const override { return _area; }
    void Resize(int width, int height) override {
        _area.width = width;
        _area.height = height;
    }
    // With a border of 1 and a title bar of 20, Move(300, 80) gives an area at 301, 100 while
    // hidden, but at 300, 80 once shown.
    void Move(int x, int y) override {
        _area.x = _shown ? x : x + _left;
        _area.y = _shown ? y : y + _top;
    }
    // Showing leaves the area where it is; it only changes what later calls to Move and Maximise
    // do.
    void Show() override { _shown = true; }
    // A request made before Show is lost, so the order of the two calls matters. The area is left
    // alone, so Geometry still reports the place to go back to.
    void Maximise() override { _maximised = _shown; }
    bool Maximised() const { return _maximised; }
    // A drag shifts the window's own area directly, with no frame offset added.
    void DraggedBy(int dx, int dy) {
        _area.x += dx;
        _area.y += dy;
    }

private:
    int _left;
    int _top;
    bool _shown = false;
    bool _maximised = false;
    WindowGeometry _area{600, 200, 540, 960};  // where the system puts a new window
};

struct FrameCase {
    const char* name;
    int left;
    int top;
};

class ReopenedWindow : public ::testing::TestWithParam<FrameCase> {};

// Each run stores what it reports and the next must report the same. If the frame were added on
// reopening, the error would grow with every run, 20 down each time for a title bar of 20.
TEST_P(ReopenedWindow, OpensWhereItWasClosedRunAfterRun) {
    std::optional<WindowGeometry> stored;  // where the last run closed; the first run has none
    for (int run = 0; run < 6; ++run) {
        FramedWindow window(GetParam().left, GetParam().top);
        ShowAt(window, stored);
        if (stored) {
            EXPECT_EQ(window.Geometry(), *stored) << "run " << run;
        }
        // The drag comes after this run's check, so runs 3 to 5 must reopen at the new place.
        if (run == 2) window.DraggedBy(-150, 40);
        stored = window.Geometry();
    }
}

// Without a frame, both meanings of Move agree; the other two cases tell them apart.
INSTANTIATE_TEST_SUITE_P(Frames, ReopenedWindow,
                         ::testing::Values(FrameCase{"NoFrame", 0, 0}, FrameCase{"BorderAndTitleBar", 1, 20},
                                           FrameCase{"ThickFrame", 8, 37}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MaximisedWindow, ReopensMaximisedOverTheSizeAndPlaceItGoesBackTo) {
    FramedWindow window(1, 20);
    ShowAt(window, WindowGeometry{300, 80, 600, 900, true});
    EXPECT_TRUE(window.Maximised());
    EXPECT_EQ(window.Geometry(), (WindowGeometry{300, 80, 600, 900}));
    EXPECT_EQ(ParseWindowGeometry(ToText(WindowGeometry{300, 80, 600, 900, true})),
              (WindowGeometry{300, 80, 600, 900, true}));
}

class GeometryStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep tests that run at the same time out of each other's
        // folder.
        folder = std::filesystem::temp_directory_path() / ("blocks-geometry-" + std::to_string(::getpid()) + "-" +
                                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::shared_ptr<SqliteDatabase> Open() { return SqliteDatabase::Open(folder, clock); }

    std::filesystem::path folder;
    ManualWallClock clock;
};

TEST_F(GeometryStoreTest, ASavedGeometryIsReadByTheNextRunFromATableOfItsOwn) {
    {
        // The inner scope ends the first store before the folder is opened again, as between two
        // runs of the program.
        WindowGeometryStore store(Open());
        EXPECT_EQ(store.Load(), std::nullopt) << "a first run has none";
        ASSERT_TRUE(store.Save({30, 60, 600, 1000}));
    }
    auto database = Open();
    EXPECT_EQ(WindowGeometryStore(database).Load(), (WindowGeometry{30, 60, 600, 1000}));
    // The count starts at -1, so a query that fails can't pass for the zero expected below. The
    // callback captures nothing, as SQLite takes a plain function pointer, and gets the count
    // through the void pointer instead.
    auto rows = [&](const char* sql) {
        int count = -1;
        sqlite3_exec(database->Handle(), sql, [](void* out, int, char** values, char**) {
            *static_cast<int*>(out) = std::stoi(values[0]);
            return 0;
        }, &count, nullptr);
        return count;
    };
    EXPECT_EQ(rows("SELECT count(*) FROM program_settings WHERE key = 'window_geometry'"), 1);
    EXPECT_EQ(rows("SELECT count(*) FROM sqlite_master WHERE name = 'settings'"), 0) << "not a user data key";
}

TEST_F(GeometryStoreTest, ADamagedRowIsLoggedAndTheDefaultUsed) {
    auto database = Open();
    // The table is made by hand so that a bad value can be in place before any store reads it.
    ASSERT_TRUE(database->Execute("CREATE TABLE program_settings(key TEXT PRIMARY KEY, value TEXT NOT NULL)"));
    ASSERT_TRUE(database->Execute("INSERT INTO program_settings VALUES('window_geometry', '1 2 ; DROP TABLE x')"));
    // The capture has to exist before Load, the call expected to log.
    log::Capture capture;
    EXPECT_EQ(WindowGeometryStore(database).Load(), std::nullopt);
    EXPECT_TRUE(capture.Contains("window geometry not understood"));
}

// The pixel at (x, y) of a picture from RasterIcon.
struct Pixel {
    int r, g, b, a;
};
// Rows follow each other without padding, four bytes a pixel: in a picture of size 16, pixel (8,
// 8) starts at byte (8 * 16 + 8) * 4 = 544. Both coordinates must lie below `size`, as the index
// isn't checked.
Pixel At(const std::vector<std::uint8_t>& pixels, int size, int x, int y) {
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * size + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

TEST(WindowIcon, IsDrawnAtEachSizeWithRoundCornersAndItsShapesInOrder) {
    // Places are fractions of the icon's side, so one art serves every size: at 16 the red square
    // covers 4 to 12, which includes the middle pixel at 8.
    const IconArt art{{{0, 0, 1, 1}, 0.25f, Color::Hex(0x102030)}, {{0.25f, 0.25f, 0.5f, 0.5f}, 0, Color::Hex(0xFF0000)}};
    for (int size : kIconSizes) {
        auto pixels = RasterIcon(art, size);
        // A wrong length must end the test here, because the lookups below index into the buffer.
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(size * size * 4)) << size;
        EXPECT_EQ(At(pixels, size, 0, 0).a, 0) << "a round corner is see-through, size " << size;
        Pixel middle = At(pixels, size, size / 2, size / 2);
        EXPECT_EQ(middle.r, 255) << "the later shape is on top, size " << size;
        EXPECT_EQ(middle.a, 255);
        // The middle of the top row is clear of the round corners and above the red square, so the
        // background colour shows there.
        Pixel edge = At(pixels, size, size / 2, 0);
        EXPECT_EQ(edge.b, 0x30);
        EXPECT_EQ(edge.a, 255) << "the straight edge is solid";
    }
}

}  // namespace
}  // namespace blocks::platform
