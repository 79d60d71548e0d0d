/*
 * Builds the windows' controls from nested scene objects: Placed makes a child at a local
 * position, Panel and Label put an image or a text on it, and Tint colours that and ties it to the
 * theme when its paint is themed. In the composite controls the outer object carries the button,
 * toggle or input, and the images laid over it are not raycast targets, so that they do not take
 * its presses. Siblings are made from back to front, so the order of the calls matters. Some child
 * names matter too, since CaptionOf finds a caption by its path.
 */
#include "gui/Widgets.h"

#include <cmath>
#include <numbers>

#include "platform/ui/Controls.h"
#include "gui/ButtonOffsetElements.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Controls.h"
#include "sound/SoundControls.h"
#include "themes/ThemeListeners.h"
#include "platform/ui/GridLayout.h"

namespace blocks::gui {

theme::Color theme::Paint::Initial() const {
    return IsThemed() ? themes::BuiltinDayTheme()->ColorOf(element, fixed) : fixed;
}

namespace widgets {

using platform::Color;
using platform::Image;
using platform::SceneObject;
using platform::Text;
using platform::Vec2;

// Shared by the row's grid and the cells made in it, so that the two agree on the size.
constexpr Vec2 kSwitchCell{96, 92};

SceneObject& Placed(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size) {
    SceneObject& object = parent.CreateChild(name);
    object.SetLocalPosition({position.x, position.y, 0});
    object.AddComponent<platform::RectTransform>(size);
    return object;
}

Image& Tint(Image& image, theme::Paint color, float shade) {
    // The shade darkens red, green and blue but not alpha: at 0.82 a channel of 0.5 starts at
    // 0.41. The theme listener gets the same shade along with the element, so the darkening is not
    // lost to the starting colour alone.
    const Color initial = color.Initial();
    image.color = {initial.r * shade, initial.g * shade, initial.b * shade, initial.a};
    if (color.IsThemed()) image.Owner().AddComponent<themes::ThemeImage>(image, color.element, shade);
    return image;
}

Text& Tint(Text& text, theme::Paint color) {
    text.color = color.Initial();
    if (color.IsThemed()) text.Owner().AddComponent<themes::TextThemeListener>(text, color.element);
    return text;
}

Image& Panel(SceneObject& parent, const std::string& name, Vec2 position, Vec2 size, theme::Paint color, float radius) {
    return Tint(Placed(parent, name, position, size).AddComponent<Image>(Color::White(), radius), color);
}

Text& Label(SceneObject& parent, const std::string& name, const std::string& text, Vec2 position, Vec2 size,
            float fontSize, theme::Paint color, platform::TextAlign align) {
    return Tint(Placed(parent, name, position, size).AddComponent<Text>(text, fontSize, Color::White(), align), color);
}

SceneObject& DialogCard(SceneObject& root, Vec2 size, theme::Paint card) {
    root.AddComponent<platform::RectTransform>().FillParent();
    // The edge is made first, so the card covers all but a rim. For a 600 by 400 card it is 608 by
    // 412 and 4 lower, which shows 4 at each side, 2 above and 10 below.
    Panel(root, "Edge", {0, -4}, {size.x + 8, size.y + 12}, theme::kPanelEdge, 36);
    return Panel(root, "Card", {0, 0}, size, card, 32).Owner();
}

platform::Button& AddButton(SceneObject& object) {
    auto& button = object.AddComponent<platform::Button>();
    // The sound component holds a plain pointer to the button, which is why both sit on the same
    // object.
    object.AddComponent<sound::AudioButton>()._button = &button;
    return button;
}

platform::Button& MakeButton(SceneObject& parent, const std::string& name, const std::string& caption, Vec2 position, Vec2 size,
                   const ButtonStyle& style) {
    // This clear image stays a raycast target while the visible parts are not, so the area that
    // takes the press keeps still when the face sinks.
    Image& face = Panel(parent, name, position, size, Color::Clear(), style.radius);
    // A darker lip under the face gives the button some depth.
    Image& lip = Tint(Placed(face.Owner(), "Lip", {0, -5}, size).AddComponent<Image>(Color::White(), style.radius),
                      style.color, theme::kPressedShade);
    lip.raycastTarget = false;
    Image& top = Panel(face.Owner(), "Face", {0, 0}, size, style.color, style.radius);
    top.raycastTarget = false;
    // The label is a child of the face, so it sinks with it. CaptionOf relies on the names "Face"
    // and "Label".
    Label(top.Owner(), "Label", caption, {0, 0}, size, style.fontSize, style.textColor);
    // Pressed, the face sinks onto its lip.
    auto& sink = face.Owner().AddComponent<ButtonOffsetElements>();
    // Only the face is listed, so the lip stays put. The face sinks 4 of the lip's 5, which leaves
    // 1 of the lip in view below it.
    sink.rectTransforms.push_back(top.Owner().GetComponent<platform::RectTransform>());
    sink.yOffset = -4;
    return AddButton(face.Owner());
}

platform::Dropdown& MakeDropdown(SceneObject& parent, const std::string& name, const std::vector<std::string>& options,
                                 Vec2 position, Vec2 size, float fontSize) {
    Image& face = Panel(parent, name, position, size, theme::kPanel, 14);
    // Four less in each direction leaves a rim of 2 on every side, and the radius drops by the
    // same 2 to keep the corners even.
    Image& inner = Panel(face.Owner(), "Face", {0, 0}, {size.x - 4, size.y - 4}, theme::kBackgroundBand, 12);
    inner.raycastTarget = false;
    // The label is shifted left to make room for the arrow. At a width of 200 it spans -92 to 64,
    // and the arrow spans 66 to 90.
    Text& label = Label(inner.Owner(), "Label", "", {-14, 0}, {size.x - 44, size.y}, fontSize, theme::kText);
    Label(inner.Owner(), "Arrow", "v", {size.x / 2 - 22, 0}, {24, size.y}, fontSize * 0.8f, theme::kText);
    auto& dropdown = face.Owner().AddComponent<platform::Dropdown>();
    // A scale of 1 keeps the field at its own size while it is pressed.
    dropdown.pressedScale = 1;
    dropdown.options = options;
    dropdown.label = &label;
    dropdown.optionHeight = size.y;
    // The option list is made when it opens, in the theme's colours of that moment.
    dropdown.listColor = theme::Paint(theme::kPanelEdge).Initial();
    dropdown.optionColor = theme::Paint(theme::kPanel).Initial();
    dropdown.chosenColor = theme::Paint(theme::kBackgroundBand).Initial();
    dropdown.optionTextColor = theme::Paint(theme::kText).Initial();
    // These are the elements of the four colours set above, in the same order; change both places
    // together.
    face.Owner().AddComponent<themes::DropdownThemeListener>(
        dropdown, themes::DropdownThemeListener::Elements{theme::kPanelEdge, theme::kPanel, theme::kBackgroundBand, theme::kText});
    return dropdown;
}

platform::TextInput& MakeTextInput(SceneObject& parent, const std::string& name, const std::string& placeholder, Vec2 position,
                                   Vec2 size, float fontSize) {
    Image& face = Panel(parent, name, position, size, theme::kPanelEdge, 16);
    Image& inner = Panel(face.Owner(), "Face", {0, 0}, {size.x - 6, size.y - 6}, theme::kBackground, 13);
    inner.raycastTarget = false;
    // The field starts empty, so its text begins as the placeholder. The width leaves 16 free at
    // each side.
    Text& text = Label(inner.Owner(), "Text", placeholder, {0, 0}, {size.x - 32, size.y}, fontSize, theme::kText);
    auto& input = face.Owner().AddComponent<platform::TextInput>();
    input.pressedScale = 1;
    input.textComponent = &text;
    input.placeholder = placeholder;
    return input;
}

// Works for buttons from MakeButton. Those from PauseButton and ThemeButton have no "Face/Label"
// child, so the result for them is null.
Text* CaptionOf(platform::Button& button) {
    SceneObject* label = button.Owner().Find("Face/Label");
    return label ? label->GetComponent<Text>() : nullptr;
}

SceneObject& Trophy(SceneObject& parent, const std::string& name, Vec2 position, float height, theme::Paint cup) {
    // The parts are laid out on a grid ten units high around the centre. At a height of 100 a unit
    // is 10, so the cup is 60 by 60 and centred 20 above the middle.
    const float unit = height / 10;
    SceneObject& trophy = Placed(parent, name, position, {height, height});
    auto part = [&](const char* partName, Vec2 at, Vec2 size, theme::Paint color, float radius) {
        Panel(trophy, partName, at * unit, size * unit, color, radius * unit).raycastTarget = false;
    };
    // The handles come before the cup, which hides their inner ends: they reach in to 1.9 units
    // from the centre, and the cup's side is at 3.
    part("HandleLeft", {-3.2f, 2.2f}, {2.6f, 3.4f}, theme::kTrophyDark, 1.3f);
    part("HandleRight", {3.2f, 2.2f}, {2.6f, 3.4f}, theme::kTrophyDark, 1.3f);
    part("Cup", {0, 2}, {6, 6}, cup, 2.6f);
    part("Shine", {-1.3f, 3}, {1.1f, 2.6f}, theme::kTrophyShine, 0.5f);
    part("Stem", {0, -2.2f}, {1.6f, 2.6f}, theme::kTrophyDark, 0.4f);
    part("Base", {0, -4}, {5, 1.6f}, cup, 0.7f);
    return trophy;
}

SceneObject& SwitchRow(SceneObject& parent, Vec2 position) {
    SceneObject& row = Placed(parent, "Switches", position, {400, kSwitchCell.y});
    row.AddComponent<platform::GridLayout>(4, kSwitchCell, Vec2{6, 0});
    return row;
}

platform::Toggle& SwitchToggle(SceneObject& row, const std::string& name, const std::string& caption) {
    // The position is zero because the grid of the row places the cell; the row is expected to
    // come from SwitchRow.
    SceneObject& cell = Placed(row, name, {0, 0}, kSwitchCell);
    constexpr Vec2 kTrack{76, 40};
    Image& track = Panel(cell, "Track", {0, 16}, kTrack, theme::kSwitchOff, kTrack.y / 2);
    Image& lit = Panel(track.Owner(), "On", {0, 0}, kTrack, theme::kPrimary, kTrack.y / 2);
    lit.raycastTarget = false;
    // How far the knob's centre moves from the middle: (76 - 40) / 2 = 18. The knob is 32 wide, so
    // it reaches 34 of the track's half width of 38 and keeps a margin of 4.
    const float travel = (kTrack.x - kTrack.y) / 2;
    // Empty objects of zero size that mark the knob's two resting places. The knob itself starts
    // at the off one.
    Placed(track.Owner(), "KnobOn", {travel, 0}, {0, 0});
    Placed(track.Owner(), "KnobOff", {-travel, 0}, {0, 0});
    Panel(track.Owner(), "Knob", {-travel, 0}, {kTrack.y - 8, kTrack.y - 8}, theme::kPanel, (kTrack.y - 8) / 2)
        .raycastTarget = false;
    Label(cell, "Caption", caption, {0, -28}, {kSwitchCell.x, 26}, 20, theme::kTextSoft).raycastTarget = false;
    auto& toggle = track.Owner().AddComponent<platform::Toggle>();
    // The lit track acts as the checkmark. It is made before the knob, so it lies under it.
    toggle.checkmark = &lit;
    track.Owner().AddComponent<sound::AudioToggle>()._toggle = &toggle;
    return toggle;
}

platform::Button& PauseButton(SceneObject& parent, const std::string& name, Vec2 position, float side, theme::Paint face) {
    // Everything scales with the side. At 100 the bars are 14 wide and 42 high, centred 13 to each
    // side, with a gap of 12 between them. The visible face itself takes the press here, as there
    // is no lip.
    Image& button = Panel(parent, name, position, {side, side}, face, side * 0.3f);
    Panel(button.Owner(), "BarLeft", {-side * 0.13f, 0}, {side * 0.14f, side * 0.42f}, theme::kText, side * 0.05f)
        .raycastTarget = false;
    Panel(button.Owner(), "BarRight", {side * 0.13f, 0}, {side * 0.14f, side * 0.42f}, theme::kText, side * 0.05f)
        .raycastTarget = false;
    return AddButton(button.Owner());
}

namespace {

// A disc with eight short rays around it.
SceneObject& SunIcon(SceneObject& parent, float side) {
    SceneObject& sun = Placed(parent, "Sun", {0, 0}, {side, side});
    const float disc = side * 0.42f;
    for (int ray = 0; ray < 8; ++ray) {
        // The angle is in radians for the position, while the rotation below is in degrees. Ray 2
        // sits straight up at pi / 2 and is turned by 90, so its long side points outward.
        const float angle = ray * std::numbers::pi_v<float> / 4;
        // At a side of 100 a ray runs from 26 to 42 out from the centre, clear of the disc's
        // radius of 21.
        const float reach = side * 0.34f;
        Image& beam = Panel(sun, "Ray", {std::cos(angle) * reach, std::sin(angle) * reach}, {side * 0.16f, side * 0.07f},
                            themes::ThemeEnum::Theme_Sun, side * 0.035f);
        beam.Owner().SetLocalRotation(ray * 45.0f);
        beam.raycastTarget = false;
    }
    Panel(sun, "Disc", {0, 0}, {disc, disc}, themes::ThemeEnum::Theme_Sun, disc / 2).raycastTarget = false;
    return sun;
}

// A crescent: a pale disc with a disc of the button's face over one side of it.
SceneObject& MoonIcon(SceneObject& parent, float side, themes::ThemeEnum face) {
    SceneObject& moon = Placed(parent, "Moon", {0, 0}, {side, side});
    const float disc = side * 0.6f;
    Panel(moon, "Disc", {0, 0}, {disc, disc}, themes::ThemeEnum::Theme_Moon, disc / 2).raycastTarget = false;
    // The crescent shows only because this disc has the colour of what lies behind the icon, so
    // the face passed in must be the one the icon is drawn on. It sticks out past the pale disc,
    // but on a theme button of side 100 it reaches about 38 from the centre, inside the face's
    // radius of 50.
    Panel(moon, "Shadow", {disc * 0.32f, disc * 0.22f}, {disc * 0.82f, disc * 0.82f}, face, disc * 0.41f).raycastTarget =
        false;
    return moon;
}

}  // namespace

platform::Button& ThemeButton(SceneObject& parent, const std::string& name, Vec2 position, float side,
                              themes::ThemeEnum face) {
    SceneObject& object = Placed(parent, name, position, {side, side});
    Image& lip = Tint(Placed(object, "Lip", {0, -4}, {side, side}).AddComponent<Image>(Color::White(), side / 2), face,
                      theme::kPressedShade);
    lip.raycastTarget = false;
    // The face is coloured by the theme button itself, with the icon it shows.
    Image& top = Placed(object, "Face", {0, 0}, {side, side}).AddComponent<Image>(theme::Paint(face).Initial(), side / 2);
    top.raycastTarget = false;
    SceneObject& sun = SunIcon(top.Owner(), side * 0.8f);
    SceneObject& moon = MoonIcon(top.Owner(), side * 0.8f, face);
    // One icon shows at a time, beginning with the sun.
    moon.SetActive(false);
    // The object draws nothing of its own; this clear disc gives the button its round shape to
    // press.
    object.AddComponent<Image>(Color::Clear(), side / 2);
    auto& button = AddButton(object);
    // Comes last because it is given the button, the face and both icons, which must exist by
    // then.
    object.AddComponent<themes::ButtonChangeTheme>(button, top, std::vector<SceneObject*>{&sun, &moon}, face);
    return button;
}

}  // namespace widgets
}  // namespace blocks::gui
