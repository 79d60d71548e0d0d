#pragma once
// The puzzle's user record: best scores, total score, theme, notification switch, the saved
// unfinished game and the colour-blind aid's switch.
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/Data.h"
#include "data/json/Records.h"
#include "puzzle/LattisGame.h"

namespace blocks::data {

struct UserBlocks : IUserData {
    struct ModeRecord {
        std::string modeId;
        int hightScore = 0;
        BLOCKS_JSON_FIELDS(modeId, hightScore)
    };

    // High scores of an earlier version's modes; only the version migration reads them.
    int hightScoreClassic = 0;
    int hightScoreQuickThing = 0;
    int hightScoreTimeLimit = 0;
    int themeSelected = 0;
    bool soundEnable = false;  // kept in the record; the sound switches live in UserSound
    bool notificationEnable = true;
    std::vector<ModeRecord> Records;
    int totalScore = 0;
    std::optional<puzzle::LattisGame::RawData> backupGame;
    bool cellMarks = false;  // the colour-blind aid: a mark on each cell of its kind

    // The record of a mode, appended (not saved) when missing.
    ModeRecord& Record(const std::string& modeId) {
        for (auto& record : Records) {
            if (record.modeId == modeId) return record;
        }
        Records.push_back({modeId, 0});
        return Records.back();
    }
    int HightScore(const std::string& modeId) { return Record(modeId).hightScore; }
    void SetHightScore(const std::string& modeId, int score) { Record(modeId).hightScore = score; }

    // Stores the unfinished game, or forgets it; either way the record is saved at once.
    void BackupGame(puzzle::LattisGame::RawData game) {
        backupGame = std::move(game);
        Data::Save(*this);
    }
    void CleanBackupGame() {
        backupGame.reset();
        Data::Save(*this);
    }

    // The saved board and slots turn into and out of their JSON form.
    void BeforeEncode() {
        if (backupGame) backupGame->BeforeEncode();
    }
    // A damaged saved game is dropped on its own, so the scores stored with it survive: one
    // that does not read at all (ragged rows, impossible cells, wrong types) ...
    bool DropUnreadable(std::string_view member, const std::exception& error) {
        if (member != "backupGame") return false;
        log::Error("Saved game is damaged and is dropped: {}", error.what());
        return true;
    }
    // ... and one that reads but cannot be played.
    void AfterDecode() {
        if (!backupGame) return;
        backupGame->AfterDecode();
        if (!backupGame->IsPlayable()) {
            log::Error("Saved game of mode \"{}\" is damaged and is dropped", backupGame->modeId);
            backupGame.reset();
        }
    }

    BLOCKS_JSON_FIELDS(hightScoreClassic, hightScoreQuickThing, hightScoreTimeLimit, themeSelected, soundEnable,
                       notificationEnable, Records, totalScore, backupGame, cellMarks)
};

}  // namespace blocks::data
