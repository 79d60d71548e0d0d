#include "gui/Widgets.h"

#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "gui/Theme.h"
#include "platform/ui/Controls.h"
#include "sound/SoundControls.h"

namespace blocks::gui::widgets {

using platform::Color;
using platform::Image;
using platform::SceneObject;
using platform::Text;
using platform::Vec2;

SceneObject& Placed(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size) {
    SceneObject& object = parent.CreateChild(name);
    object.SetLocalPosition({position.x, position.y, 0});
    object.AddComponent<platform::RectTransform>(size);
    return object;
}

Image& Panel(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size, Color color, float radius) {
    return Placed(parent, name, position, size).AddComponent<Image>(color, radius);
}

Text& Label(SceneObject& parent, const std::string& name, const std::string& text, Vec2 position, Vec2 size,
            float fontSize, Color color, platform::TextAlign align) {
    return Placed(parent, name, position, size).AddComponent<Text>(text, fontSize, color, align);
}

SceneObject& DialogCard(SceneObject& root, Vec2 size) {
    root.AddComponent<platform::RectTransform>().FillParent();
    Panel(root, "Edge", {0, -4}, {size.x + 8, size.y + 12}, theme::kPanelEdge, 36);
    return Panel(root, "Card", {0, 0}, size, theme::kPanel, 32).Owner();
}

platform::Button& AddButton(SceneObject& object) {
    auto& button = object.AddComponent<platform::Button>();
    object.AddComponent<sound::AudioButton>()._button = &button;
    return button;
}

platform::Button& MakeButton(SceneObject& parent, const std::string& name, const std::string& caption, Vec2 position, Vec2 size,
                   const ButtonStyle& style) {
    Image& face = Panel(parent, name, position, size, style.color, style.radius);
    // A darker lip under the face gives the button some depth.
    Image& lip = Panel(face.Owner(), "Lip", {0, -5}, size, theme::Pressed(style.color), style.radius);
    lip.raycastTarget = false;
    lip.Owner().SetSiblingIndex(0);
    Image& top = Panel(face.Owner(), "Face", {0, 0}, size, style.color, style.radius);
    top.raycastTarget = false;
    Label(top.Owner(), "Label", caption, {0, 0}, size, style.fontSize, style.textColor);
    face.color = Color::Clear();
    return AddButton(face.Owner());
}

Text* CaptionOf(platform::Button& button) {
    SceneObject* label = button.Owner().Find("Face/Label");
    return label ? label->GetComponent<Text>() : nullptr;
}

SceneObject& Trophy(SceneObject& parent, const std::string& name, Vec2 position, float height) {
    const float unit = height / 10;
    SceneObject& trophy = Placed(parent, name, position, {height, height});
    auto part = [&](const char* partName, Vec2 at, Vec2 size, Color color, float radius) {
        Panel(trophy, partName, at * unit, size * unit, color, radius * unit).raycastTarget = false;
    };
    part("HandleLeft", {-3.2f, 2.2f}, {2.6f, 3.4f}, theme::kTrophyDark, 1.3f);
    part("HandleRight", {3.2f, 2.2f}, {2.6f, 3.4f}, theme::kTrophyDark, 1.3f);
    part("Cup", {0, 2}, {6, 6}, theme::kTrophy, 2.6f);
    part("Shine", {-1.3f, 3}, {1.1f, 2.6f}, Color::Hex(0xFFE39A), 0.5f);
    part("Stem", {0, -2.2f}, {1.6f, 2.6f}, theme::kTrophyDark, 0.4f);
    part("Base", {0, -4}, {5, 1.6f}, theme::kTrophy, 0.7f);
    return trophy;
}

platform::Button& PauseButton(SceneObject& parent, const std::string& name, Vec2 position, float side) {
    Image& face = Panel(parent, name, position, {side, side}, theme::kPanel, side * 0.3f);
    Panel(face.Owner(), "BarLeft", {-side * 0.13f, 0}, {side * 0.14f, side * 0.42f}, theme::kText, side * 0.05f)
        .raycastTarget = false;
    Panel(face.Owner(), "BarRight", {side * 0.13f, 0}, {side * 0.14f, side * 0.42f}, theme::kText, side * 0.05f)
        .raycastTarget = false;
    return AddButton(face.Owner());
}

}  // namespace blocks::gui::widgets
