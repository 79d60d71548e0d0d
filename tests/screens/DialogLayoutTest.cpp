// The dialogs' layouts: each widget on a card (a label, a button with its lip, a row of
// switches) keeps to its own rectangle, clear of every other and on the card.
#include <functional>

#include "../boot/AppFixture.h"
#include "board_view/LattisView.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "screens/ConfirmDialog.h"
#include "screens/EditNameDialog.h"
#include "screens/FinishGame.h"
#include "screens/Game.h"
#include "screens/Home.h"
#include "screens/MenuInGame.h"
#include "screens/MenuInHome.h"

namespace blocks::screens {
namespace {

using platform::Rect;
using platform::SceneObject;

// World rectangle of an object's own rectangle.
Rect WorldRect(const SceneObject& object) {
    // The object must have a RectTransform, since the result of Of is used unchecked here; Covered
    // tests for it before calling.
    const Rect local = platform::RectTransform::Of(object)->LocalRect();
    const platform::Vec3 a = object.TransformPoint({local.x, local.y, 0});
    const platform::Vec3 b = object.TransformPoint({local.XMax(), local.YMax(), 0});
    // Two opposite corners are enough while the object is not tilted. Minimum and absolute
    // difference keep the size positive when a negative scale swaps the corners: x from 30 to 10
    // becomes x 10, width 20.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

// An empty first operand yields b itself; starting from a zero rectangle would wrongly pull the
// origin in. Spans 0 to 10 and 20 to 30 unite to x 0, width 30, gap included.
Rect Union(const std::optional<Rect>& a, Rect b) {
    if (!a) return b;
    const float x0 = std::min(a->x, b.x), y0 = std::min(a->y, b.y);
    return {x0, y0, std::max(a->XMax(), b.XMax()) - x0, std::max(a->YMax(), b.YMax()) - y0};
}

// What a widget covers: the rectangles of everything drawn in it.
std::optional<Rect> Covered(const SceneObject& widget) {
    // A hidden object ends the descent, so its children do not count either.
    if (!widget.ActiveSelf()) return std::nullopt;
    std::optional<Rect> covered;
    for (std::size_t i = 0; i < widget.ComponentCount(); ++i) {
        // Only drawn components count, so an invisible container adds nothing of its own, however
        // large its rectangle is.
        if (dynamic_cast<const platform::Graphic*>(&widget.ComponentAt(i)) && platform::RectTransform::Of(widget))
            covered = Union(covered, WorldRect(widget));
    }
    // Children may reach beyond their parent, as a button's lip can, so their areas are joined in.
    // If nothing is drawn at all, the result stays empty and the test skips the widget.
    for (std::size_t i = 0; i < widget.ChildCount(); ++i) {
        if (auto child = Covered(widget.Child(i))) covered = Union(covered, *child);
    }
    return covered;
}

// Strict comparisons let neighbours touch: one ending at x 10 and the next starting at 10 do not
// overlap. Within likewise accepts a shared edge.
bool Overlap(Rect a, Rect b) { return a.x < b.XMax() && b.x < a.XMax() && a.y < b.YMax() && b.y < a.YMax(); }
bool Within(Rect inner, Rect outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.XMax() <= outer.XMax() && inner.YMax() <= outer.YMax();
}

// Declared ahead because LayoutCase names the fixture in its opener, while the fixture needs
// LayoutCase as its parameter type.
class DialogLayoutTest;

struct LayoutCase {
    const char* name;
    const char* card;  // path of the card
    // Brings the dialog up from the home screen and returns whether it was shown.
    std::function<bool(DialogLayoutTest&)> open;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const LayoutCase& layout, std::ostream* out) { *out << layout.name; }

class DialogLayoutTest : public boot::testing::AppTest, public ::testing::WithParamInterface<LayoutCase> {
public:
    // Public for the cases' openers.
    using AppTest::Gui;
    using AppTest::Tap;
    using AppTest::WaitShown;
};

TEST_P(DialogLayoutTest, NoTwoWidgetsOfTheCardOverlapAndEachLiesOnIt) {
    ReturningPlayer();
    Start();
    ASSERT_NE(WaitShown<Home>(), nullptr);
    ASSERT_TRUE(GetParam().open(*this));
    SceneObject* card = Find(GetParam().card);
    ASSERT_NE(card, nullptr);
    const Rect cardRect = WorldRect(*card);
    std::vector<std::pair<std::string, Rect>> widgets;
    // Only direct children of the card are widgets; parts inside one of them may overlap each
    // other freely.
    for (std::size_t i = 0; i < card->ChildCount(); ++i) {
        if (auto covered = Covered(card->Child(i))) widgets.emplace_back(card->Child(i).Name(), *covered);
    }
    // With fewer than two widgets the pair check would pass without comparing anything.
    ASSERT_GE(widgets.size(), 2u);
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        EXPECT_TRUE(Within(widgets[i].second, cardRect)) << widgets[i].first << " leaves the card";
        // Starting at i + 1 visits each pair once and never compares a widget with itself.
        for (std::size_t j = i + 1; j < widgets.size(); ++j) {
            EXPECT_FALSE(Overlap(widgets[i].second, widgets[j].second)) << widgets[i].first << " overlaps " << widgets[j].first;
        }
    }
}

// The pause menu belongs to a running game, so one is started first.
bool OpenPauseMenu(DialogLayoutTest& test) {
    test.Tap("GUI/GroupScene/Home/Modes/Mode_classic");
    Game* game = test.WaitShown<Game>();
    if (!game) return false;
    game->OnClickMenu();
    return test.WaitShown<MenuInGame>() != nullptr;
}

bool OpenGameOver(DialogLayoutTest& test) {
    test.Tap("GUI/GroupScene/Home/Modes/Mode_classic");
    Game* game = test.WaitShown<Game>();
    if (!game) return false;
    puzzle::GameArgument argument;
    argument.modeId = "classic";
    // Shown over a game that has just begun; the score is passed in, not earned.
    test.Gui().Show<FinishGame>(nullptr, 420, std::optional<puzzle::GameArgument>(argument));
    return test.WaitShown<FinishGame>() != nullptr;
}

bool OpenConfirm(DialogLayoutTest& test) {
    // Two buttons make the card lay out a full row. Their callbacks are null because the test
    // presses neither.
    test.Gui().Show<ConfirmDialog>(ConfirmArg::Build("Title", "A text", {ButtonArg::Build("Yes", true, nullptr),
                                                                         ButtonArg::Build("No", true, nullptr)}));
    return test.WaitShown<ConfirmDialog>() != nullptr;
}

bool OpenNameEditor(DialogLayoutTest& test) {
    test.Tap("GUI/GroupScene/Home/Buttons/PlayerName");
    return test.WaitShown<EditNameDialog>() != nullptr;
}

bool OpenHomeMenu(DialogLayoutTest& test) {
    test.Tap("GUI/GroupScene/Home/Settings");
    return test.WaitShown<MenuInHome>() != nullptr;
}

// The names become part of the test names, so they may hold only letters, digits and underscores.
// Each card path must belong to the dialog its opener shows.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogLayoutTest,
    ::testing::Values(LayoutCase{"PauseMenu", "GUI/GroupDialog/MenuInGame/Card", OpenPauseMenu},
                      LayoutCase{"GameOver", "GUI/GroupDialog/FinishGame/Card", OpenGameOver},
                      LayoutCase{"Confirm", "GUI/GroupDialog/Confirm/Card", OpenConfirm},
                      LayoutCase{"NameEditor", "GUI/GroupDialog/EditName/Card", OpenNameEditor},
                      LayoutCase{"HomeMenu", "GUI/GroupDialog/MenuInHome/Card", OpenHomeMenu}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace blocks::screens
