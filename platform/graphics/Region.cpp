/*
 * Carries out set operations on rectangles with pixman's 32-bit regions, whose state lives in a
 * byte array inside the object. Each constructor initialises that array before another pixman call
 * reads it, and the destructor finalises it, because pixman may keep rectangles on the heap.
 * Rectangles given one at a time pass through InitRect, which maps empty and inverted ones to the
 * empty region. The RECT overloads wrap their argument in a temporary Region and call the region
 * overloads, which write the result over their own left operand.
 */
#include "Region.h"

#include <pixman.h>

// The 32 repeats the length of m_storage in the header, so the two numbers must change together.
static_assert(sizeof(pixman_region32_t) <= 32, "region storage too small");

namespace {

pixman_region32_t* Raw(void* storage) { return static_cast<pixman_region32_t*>(storage); }
const pixman_region32_t* Raw(const void* storage) {
    return static_cast<const pixman_region32_t*>(storage);
}

// Right and bottom edges are exclusive: {5, 5, 5, 9} has no width and is empty.
bool IsEmptyRect(const RECT& rc) { return rc.right <= rc.left || rc.bottom <= rc.top; }

// Expects storage without a live region, since initialising overwrites the data pointer without
// freeing what it refers to.
void InitRect(pixman_region32_t* region, const RECT& rc) {
    if (IsEmptyRect(rc)) {
        pixman_region32_init(region);
    } else {
        // By its corners, so that no width is computed: a rectangle spanning
        // more than the int range stays well defined.
        pixman_box32_t box{rc.left, rc.top, rc.right, rc.bottom};
        pixman_region32_init_with_extents(region, &box);
    }
}

}  // namespace

Region::Region() { pixman_region32_init(Raw(Native())); }

Region::Region(const RECT& rc) { InitRect(Raw(Native()), rc); }

Region::Region(const Region& other) {
    // Copying releases or reuses what the destination holds, so it must be a valid region first.
    pixman_region32_init(Raw(Native()));
    pixman_region32_copy(Raw(Native()), const_cast<pixman_region32_t*>(Raw(other.Native())));
}

Region& Region::operator=(const Region& other) {
    if (this != &other)
        pixman_region32_copy(Raw(Native()), const_cast<pixman_region32_t*>(Raw(other.Native())));
    return *this;
}

Region::~Region() { pixman_region32_fini(Raw(Native())); }

bool Region::IsEmpty() const {
    return !pixman_region32_not_empty(const_cast<pixman_region32_t*>(Raw(Native())));
}

RECT Region::Bounds() const {
    // Pixman can leave an empty region with a zero-size box at some other position, so the zeros
    // are returned explicitly.
    if (IsEmpty()) return RECT{0, 0, 0, 0};
    const pixman_box32_t* box = pixman_region32_extents(const_cast<pixman_region32_t*>(Raw(Native())));
    return RECT{box->x1, box->y1, box->x2, box->y2};
}

bool Region::IsOneRect() const {
    return pixman_region32_n_rects(const_cast<pixman_region32_t*>(Raw(Native()))) == 1;
}

// The rectangles don't overlap and come in bands from top to bottom. {0,0,10,10} united with
// {5,5,15,15} gives {0,0,10,5}, {0,5,15,10} and {5,10,15,15}.
std::vector<RECT> Region::Rects() const {
    int count = 0;
    const pixman_box32_t* boxes =
        pixman_region32_rectangles(const_cast<pixman_region32_t*>(Raw(Native())), &count);
    std::vector<RECT> rects;
    rects.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) rects.push_back(RECT{boxes[i].x1, boxes[i].y1, boxes[i].x2, boxes[i].y2});
    return rects;
}

bool Region::Contains(POINT pt) const {
    return pixman_region32_contains_point(const_cast<pixman_region32_t*>(Raw(Native())), pt.x, pt.y,
                                          nullptr);
}

bool Region::Equals(const Region& other) const {
    return pixman_region32_equal(const_cast<pixman_region32_t*>(Raw(Native())),
                                 const_cast<pixman_region32_t*>(Raw(other.Native())));
}

void Region::Clear() { pixman_region32_clear(Raw(Native())); }

void Region::Set(const RECT& rc) {
    // InitRect would overwrite the old rectangles' pointer and leak them.
    pixman_region32_fini(Raw(Native()));
    InitRect(Raw(Native()), rc);
}

void Region::Offset(int dx, int dy) { pixman_region32_translate(Raw(Native()), dx, dy); }

void Region::Union(const Region& other) {
    pixman_region32_union(Raw(Native()), Raw(Native()), const_cast<pixman_region32_t*>(Raw(other.Native())));
}

void Region::Union(const RECT& rc) { Union(Region(rc)); }

void Region::Intersect(const Region& other) {
    pixman_region32_intersect(Raw(Native()), Raw(Native()),
                              const_cast<pixman_region32_t*>(Raw(other.Native())));
}

// An empty rectangle empties the region here, while Union and Subtract with one change nothing.
void Region::Intersect(const RECT& rc) { Intersect(Region(rc)); }

void Region::Subtract(const Region& other) {
    pixman_region32_subtract(Raw(Native()), Raw(Native()),
                             const_cast<pixman_region32_t*>(Raw(other.Native())));
}

void Region::Subtract(const RECT& rc) { Subtract(Region(rc)); }

void Region::Subtract(const std::vector<RECT>& rects) {
    if (rects.empty() || IsEmpty()) return;
    if (rects.size() == 1) {
        Subtract(rects.front());
        return;
    }
    std::vector<pixman_box32_t> boxes;
    boxes.reserve(rects.size());
    for (const RECT& rc : rects)
        if (!IsEmptyRect(rc)) boxes.push_back(pixman_box32_t{rc.left, rc.top, rc.right, rc.bottom});
    pixman_region32_t removed;
    // The boxes may overlap, as pixman merges them. If all were dropped as empty, the count is 0
    // and nothing is taken away.
    pixman_region32_init_rects(&removed, boxes.data(), static_cast<int>(boxes.size()));
    pixman_region32_subtract(Raw(Native()), Raw(Native()), &removed);
    pixman_region32_fini(&removed);
}
