#pragma once
// Lays the active children out in rows: a fixed column count, one cell size and one spacing,
// row-major from the top-left, the whole block centred on the object's origin. Changing a
// value lays out at once; the layout is also refreshed every frame (children come and go).
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace blocks::platform {

class GridLayout final : public Component {
public:
    GridLayout() = default;
    GridLayout(int columns, Vec2 cellSize, Vec2 spacing) : _columns(columns), _cellSize(cellSize), _spacing(spacing) {}

    int Columns() const { return _columns; }
    Vec2 CellSize() const { return _cellSize; }
    Vec2 Spacing() const { return _spacing; }
    void SetColumns(int columns);
    void SetCellSize(Vec2 size);
    void SetSpacing(Vec2 spacing);

    // Places the children now.
    void Apply();

protected:
    void OnLateUpdate(const FrameTime&) override { Apply(); }

private:
    int _columns = 1;
    Vec2 _cellSize{100, 100};
    Vec2 _spacing{0, 0};
};

}  // namespace blocks::platform
