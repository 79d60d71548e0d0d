/*
 * Shows a puzzle grid as cell views taken from a pool, and turns a dragged piece's position into a
 * board cell. `_views` holds the cells row by row from the top, so an index and an (x, y) pair
 * convert through the width. `_blocks` points to the caller's grid: Insert and SetValueAt work on
 * that grid without touching the views, which take up its values in Refesh. Setup binds the grid
 * and matches the number of views to it, so it comes before the other grid operations.
 */
#include "board_view/BlockView.h"

#include <algorithm>
#include <string>

#include "board_view/BlockDraggable.h"
#include "board_view/UnitView.h"
#include "gui/Pool.h"
#include "log/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/GridLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/ObjectTweens.h"
#include "platform/ui/RectTransform.h"
#include "puzzle/BlockExtension.h"
#include "puzzle/Logic.h"

namespace blocks::board_view {

using platform::SceneObject;
using platform::Vec3;

void BlockView::OnCreate() { GridObject(); }

// Finds or creates the child on first use, so Setup and ApplyLayout do not depend on OnCreate
// having run.
SceneObject& BlockView::GridObject() {
    if (!_grid) {
        _grid = Owner().Find("Grid");
        if (!_grid) _grid = &Owner().CreateChild("Grid");
        _layout = _grid->GetComponent<platform::GridLayout>();
        if (!_layout) _layout = &_grid->AddComponent<platform::GridLayout>();
    }
    return *_grid;
}

bool BlockView::IsShowing() const { return Owner().ActiveSelf(); }

void BlockView::Setup(puzzle::Grid& units) {
    // Only the address is kept, so the grid must outlive this view or be replaced first.
    _blocks = &units;
    const std::size_t wanted = static_cast<std::size_t>(Width() * Height());
    SceneObject& grid = GridObject();
    while (_views.size() < wanted && _pool) {
        UnitView* view = _pool->GetObject<UnitView>();
        // An exhausted pool leaves fewer views than cells, which is why other loops go by
        // `_views.size()` or check for null.
        if (!view) break;
        _views.push_back(view);
        SceneObject& cell = view->Owner();
        cell.SetName("[" + std::to_string(_views.size()) + "]");
        cell.SetParent(grid, false);
        cell.SetAsLastSibling();
        view->ShowEmptySquare(_showsEmptyCells);
    }
    while (_views.size() > wanted) {
        UnitView* surplus = _views.back();
        _views.pop_back();
        // Undo the font colour before pooling, since the cell may next serve another block.
        surplus->RestoreFontColor();
        _pool->Recycle(*surplus);
    }
    ApplyLayout();
    Refesh();
}

void BlockView::TintRings(bool rings) {
    const int width = Width(), height = Height();
    for (std::size_t i = 0; i < _views.size(); ++i) {
        const int x = static_cast<int>(i) % width;
        const int y = static_cast<int>(i) / width;
        // The ring is the distance to the nearest edge, and odd rings are tinted. On a 9 by 9
        // board (0, 4) is ring 0 and plain, (1, 4) is ring 1 and tinted, and the centre (4, 4) is
        // ring 4 and plain.
        const int ring = std::min({x, y, width - 1 - x, height - 1 - y});
        _views[i]->SetRingTint(rings && ring % 2 == 1);
    }
}

void BlockView::Refesh() {
    const int width = Width();
    for (std::size_t i = 0; i < _views.size(); ++i) {
        // Row by row: with a width of 3, index 5 is x 2, y 1.
        const int x = static_cast<int>(i) % width;
        const int y = static_cast<int>(i) / width;
        if (y < Height()) _views[i]->SetUnit(_blocks->At(x, y));
    }
}

// Neither adds nor recycles views and leaves the layout alone, so the new grid should have the
// same size; a different size needs Setup.
void BlockView::ChangeUnits(puzzle::Grid& units) {
    _blocks = &units;
    Refesh();
}

void BlockView::ChangeCellSize(float cellSize, float spacing, float time) {
    if (!GetScene()) {
        // Not in a scene yet (a template being built): nothing animates there.
        ForceCellSize(cellSize, spacing);
        return;
    }
    // Start from the size reached so far, so a change that interrupts another continues without a
    // jump.
    const float fromSize = _cellSize;
    const float fromSpacing = _spacing;
    auto step = [this, fromSize, fromSpacing, cellSize, spacing](float t) {
        _cellSize = platform::Lerp(fromSize, cellSize, t);
        _spacing = platform::Lerp(fromSpacing, spacing, t);
        ApplyLayout();
    };
    // A new size change replaces a running one, so a piece that is returning and then dealt
    // again does not carry the old change on into its appear animation.
    if (_sizeTween.IsActive()) _sizeTween.Kill();
    _sizeTween = platform::TweenValue(*this, Owner(), 0, 1, std::max(time, 0.0f), step).SetEase(platform::Ease::Linear);
}

void BlockView::ForceCellSize(float cellSize, float spacing) {
    // A tween left running would overwrite the forced size on its next step.
    if (_sizeTween.IsActive()) _sizeTween.Kill();
    _cellSize = cellSize;
    _spacing = spacing;
    ApplyLayout();
}

void BlockView::ApplyLayout() {
    GridObject();
    _layout->SetColumns(Width());
    _layout->SetCellSize({_cellSize, _cellSize});
    _layout->SetSpacing({_spacing, _spacing});
}

// Grows the piece from its current cell size, which is kHide after Hide. Touches that Hide
// switched off stay off until SetEnable is called on the draggable.
void BlockView::Show() {
    Owner().SetLocalScale(1);
    ChangeCellSize(kSmall, 0.2f);
}

void BlockView::Hide() {
    // A hidden piece takes no touches (a graphic scaled to nothing must not catch pointers).
    if (_draggable) {
        _draggable->SetEnable(false);
        _draggable->StopMoving();
    }
    Owner().SetLocalPosition({});
    Owner().SetLocalScale(0);
    ChangeCellSize(kHide, 0);
}

void BlockView::StartAtPosition() { Owner().SetLocalPosition({}); }

void BlockView::Return() {
    if (_draggable) _draggable->Return();
}

// A negative time sets the colour at once; otherwise it fades. With `loop` it swings back and
// forth without end, until Normal or another Gray kills the tween.
void BlockView::Gray(float time, bool loop) {
    for (UnitView* view : _views) {
        platform::Image* front = view->Front();
        if (!front) continue;
        platform::KillTweens(*front);
        if (time < 0) {
            front->color = view->Gray;
            continue;
        }
        auto tween = platform::TweenColor(*front, view->Gray, time);
        if (loop) tween.SetLoops(-1, platform::LoopType::Yoyo);
    }
}

void BlockView::Normal() {
    for (UnitView* view : _views) {
        // Kill the fade first, or it would go on colouring the restored block.
        if (platform::Image* front = view->Front()) platform::KillTweens(*front);
        view->NewBlock();
    }
}

// Greys one row at a time from the top. The wait also follows the last row, so nine rows take
// about 0.9 seconds.
platform::Routine BlockView::OutOfMoveAnim() {
    for (int y = 0; y < Height(); ++y) {
        for (UnitView* view : ViewsAtRow(y)) {
            if (platform::Image* front = view->Front()) front->color = view->Gray;
        }
        co_await platform::WaitSeconds{0.1};
    }
}

bool BlockView::CanInsert(const BlockView& piece) const {
    if (piece._views.empty()) return false;
    int x = -1, y = -1;
    SnapOf(piece, x, y);
    // SnapPosition reports a coordinate outside its range as -1; refuse that before asking the
    // puzzle logic.
    if (x < 0 || y < 0) return false;
    return puzzle::Logic::CanInsert(*_blocks, *piece._blocks, x, y);
}

// Works out the cell again from the piece's present position and does not check it, so call this
// only after CanInsert has accepted the piece, and before the piece moves.
void BlockView::Insert(const BlockView& piece) {
    if (piece._views.empty()) return;
    int x = -1, y = -1;
    SnapOf(piece, x, y);
    puzzle::Logic::Insert(*_blocks, *piece._blocks, x, y);
}

void BlockView::Collect(std::vector<bool>& colums, std::vector<bool>& rows) {
    puzzle::Logic::Collect(*_blocks, colums, rows);
}

// Gathers the views of every full row, column and quad. A cell lying in two of them is listed
// twice: row 0 and column 0 of a 9 by 9 board give 18 entries, with (0, 0) among them twice. Each
// list is dereferenced only when its count is above zero.
std::vector<UnitView*> BlockView::FindBlock(const puzzle::CleanUpResult& cleanUp) const {
    std::vector<UnitView*> found;
    auto appendAll = [&found](const std::vector<UnitView*>& views) { found.insert(found.end(), views.begin(), views.end()); };
    if (cleanUp.NumRowFull() > 0) {
        for (std::size_t row = 0; row < cleanUp.rows->size(); ++row) {
            if ((*cleanUp.rows)[row]) appendAll(ViewsAtRow(static_cast<int>(row)));
        }
    }
    if (cleanUp.NumColFull() > 0) {
        for (std::size_t column = 0; column < cleanUp.colums->size(); ++column) {
            if ((*cleanUp.colums)[column]) appendAll(ViewsAtCol(static_cast<int>(column)));
        }
    }
    if (cleanUp.NumQuadFull() > 0) {
        for (std::size_t quad = 0; quad < cleanUp.quads->size(); ++quad) {
            if (!(*cleanUp.quads)[quad]) continue;
            puzzle::Logic::BlocksInQuad(static_cast<int>(quad), [&](int x, int y) {
                if (UnitView* view = ViewAt(x, y)) found.push_back(view);
            });
        }
    }
    return found;
}

// Empties the views only; the values in the grid are not changed here.
void BlockView::AnimCollect(const std::vector<UnitView*>& views) {
    for (UnitView* view : views) view->SetUnit(0);
}

// Takes a position relative to the grid's centre, with y pointing up while rows count downwards.
// With pitch 100 on a 9 by 9 board, (120, 250) gives column 570 / 100 = 5 and 700 / 100 = 7 from
// the bottom, which is row 8 - 7 = 1.
void BlockView::SnapPosition(Vec3 position, int& x, int& y) const {
    const float pitch = Pitch();
    const int width = Width();
    const int height = Height();
    const int column = static_cast<int>((pitch * width / 2 + position.x) / pitch);
    x = column >= 0 && column <= width ? column : -1;
    const int fromBottom = static_cast<int>((pitch * height / 2 + position.y) / pitch);
    y = fromBottom >= 0 && fromBottom <= height ? height - 1 - fromBottom : -1;
}

void BlockView::SnapOf(const BlockView& piece, int& x, int& y) const {
    x = y = -1;
    if (piece._views.empty() || !_grid) return;
    // The piece's first cell stands for the whole piece. Converting it to the grid's local space
    // accounts for the board's own position and scale.
    Vec3 reference = _grid->InverseTransformPoint(piece._views.front()->Owner().WorldPosition());
    SnapPosition({reference.x, reference.y, 0}, x, y);
}

// The reverse of SnapPosition: with pitch 100 and width 9, cell (5, 1) has its centre at local
// (100, 300), which snaps back to (5, 1). The width serves as the side on both axes, so the board
// must be square.
Vec3 BlockView::CellCenterWorld(int x, int y) const {
    const float pitch = Pitch();
    const float side = static_cast<float>(Width());
    Vec3 local{pitch * (x + 0.5f) - pitch * side / 2, -(pitch * (y + 0.5f) - pitch * side / 2), 0};
    return _grid ? _grid->TransformPoint(local) : Owner().TransformPoint(local);
}

void BlockView::SnapBlock(BlockView& snapBlock, int x, int y) const {
    // At once rather than on the next tween step, so the first cell is measured at its final pitch.
    snapBlock.ForceCellSize(kNormal);
    if (snapBlock._views.empty()) return;
    Vec3 target = CellCenterWorld(x, y);
    Vec3 first = snapBlock._views.front()->Owner().WorldPosition();
    SceneObject& moved = snapBlock.Owner();
    Vec3 at = moved.WorldPosition();
    // Moves the whole block by the gap between its first cell and the target, keeping its depth.
    moved.SetWorldPosition({at.x + target.x - first.x, at.y + target.y - first.y, at.z});
}

// Parks the block far above the scene's origin, leaving its scale and active state alone.
void BlockView::SnapHide() { Owner().SetWorldPosition(Vec3::Up() * 3000); }

int BlockView::Count() const {
    int count = 0;
    for (int y = 0; y < Height(); ++y) {
        for (int x = 0; x < Width(); ++x) count += _blocks->At(x, y) > 0 ? 1 : 0;
    }
    return count;
}

// Searches row by row from the top; 0 means that the block has no filled cell.
std::int32_t BlockView::FirstValue() const {
    for (int y = 0; y < Height(); ++y) {
        for (int x = 0; x < Width(); ++x) {
            if (_blocks->At(x, y) > 0) return _blocks->At(x, y);
        }
    }
    return 0;
}

std::int32_t BlockView::GetValueAt(int x, int y) const { return puzzle::Logic::GetValueAt(*_blocks, x, y); }
void BlockView::SetValueAt(int x, int y, std::int32_t value) { puzzle::Logic::SetValueAt(*_blocks, x, y, value); }
// With a width of 9, index 12 is x 3, y 1.
void BlockView::SetValueAtIdx(int idx, std::int32_t value) { SetValueAt(idx % Width(), idx / Width(), value); }

UnitView* BlockView::ViewAt(int x, int y) const {
    // A negative sum becomes a huge unsigned index and fails the bound check. Keep x below the
    // width: x 9 in row 0 of a nine-wide board would give the first cell of row 1.
    const std::size_t index = static_cast<std::size_t>(x + y * Width());
    return x >= 0 && index < _views.size() ? _views[index] : nullptr;
}

// Skips cells without a view, so the result may be shorter than the width; ViewsAtCol does the
// same for a column.
std::vector<UnitView*> BlockView::ViewsAtRow(int y) const {
    std::vector<UnitView*> row;
    for (int x = 0; x < Width(); ++x) {
        if (UnitView* view = ViewAt(x, y)) row.push_back(view);
    }
    return row;
}

std::vector<UnitView*> BlockView::ViewsAtCol(int x) const {
    std::vector<UnitView*> column;
    for (int y = 0; y < Height(); ++y) {
        if (UnitView* view = ViewAt(x, y)) column.push_back(view);
    }
    return column;
}

void BlockView::Test() const { log::Info("Width  {0} -- Height {1}", Width(), Height()); }

}  // namespace blocks::board_view
