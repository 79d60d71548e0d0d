/*
 * Places the active children in a centred grid and gives those with a RectTransform the cell size.
 * The setters store a value and run the same full layout.
 */
#include "platform/ui/GridLayout.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace blocks::platform {

void GridLayout::SetColumns(int columns) {
    _columns = std::max(1, columns);
    Apply();
}

void GridLayout::SetCellSize(Vec2 size) {
    _cellSize = size;
    Apply();
}

void GridLayout::SetSpacing(Vec2 spacing) {
    _spacing = spacing;
    Apply();
}

void GridLayout::Apply() {
    SceneObject& owner = Owner();
    int count = 0;
    for (std::size_t i = 0; i < owner.ChildCount(); ++i) count += owner.Child(i).ActiveSelf() ? 1 : 0;
    if (count == 0) return;
    // Fewer children than columns narrow the grid, so three children in a four-column layout are
    // still centred.
    int columns = std::min(std::max(1, _columns), count);
    // Rounds up: 7 children in 3 columns give (7 + 2) / 3 = 3 rows.
    int rows = (count + columns - 1) / columns;
    Vec2 pitch = _cellSize + _spacing;
    float width = columns * _cellSize.x + (columns - 1) * _spacing.x;
    float height = rows * _cellSize.y + (rows - 1) * _spacing.y;
    // Centre of the first cell: three columns of 100 with spacing 10 are 320 wide, so the centres
    // lie at -110, 0 and 110.
    float left = -width / 2 + _cellSize.x / 2;
    float top = height / 2 - _cellSize.y / 2;
    int index = 0;
    for (std::size_t i = 0; i < owner.ChildCount(); ++i) {
        SceneObject& child = owner.Child(i);
        if (!child.ActiveSelf()) continue;
        int column = index % columns;
        int row = index / columns;
        Vec3 at = child.LocalPosition();
        child.SetLocalPosition({left + column * pitch.x, top - row * pitch.y, at.z});
        if (auto* rect = child.GetComponent<RectTransform>()) rect->SetSize(_cellSize);
        ++index;
    }
}

}  // namespace blocks::platform
