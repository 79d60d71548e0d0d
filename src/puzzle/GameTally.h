#pragma once
// What a game achieved besides its score: pieces placed, lines (or rings) cleared, the
// longest run of consecutive moves that cleared something, and how long a clock ran.
#include <algorithm>

#include "data/json/Json.h"
#include "puzzle/Geometric.h"

namespace blocks::puzzle {

struct GameTally {
    int piecesPlaced = 0;
    int linesCleared = 0;  // rows and columns, or rings
    int streak = 0;        // clearing moves in a row up to the last one
    int longestStreak = 0;
    float secondsPlayed = 0;  // the clock's running time; untimed games leave it at 0

    void CountPlacement() { ++piecesPlaced; }
    // Every placement's clear, also the ones that clear nothing (which end a streak).
    void CountCleanUp(const CleanUpResult& result) {
        const int lines = result.NumRowFull() + result.NumColFull() + result.NumQuadFull();
        linesCleared += lines;
        streak = lines > 0 ? streak + 1 : 0;
        longestStreak = std::max(longestStreak, streak);
    }

    BLOCKS_JSON_FIELDS(piecesPlaced, linesCleared, streak, longestStreak, secondsPlayed)
};

}  // namespace blocks::puzzle
