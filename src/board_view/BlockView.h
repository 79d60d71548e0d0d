#pragma once
// A grid of cells on screen: the board, a waiting piece or the snap piece. It shows a value
// grid it does not own (the board's is the game's own), lays its pooled cell views out in rows
// centred on its origin (a grid layout), animates its cell size and spacing, and maps points to board cells.
#include <cstdint>
#include <vector>

#include "base/BaseBehaviour.h"
#include "platform/core/Math.h"
#include "platform/routine/Routine.h"
#include "platform/tween/Tween.h"
#include "puzzle/Geometric.h"
#include "puzzle/Grid.h"

namespace blocks::gui {
class Pool;
}
namespace blocks::platform {
class GridLayout;
}

namespace blocks::board_view {

class BlockDraggable;
class UnitView;

struct CellPreset {
    float cellSize;
    float spacing;
    constexpr float Pitch() const { return cellSize + spacing; }
};

class BlockView : public base::BaseBehaviour {
public:
    static constexpr CellPreset kSmall{40, 2};      // a waiting piece in its slot
    static constexpr CellPreset kDragging{56, 14};  // a piece under the finger: the board's pitch
    static constexpr CellPreset kNormal{68, 2};     // the board and the snap piece
    static constexpr CellPreset kHide{20, 23};      // where a piece's appear animation starts

    // Configuration by the game view template.
    void SetPool(gui::Pool& pool) { _pool = &pool; }
    void SetDraggable(BlockDraggable* draggable) { _draggable = draggable; }
    BlockDraggable* Draggable() const { return _draggable; }
    // The board shows empty cells as squares; pieces leave them blank.
    void SetShowsEmptyCells(bool shows) { _showsEmptyCells = shows; }
    // With `rings`, empty cells of every other square ring (counted from the edge) take the
    // ring tint; without, all empty cells look alike.
    void TintRings(bool rings);

    const std::vector<UnitView*>& Views() const { return _views; }
    const puzzle::Grid& Blocks() const { return *_blocks; }
    puzzle::Grid& Blocks() { return *_blocks; }
    int Width() const { return _blocks->Columns(); }
    int Height() const { return _blocks->Rows(); }
    bool IsShowing() const;

    // Binds the grid, matches the cell views to its size through the pool, and refreshes.
    void Setup(puzzle::Grid& units);
    // Binds the view's own grid again, so nothing refers to a game that is being replaced.
    void Unbind() { _blocks = &_ownBlocks; }
    void Refesh();
    void ChangeUnits(puzzle::Grid& units);

    float CellSize() const { return _cellSize; }
    float Spacing() const { return _spacing; }
    float Pitch() const { return _cellSize + _spacing; }
    // Animates cell size and spacing linearly, replacing a running change; a time of 0 or less
    // lands on the next tween step.
    void ChangeCellSize(float cellSize, float spacing, float time);
    void ChangeCellSize(CellPreset preset, float time) { ChangeCellSize(preset.cellSize, preset.spacing, time); }
    void ForceCellSize(float cellSize, float spacing);
    void ForceCellSize(CellPreset preset) { ForceCellSize(preset.cellSize, preset.spacing); }

    void Show();
    void Hide();
    void StartAtPosition();
    void Return();

    void Gray(float time, bool loop);
    void Normal();
    // Each row from the top turns grey, 0.1 s apart.
    platform::Routine OutOfMoveAnim();

    // --- the board ---
    bool CanInsert(const BlockView& piece) const;
    void Insert(const BlockView& piece);
    void Collect(std::vector<bool>& colums, std::vector<bool>& rows);
    // The cell views a clear removes; a cell of two cleared lines is listed twice.
    std::vector<UnitView*> FindBlock(const puzzle::CleanUpResult& cleanUp) const;
    void AnimCollect(const std::vector<UnitView*>& views);
    // A point of the board's plane (from its centre, y up) to a cell; -1 when off the board.
    void SnapPosition(platform::Vec3 position, int& x, int& y) const;
    // The cell under a piece's reference point (its first cell view).
    void SnapOf(const BlockView& piece, int& x, int& y) const;
    void SnapBlock(BlockView& snapBlock, int x, int y) const;
    // World position of the centre of cell (x, y).
    platform::Vec3 CellCenterWorld(int x, int y) const;
    // Moves this view out of sight.
    void SnapHide();

    int Count() const;
    std::int32_t FirstValue() const;
    std::int32_t GetValueAt(int x, int y) const;
    void SetValueAt(int x, int y, std::int32_t value);
    void SetValueAtIdx(int idx, std::int32_t value);
    UnitView* ViewAt(int x, int y) const;
    std::vector<UnitView*> ViewsAtRow(int y) const;
    std::vector<UnitView*> ViewsAtCol(int x) const;
    void Test() const;

    // The object the cells are laid out under.
    platform::SceneObject& GridObject();

protected:
    void OnCreate() override;

private:
    void ApplyLayout();

    gui::Pool* _pool = nullptr;
    BlockDraggable* _draggable = nullptr;
    platform::SceneObject* _grid = nullptr;
    platform::GridLayout* _layout = nullptr;
    std::vector<UnitView*> _views;
    puzzle::Grid _ownBlocks{{1, 0, 0, 0}, {1, 1, 1, 1}};
    puzzle::Grid* _blocks = &_ownBlocks;
    float _cellSize = kNormal.cellSize;
    float _spacing = kNormal.spacing;
    bool _showsEmptyCells = false;
    platform::Tween _sizeTween;
};

}  // namespace blocks::board_view
