/*
 * Writes the course of simulated games to a file as JSON events. Each event method returns at once
 * while no file is open, so callers may report events without checking first. Otherwise it builds
 * an object with the event name, the game number and the state it was handed, and Write appends
 * that as one line.
 */
#include "sim/Trace.h"

namespace blocks::sim {

namespace {

json::Json Cells(const puzzle::Grid& grid) { return json::Json(grid.ToRows()); }

// Flags that are not set are logged as an empty array, so the field is present in every clear
// event.
json::Json FlagsOrEmpty(const std::optional<std::vector<bool>>& flags) {
    return flags ? json::Json(*flags) : json::Json::array();
}

}  // namespace

bool Trace::Open(const std::string& path) {
    // Truncates: an earlier log at the same path is lost.
    _file.open(path, std::ios::out | std::ios::trunc);
    return _file.is_open();
}

void Trace::Start(int game, const puzzle::MasterMode& mode) {
    if (!Enabled()) return;
    Write({{"event", "start"},
           {"game", game},
           {"mode", mode.id},
           {"shape", std::string(json::EnumName(mode.Shape))},
           {"thresholds", {mode.Easy, mode.Medium, mode.Hard}}});
}

void Trace::Deal(int game, const puzzle::LattisGame& state) {
    if (!Enabled()) return;
    json::Json pieces = json::Json::array();
    // The pieces are listed in slot order.
    for (const auto& slot : state.nextGeometrics) pieces.push_back(Cells(slot.values));
    Write({{"event", "deal"}, {"game", game}, {"score", state.score}, {"board", Cells(state.board.values)},
           {"pieces", pieces}});
}

void Trace::Place(int game, int slot, int x, int y, const puzzle::LattisGame& state) {
    if (!Enabled()) return;
    Write({{"event", "place"}, {"game", game}, {"slot", slot}, {"x", x}, {"y", y},
           {"board", Cells(state.board.values)}, {"score", state.score}});
}

void Trace::Clear(int game, const puzzle::CleanUpResult& result, const puzzle::LattisGame& state) {
    if (!Enabled()) return;
    Write({{"event", "clear"}, {"game", game}, {"board", Cells(state.board.values)},
           {"rows", FlagsOrEmpty(result.rows)}, {"columns", FlagsOrEmpty(result.colums)},
           {"rings", FlagsOrEmpty(result.quads)}, {"score", state.score}});
}

void Trace::End(int game, const puzzle::LattisGame& state, int moves) {
    if (!Enabled()) return;
    Write({{"event", "end"}, {"game", game}, {"reason", std::string(json::EnumName(state.ended))},
           {"score", state.score}, {"moves", moves}});
}

// Leaves the Enabled check to its callers. The newline does not flush, so the last events may
// still sit in the stream's buffer if the process dies.
void Trace::Write(const json::Json& event) { _file << json::Dump(event) << '\n'; }

}  // namespace blocks::sim
