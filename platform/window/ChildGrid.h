// An index of a window's children by where they are (cells of 32 pixels
// of the parent's client area), so that the children over a small area are
// found without walking them all. Children spanning many cells are kept in
// one list that every search reads.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/base/Geometry.h"

namespace window_system {

struct Window;

class ChildGrid {
public:
    // Files the child under its rectangle, kept in child->filedRect.
    void File(Window* child);
    void Unfile(Window* child);
    // Appends the children filed over area (parent client coordinates),
    // each once, in no particular order.
    void Collect(const RECT& area, std::vector<Window*>& out) const;
    // Whether area takes in every cell a child was ever filed in: the
    // children over it are then found as fast by walking them all.
    bool Spans(const RECT& area) const;

private:
    struct Cells {
        int left, top, right, bottom;  // inclusive cell numbers
        int64_t Count() const;
    };
    static Cells CellsOf(const RECT& rc);
    static uint64_t Key(int column, int row);
    static bool IsLarge(const Cells& cells);
    static void CollectFrom(const std::vector<Window*>& windows, uint64_t mark,
                            std::vector<Window*>& out);

    std::unordered_map<uint64_t, std::vector<Window*>> m_cells;
    std::vector<Window*> m_large;
    Cells m_extent{0, 0, -1, -1};  // every cell ever used
};

}  // namespace window_system
