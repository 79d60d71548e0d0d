/*
 * Puts the selected theme's colours on images, texts, cameras, buttons and drop-down lists. A
 * follower finds the theme system and takes on the current theme when injected, registers when it
 * starts, and is then called back on each dispatch until it is destroyed. Listeners bound to one
 * element receive that element's item or null, while the others read the whole theme. Targets are
 * held by Ref and tested before use, so one that has gone is skipped.
 */
#include "themes/ThemeListeners.h"

#include "platform/core/SceneObject.h"
#include "platform/di/Container.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/ObjectTweens.h"
#include "platform/ui/Text.h"
#include "themes/ThemeSystem.h"

namespace blocks::themes {

using platform::Color;

void ThemeFollower::OnInject(const platform::Container& container) {
    _themeSystem = container.Find<ThemeSystem>();
    if (ThemeSystem* system = System()) OnForceChange(system->Asset());
}

// AddListener calls OnForceChange again, so a follower takes the theme twice while opening and
// also catches a switch made since injection.
void ThemeFollower::OnStart() {
    if (ThemeSystem* system = System()) system->AddListener(*this);
}

void ThemeFollower::OnDestroy() {
    if (ThemeSystem* system = System()) system->RemoveListener(*this);
}

// A shade of 0.8 turns a channel of 0.5 into 0.4. The alpha of 1 is only a filler: callers copy
// red, green and blue.
Color ThemeImage::Target(const ThemeItem& item) const {
    Color color = item.color.ToColor();
    return {color.r * _shade, color.g * _shade, color.b * _shade, 1};
}

void ThemeImage::ForceChange(const ThemeItem* item) {
    platform::Graphic* image = _image.Get();
    if (!item || !image) return;
    // A fade still running would overwrite the forced colour on its next step.
    _fade.Kill();
    const Color target = Target(*item);
    image->color = {target.r, target.g, target.b, image->color.a};
}

void ThemeImage::Change(const ThemeItem* item) {
    platform::Graphic* image = _image.Get();
    if (!item || !image) return;
    // An inactive or disabled image takes the colour at once, with no fade.
    if (!IsActiveAndEnabled()) {
        ForceChange(item);
        return;
    }
    _fade.Kill();
    // Starting from the colour now on screen lets a switch in the middle of a fade carry on
    // without a jump.
    const Color from = image->color;
    const Color to = Target(*item);
    platform::Ref<platform::Graphic> target = image;
    // Only red, green and blue move: whatever fades the alpha keeps doing so meanwhile.
    _fade = platform::TweenValue(*this, 0, 1, kFadeSeconds, [target, from, to](float t) {
        if (platform::Graphic* graphic = target.Get()) {
            // Halfway, a red going from 0.2 to 0.6 is 0.4; at the end `to` is used itself, so no
            // rounding is left over.
            const Color mixed = t >= 1 ? to : platform::Lerp(from, to, t);
            graphic->color = {mixed.r, mixed.g, mixed.b, graphic->color.a};
        }
    });
}

void TextThemeListener::Change(const ThemeItem* item) {
    platform::Text* text = _text.Get();
    if (!item || !text) return;
    const Color color = item->color.ToColor();
    text->color = _keepAlpha ? color.WithAlpha(text->color.a) : color;
}

void CameraListener::Change(const ThemeItem* item) {
    platform::Camera* camera = _camera.Get();
    if (item && camera) camera->backgroundColor = item->color.ToColor();
}

ButtonChangeTheme::ButtonChangeTheme(platform::Button& button, platform::Image& image,
                                     std::vector<platform::SceneObject*> themeIcons, ThemeEnum themeEnum)
    : BaseListener(themeEnum), _button(&button), _image(&image) {
    // The position of an icon is compared with the theme index in Change, so the order must be
    // kept.
    for (platform::SceneObject* icon : themeIcons) _themeIcons.emplace_back(icon);
}

void ButtonChangeTheme::OnStart() {
    // The base call registers with the theme system; without it the button would miss later
    // switches.
    BaseListener::OnStart();
    if (platform::Button* button = _button.Get()) button->onClick.Add([this] { OnClickChangeTheme(); });
}

void ButtonChangeTheme::Change(const ThemeItem* item) {
    platform::Image* image = _image.Get();
    if (item && image) image->color = item->color.ToColor().WithAlpha(image->color.a);
    // Index 1 hides the first icon and shows the second; -1, a theme outside the list, hides them
    // all. The icons are updated even when the theme has no item for the face.
    const int shown = System() ? System()->ThemeIdx() : 0;
    for (std::size_t i = 0; i < _themeIcons.size(); ++i) {
        if (platform::SceneObject* icon = _themeIcons[i].Get()) icon->SetActive(static_cast<int>(i) == shown);
    }
}

void ButtonChangeTheme::OnClickChangeTheme() {
    // The dispatch at the end of NextTheme comes back to Change, which swaps the icon.
    if (ThemeSystem* system = System()) system->NextTheme();
}

void ColorThemeListener::AutoRef() {
    _text = Owner().GetComponent<platform::Text>();
    _image = Owner().GetComponent<platform::Image>();
    _camera = Owner().GetComponent<platform::Camera>();
}

// Alpha is overwritten along with the other channels, unlike in ThemeImage.
void ColorThemeListener::Apply(const ThemeAsset& asset) {
    const Color color = asset.Name() == kDayTheme ? Day : Night;
    if (platform::Text* text = _text.Get()) text->color = color;
    if (platform::Image* image = _image.Get()) image->color = color;
    if (platform::Camera* camera = _camera.Get()) camera->backgroundColor = color;
}

void DropdownThemeListener::Apply(const ThemeAsset& asset) {
    platform::Dropdown* dropdown = _dropdown.Get();
    if (!dropdown) return;
    // The present colour is the fallback, so an element the theme lacks keeps what it had.
    dropdown->listColor = asset.ColorOf(_elements.list, dropdown->listColor);
    dropdown->optionColor = asset.ColorOf(_elements.option, dropdown->optionColor);
    dropdown->chosenColor = asset.ColorOf(_elements.chosen, dropdown->chosenColor);
    dropdown->optionTextColor = asset.ColorOf(_elements.text, dropdown->optionTextColor);
}

}  // namespace blocks::themes
