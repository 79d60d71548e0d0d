#pragma once
// The colours windows are built with. A builder takes a Paint: a themed element, which follows
// the selected theme (its colours are the theme documents' data, assets/themes/), or a fixed
// colour, which never changes. Name a new element in themes/ThemeEnum.h and both documents.
#include "platform/core/Math.h"
#include "themes/ThemeEnum.h"

namespace blocks::gui::theme {

using platform::Color;
using themes::ThemeEnum;

struct Paint {
    constexpr Paint(ThemeEnum themed) : element(themed) {}  // NOLINT: implicit by design
    constexpr Paint(Color fixedColor) : fixed(fixedColor) {}  // NOLINT: implicit by design

    constexpr bool IsThemed() const { return element != ThemeEnum::None; }
    // The colour to start with: the built-in day theme's for an element, else the fixed one.
    Color Initial() const;

    ThemeEnum element = ThemeEnum::None;
    Color fixed = Color::White();
};

inline constexpr ThemeEnum kBackground = ThemeEnum::BackGround;
inline constexpr ThemeEnum kBackgroundBand = ThemeEnum::Home_Band;
inline constexpr ThemeEnum kPanel = ThemeEnum::Panel;
inline constexpr ThemeEnum kPanelEdge = ThemeEnum::Panel_Edge;
inline constexpr ThemeEnum kText = ThemeEnum::Text;
inline constexpr ThemeEnum kTextSoft = ThemeEnum::Text_Soft;
inline constexpr ThemeEnum kTextOnButton = ThemeEnum::Text_On_Button;
inline constexpr ThemeEnum kTrophy = ThemeEnum::Trophy;
inline constexpr ThemeEnum kTrophyDark = ThemeEnum::Trophy_Dark;
inline constexpr ThemeEnum kTrophyShine = ThemeEnum::Trophy_Shine;
inline constexpr ThemeEnum kPrimary = ThemeEnum::Button_Primary;
inline constexpr ThemeEnum kSecondary = ThemeEnum::Button_Secondary;
inline constexpr ThemeEnum kRoundButton = ThemeEnum::Button_Round;
inline constexpr ThemeEnum kSwitchOff = ThemeEnum::Switch_Off;
inline constexpr ThemeEnum kDanger = ThemeEnum::Danger;
inline constexpr ThemeEnum kTimerBack = ThemeEnum::Timer_Back;
inline constexpr ThemeEnum kTimerFill = ThemeEnum::Timer_Fill;
// The countdown bar and clock in the last seconds.
inline constexpr ThemeEnum kTimerWarning = ThemeEnum::Timer_Warning;
inline constexpr ThemeEnum kTimerWarningBack = ThemeEnum::Timer_Warning_Back;
inline constexpr ThemeEnum kBorderFrame = ThemeEnum::Border_Frame;
inline constexpr ThemeEnum kOverlay = ThemeEnum::Lose_Hide_Canvas;

// One colour per mode button, in the order the home screen lists them.
inline constexpr ThemeEnum kModeColors[] = {ThemeEnum::Home_Btn_Play, ThemeEnum::Home_Btn_Border,
                                            ThemeEnum::Home_Btn_Limit, ThemeEnum::Home_Btn_Faster};

// The daily challenge's entry on the home screen.
inline constexpr ThemeEnum kDailyColor = ThemeEnum::Home_Btn_Daily;

// What a pressed button turns into: a little darker.
inline constexpr float kPressedShade = 0.82f;
constexpr Color Pressed(Color color) {
    return {color.r * kPressedShade, color.g * kPressedShade, color.b * kPressedShade, color.a};
}

}  // namespace blocks::gui::theme
