/*
 * Checks how the puzzle's data goes to and from JSON: mode records, piece grids and the argument
 * that carries a saved game. The cases go through json::Read, json::To and json::ToJson, so a
 * changed key, enumeration name or default shows up here. They share no state and can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "data/json/Json.h"
#include "puzzle/Errors.h"
#include "puzzle/GameArgument.h"
#include "puzzle/Geometric.h"
#include "puzzle/Mode.h"
#include "puzzle/Pattern.h"

namespace blocks::puzzle {
namespace {

TEST(RecordsTest, ShippedModesReadWithTheirValues) {
    std::ifstream file(std::string(BLOCKS_ASSETS_DIR) + "/DefaultMaster.json");
    std::stringstream text;
    text << file.rdbuf();
    std::vector<MasterMode> modes;
    json::Read(json::ParseUntrusted(text.str()).at("Blocks_MasterMode"), modes);
    // The checks below go by position, so a shorter list has to stop the test before it is
    // indexed.
    ASSERT_EQ(modes.size(), 5u);
    EXPECT_EQ(modes[1].id, "border");
    EXPECT_EQ(modes[1].Shape, Shape::QUAD);
    EXPECT_EQ(modes[3].Timer.reset, TimerReset::RenewBlock);
    EXPECT_EQ(modes[3].Timer.sec, 20);
    ASSERT_TRUE(modes[2].Revive.has_value());
    EXPECT_EQ(modes[2].Revive->count, 1);
    // The daily challenge plays as classic does: untimed, one revive.
    EXPECT_EQ(modes[4].id, "daily");
    EXPECT_FALSE(modes[4].Timer.enable);
    ASSERT_TRUE(modes[4].Revive.has_value());
    EXPECT_EQ(modes[4].Revive->count, modes[0].Revive->count);
}

TEST(RecordsTest, ModeDefaultsAndEnumerationNames) {
    // Easy, Medium, Hard and Revive are left out of the text; the checks on them show what a
    // record holds when its keys are absent.
    auto mode = json::To<MasterMode>(R"({"id":"x","Shape":"QUAD","Timer":{"reset":"Collect"}})");
    EXPECT_EQ(mode.Easy, 100);
    EXPECT_EQ(mode.Medium, 150);
    EXPECT_EQ(mode.Hard, 180);
    EXPECT_FALSE(mode.Revive.has_value());
    std::string text = json::ToJson(mode);
    EXPECT_NE(text.find(R"("Shape":"QUAD")"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("reset":"Collect")"), std::string::npos) << text;
    EXPECT_THROW(json::To<MasterMode>(R"({"Shape":"ROUND"})"), json::JsonError);
}

TEST(RecordsTest, GeometricRoundTripsThroughEncodeValues) {
    NextGeometric slot;
    slot.values = Pattern::b9_3;
    slot.shape = Shape::QUAD;
    slot.removed = true;
    std::string text = json::ToJson(slot);
    // The whole text is compared, so the order of the keys counts as well as their values.
    EXPECT_EQ(text, R"({"encodeValues":[[0,0,9],[0,0,9],[9,9,9]],"removed":true,"shape":"QUAD"})");
    auto read = json::To<NextGeometric>(text);
    EXPECT_EQ(read.values, Pattern::b9_3);
    EXPECT_TRUE(read.removed);
}

TEST(RecordsTest, MalformedGridsAreRejected) {
    // In turn: no rows at all, rows of two and one cells, a row without cells, and a cell value
    // out of range.
    for (const char* text : {R"({"encodeValues":[]})", R"({"encodeValues":[[1,2],[3]]})", R"({"encodeValues":[[]]})",
                             R"({"encodeValues":[[1,99]]})"}) {
        EXPECT_THROW(json::To<Geometric>(text), MalformedGridError) << text;
    }
}

TEST(RecordsTest, GameArgumentWithBackupRoundTrips) {
    GameArgument argument = GameArgument::Default();
    EXPECT_EQ(argument.modeId, "classic");
    EXPECT_FALSE(argument.tutorial || argument.howToPlay || argument.backup.has_value());
    LattisGame::RawData saved;
    saved.modeId = "border";
    saved.board.SetupBoard(Shape::QUAD);
    saved.nextGeometrics.resize(3);
    for (auto& slot : saved.nextGeometrics) slot.values = Pattern::b2;
    saved.score = 12;
    argument.backup = saved;
    auto read = json::To<GameArgument>(json::ToJson(argument));
    ASSERT_TRUE(read.backup.has_value());
    EXPECT_EQ(read.backup->board.values, saved.board.values);
    EXPECT_EQ(read.backup->nextGeometrics[2].values, Pattern::b2);
    EXPECT_EQ(read.backup->score, 12);
    // Renew drops the backup, so it has to come after the comparisons that read it.
    read.Renew();
    EXPECT_FALSE(read.backup.has_value());
}

}  // namespace
}  // namespace blocks::puzzle
