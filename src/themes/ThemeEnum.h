#pragma once
// The themed elements of the user interface. A theme maps each of them to a colour; the
// values are stable (theme documents name them), a new element takes a new value and a line
// in this list.
#include <string_view>
#include <utility>

#include "data/json/Json.h"

#define BLOCKS_THEME_ELEMENTS(X) \
    X(None, 0) \
    X(BackGround, 1) \
    X(Btn_Audio, 2) \
    X(Trophy, 3) \
    X(Menu_Home, 4) \
    X(Menu_Reset, 5) \
    X(Menu_NightShit, 6) \
    X(Home_Rate_Me, 7) \
    X(Home_Btn_Play, 8) \
    X(Home_NightShit, 9) \
    X(Home_HightScore, 10) \
    X(Game_Score, 11) \
    X(Game_HightScore, 12) \
    X(Game_Troply, 13) \
    X(Game_Menu, 14) \
    X(Menu_Resume, 15) \
    X(Lose_Background, 16) \
    X(Lose_Troply, 17) \
    X(Lose_Preview_Board, 18) \
    X(Lose_Hide_Canvas, 19) \
    /* The window kit every window is built from. */ \
    X(Panel, 100) \
    X(Panel_Edge, 101) \
    X(Text, 102) \
    X(Text_Soft, 103) \
    X(Text_On_Button, 104) \
    X(Button_Primary, 105) \
    X(Button_Secondary, 106) \
    X(Button_Round, 107) \
    X(Danger, 108) \
    X(Trophy_Dark, 109) \
    X(Trophy_Shine, 110) \
    X(Home_Band, 111) \
    X(Home_Btn_Border, 112) \
    X(Home_Btn_Limit, 113) \
    X(Home_Btn_Faster, 114) \
    X(Home_Btn_Daily, 134) \
    X(Timer_Back, 115) \
    X(Timer_Fill, 116) \
    X(Border_Frame, 117) \
    X(Notice_Background, 118) \
    X(Notice_Text, 119) \
    X(Combo_Text, 120) \
    X(Score_Effect, 121) \
    X(Theme_Sun, 122) \
    X(Theme_Moon, 123) \
    X(Timer_Warning, 124) \
    X(Score_Outline, 125) \
    X(Timer_Warning_Back, 126) \
    X(Button_Positive, 127) \
    X(Revive_Remain, 128) \
    X(Switch_Off, 129) \
    /* The ranking window: the player's own row and the medals of the first three. */ \
    X(Rank_Own, 130) \
    X(Rank_Gold, 131) \
    X(Rank_Silver, 132) \
    X(Rank_Bronze, 133) \
    /* The board and the cells. */ \
    X(Block_BackGround, 1000) \
    X(Block_01, 1001) \
    X(Block_02, 1002) \
    X(Block_03, 1003) \
    X(Block_04, 1004) \
    X(Block_05, 1005) \
    X(Block_06, 1006) \
    X(Block_07, 1007) \
    X(Block_08, 1008) \
    X(Block_09, 1009) \
    X(Block_Blocked, 1010) \
    X(Block_Gray, 1011) \
    X(Block_Predict, 1012) \
    X(Board, 1013) \
    X(Block_Ring_Tint, 1014) \

namespace blocks::themes {

#define BLOCKS_THEME_ENUM_MEMBER(name, value) name = value,
enum class ThemeEnum : int { BLOCKS_THEME_ELEMENTS(BLOCKS_THEME_ENUM_MEMBER) };
#undef BLOCKS_THEME_ENUM_MEMBER

}  // namespace blocks::themes

// Written and read by member name, as every enumeration of the documents is.
template <>
struct blocks::json::EnumNames<blocks::themes::ThemeEnum> {
#define BLOCKS_THEME_ENUM_NAME(name, value) std::pair{blocks::themes::ThemeEnum::name, std::string_view(#name)},
    static constexpr std::pair<blocks::themes::ThemeEnum, std::string_view> kNames[] = {
        BLOCKS_THEME_ELEMENTS(BLOCKS_THEME_ENUM_NAME)};
#undef BLOCKS_THEME_ENUM_NAME
};
