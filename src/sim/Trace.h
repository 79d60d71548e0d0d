#pragma once
// The simulator's event log: one JSON object per line, written only when a file was given.
#include <fstream>
#include <string>

#include "data/json/Json.h"
#include "puzzle/LattisGame.h"

namespace blocks::sim {

class Trace {
public:
    Trace() = default;  // writes nothing
    // False when the file cannot be opened for writing.
    bool Open(const std::string& path);
    bool Enabled() const { return _file.is_open(); }

    void Start(int game, const puzzle::MasterMode& mode);
    void Deal(int game, const puzzle::LattisGame& state);
    void Place(int game, int slot, int x, int y, const puzzle::LattisGame& state);
    void Clear(int game, const puzzle::CleanUpResult& result, const puzzle::LattisGame& state);
    void End(int game, const puzzle::LattisGame& state, int moves);

private:
    void Write(const json::Json& event);

    std::ofstream _file;
};

}  // namespace blocks::sim
