#include "VerticalAxisTurn.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#if defined(__SSE2__)
#include <immintrin.h>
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
    if constexpr (road != SpanRoad::Portable) {
        const __m128i wa = _mm_set1_epi32((128 - c.weight) | (c.weight << 16));
        return BilinearSse2(r.upper[c.first], r.upper[c.second], r.lower[c.first], r.lower[c.second], wa,
                            r.weight);
    }
#endif
    return BilinearSample(r.upper[c.first], r.upper[c.second], r.lower[c.first], r.lower[c.second],
                          c.weight, r.weight);
}

#if defined(__SSE2__)

// The columns' sampling data side by side, eight columns to a vector.
struct ColumnLanes {
    explicit ColumnLanes(const std::vector<Column>& columns) {
        for (const Column& c : columns) {
            first.push_back(c.first);
            second.push_back(c.second);
            toFirst.push_back((128 - c.weight) * 0x10001);
            toSecond.push_back(c.weight * 0x10001);
            row0.push_back(c.row0);
            rowStep.push_back(c.rowStep);
        }
    }
    std::vector<int32_t> first, second;
    std::vector<int32_t> toFirst, toSecond;  // 7-bit weights in both 16-bit halves
    std::vector<double> row0, rowStep;
};

// Whether the AVX2 run can address every source pixel with 32-bit indices
// and hold its 16.16 rows in 32 bits.
bool FitsAvx2Run(const RasterBitmap* source) {
    return source->height < 30000 &&
           std::abs(int64_t{source->pitch / 4}) * source->height < (int64_t{1} << 31);
}

// One channel pair (bits 0-7 and 16-23 of every lane) of eight bilinear
// samples: across, then down, each channel's sum truncated.
[[gnu::target("avx2")]] inline __m256i PairOfChannels(__m256i tl, __m256i tr, __m256i bl, __m256i br,
                                                      __m256i toFirst, __m256i toSecond, __m256i down) {
    const __m256i upper = _mm256_add_epi16(_mm256_mullo_epi16(tl, toFirst), _mm256_mullo_epi16(tr, toSecond));
    const __m256i lower = _mm256_add_epi16(_mm256_mullo_epi16(bl, toFirst), _mm256_mullo_epi16(br, toSecond));
    const __m256i low = _mm256_srli_epi32(
        _mm256_madd_epi16(_mm256_unpacklo_epi16(upper, lower), _mm256_unpacklo_epi32(down, down)), 14);
    const __m256i high = _mm256_srli_epi32(
        _mm256_madd_epi16(_mm256_unpackhi_epi16(upper, lower), _mm256_unpackhi_epi32(down, down)), 14);
    return _mm256_packus_epi32(low, high);
}

// Samples of target row py for the columns [begin, end) of a run, eight at
// a time, as BilinearSample gives them; returns where it stopped.
[[gnu::target("avx2")]] int SampleRunAvx2(const RasterBitmap* source, const ColumnLanes& lanes, int begin,
                                          int end, int py, uint32_t* out) {
    const auto* pixels = reinterpret_cast<const int*>(source->pixels);
    const __m256i pitch = _mm256_set1_epi32(source->pitch / 4);
    const __m256i last = _mm256_set1_epi32(source->height - 1), zero = _mm256_setzero_si256();
    const __m256i channels = _mm256_set1_epi32(0x00FF00FF);
    const __m256d row = _mm256_set1_pd(double(py)), shift = _mm256_set1_pd(1024.0);
    const __m256d scale = _mm256_set1_pd(65536.0);
    int i = begin;
    for (; i + 8 <= end; i += 8) {
        __m256d v[2];
        for (int h = 0; h < 2; ++h) {
            v[h] = _mm256_add_pd(_mm256_loadu_pd(&lanes.row0[size_t(i + 4 * h)]),
                                 _mm256_mul_pd(row, _mm256_loadu_pd(&lanes.rowStep[size_t(i + 4 * h)])));
            v[h] = _mm256_mul_pd(_mm256_add_pd(v[h], shift), scale);
        }
        const __m256i fixed = _mm256_sub_epi32(
            _mm256_setr_m128i(_mm256_cvttpd_epi32(v[0]), _mm256_cvttpd_epi32(v[1])), _mm256_set1_epi32(1024 << 16));
        const __m256i whole = _mm256_srai_epi32(fixed, 16);
        const __m256i fraction = _mm256_and_si256(_mm256_srli_epi32(fixed, 9), _mm256_set1_epi32(127));
        const __m256i upperRow = _mm256_mullo_epi32(_mm256_min_epi32(_mm256_max_epi32(whole, zero), last), pitch);
        const __m256i lowerRow = _mm256_mullo_epi32(
            _mm256_min_epi32(_mm256_max_epi32(_mm256_add_epi32(whole, _mm256_set1_epi32(1)), zero), last), pitch);
        const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&lanes.first[size_t(i)]));
        const __m256i second = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&lanes.second[size_t(i)]));
        const __m256i tl = _mm256_i32gather_epi32(pixels, _mm256_add_epi32(upperRow, first), 4);
        const __m256i tr = _mm256_i32gather_epi32(pixels, _mm256_add_epi32(upperRow, second), 4);
        const __m256i bl = _mm256_i32gather_epi32(pixels, _mm256_add_epi32(lowerRow, first), 4);
        const __m256i br = _mm256_i32gather_epi32(pixels, _mm256_add_epi32(lowerRow, second), 4);
        const __m256i toFirst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&lanes.toFirst[size_t(i)]));
        const __m256i toSecond = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&lanes.toSecond[size_t(i)]));
        const __m256i down = _mm256_or_si256(_mm256_sub_epi32(_mm256_set1_epi32(128), fraction),
                                             _mm256_slli_epi32(fraction, 16));
        const __m256i blueRed =
            PairOfChannels(_mm256_and_si256(tl, channels), _mm256_and_si256(tr, channels),
                           _mm256_and_si256(bl, channels), _mm256_and_si256(br, channels), toFirst, toSecond, down);
        const __m256i greenAlpha = PairOfChannels(
            _mm256_and_si256(_mm256_srli_epi32(tl, 8), channels), _mm256_and_si256(_mm256_srli_epi32(tr, 8), channels),
            _mm256_and_si256(_mm256_srli_epi32(bl, 8), channels), _mm256_and_si256(_mm256_srli_epi32(br, 8), channels),
            toFirst, toSecond, down);
        const __m256i sample = _mm256_or_si256(blueRed, _mm256_slli_epi32(greenAlpha, 8));
        const __m256i opaque = _mm256_cmpeq_epi32(_mm256_srli_epi32(sample, 24), _mm256_set1_epi32(255));
        if (_mm256_movemask_epi8(opaque) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), sample);
            continue;
        }
        alignas(32) uint32_t samples[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(samples), sample);
        for (int k = 0; k < 8; ++k)
            out[i + k] = samples[k] >= 0xFF000000u ? samples[k] : OverWithCoverage(samples[k], out[i + k], 255);
    }
    return i;
}

#endif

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
#if defined(__SSE2__)
    const bool wide = road == SpanRoad::Avx2 && FitsAvx2Run(source);
    const ColumnLanes lanes(wide ? columns : std::vector<Column>());
#endif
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
        int i = runStart;
#if defined(__SSE2__)
        if (wide) i = SampleRunAvx2(source, lanes, runStart, runEnd, py, out);
#endif
        for (; i < runEnd; ++i) {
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
    if (road == SpanRoad::Avx2) {
        DrawColumns<SpanRoad::Avx2>(target, source, columns, firstX);
        return;
    }
    if (road == SpanRoad::Sse2) {
        DrawColumns<SpanRoad::Sse2>(target, source, columns, firstX);
        return;
    }
#endif
    DrawColumns<SpanRoad::Portable>(target, source, columns, firstX);
}
