// A set of pixels made of rectangles (a pixman region), in whatever
// coordinates its owner uses. The window system keeps update and visible
// regions with it; device contexts clip with it.
#pragma once

#include <vector>

#include "platform/base/Geometry.h"

class Region {
public:
    Region();
    explicit Region(const RECT& rc);
    Region(const Region& other);
    Region& operator=(const Region& other);
    ~Region();

    bool IsEmpty() const;
    RECT Bounds() const;  // (0,0,0,0) when empty
    bool IsOneRect() const;  // exactly one rectangle, which is then Bounds()
    std::vector<RECT> Rects() const;
    bool Contains(POINT pt) const;
    bool Equals(const Region& other) const;

    void Clear();
    void Set(const RECT& rc);
    void Offset(int dx, int dy);
    void Union(const Region& other);
    void Union(const RECT& rc);
    void Intersect(const Region& other);
    void Intersect(const RECT& rc);
    void Subtract(const Region& other);
    void Subtract(const RECT& rc);
    // Takes away the union of the rectangles, built at once rather than
    // one subtraction after another.
    void Subtract(const std::vector<RECT>& rects);

private:
    // The pixman_region32_t inside.
    void* Native() { return &m_storage; }
    const void* Native() const { return &m_storage; }

    // Storage for a pixman_region32_t, kept opaque so that users of this
    // header need no pixman include.
    alignas(8) unsigned char m_storage[32];
};
