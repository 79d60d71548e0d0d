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
    if (agreeButton) agreeButton->onClick.Add([this] { OnAgree(); });
}

namespace {

using platform::Color;
using platform::SceneObject;
using platform::Vec2;

const Color kInk = Color::Hex(0x22315A);
const Color kSoftInk = Color::Hex(0x4A5578);

void Line(SceneObject& parent, const char* text, float y, float size, Color color) {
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
        root.AddComponent<platform::Image>(Color::Hex(0xF4F1EA));  // full screen: the game waits behind it

        Line(root, "Before you play", 330, 44, kInk);
        float y = 240;
        for (const char* row : kNotice) {
            Line(root, row, y, 22, kSoftInk);
            y -= 32;
        }

        SceneObject& agree = gui::widgets::Panel(root, "Agree", {0, -320}, {300, 80}, Color::Hex(0x5FAD56), 40).Owner();
        Line(agree, "Agree", 0, 32, Color::White());
        auto& button = gui::widgets::AddButton(agree);

        root.AddComponent<GDPR>().agreeButton = &button;
        gui::AddSceneTransitions(root);
    });
}

}  // namespace blocks::ads
