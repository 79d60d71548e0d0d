#pragma once
// Builders of the small pieces window templates are made of: placed rectangles, rounded
// panels, labels, buttons with a label, the trophy icon and the theme button. Positions are
// local to the parent, y up, in layout units. Colours are Paints: a themed element gets the
// listener that recolours it on every switch of theme.
#include <string>
#include <vector>

#include "gui/Theme.h"
#include "platform/core/Math.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Painter.h"

namespace blocks::platform {
class Button;
class Dropdown;
class Image;
class Text;
class Toggle;
class TextInput;
}  // namespace blocks::platform

namespace blocks::gui::widgets {

platform::SceneObject& Placed(platform::SceneObject& parent, const std::string& name, platform::Vec2 position,
                              platform::Vec2 size);
platform::Image& Panel(platform::SceneObject& parent, const std::string& name, platform::Vec2 position,
                       platform::Vec2 size, theme::Paint color, float radius = 0);
platform::Text& Label(platform::SceneObject& parent, const std::string& name, const std::string& text,
                      platform::Vec2 position, platform::Vec2 size, float fontSize, theme::Paint color,
                      platform::TextAlign align = platform::TextAlign::Center);
// Colours a graphic made elsewhere; a themed paint follows the theme from now on (`shade`
// darkens an image's colour, as a button's lip is). Returns the graphic.
platform::Image& Tint(platform::Image& image, theme::Paint color, float shade = 1);
platform::Text& Tint(platform::Text& text, theme::Paint color);

struct ButtonStyle {
    theme::Paint color;
    theme::Paint textColor;
    float fontSize = 30;
    float radius = 22;
};
// The button of a control made from shapes; it clicks when pressed. Every button of the game
// is made here (or by the builders below), so every one of them sounds.
platform::Button& AddButton(platform::SceneObject& object);
// A rounded button whose caption is its child "Label".
platform::Button& MakeButton(platform::SceneObject& parent, const std::string& name, const std::string& caption,
                   platform::Vec2 position, platform::Vec2 size, const ButtonStyle& style);
// The caption text of a button made by MakeButton.
platform::Text* CaptionOf(platform::Button& button);

// A row of labelled switches, laid out side by side and centred on `position`; each menu has
// one, and every on/off setting of the menu is a SwitchToggle in it.
platform::SceneObject& SwitchRow(platform::SceneObject& parent, platform::Vec2 position);
// An on/off switch with its caption under it, appended to a SwitchRow. The toggle's check mark
// is the lit track; the knob is the child "Track/Knob", resting on "Track/KnobOn" or
// "Track/KnobOff".
platform::Toggle& SwitchToggle(platform::SceneObject& row, const std::string& name, const std::string& caption);
// A drop-down list on a rounded face: the chosen option's caption (child "Face/Label") with an
// arrow; the options open below it in the theme's panel colours.
platform::Dropdown& MakeDropdown(platform::SceneObject& parent, const std::string& name, const std::vector<std::string>& options,
                                 platform::Vec2 position, platform::Vec2 size, float fontSize = 24);
// A one-line text field on a rounded face, with a placeholder shown while it is empty.
platform::TextInput& MakeTextInput(platform::SceneObject& parent, const std::string& name, const std::string& placeholder,
                                   platform::Vec2 position, platform::Vec2 size, float fontSize = 30);

// Fills the dialog's root and draws the card it is laid out on, with a soft edge around it;
// returns the card.
platform::SceneObject& DialogCard(platform::SceneObject& root, platform::Vec2 size, theme::Paint card = theme::kPanel);

// A small gold cup drawn from rounded shapes, `height` tall.
platform::SceneObject& Trophy(platform::SceneObject& parent, const std::string& name, platform::Vec2 position,
                              float height, theme::Paint cup = theme::kTrophy);
// The pause sign: two rounded bars on a round button.
platform::Button& PauseButton(platform::SceneObject& parent, const std::string& name, platform::Vec2 position, float side,
                              theme::Paint face = theme::kPanel);
// The theme button: a round button showing the sun in the day theme and the moon in the night
// theme; a click switches to the next theme. Its face is the element `face`.
platform::Button& ThemeButton(platform::SceneObject& parent, const std::string& name, platform::Vec2 position, float side,
                              themes::ThemeEnum face);

}  // namespace blocks::gui::widgets
