/*
 * Narrows the search for a window's visible children over an area. A child's rectangle is turned
 * into 32-pixel cells and the child is listed under each of them, or in one separate list when it
 * covers too many. Linking a window files it and unlinking takes it out again, and between the two
 * the grid holds plain pointers it does not own. A search gathers candidates from the cells, drops
 * hidden, non-overlapping or too low ones, sorts the rest by z-order and returns them with their
 * rectangles moved into the coordinates of the area asked about.
 */
#include "platform/window/ChildGrid.h"

#include <algorithm>

#include "platform/window/WindowSystem.h"

namespace window_system {

namespace {

constexpr int kCellShift = 5;
constexpr int64_t kMostCells = 64;      // more make a child large
constexpr size_t kChildrenForGrid = 32;  // fewer are walked in order

bool IsEmptyRect(const RECT& rc) { return rc.right <= rc.left || rc.bottom <= rc.top; }

// One counter serves all grids, so a mark left on a window by an earlier search never equals the
// current one.
uint64_t NextQueryMark() {
    static uint64_t mark = 0;
    return ++mark;
}

// The last entry fills the gap, so the order changes; that is harmless because searches promise no
// order.
void RemoveOne(std::vector<Window*>& windows, Window* window) {
    auto found = std::find(windows.begin(), windows.end(), window);
    if (found == windows.end()) return;
    *found = windows.back();
    windows.pop_back();
}

}  // namespace

int64_t ChildGrid::Cells::Count() const {
    return (static_cast<int64_t>(right) - left + 1) * (static_cast<int64_t>(bottom) - top + 1);
}

// The right and bottom edges are exclusive, hence the - 1: a rectangle from 0 to 32 lies in cell 0
// alone. The shift rounds down, so x = -1 falls in cell -1, not 0. The rectangle must not be
// empty.
ChildGrid::Cells ChildGrid::CellsOf(const RECT& rc) {
    return Cells{rc.left >> kCellShift, rc.top >> kCellShift, (rc.right - 1) >> kCellShift,
                 (rc.bottom - 1) >> kCellShift};
}

// The casts to 32 bits keep a negative row from sign-extending over the column half of the key.
uint64_t ChildGrid::Key(int column, int row) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(column)) << 32) | static_cast<uint32_t>(row);
}

// A 256 by 256 child at 0,0 covers 8 x 8 = 64 cells and is still filed by cell; moved one pixel
// right and down it covers 9 x 9 = 81 and is large.
bool ChildGrid::IsLarge(const Cells& cells) { return cells.Count() > kMostCells; }

void ChildGrid::File(Window* child) {
    // Remembered because Unfile must find the same cells even after child->rect has changed.
    // Filing again without Unfile first would leave entries behind.
    child->filedRect = child->rect;
    if (IsEmptyRect(child->rect)) return;
    Cells cells = CellsOf(child->rect);
    if (IsLarge(cells)) {
        m_large.push_back(child);
        return;
    }
    for (int row = cells.top; row <= cells.bottom; ++row)
        for (int column = cells.left; column <= cells.right; ++column)
            m_cells[Key(column, row)].push_back(child);
    if (m_extent.right < m_extent.left) {
        m_extent = cells;
        return;
    }
    m_extent = Cells{std::min(m_extent.left, cells.left), std::min(m_extent.top, cells.top),
                     std::max(m_extent.right, cells.right), std::max(m_extent.bottom, cells.bottom)};
}

void ChildGrid::Unfile(Window* child) {
    RECT filed = child->filedRect;
    // An empty filedRect makes a second Unfile do nothing. The extent is not shrunk here.
    child->filedRect = RECT{0, 0, 0, 0};
    if (IsEmptyRect(filed)) return;
    Cells cells = CellsOf(filed);
    if (IsLarge(cells)) {
        RemoveOne(m_large, child);
        return;
    }
    for (int row = cells.top; row <= cells.bottom; ++row)
        for (int column = cells.left; column <= cells.right; ++column) {
            // Emptied cells stay, ready for the next window filed there.
            auto found = m_cells.find(Key(column, row));
            if (found != m_cells.end()) RemoveOne(found->second, child);
        }
}

void ChildGrid::CollectFrom(const std::vector<Window*>& windows, uint64_t mark,
                            std::vector<Window*>& out) {
    for (Window* window : windows) {
        if (window->queryMark == mark) continue;
        window->queryMark = mark;
        out.push_back(window);
    }
}

void ChildGrid::Collect(const RECT& area, std::vector<Window*>& out) const {
    uint64_t mark = NextQueryMark();
    // Large children are added without a test against area, even an empty one, so the caller has
    // to check the overlap itself.
    CollectFrom(m_large, mark, out);
    if (IsEmptyRect(area) || m_extent.right < m_extent.left) return;
    Cells wanted = CellsOf(area);
    Cells cells{std::max(wanted.left, m_extent.left), std::max(wanted.top, m_extent.top),
                std::min(wanted.right, m_extent.right), std::min(wanted.bottom, m_extent.bottom)};
    if (cells.right < cells.left || cells.bottom < cells.top) return;
    // When the area covers more cells than the map has entries, reading the whole map takes fewer
    // steps than looking up each cell.
    if (cells.Count() > static_cast<int64_t>(m_cells.size())) {
        for (const auto& [key, windows] : m_cells) CollectFrom(windows, mark, out);
        return;
    }
    for (int row = cells.top; row <= cells.bottom; ++row)
        for (int column = cells.left; column <= cells.right; ++column) {
            auto found = m_cells.find(Key(column, row));
            if (found != m_cells.end()) CollectFrom(found->second, mark, out);
        }
}

bool ChildGrid::Spans(const RECT& area) const {
    if (IsEmptyRect(area)) return false;
    Cells wanted = CellsOf(area);
    return wanted.left <= m_extent.left && wanted.top <= m_extent.top &&
           wanted.right >= m_extent.right && wanted.bottom >= m_extent.bottom;
}

// ---------------------------------------------------------------------------

void FileInParent(Window* window) {
    Window* parent = window->parent;
    if (!parent || !window->linked) return;
    if (parent->grid) {
        parent->grid->File(window);
        return;
    }
    // The window is already among parent->children here, so the loop below files it too: linking
    // the 32nd child builds the grid with all 32.
    if (parent->children.size() < kChildrenForGrid) return;
    parent->grid = std::make_unique<ChildGrid>();
    for (Window* child : parent->children) parent->grid->File(child);
}

void UnfileFromParent(Window* window) {
    Window* parent = window->parent;
    // Needs linked still set, so unlinking must call this before clearing it.
    if (parent && window->linked && parent->grid) parent->grid->Unfile(window);
}

namespace {

// Whether the rectangles share a pixel, as IntersectRect would find.
bool Overlap(const RECT& a, const RECT& b) {
    // Strict comparisons: rectangles that only touch, one ending at x = 32 and the other starting
    // there, share no pixel.
    return !IsEmptyRect(a) && !IsEmptyRect(b) && a.left < b.right && b.left < a.right && a.top < b.bottom &&
           b.top < a.bottom;
}

// The visible children of window over area at z-order places from lowest
// up, topmost first.
void ShownChildrenFrom(const Window* window, const RECT& area, size_t lowest,
                       std::vector<PlacedChild>& out) {
    if (window->children.empty() || IsEmptyRect(area)) return;
    POINT origin = window->isDesktop ? POINT{0, 0} : ClientOrigin(window);
    // Child rectangles and the grid use the parent's client coordinates, so the area is moved
    // there first and place moves the results back.
    RECT local{area.left - origin.x, area.top - origin.y, area.right - origin.x,
               area.bottom - origin.y};
    auto shownOver = [&](const Window* child) {
        return (child->style & WS_VISIBLE) && Overlap(child->rect, local);
    };
    auto place = [&](Window* child) {
        const RECT& rc = child->rect;
        out.push_back(PlacedChild{child, RECT{rc.left + origin.x, rc.top + origin.y,
                                              rc.right + origin.x, rc.bottom + origin.y}});
    };
    // Over the whole grid the children are walked in z-order: nothing to
    // gather and sort.
    if (!window->grid || window->grid->Spans(local)) {
        for (Window* child : window->children) {
            // The walk goes from the top down, so all children after this one are lower still.
            if (child->zIndex < lowest) break;
            if (shownOver(child)) place(child);
        }
        return;
    }
    // Only the children shown over the area, at or above the lowest place,
    // are put in z-order.
    static std::vector<Window*> candidates;
    candidates.clear();
    window->grid->Collect(local, candidates);
    candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                    [&](const Window* child) {
                                        return child->zIndex < lowest || !shownOver(child);
                                    }),
                     candidates.end());
    std::sort(candidates.begin(), candidates.end(),
              [](const Window* a, const Window* b) { return a->zIndex > b->zIndex; });
    for (Window* child : candidates) place(child);
}

}  // namespace

void VisibleChildrenOver(const Window* window, const RECT& area, std::vector<PlacedChild>& out) {
    ShownChildrenFrom(window, area, 0, out);
}

void VisibleChildrenAbove(const Window* window, const RECT& area, size_t zIndex,
                          std::vector<PlacedChild>& out) {
    // The + 1 leaves out the place itself: for zIndex 3 the search starts at place 4.
    ShownChildrenFrom(window, area, zIndex + 1, out);
}

}  // namespace window_system
