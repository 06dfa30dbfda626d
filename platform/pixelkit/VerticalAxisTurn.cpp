#include "VerticalAxisTurn.h"

#include <algorithm>
#include <cmath>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// What one target column shows: the two source columns its centre falls
// between with the weight of the second, the source row (less half a pixel)
// at target row 0 and its step per row, and the column's coverage.
struct Column {
    int first, second;  // source columns, edge-clamped
    int weight;         // 0..127, towards `second`
    double row0, rowStep;
    double width;        // horizontal coverage, 0..1
    double top, bottom;  // the quadrilateral's edges across the column's covered part
    int firstRow, endRow;  // target rows with any coverage
    int fullFirst, fullEnd;  // target rows fully covered (empty unless width is 1)
};

// The fixed-point position of a sample: whole pixel and 7-bit fraction, as
// a 16.16 coordinate gives them.
struct Fixed {
    int whole;
    int fraction;
};

Fixed ToFixed(double value) {
    // Shifted to stay positive, so that the conversion, which truncates,
    // rounds down.
    const int64_t fixed = static_cast<int64_t>((value + 1024.0) * 65536.0) - (int64_t{1024} << 16);
    return {static_cast<int>(fixed >> 16), static_cast<int>((fixed >> 9) & 0x7F)};
}

int MulUn8(int a, int b) {
    const int t = a * b + 0x80;
    return ((t >> 8) + t) >> 8;
}

// Source-over of a sample through a coverage byte.
uint32_t OverWithCoverage(uint32_t s, uint32_t d, int coverage) {
    uint32_t masked[4];
    for (int i = 0; i < 4; ++i) masked[i] = MulUn8(int(s >> (8 * i)) & 0xFF, coverage);
    const int inverse = 255 - int(masked[3]);
    uint32_t result = 0;
    for (int i = 0; i < 4; ++i) {
        const int value = int(masked[i]) + MulUn8(int(d >> (8 * i)) & 0xFF, inverse);
        result |= uint32_t(std::min(value, 255)) << (8 * i);
    }
    return result;
}

#if defined(__SSE2__)

inline __m128i PixelPair(uint32_t a, uint32_t b) {
    return _mm_unpacklo_epi32(_mm_cvtsi32_si128(int(a)), _mm_cvtsi32_si128(int(b)));
}

// The channels of two pixels as 16-bit lanes, paired: a.b, b.b, a.g, b.g, ...
inline __m128i Interleaved(__m128i pair) {
    const __m128i wide = _mm_unpacklo_epi8(pair, _mm_setzero_si128());
    return _mm_unpacklo_epi16(wide, _mm_srli_si128(wide, 8));
}

inline uint32_t BilinearSse2(uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br, __m128i wa, int b) {
    const __m128i top = _mm_madd_epi16(Interleaved(PixelPair(tl, tr)), wa);
    const __m128i bottom = _mm_madd_epi16(Interleaved(PixelPair(bl, br)), wa);
    __m128i rows = _mm_packs_epi32(top, bottom);
    rows = _mm_unpacklo_epi16(rows, _mm_srli_si128(rows, 8));
    const __m128i wb = _mm_set1_epi32((128 - b) | (b << 16));
    __m128i sum = _mm_srli_epi32(_mm_madd_epi16(rows, wb), 14);
    sum = _mm_packs_epi32(sum, sum);
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum)));
}

#endif

struct Turn {
    double x, y, ox, oy, sx, sy;
    double sine, cosine, focal;
    // The perspective scale at target x: 1 + (x - X) tan / f.
    double Scale(double at) const { return 1 + (at - x) * sine / (focal * cosine); }
};

// The columns of the target between the landed left and right edges.
std::vector<Column> MakeColumns(const Turn& turn, const RasterBitmap* source, double left,
                                double right, const RECT& area, int* firstX) {
    const int x0 = int(std::max<double>(area.left, std::floor(left)));
    const int x1 = int(std::min<double>(area.right, std::ceil(right)));
    *firstX = x0;
    std::vector<Column> columns;
    if (x1 <= x0) return columns;
    columns.resize(size_t(x1 - x0));
    const int lastU = source->width - 1, lastV = source->height;
    for (int px = x0; px < x1; ++px) {
        Column& c = columns[size_t(px - x0)];
        c.firstRow = c.endRow = 0;
        const double centre = px + 0.5, scale = turn.Scale(centre);
        const double xa = std::max<double>(px, left), xb = std::min<double>(px + 1, right);
        if (!(scale > 0) || !(xb > xa)) continue;
        const double u = turn.ox + (centre - turn.x) / (turn.cosine * scale * turn.sx);
        const Fixed fu = ToFixed(u - 0.5);
        c.first = std::clamp(fu.whole, 0, lastU);
        c.second = std::clamp(fu.whole + 1, 0, lastU);
        c.weight = fu.fraction;
        c.rowStep = 1 / (turn.sy * scale);
        c.row0 = turn.oy - 0.5 + (0.5 - turn.y) * c.rowStep;
        c.width = xb - xa;
        const double middle = turn.Scale((xa + xb) / 2);
        const double a = turn.y - turn.oy * turn.sy * middle;
        const double b = turn.y + (lastV - turn.oy) * turn.sy * middle;
        c.top = std::min(a, b);
        c.bottom = std::max(a, b);
        c.firstRow = int(std::clamp<double>(std::floor(c.top), area.top, area.bottom));
        c.endRow = int(std::clamp<double>(std::ceil(c.bottom), area.top, area.bottom));
        c.fullFirst = c.fullEnd = c.firstRow;
        if (c.width >= 1) {
            c.fullFirst = int(std::clamp<double>(std::ceil(c.top), area.top, area.bottom));
            c.fullEnd = std::max(c.fullFirst,
                                 int(std::clamp<double>(std::floor(c.bottom), area.top, area.bottom)));
        }
    }
    return columns;
}

int Coverage(const Column& c, int row) {
    const double covered = std::min<double>(row + 1, c.bottom) - std::max<double>(row, c.top);
    return int(std::lround(std::clamp(covered, 0.0, 1.0) * c.width * 255));
}

// The source rows a sample of column c at target row py lies between.
struct SampleRows {
    const uint32_t* upper;
    const uint32_t* lower;
    int weight;  // 0..127, towards `lower`
};

[[gnu::always_inline]] inline SampleRows RowsAt(const RasterBitmap* source, const Column& c, int py) {
    const Fixed fv = ToFixed(c.row0 + py * c.rowStep);
    const int last = source->height - 1;
    return {reinterpret_cast<const uint32_t*>(source->rows[std::clamp(fv.whole, 0, last)]),
            reinterpret_cast<const uint32_t*>(source->rows[std::clamp(fv.whole + 1, 0, last)]),
            fv.fraction};
}

template <SpanRoad road>
[[gnu::always_inline]] inline uint32_t SampleAt(const Column& c, const SampleRows& r) {
#if defined(__SSE2__)
    if constexpr (road == SpanRoad::Sse2) {
        const __m128i wa = _mm_set1_epi32((128 - c.weight) | (c.weight << 16));
        return BilinearSse2(r.upper[c.first], r.upper[c.second], r.lower[c.first], r.lower[c.second], wa,
                            r.weight);
    }
#endif
    return BilinearSample(r.upper[c.first], r.upper[c.second], r.lower[c.first], r.lower[c.second],
                          c.weight, r.weight);
}

bool IsFull(const Column& c, int py) { return py >= c.fullFirst && py < c.fullEnd; }

// A pixel on the quadrilateral's edge, or a translucent one.
template <SpanRoad road>
void BlendPixel(const RasterBitmap* source, const Column& c, int py, uint32_t* out) {
    if (py < c.firstRow || py >= c.endRow) return;
    const uint32_t sample = SampleAt<road>(c, RowsAt(source, c, py));
    const bool full = IsFull(c, py);
    if (full && sample >= 0xFF000000u)
        *out = sample;
    else if (const int coverage = full ? 255 : Coverage(c, py))
        *out = OverWithCoverage(sample, *out, coverage);
}

// Row by row: the run of fully covered columns (one run, the quadrilateral
// being convex) goes without coverage tests; the pixels around it blend
// by their coverage.
template <SpanRoad road>
void DrawColumns(RasterBitmap* target, const RasterBitmap* source, const std::vector<Column>& columns,
                 int firstX) {
    int top = target->height, bottom = 0;
    for (const Column& c : columns) {
        if (c.endRow <= c.firstRow) continue;
        top = std::min(top, c.firstRow);
        bottom = std::max(bottom, c.endRow);
    }
    const int count = static_cast<int>(columns.size());
    for (int py = top; py < bottom; ++py) {
        auto* out = reinterpret_cast<uint32_t*>(target->rows[py]) + firstX;
        int runStart = 0, runEnd = count;
        while (runStart < count && !IsFull(columns[size_t(runStart)], py)) ++runStart;
        while (runEnd > runStart && !IsFull(columns[size_t(runEnd - 1)], py)) --runEnd;
        for (int i = 0; i < runStart; ++i) BlendPixel<road>(source, columns[size_t(i)], py, out + i);
        for (int i = runStart; i < runEnd; ++i) {
            const Column& c = columns[size_t(i)];
            const uint32_t sample = SampleAt<road>(c, RowsAt(source, c, py));
            out[i] = sample >= 0xFF000000u ? sample : OverWithCoverage(sample, out[i], 255);
        }
        for (int i = runEnd; i < count; ++i) BlendPixel<road>(source, columns[size_t(i)], py, out + i);
    }
}

}  // namespace

uint32_t BilinearSample(uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br, int a, int b) {
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int upper = (128 - a) * int(tl >> shift & 0xFF) + a * int(tr >> shift & 0xFF);
        const int lower = (128 - a) * int(bl >> shift & 0xFF) + a * int(br >> shift & 0xFF);
        result |= uint32_t(((128 - b) * upper + b * lower) >> 14) << shift;
    }
    return result;
}

bool TurnsAboutVerticalAxisOnly(const BitmapPlacement& at) {
    double sine, cosine;
    SinCosDegrees(at.ax, &sine, &cosine);
    if (sine != 0 || cosine != 1) return false;
    SinCosDegrees(at.az, &sine, &cosine);
    return sine == 0 && cosine == 1;
}

void DrawAboutVerticalAxis(RasterBitmap* target, const RECT& area, const RasterBitmap* source,
                           const BitmapPlacement& at, SpanRoad road) {
    RasterPoint corners[4];
    if (!ProjectBitmapCorners(source->width, source->height, at, corners)) return;
    Turn turn{at.x, at.y, at.ox, at.oy, at.sx, at.sy, 0, 0,
              std::max(source->width * at.sx, source->height * at.sy) * (at.z + 2)};
    SinCosDegrees(at.ay, &turn.sine, &turn.cosine);
    if (turn.cosine == 0 || at.sx == 0 || at.sy == 0) return;  // edge-on, or no area
    const double left = std::min(corners[0].x, corners[1].x);
    const double right = std::max(corners[0].x, corners[1].x);
    int firstX = 0;
    const std::vector<Column> columns = MakeColumns(turn, source, left, right, area, &firstX);
#if defined(__SSE2__)
    if (road != SpanRoad::Portable) {  // AVX2 processors run the SSE2 loop
        DrawColumns<SpanRoad::Sse2>(target, source, columns, firstX);
        return;
    }
#endif
    DrawColumns<SpanRoad::Portable>(target, source, columns, firstX);
}
