#pragma once
// The day theme of the windows: a light background, soft panels and dark, friendly text.
#include "platform/core/Math.h"

namespace blocks::gui::theme {

using platform::Color;

inline constexpr Color kBackground = Color::Hex(0xF6F1E7);
inline constexpr Color kBackgroundBand = Color::Hex(0xEDE5D6);
inline constexpr Color kPanel = Color::Hex(0xFFFCF6);
inline constexpr Color kPanelEdge = Color::Hex(0xE3D8C4);
inline constexpr Color kText = Color::Hex(0x3A3550);
inline constexpr Color kTextSoft = Color::Hex(0x8A8398);
inline constexpr Color kTextOnButton = Color::Hex(0xFFFFFF);
inline constexpr Color kTrophy = Color::Hex(0xF2B233);
inline constexpr Color kTrophyDark = Color::Hex(0xC98A12);
inline constexpr Color kPrimary = Color::Hex(0x4C8DDB);
inline constexpr Color kSecondary = Color::Hex(0xB9AFA0);
inline constexpr Color kDanger = Color::Hex(0xE0685A);
inline constexpr Color kTimerBack = Color::Hex(0xE6DDCF);
inline constexpr Color kTimerFill = Color::Hex(0x5CB270);
// The countdown bar and clock in the last seconds.
inline constexpr Color kTimerWarning = Color::Hex(0xE4572E);
inline constexpr Color kTimerWarningBack = Color::Hex(0xF6D3C8);
inline constexpr Color kBorderFrame = Color::Hex(0xC9B48F);

// One colour per mode button, in the order the home screen lists them.
inline constexpr Color kModeColors[] = {Color::Hex(0x4C8DDB), Color::Hex(0x9C6ADE), Color::Hex(0xE58B3A),
                                        Color::Hex(0x3FAE8C)};

// What a pressed button turns into: a little darker.
constexpr Color Pressed(Color color) { return {color.r * 0.82f, color.g * 0.82f, color.b * 0.82f, color.a}; }

}  // namespace blocks::gui::theme
