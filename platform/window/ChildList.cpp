// The z-order of a window's children and the counts of windows waiting for
// WM_PAINT that the message loop follows to find them.
#include <algorithm>

#include "platform/window/WindowSystem.h"

namespace window_system {

void ChildList::Insert(Window* window, size_t zIndex) {
    zIndex = std::min(zIndex, m_bottomFirst.size());
    m_bottomFirst.insert(m_bottomFirst.begin() + static_cast<long>(zIndex), window);
    Renumber(zIndex);
}

void ChildList::Remove(Window* window) {
    size_t zIndex = window->zIndex;
    if (zIndex >= m_bottomFirst.size() || m_bottomFirst[zIndex] != window) return;
    m_bottomFirst.erase(m_bottomFirst.begin() + static_cast<long>(zIndex));
    Renumber(zIndex);
}

// The places from `from` up moved: the lowest child place that may hold a
// window waiting for WM_PAINT can be no higher.
void ChildList::Renumber(size_t from) {
    for (size_t z = from; z < m_bottomFirst.size(); ++z) m_bottomFirst[z]->zIndex = z;
    m_owner->lowestPendingChild = std::min(m_owner->lowestPendingChild, from);
}

namespace {

size_t PendingIn(const Window* window) {
    return window->pendingBelow + (window->update.IsEmpty() ? 0 : 1);
}

// Adds count (or takes it away) from the ancestors of window.
void CountPending(Window* window, size_t count, bool add) {
    if (count == 0) return;
    for (Window* child = window; child->linked && child->parent; child = child->parent) {
        Window* parent = child->parent;
        if (add) {
            parent->pendingBelow += count;
            parent->lowestPendingChild = std::min(parent->lowestPendingChild, child->zIndex);
        } else {
            parent->pendingBelow -= count;
        }
    }
}

}  // namespace

void LinkChild(Window* window, size_t zIndex) {
    window->parent->children.Insert(window, zIndex);
    window->linked = true;
    CountPending(window, PendingIn(window), true);
    FileInParent(window);
}

void UnlinkChild(Window* window) {
    if (!window->linked) return;
    UnfileFromParent(window);
    CountPending(window, PendingIn(window), false);
    window->parent->children.Remove(window);
    window->linked = false;
}

void UpdateRegion::AfterChange(bool wasEmpty) {
    bool empty = m_region.IsEmpty();
    if (empty != wasEmpty) CountPending(m_owner, 1, wasEmpty);
}

void UpdateRegion::Clear() {
    bool wasEmpty = m_region.IsEmpty();
    m_region.Clear();
    AfterChange(wasEmpty);
}

void UpdateRegion::Set(const RECT& rc) {
    bool wasEmpty = m_region.IsEmpty();
    m_region.Set(rc);
    AfterChange(wasEmpty);
}

void UpdateRegion::Union(const Region& area) {
    bool wasEmpty = m_region.IsEmpty();
    m_region.Union(area);
    AfterChange(wasEmpty);
}

void UpdateRegion::Intersect(const RECT& rc) {
    bool wasEmpty = m_region.IsEmpty();
    m_region.Intersect(rc);
    AfterChange(wasEmpty);
}

void UpdateRegion::Subtract(const Region& area) {
    bool wasEmpty = m_region.IsEmpty();
    m_region.Subtract(area);
    AfterChange(wasEmpty);
}

void UpdateRegion::Subtract(const RECT& rc) {
    bool wasEmpty = m_region.IsEmpty();
    m_region.Subtract(rc);
    AfterChange(wasEmpty);
}

}  // namespace window_system
