#pragma once
// The components that follow the selected theme. Each registers with ThemeSystem when it
// starts (and takes the theme on at once, already when it is injected, so a new window never
// shows a frame in the wrong theme) and leaves when it is destroyed.
#include <memory>
#include <vector>

#include "base/BaseBehaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"
#include "themes/IThemeListener.h"
#include "themes/ThemeAsset.h"
#include "themes/ThemeEnum.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace blocks::themes {

class ThemeSystem;

// Registration with the injected ThemeSystem; without one the component keeps its look.
class ThemeFollower : public base::BaseBehaviour, public IThemeListener {
public:
    void OnInject(const platform::Container& container) override;

protected:
    void OnStart() override;
    void OnDestroy() override;
    ThemeSystem* System() const { return _themeSystem.Get(); }

private:
    platform::Ref<ThemeSystem> _themeSystem;
};

// Stands for one themed element: hands that element's item of the theme to Change or
// ForceChange (null when the theme has none).
class BaseListener : public ThemeFollower {
public:
    explicit BaseListener(ThemeEnum themeEnum = ThemeEnum::None) : _themeEnum(themeEnum) {}

    void OnChangeTheme(const ThemeAsset& asset) override { Change(asset.GetItem(_themeEnum)); }
    void OnForceChange(const ThemeAsset& asset) override { ForceChange(asset.GetItem(_themeEnum)); }
    virtual void Change(const ThemeItem* item) { (void)item; }
    virtual void ForceChange(const ThemeItem* item) { Change(item); }

    ThemeEnum Element() const { return _themeEnum; }

protected:
    ThemeEnum _themeEnum;
};

// An image's red, green and blue fade to the element's over 0.2 s; its own alpha stays.
// `shade` darkens the colour (a button's lip under its face).
class ThemeImage final : public BaseListener {
public:
    static constexpr float kFadeSeconds = 0.2f;
    ThemeImage(platform::Graphic& image, ThemeEnum themeEnum, float shade = 1) : BaseListener(themeEnum), _image(&image), _shade(shade) {}

    void Change(const ThemeItem* item) override;
    void ForceChange(const ThemeItem* item) override;

private:
    platform::Color Target(const ThemeItem& item) const;

    platform::Ref<platform::Graphic> _image;
    float _shade;
    platform::Tween _fade;
};

// A text takes the element's colour at once, alpha included; with `keepAlpha` (a word that
// fades in and out on its own) only red, green and blue.
class TextThemeListener final : public BaseListener {
public:
    TextThemeListener(platform::Text& text, ThemeEnum themeEnum, bool keepAlpha = false)
        : BaseListener(themeEnum), _text(&text), _keepAlpha(keepAlpha) {}
    void Change(const ThemeItem* item) override;

private:
    platform::Ref<platform::Text> _text;
    bool _keepAlpha;
};

// The camera's background takes the element's colour at once.
class CameraListener final : public BaseListener {
public:
    CameraListener(platform::Camera& camera, ThemeEnum themeEnum) : BaseListener(themeEnum), _camera(&camera) {}
    void Change(const ThemeItem* item) override;

private:
    platform::Ref<platform::Camera> _camera;
};

// The theme button: its face takes the element's colour and it shows the icon of the selected
// theme (one icon per theme, in switching order); a click switches to the next theme.
class ButtonChangeTheme final : public BaseListener {
public:
    ButtonChangeTheme(platform::Button& button, platform::Image& image, std::vector<platform::SceneObject*> themeIcons,
                      ThemeEnum themeEnum);
    void Change(const ThemeItem* item) override;
    void OnClickChangeTheme();

protected:
    void OnStart() override;

private:
    platform::Ref<platform::Button> _button;
    platform::Ref<platform::Image> _image;
    std::vector<platform::Ref<platform::SceneObject>> _themeIcons;
};

// Two colours of its own, Day and Night: the day one for the theme named "Day", the night one
// for any other; set at once on whichever of its text, image and camera are present.
class ColorThemeListener final : public ThemeFollower {
public:
    platform::Color Day = platform::Color::White();
    platform::Color Night = platform::Color::White();
    platform::Ref<platform::Text> _text;
    platform::Ref<platform::Image> _image;
    platform::Ref<platform::Camera> _camera;

    // Takes the text, image and camera of its own object.
    void AutoRef();
    void OnChangeTheme(const ThemeAsset& asset) override { Apply(asset); }
    void OnForceChange(const ThemeAsset& asset) override { Apply(asset); }

private:
    void Apply(const ThemeAsset& asset);
};

// A drop-down list's option list, made when it opens, in the theme's colours: the list, an
// option, the chosen option and the options' text each take an element.
class DropdownThemeListener final : public ThemeFollower {
public:
    struct Elements {
        ThemeEnum list, option, chosen, text;
    };
    DropdownThemeListener(platform::Dropdown& dropdown, Elements elements) : _dropdown(&dropdown), _elements(elements) {}
    void OnChangeTheme(const ThemeAsset& asset) override { Apply(asset); }
    void OnForceChange(const ThemeAsset& asset) override { Apply(asset); }

private:
    void Apply(const ThemeAsset& asset);

    platform::Ref<platform::Dropdown> _dropdown;
    Elements _elements;
};

}  // namespace blocks::themes
