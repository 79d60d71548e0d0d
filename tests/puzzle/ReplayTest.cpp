/*
 * Plays whole games without views and checks that Replay brings their records to the same score,
 * while altered records are refused with a reason. FirstFitPlayer drives a LattisGame by commands
 * and adds the points, DealLog collects the pieces dealt, and PlayWholeGame hands back the record
 * with the score. Player and log are attached before Initialized so that they hear the game from
 * its start. Both keep a reference to the game, so it has to outlive them.
 */
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "data/json/Json.h"
#include "puzzle/LattisGame.h"
#include "puzzle/Replay.h"

namespace blocks::puzzle {
namespace {

MasterMode ModeWithRevives(int revives, Shape shape = Shape::FULL) {
    MasterMode mode;
    mode.id = "test";
    mode.Shape = shape;
    // With no revives the optional is still filled, as {false, 0}, so tests with zero cover a mode
    // whose Revive is present but grants nothing.
    mode.Revive = puzzle::Revive{revives > 0, revives};
    return mode;
}

// Drives a game without views the way the game screen does: the points of each placement and
// clear are written into the game before the next deal reads them. Places the first piece
// that fits, in slot, row, column order, and takes revives while it has some.
class FirstFitPlayer : private IGameListener {
public:
    // The game is given a pointer to this object, and the destructor takes it back. Declare the
    // player after its game, so that it is destroyed first and the game is still there to remove
    // it from.
    explicit FirstFitPlayer(LattisGame& game, int revives = 0) : _game(game), _revives(revives) {
        _game.AddListener(this);
    }
    ~FirstFitPlayer() override { _game.RemoveListener(this); }

    // Plays until the end or until `moves` more placements are made; answers the placements.
    int Play(int moves = 1 << 30) {
        int made = 0;
        while (_game.CurrentState() != _game.end.get()) {
            // Revives are answered before the move limit is checked and do not count as
            // placements. Play therefore never returns while the game waits in revive, even when
            // the last allowed placement led there.
            if (_game.CurrentState() == _game.revive.get()) {
                // The command is built before the count drops: with one revive left it carries
                // true and leaves zero, and the next one carries false.
                ReviveCommand revive(_revives > 0);
                if (_revives > 0) --_revives;
                _game.Execute(revive);
                continue;
            }
            if (made == moves) break;
            PlaceFirstFit();
            ++made;
        }
        return made;
    }

private:
    void PlaceFirstFit() {
        for (int slot = 0; slot < 3; ++slot) {
            const NextGeometric& piece = _game.nextGeometrics[slot];
            if (piece.removed) continue;
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    if (!_game.board.CanInsert(piece, x, y)) continue;
                    // The score is worked out while the slot still holds this piece, since piece
                    // is a reference into the game and Execute may change what it refers to. For
                    // the same reason the method returns right after Execute.
                    _game.score += PlacementScore(piece.values);
                    InsertCommand insert(slot, x, y);
                    _game.Execute(insert);
                    return;
                }
            }
        }
        FAIL() << "the game waits in playing with no piece that fits";
    }
    void OnInitialized(IGame&) override {}
    void OnStateEnter(IGame&, IState&) override {}
    void OnStateUpdate(IGame&, IState&) override {}
    void OnStateFinish(IGame&, IState& state, const StateArgs& args) override {
        // States are told apart by address. The first argument of cleanUp must hold exactly a
        // CleanUpResult, because std::any_cast throws on any other type.
        if (&state == _game.cleanUp.get()) _game.score += std::any_cast<CleanUpResult>(args.at(0)).GetScore();
    }
    void OnExecute(IGame&, ICommand&) override {}

    LattisGame& _game;
    int _revives;
};

// The deals a game shows from its start: every slot grid at every entry into playing.
class DealLog : private IGameListener {
public:
    explicit DealLog(LattisGame& game) : _game(game) { _game.AddListener(this); }
    ~DealLog() override { _game.RemoveListener(this); }
    std::vector<Grid> deals;

private:
    void OnInitialized(IGame&) override {}
    void OnStateEnter(IGame&, IState&) override {}
    void OnStateUpdate(IGame&, IState&) override {}
    void OnStateFinish(IGame&, IState& state, const StateArgs&) override {
        // The slots are read when addGeometric finishes, so each deal appends its grids in slot
        // order and two logs can be compared entry by entry.
        if (&state != _game.addGeometric.get()) return;
        for (const NextGeometric& slot : _game.nextGeometrics) deals.push_back(slot.values);
    }
    void OnExecute(IGame&, ICommand&) override {}
    LattisGame& _game;
};

struct PlayedGame {
    GameRecord record;
    int score = 0;
};

// Mode and seed are set before Initialized, so the game starts with both. The record and score are
// copied out because the game ends with this function.
PlayedGame PlayWholeGame(const MasterMode& mode, std::uint64_t seed, int revives) {
    LattisGame game;
    game.masterMode = mode;
    game.Seed(seed);
    FirstFitPlayer player(game, revives);
    game.Initialized();
    player.Play();
    return {game.record, game.score};
}

TEST(ReplayTest, PlayedGamesReplayToTheirScore) {
    for (const Shape shape : {Shape::FULL, Shape::QUAD}) {
        for (std::uint64_t seed : {1u, 77u, 4242u}) {
            SCOPED_TRACE(testing::Message() << "shape " << static_cast<int>(shape) << " seed " << seed);
            const MasterMode mode = ModeWithRevives(2, shape);
            const PlayedGame played = PlayWholeGame(mode, seed, 2);
            // Guards the test itself: a game that ended without using both revives would leave
            // their replay unchecked.
            ASSERT_EQ(played.record.revives.size(), 2u);
            const ReplayResult replayed = Replay(mode, played.record);
            // The refusal is dereferenced only when the check fails, which is exactly when it
            // holds a text.
            ASSERT_FALSE(replayed.refusal) << *replayed.refusal;
            EXPECT_EQ(replayed.score, played.score);
            EXPECT_EQ(replayed.placements, static_cast<int>(played.record.MoveCount()));
            EXPECT_TRUE(replayed.over);
        }
    }
}

// A move in the record as text "slot x y" at position `index`.
void SetMove(GameRecord& record, size_t index, int slot, int x, int y) {
    // A move takes three characters, so index 2 covers characters 6 to 8. Slot, x and y must be
    // single digits, or the moves after this one would shift.
    record.moves.replace(index * 3, 3, std::to_string(slot) + std::to_string(x) + std::to_string(y));
}

struct TamperCase {
    const char* name;
    std::function<void(GameRecord&)> tamper;
    const char* reason;  // a part of the refusal
    // GoogleTest finds this by its name and prints the case's name instead of its bytes.
    friend void PrintTo(const TamperCase& tamperCase, std::ostream* out) { *out << tamperCase.name; }
};

class TamperedReplayTest : public testing::TestWithParam<TamperCase> {};

TEST_P(TamperedReplayTest, IsRefusedWithTheReason) {
    const MasterMode mode = ModeWithRevives(1);
    PlayedGame played = PlayWholeGame(mode, 99, 1);
    // The tamper functions reach into revives[0], revives.back() and the first two moves, so the
    // record must have these before it is altered.
    ASSERT_EQ(played.record.revives.size(), 1u);
    ASSERT_GT(played.record.MoveCount(), 10u);
    GetParam().tamper(played.record);
    const ReplayResult replayed = Replay(mode, played.record);
    ASSERT_TRUE(replayed.refusal) << "replayed to " << replayed.score;
    EXPECT_NE(replayed.refusal->find(GetParam().reason), std::string::npos) << *replayed.refusal;
}

// Take moves that begin 000123. OntoAnOccupiedCell keeps slot 1 but copies the first cell, giving
// 000100; APieceAlreadyPlaced copies the slot, giving 000023. APartOfAMove leaves a length that is
// not a multiple of three. AMoveAfterTheEnd removes the revive but keeps the moves that followed
// it. Each case expects its own reason, so a record refused on other grounds fails the test.
INSTANTIATE_TEST_SUITE_P(
    Records, TamperedReplayTest,
    testing::Values(
        // The first piece goes to the top-left corner: the second placement there overlaps it.
        TamperCase{"OntoAnOccupiedCell", [](GameRecord& r) { r.moves.replace(3, 3, std::string(1, r.moves[3]) + r.moves.substr(1, 2)); },
                   "does not fit"},
        TamperCase{"APieceAlreadyPlaced", [](GameRecord& r) { r.moves[3] = r.moves[0]; }, "no longer in the tray"},
        TamperCase{"ASlotOutsideTheTray", [](GameRecord& r) { SetMove(r, 0, 3, 0, 0); }, "not a slot and a cell"},
        TamperCase{"ACellOutsideTheBoard", [](GameRecord& r) { r.moves[1] = '8'; }, "not a slot and a cell"},
        TamperCase{"AnExtraRevive", [](GameRecord& r) { r.revives.push_back(r.revives.back()); }, "more revives than"},
        TamperCase{"AReviveWhilePiecesFit", [](GameRecord& r) { r.revives[0] = 2; }, "still fitted"},
        TamperCase{"AMoveAfterTheEnd", [](GameRecord& r) { r.revives.clear(); }, "after the game ended"},
        TamperCase{"APartOfAMove", [](GameRecord& r) { r.moves.pop_back(); }, "whole placements"}),
    [](const testing::TestParamInfo<TamperCase>& info) { return std::string(info.param.name); });

TEST(ReplayTest, AModeWithoutRevivesRefusesAnyRevive) {
    MasterMode mode = ModeWithRevives(0);
    // The record is played under a mode with one revive and replayed under a mode with none, so
    // the refusal comes from the mode and not from a damaged record.
    PlayedGame played = PlayWholeGame(ModeWithRevives(1), 5, 1);
    const ReplayResult replayed = Replay(mode, played.record);
    ASSERT_TRUE(replayed.refusal);
    EXPECT_NE(replayed.refusal->find("more revives than"), std::string::npos);
}

// A game saved, its process killed and the save reopened goes on with the deals the game
// would have had without the break, and its record still replays to its score.
TEST(ReplayTest, AReopenedSavedGameKeepsItsDealsAndItsRecord) {
    const MasterMode mode = ModeWithRevives(1);
    constexpr std::uint64_t kSeed = 2024;

    LattisGame whole;
    whole.masterMode = mode;
    whole.Seed(kSeed);
    DealLog wholeDeals(whole);
    FirstFitPlayer wholePlayer(whole, 1);
    whole.Initialized();
    wholePlayer.Play();

    // Only this text and the list of deals leave the block below. The first game, its player and
    // its log are destroyed there, so the reopened game can take nothing from them.
    std::string saved;
    std::vector<Grid> dealsBeforeTheBreak;
    {
        LattisGame first;
        first.masterMode = mode;
        first.Seed(kSeed);
        DealLog deals(first);
        FirstFitPlayer player(first, 1);
        first.Initialized();
        player.Play(23);
        // The break must fall in the middle of play; a seed whose game ended within 23 placements
        // would leave nothing to go on with.
        ASSERT_EQ(first.CurrentState(), first.playing.get());
        LattisGame::RawData snapshot;
        snapshot.Copy(first);
        saved = json::ToJson(snapshot);
        dealsBeforeTheBreak = deals.deals;
    }

    LattisGame reopened;  // a seed of its own, as any new game object has
    reopened.masterMode = mode;
    DealLog deals(reopened);
    FirstFitPlayer player(reopened, 1);
    reopened.Initialized();
    // Initialized has already dealt from the reopened game's own seed. Those deals are dropped, so
    // that the log holds just what is dealt after Fill puts the saved state in.
    deals.deals.clear();
    json::To<LattisGame::RawData>(saved).Fill(reopened);
    ASSERT_TRUE(reopened.recorded);
    player.Play();

    std::vector<Grid> joined = dealsBeforeTheBreak;
    joined.insert(joined.end(), deals.deals.begin(), deals.deals.end());
    // Compares order and length too: a tray dealt again on reopening would show as extra entries,
    // a skipped one as missing.
    EXPECT_EQ(joined, wholeDeals.deals);
    EXPECT_EQ(reopened.score, whole.score);
    EXPECT_EQ(reopened.record.moves, whole.record.moves);
    const ReplayResult replayed = Replay(mode, reopened.record);
    ASSERT_FALSE(replayed.refusal) << *replayed.refusal;
    EXPECT_EQ(replayed.score, reopened.score);
}

TEST(ReplayTest, ASaveWithoutARecordOrNotFollowingItOpensUnrecorded) {
    const MasterMode mode = ModeWithRevives(1);
    LattisGame first;
    first.masterMode = mode;
    FirstFitPlayer player(first);
    first.Initialized();
    player.Play(5);
    LattisGame::RawData snapshot;
    snapshot.Copy(first);

    // Two saves that cannot be proved by a record: old has none, and edited claims one point more
    // than its moves earned, say 41 where they give 40.
    LattisGame::RawData old = snapshot;
    old.record.reset();
    LattisGame::RawData edited = snapshot;
    edited.score += 1;
    for (const LattisGame::RawData* save : {&old, &edited}) {
        LattisGame reopened;
        reopened.masterMode = mode;
        FirstFitPlayer goOn(reopened);
        reopened.Initialized();
        save->Fill(reopened);
        // Such a save still opens with its own score, only unrecorded. The placements below show
        // that this lasts: the next snapshot carries no record either.
        EXPECT_FALSE(reopened.recorded);
        EXPECT_EQ(reopened.score, save->score);
        goOn.Play(3);
        LattisGame::RawData again;
        again.Copy(reopened);
        EXPECT_FALSE(again.record);
    }
}

}  // namespace
}  // namespace blocks::puzzle
