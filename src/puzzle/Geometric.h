#pragma once
// The board and piece holders and the report of one clear; plain records with a JSON form.
#include <optional>
#include <vector>

#include "data/json/Json.h"
#include "puzzle/Grid.h"
#include "puzzle/Shape.h"

namespace blocks::puzzle {

// A grid with its shape: the board, and (through NextGeometric) a dealt piece.
struct Geometric {
    Grid values;           // not part of the JSON form; encodeValues carries it
    Rows encodeValues;     // rebuilt from values just before encoding
    puzzle::Shape shape = puzzle::Shape::FULL;

    Geometric() = default;
    Geometric(const Geometric&) = default;
    Geometric& operator=(const Geometric&) = default;
    Geometric(Geometric&&) = default;
    Geometric& operator=(Geometric&&) = default;
    virtual ~Geometric() = default;

    bool CanInsert(const Geometric& other, int x, int y) const;
    void Insert(const Geometric& other, int x, int y);
    void Collect(std::vector<bool>& colums, std::vector<bool>& rows);
    void CollectQuad(std::vector<bool>& quads);
    // Lengths of the first and the second dimension; used on the square board only.
    int Width() const { return values.Rows(); }
    int Height() const { return values.Columns(); }

    // A new empty 8 x 8 board; QUAD blocks the centre 2 x 2.
    void SetupBoard(puzzle::Shape boardShape);
    void SetupQuad();
    void SetupFill() {}

    // Copies shape and an independent copy of the grid.
    virtual void Copy(const Geometric& source);

    // Each hook rebuilds its target completely, so both may run more than once.
    void BeforeEncode();
    // Throws MalformedGridError for no rows, ragged rows or cells outside -1 .. 9.
    void AfterDecode();

    BLOCKS_JSON_FIELDS(encodeValues, shape)
};

// One of the three piece slots of a game.
struct NextGeometric : Geometric {
    bool removed = false;  // no piece to play: placed, never dealt, or emptied by a revive

    // The source must be a NextGeometric too (InvalidCastError otherwise).
    void Copy(const Geometric& source) override;

    BLOCKS_JSON_FIELDS_WITH_BASE(Geometric, removed)
};

// What one clear removed. Arrays of the other board shape stay absent.
struct CleanUpResult {
    std::optional<std::vector<bool>> colums;
    std::optional<std::vector<bool>> rows;
    std::optional<std::vector<bool>> quads;

    static int Count(const std::optional<std::vector<bool>>& flags);
    int NumColFull() const { return Count(colums); }
    int NumRowFull() const { return Count(rows); }
    int NumQuadFull() const { return Count(quads); }
    bool HasCollectBlock() const { return NumColFull() > 0 || NumRowFull() > 0 || NumQuadFull() > 0; }
    int GetScore() const { return 32 * NumQuadFull() + 8 * (NumColFull() + NumRowFull()); }

    BLOCKS_JSON_FIELDS(colums, rows, quads)
};

}  // namespace blocks::puzzle
