/*
 * Builds the consent window in code and closes it when the button is clicked. The registered
 * builder lays out the title, the notice rows and the button, then adds the GDPR component and
 * hands it the button pointer. OnCreate later connects that button to OnAgree, the same path the
 * back key takes.
 */
#include "ads/GDPR.h"

#include "gui/Transitions.h"
#include "gui/Widgets.h"
#include "platform/assets/Templates.h"
#include "platform/di/Container.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "sound/Sounds.h"

namespace blocks::ads {

void GDPR::OnInject(const platform::Container& container) {
    BaseScene::OnInject(container);
    sounds = container.Find<sound::Sounds>();
}

void GDPR::OnCreate() {
    // The handler captures this, so it relies on the button not firing after the window is gone;
    // both are built under the same root.
    if (agreeButton) agreeButton->onClick.Add([this] { OnAgree(); });
}

namespace {

using platform::SceneObject;
using platform::Vec2;
namespace theme = gui::theme;

// The box is 1.4 times the text size: a 22 notice row gets 30.8, which fits the 32 step between
// rows.
void Line(SceneObject& parent, const char* text, float y, float size, theme::Paint color) {
    gui::widgets::Label(parent, "Line", text, {0, y}, {460, size * 1.4f}, size, color);
}

// The notice, one line per text row: the text component draws single lines.
constexpr const char* kNotice[] = {
    "We care about your privacy.",
    "",
    "This free game shows advertisements.",
    "Our ad partners may use an identifier",
    "of this device and data about how you",
    "play to choose the ads you see and to",
    "measure them.",
    "",
    "We record game events (such as a game",
    "started or ended) to make the game better.",
    "",
    "By tapping Agree you accept this use",
    "of your data.",
};

}  // namespace

void RegisterGDPRTemplate(platform::TemplateRegistry& templates) {
    templates.Register(GDPR::kTemplatePath, [](SceneObject& root) {
        root.AddComponent<platform::RectTransform>().FillParent();
        // Full screen: the game waits behind it.
        gui::widgets::Tint(root.AddComponent<platform::Image>(), theme::kBackground);

        Line(root, "Before you play", 330, 44, theme::kText);
        float y = 240;
        // Rows start at 240 and drop 32 each, so the thirteenth sits at 240 - 12 * 32 = -144,
        // above the button at -320. Empty strings take a step too and make the paragraph gaps.
        for (const char* row : kNotice) {
            Line(root, row, y, 22, theme::kTextSoft);
            y -= 32;
        }

        SceneObject& agree =
            gui::widgets::Panel(root, "Agree", {0, -320}, {300, 80}, themes::ThemeEnum::Button_Positive, 40).Owner();
        Line(agree, "Agree", 0, 32, theme::kTextOnButton);
        auto& button = gui::widgets::AddButton(agree);

        root.AddComponent<GDPR>().agreeButton = &button;
        gui::AddSceneTransitions(root);
    });
}

}  // namespace blocks::ads
