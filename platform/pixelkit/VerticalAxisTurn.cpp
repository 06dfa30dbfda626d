#include "VerticalAxisTurn.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>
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
    int64_t row0, rowStep;  // 32.32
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

int64_t ToFixed32(double value) { return std::llround(std::ldexp(value, 32)); }

// The source row (less half a pixel) of column c's sample at target row
// py, 32.32: whole row above, 7-bit fraction in bits 25-31.
int64_t RowAt(const Column& c, int py) { return c.row0 + int64_t{py} * c.rowStep; }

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
        const double rowStep = 1 / (turn.sy * scale);
        c.rowStep = ToFixed32(rowStep);
        c.row0 = ToFixed32(turn.oy - 0.5 + (0.5 - turn.y) * rowStep);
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

bool IsFull(const Column& c, int py) { return py >= c.fullFirst && py < c.fullEnd; }

// Target columns go in bands this wide, on cache-line boundaries of the
// target: a whole line of every row, while the band's resampled source
// rows stay in cache.
constexpr int kBand = 16;
// Rows ahead whose lines are fetched: a band's rows are pages apart, where
// the processor's own prefetching stops.
constexpr int kAhead = 16;
constexpr int kChannels = 4;

void Prefetch(const void* address) { __builtin_prefetch(address); }

// A band's source rows resampled across, column by column: entry e of a
// column is its sample across source row firstRow - 1 + e, the row clamped
// to those the band samples (which repeats the picture's edge rows), each
// channel rounded to 8 bits and stored less 128, as a signed byte. A sample
// is then two neighbouring entries and one vertical weight.
struct Across {
    int firstRow;   // the source row of entry 1
    int lastEntry;  // a sample's upper entry is one of 0..lastEntry
    int stride;     // entries a column, a multiple of four
    bool opaque;    // whether every entry's alpha is 255
    std::vector<uint32_t> values;  // [column][entry]
    const uint32_t* Column(int i) const { return values.data() + size_t(i) * size_t(stride); }
    uint32_t* Column(int i) { return const_cast<uint32_t*>(std::as_const(*this).Column(i)); }
    // The source row of entry e.
    int Row(int e, int last) const { return std::clamp(firstRow - 1 + e, firstRow, last); }
};

constexpr uint32_t kSigned = 0x80808080u;  // channels less 128 as signed bytes

// The source rows the samples of the band's columns lie between; false
// for a band that draws nothing.
bool SourceRows(const RasterBitmap* source, const Column* columns, int count, int* first, int* last) {
    int64_t low = INT64_MAX, high = INT64_MIN;
    for (int i = 0; i < count; ++i) {
        const Column& c = columns[i];
        if (c.endRow <= c.firstRow) continue;
        for (int py : {c.firstRow, c.endRow - 1}) {
            low = std::min(low, RowAt(c, py) >> 32);
            high = std::max(high, RowAt(c, py) >> 32);
        }
    }
    *first = int(std::clamp<int64_t>(low, 0, source->height - 1));
    *last = int(std::clamp<int64_t>(high + 1, 0, source->height - 1));
    return low <= high;
}

const uint32_t* RowPixels(const RasterBitmap* source, int row) {
    return reinterpret_cast<const uint32_t*>(source->rows[row]);
}

// Two pixels weighed across, weight (towards b) in 128ths, each channel
// rounded.
uint32_t AcrossPixel(uint32_t a, uint32_t b, int weight) {
    uint32_t result = 0;
    for (int k = 0; k < 32; k += 8)
        result |= uint32_t(((128 - weight) * int(a >> k & 0xFF) + weight * int(b >> k & 0xFF) + 64) >> 7) << k;
    return result;
}

// Columns [begin, end) of the band, entry by entry.
void AcrossColumns(const RasterBitmap* source, const Column* columns, int begin, int end, int last,
                   Across* across) {
    uint32_t alpha = 0xFF000000u;
    for (int e = 0; e <= across->lastEntry + 1; ++e) {
        const int row = across->Row(e, last);
        const uint32_t* pixels = RowPixels(source, row);
        if (row + kAhead <= last && e == row - across->firstRow + 1) {
            Prefetch(RowPixels(source, row + kAhead) + columns[begin].first);
            Prefetch(RowPixels(source, row + kAhead) + columns[end - 1].second);
        }
        for (int i = begin; i < end; ++i) {
            const Column& c = columns[i];
            const uint32_t entry = AcrossPixel(pixels[c.first], pixels[c.second], c.weight);
            alpha &= entry;
            across->Column(i)[e] = entry ^ kSigned;
        }
    }
    across->opaque = across->opaque && alpha >= 0xFF000000u;
}

#if defined(__SSE2__)

// Eight neighbouring columns as the AVX2 road weighs them across, by one
// of two loads. Where their pixels lie close together: the sixteen source
// pixels from `base` on, and where in them each column's two pixels lie.
// Elsewhere: two neighbouring pixels a column, from `offset` (an
// edge-clamped column puts all of 128 on the pixel it repeats). The
// weights are as pmaddubsw takes them, for the columns 0, 1, 4, 5 (low)
// and 2, 3, 6, 7 (high) that unpacking gives.
struct EightColumns {
    EightColumns(const Column* columns, int width) {
        int low = columns[0].first, high = low;
        for (int k = 0; k < 8; ++k) {
            low = std::min({low, columns[k].first, columns[k].second});
            high = std::max({high, columns[k].first, columns[k].second});
        }
        base = std::max(0, std::min(low, width - 16));
        close = width >= 16 && high - base < 16;
        static constexpr int kOrder[8] = {0, 1, 4, 5, 2, 3, 6, 7};
        for (int k = 0; k < 8; ++k) {
            const Column& c = columns[k];
            first[k] = c.first - base;
            second[k] = c.second - base;
            offset[k] = std::clamp(c.first, 0, width - 2);
            const Column& ordered = columns[kOrder[k]];
            int toSecond = ordered.weight;
            if (!close && ordered.first == ordered.second)
                toSecond = ordered.first == std::clamp(ordered.first, 0, width - 2) ? 0 : 128;
            uint8_t* weights = (k < 4 ? lowWeights : highWeights) + (k % 2) * 8 + (k / 2 % 2) * 16;
            for (int b = 0; b < 4; ++b) {
                weights[2 * b] = uint8_t(128 - toSecond);
                weights[2 * b + 1] = uint8_t(toSecond);
            }
        }
    }
    int base;
    bool close;
    alignas(32) int32_t first[8], second[8];
    int32_t offset[8];
    alignas(32) uint8_t lowWeights[32], highWeights[32];
};

[[gnu::target("avx2")]] inline __m256i LoadAvx2(const void* p) {
    return _mm256_load_si256(static_cast<const __m256i*>(p));
}

// The one of 16 pixels (low: 0..7, high: 8..15) at each lane's index.
[[gnu::target("avx2")]] inline __m256i PickAvx2(__m256i low, __m256i high, __m256i index) {
    const __m256 fromHigh = _mm256_castsi256_ps(_mm256_slli_epi32(index, 28));
    return _mm256_castps_si256(_mm256_blendv_ps(_mm256_castsi256_ps(_mm256_permutevar8x32_epi32(low, index)),
                                                _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(high, index)),
                                                fromHigh));
}

// Pairs of pixels, channels less 128, weighed across into the eight
// columns' entries: a holds the columns 0, 1, 4, 5 and b 2, 3, 6, 7, each
// column's two pixels' channels alternating.
[[gnu::target("avx2")]] inline __m256i WeighEightAvx2(__m256i a, __m256i b, const EightColumns& eight) {
    // Less 128 a channel, each sum is 16384 short: rounding and the shift
    // leave the entry's signed byte.
    const __m256i round = _mm256_set1_epi16(64);
    const __m256i sums0 = _mm256_maddubs_epi16(LoadAvx2(eight.lowWeights), a);
    const __m256i sums1 = _mm256_maddubs_epi16(LoadAvx2(eight.highWeights), b);
    return _mm256_packs_epi16(_mm256_srai_epi16(_mm256_add_epi16(sums0, round), 7),
                              _mm256_srai_epi16(_mm256_add_epi16(sums1, round), 7));
}

// The eight columns of one source row weighed across, their pixels picked
// from sixteen in a row.
[[gnu::target("avx2")]] inline __m256i AcrossCloseAvx2(const uint32_t* pixels, const EightColumns& eight) {
    const __m256i sign = _mm256_set1_epi32(int(kSigned));
    const auto* at = reinterpret_cast<const __m256i*>(pixels + eight.base);
    const __m256i low = _mm256_xor_si256(_mm256_loadu_si256(at), sign);
    const __m256i high = _mm256_xor_si256(_mm256_loadu_si256(at + 1), sign);
    const __m256i a = PickAvx2(low, high, LoadAvx2(eight.first));
    const __m256i b = PickAvx2(low, high, LoadAvx2(eight.second));
    return WeighEightAvx2(_mm256_unpacklo_epi8(a, b), _mm256_unpackhi_epi8(a, b), eight);
}

// Columns k and k' of one source row: their pairs of pixels in the two
// halves of a lane.
inline __m128i TwoPairs(const uint32_t* pixels, const EightColumns& eight, int k, int other) {
    return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixels + eight.offset[k])),
                              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixels + eight.offset[other])));
}

// Four pairs of pixels (two in each half), channels less 128, each pair's
// channels alternating.
[[gnu::target("avx2")]] inline __m256i SpreadPairsAvx2(__m128i low, __m128i high) {
    const __m256i spread = _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15, 0, 4, 1, 5, 2, 6, 3,
                                            7, 8, 12, 9, 13, 10, 14, 11, 15);
    const __m256i both = _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
    return _mm256_shuffle_epi8(_mm256_xor_si256(both, _mm256_set1_epi32(int(kSigned))), spread);
}

// The eight columns of one source row weighed across, a load of two
// neighbouring pixels each.
[[gnu::target("avx2")]] inline __m256i AcrossPairsAvx2(const uint32_t* pixels, const EightColumns& eight) {
    return WeighEightAvx2(SpreadPairsAvx2(TwoPairs(pixels, eight, 0, 1), TwoPairs(pixels, eight, 4, 5)),
                          SpreadPairsAvx2(TwoPairs(pixels, eight, 2, 3), TwoPairs(pixels, eight, 6, 7)), eight);
}

// Entries e to e + 3 of eight columns from their rows r[0..3], each
// column's four side by side: the first column's at `at`, the next ones
// `stride` entries apart.
[[gnu::target("avx2")]] inline void StoreFourEntriesAvx2(const __m256i* r, uint32_t* at, size_t stride) {
    const __m256i a = _mm256_unpacklo_epi32(r[0], r[1]), b = _mm256_unpackhi_epi32(r[0], r[1]);
    const __m256i c = _mm256_unpacklo_epi32(r[2], r[3]), d = _mm256_unpackhi_epi32(r[2], r[3]);
    const __m256i columns[4] = {_mm256_unpacklo_epi64(a, c), _mm256_unpackhi_epi64(a, c),
                                _mm256_unpacklo_epi64(b, d), _mm256_unpackhi_epi64(b, d)};
    for (int k = 0; k < 4; ++k) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at + size_t(k) * stride), _mm256_castsi256_si128(columns[k]));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at + size_t(k + 4) * stride),
                         _mm256_extracti128_si256(columns[k], 1));
    }
}

// Entries e to e + 3 of the columns [begin, begin + 8) of the band, their
// alpha bytes and-ed into `alpha`.
template <bool close>
[[gnu::target("avx2")]] void AcrossFourEntriesAvx2(const RasterBitmap* source, const EightColumns& eight, int begin,
                                                   int e, int last, Across* across, __m256i* alpha) {
    __m256i rows[4];
    for (int k = 0; k < 4; ++k) {
        const uint32_t* pixels = RowPixels(source, across->Row(e + k, last));
        rows[k] = close ? AcrossCloseAvx2(pixels, eight) : AcrossPairsAvx2(pixels, eight);
        *alpha = _mm256_and_si256(*alpha, rows[k]);
    }
    StoreFourEntriesAvx2(rows, across->Column(begin) + e, size_t(across->stride));
}

// The band eight columns at a time, four entries of each eight in turn so
// that each source row is fetched once, the rest column by column.
[[gnu::target("avx2")]] void AcrossAvx2(const RasterBitmap* source, const Column* columns, int count, int last,
                                        Across* across) {
    const int eights = source->width >= 2 ? count / 8 : 0;
    std::vector<EightColumns> groups;
    groups.reserve(size_t(eights));
    int left = INT32_MAX, right = 0;  // the source pixels the groups read
    for (int g = 0; g < eights; ++g) {
        groups.emplace_back(columns + 8 * g, source->width);
        for (int k = 0; k < 8; ++k) {
            left = std::min(left, groups.back().offset[k]);
            right = std::max(right, groups.back().offset[k] + 1);
        }
    }
    __m256i alpha = _mm256_set1_epi32(-1);
    for (int e = 0; eights && e <= across->lastEntry + 1; e += 4) {
        for (int k = 0; k < 4; ++k) {
            const int ahead = across->Row(e + k + kAhead, last);
            Prefetch(RowPixels(source, ahead) + left);
            Prefetch(RowPixels(source, ahead) + right);
        }
        for (int g = 0; g < eights; ++g) {
            if (groups[size_t(g)].close)
                AcrossFourEntriesAvx2<true>(source, groups[size_t(g)], 8 * g, e, last, across, &alpha);
            else
                AcrossFourEntriesAvx2<false>(source, groups[size_t(g)], 8 * g, e, last, across, &alpha);
        }
    }
    // Alpha 255 is 127 less 128.
    const __m256i alphaByte = _mm256_set1_epi32(int(0xFF000000u));
    const __m256i opaque = _mm256_cmpeq_epi32(_mm256_and_si256(alpha, alphaByte), _mm256_set1_epi32(0x7F000000));
    across->opaque = _mm256_movemask_epi8(opaque) == -1;
    if (8 * eights < count) AcrossColumns(source, columns, 8 * eights, count, last, across);
}

#endif

// A sample from two neighbouring entries, weight (towards the lower) in
// 128ths, each channel truncated.
uint32_t Down(const uint32_t* entries, int weight) {
    const uint32_t upper = entries[0] ^ kSigned, lower = entries[1] ^ kSigned;
    uint32_t result = 0;
    for (int k = 0; k < 32; k += 8)
        result |= uint32_t(((128 - weight) * int(upper >> k & 0xFF) + weight * int(lower >> k & 0xFF)) >> 7) << k;
    return result;
}

// Where a sample of column i at target row py lies: its upper entry, and
// its vertical weight.
struct EntryAt {
    int entry, weight;
};

[[gnu::always_inline]] inline EntryAt Locate(const Column& c, int py, int64_t origin, int lastEntry) {
    const int64_t at = RowAt(c, py) - origin;
    return {int(std::clamp<int64_t>(at >> 32, 0, lastEntry)), int(at >> 25) & 127};
}

#if defined(__SSE2__)

// A band's columns as the vector roads sample them down: each column's
// source row (32.32, from entry 0) at the current target row and its step,
// and where its entries begin, in bytes.
struct DownColumns {
    DownColumns(const Column* columns, int count, int top, int64_t origin, const Across& across)
        : count(count) {
        for (int i = 0; i < count; ++i) {
            at[i] = columns[i].row0 - origin + int64_t{top} * columns[i].rowStep;
            rowStep[i] = columns[i].rowStep;
        }
        std::fill(at + count, at + kBand, 0);
        std::fill(rowStep + count, rowStep + kBand, 0);
        for (int i = 0; i < kBand; ++i) start[i] = i * across.stride * 4;
    }
    void NextRow() {
        for (int i = 0; i < kBand; ++i) at[i] += rowStep[i];
    }
    int count;
    int64_t at[kBand], rowStep[kBand];
    alignas(32) int32_t start[kBand];
};

// The two entries of a sample, four channels each, at `offset` bytes into
// the band's entries.
inline __m128i EntryPair(const Across& across, int offset) {
    return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(reinterpret_cast<const char*>(across.values.data()) +
                                                            offset));
}

// Four samples of the fully covered columns [i, i + 4) at the current row.
inline __m128i FourDownSse2(const DownColumns& down, const Across& across, int i) {
    const __m128i sign = _mm_set1_epi32(int(kSigned)), zero = _mm_setzero_si128();
    __m128i sums[2];
    for (int k = 0; k < 2; ++k) {
        __m128i halves[2];
        for (int h = 0; h < 2; ++h) {
            const int column = i + 2 * k + h;
            const int64_t at = down.at[column];
            const int entry = int(std::clamp<int64_t>(at >> 32, 0, across.lastEntry));
            const int weight = int(at >> 25) & 127;
            const __m128i pair = _mm_xor_si128(EntryPair(across, down.start[column] + entry * 4), sign);
            const __m128i wide = _mm_mullo_epi16(_mm_unpacklo_epi8(pair, zero),
                                                 _mm_setr_epi16(short(128 - weight), short(128 - weight),
                                                                short(128 - weight), short(128 - weight),
                                                                short(weight), short(weight), short(weight),
                                                                short(weight)));
            halves[h] = _mm_srli_epi16(_mm_add_epi16(wide, _mm_srli_si128(wide, 8)), 7);
        }
        sums[k] = _mm_unpacklo_epi64(halves[0], halves[1]);
    }
    return _mm_packus_epi16(sums[0], sums[1]);
}

// Eight samples of the fully covered columns [i, i + 8) at the current row
// from their positions (first: columns i to i + 3, second: i + 4 to
// i + 7): entries and weights eight at a time, in the order 0 1 4 5 |
// 2 3 6 7 that splitting the 64-bit positions gives, which is the order in
// which packing the two halves' sums puts the samples back in a row.
[[gnu::target("avx2")]] inline __m256i EightDownAvx2(__m256i first, __m256i second, const DownColumns& down,
                                                     const Across& across, int i) {
    const __m256 a = _mm256_castsi256_ps(first), b = _mm256_castsi256_ps(second);
    const __m256i whole = _mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
    const __m256i fraction = _mm256_srli_epi32(_mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0))), 25);
    const __m256i entry = _mm256_min_epi32(_mm256_max_epi32(whole, _mm256_setzero_si256()),
                                           _mm256_set1_epi32(across.lastEntry));
    const __m256i start = _mm256_permutevar8x32_epi32(
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(down.start + i)), _mm256_setr_epi32(0, 1, 4, 5, 2, 3, 6, 7));
    alignas(32) int32_t offsets[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(offsets), _mm256_add_epi32(start, _mm256_slli_epi32(entry, 2)));
    // 128 - w in the low byte of each 16 bits, w in the high byte.
    const __m256i weights = _mm256_add_epi32(_mm256_mullo_epi32(fraction, _mm256_set1_epi32(0x00FF00FF)),
                                             _mm256_set1_epi32(0x00800080));
    const __m256i spread = _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15, 0, 4, 1, 5, 2, 6, 3,
                                            7, 8, 12, 9, 13, 10, 14, 11, 15);
    __m256i sums[2];
    for (int k = 0; k < 2; ++k) {
        const int* o = offsets + 4 * k;
        const __m256i pairs = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_unpacklo_epi64(EntryPair(across, o[0]), EntryPair(across, o[1]))),
            _mm_unpacklo_epi64(EntryPair(across, o[2]), EntryPair(across, o[3])), 1);
        const __m256i lanes = _mm256_setr_epi32(4 * k, 4 * k, 4 * k + 1, 4 * k + 1, 4 * k + 2, 4 * k + 2, 4 * k + 3,
                                                4 * k + 3);
        // Less 128 a channel, each sum is 16384 short, which the shift
        // turns into the signed byte of the sample.
        sums[k] = _mm256_srai_epi16(
            _mm256_maddubs_epi16(_mm256_permutevar8x32_epi32(weights, lanes), _mm256_shuffle_epi8(pairs, spread)), 7);
    }
    return _mm256_xor_si256(_mm256_packs_epi16(sums[0], sums[1]), _mm256_set1_epi32(int(kSigned)));
}

// Column i's sample at row py blended by its coverage (opaque fully
// covered samples replace the pixel).
void BlendSample(const Column& c, int py, uint32_t sample, uint32_t* out);

[[gnu::target("avx2")]] inline bool OpaqueAvx2(__m256i samples) {
    return _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_srli_epi32(samples, 24), _mm256_set1_epi32(255))) == -1;
}

// Eight samples of fully covered columns into the target; a band whose
// entries are all opaque gives opaque samples.
[[gnu::target("avx2")]] inline void StoreEightAvx2(__m256i samples, const Column* columns, int py, bool opaqueBand,
                                                   uint32_t* out) {
    if (opaqueBand || OpaqueAvx2(samples)) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), samples);
        return;
    }
    alignas(32) uint32_t eight[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(eight), samples);
    for (int k = 0; k < 8; ++k) BlendSample(columns[k], py, eight[k], out + k);
}

// The fully covered columns [i, end) of row py eight at a time; returns
// where it stopped.
[[gnu::target("avx2")]] int DownRunAvx2(const DownColumns& down, const Across& across, const Column* columns,
                                        int i, int end, int py, uint32_t* out) {
    for (; i + 8 <= end; i += 8) {
        const auto* at = reinterpret_cast<const __m256i*>(down.at + i);
        StoreEightAvx2(EightDownAvx2(_mm256_loadu_si256(at), _mm256_loadu_si256(at + 1), down, across, i),
                       columns + i, py, across.opaque, out + i);
    }
    return i;
}

// Rows [py, end) of a band of kBand columns all fully covered there,
// the columns' positions held in registers from row to row.
[[gnu::target("avx2")]] void DownRowsAvx2(DownColumns& down, const Across& across, const Column* columns, int py,
                                          int end, RasterBitmap* target, int firstX) {
    constexpr int kQuads = kBand / 4;  // registers of four positions
    static_assert(kBand % 8 == 0);
    auto* at = reinterpret_cast<__m256i*>(down.at);
    const auto* step = reinterpret_cast<const __m256i*>(down.rowStep);
    __m256i rows[kQuads];
    for (int k = 0; k < kQuads; ++k) rows[k] = _mm256_loadu_si256(at + k);
    for (; py < end; ++py) {
        auto* out = reinterpret_cast<uint32_t*>(target->rows[py]) + firstX;
        if (py + kAhead < end) Prefetch(reinterpret_cast<uint32_t*>(target->rows[py + kAhead]) + firstX);
        for (int k = 0; k < kQuads; k += 2)
            StoreEightAvx2(EightDownAvx2(rows[k], rows[k + 1], down, across, 4 * k), columns + 4 * k, py,
                           across.opaque, out + 4 * k);
        for (int k = 0; k < kQuads; ++k) rows[k] = _mm256_add_epi64(rows[k], _mm256_loadu_si256(step + k));
    }
    for (int k = 0; k < kQuads; ++k) _mm256_storeu_si256(at + k, rows[k]);
}

#endif

void BlendSample(const Column& c, int py, uint32_t sample, uint32_t* out) {
    const bool full = IsFull(c, py);
    if (full && sample >= 0xFF000000u)
        *out = sample;
    else if (const int coverage = full ? 255 : Coverage(c, py))
        *out = OverWithCoverage(sample, *out, coverage);
}

// A pixel outside the run of fully covered columns, where the column has
// any coverage.
void BlendEdge(const Column* columns, int i, int py, int64_t origin, const Across& across, uint32_t* out) {
    const Column& c = columns[i];
    if (py < c.firstRow || py >= c.endRow) return;
    const EntryAt at = Locate(c, py, origin, across.lastEntry);
    BlendSample(c, py, Down(across.Column(i) + at.entry, at.weight), out + i);
}

// Row by row down the band: the run of fully covered columns (one run, the
// quadrilateral being convex) four or eight at a time on the vector roads,
// the pixels around it by their coverage.
template <SpanRoad road>
void DrawBand(RasterBitmap* target, const Column* columns, int count, int firstX, const Across& across) {
    int top = target->height, bottom = 0;
    for (int i = 0; i < count; ++i) {
        if (columns[i].endRow <= columns[i].firstRow) continue;
        top = std::min(top, columns[i].firstRow);
        bottom = std::max(bottom, columns[i].endRow);
    }
    const int64_t origin = int64_t{across.firstRow - 1} << 32;
#if defined(__SSE2__)
    DownColumns down(columns, count, top, origin, across);
    // The rows where every column of a whole band is fully covered.
    int fullFirst = top, fullEnd = count == kBand ? bottom : top;
    for (int i = 0; i < count; ++i) {
        fullFirst = std::max(fullFirst, columns[i].fullFirst);
        fullEnd = std::min(fullEnd, columns[i].fullEnd);
    }
#endif
    for (int py = top; py < bottom; ++py) {
#if defined(__SSE2__)
        if constexpr (road == SpanRoad::Avx2) {
            if (py == fullFirst && fullFirst < fullEnd) {
                DownRowsAvx2(down, across, columns, py, fullEnd, target, firstX);
                py = fullEnd - 1;
                continue;
            }
        }
#endif
        auto* out = reinterpret_cast<uint32_t*>(target->rows[py]) + firstX;
        if (py + kAhead < bottom) {
            auto* ahead = reinterpret_cast<uint32_t*>(target->rows[py + kAhead]) + firstX;
            Prefetch(ahead);
            Prefetch(ahead + count - 1);
        }
        int runStart = 0, runEnd = count;
        while (runStart < count && !IsFull(columns[runStart], py)) ++runStart;
        while (runEnd > runStart && !IsFull(columns[runEnd - 1], py)) --runEnd;
        int i = runStart;
#if defined(__SSE2__)
        if constexpr (road != SpanRoad::Portable) {
            if constexpr (road == SpanRoad::Avx2) i = DownRunAvx2(down, across, columns, i, runEnd, py, out);
            for (; i + 4 <= runEnd; i += 4) {
                const __m128i samples = FourDownSse2(down, across, i);
                const __m128i opaque = _mm_cmpeq_epi32(_mm_srli_epi32(samples, 24), _mm_set1_epi32(255));
                if (_mm_movemask_epi8(opaque) == 0xFFFF) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), samples);
                    continue;
                }
                alignas(16) uint32_t four[4];
                _mm_store_si128(reinterpret_cast<__m128i*>(four), samples);
                for (int k = 0; k < 4; ++k) BlendSample(columns[i + k], py, four[k], out + i + k);
            }
        }
#endif
        for (int k = 0; k < count; ++k) {
            if (k == runStart) k = i;
            if (k < count) BlendEdge(columns, k, py, origin, across, out);
        }
#if defined(__SSE2__)
        down.NextRow();
#endif
    }
}

// Band by band: the band's source rows resampled across once, then every
// target pixel of the band one vertical blend of two entries.
template <SpanRoad road>
void DrawColumns(RasterBitmap* target, const RasterBitmap* source, const std::vector<Column>& columns,
                 int firstX) {
    Across across;
    across.values.resize(size_t(source->height + 5) / 4 * 4 * kBand);
    const int total = static_cast<int>(columns.size());
    // Bands begin on cache lines of the target's rows.
    const int phase = int(reinterpret_cast<uintptr_t>(target->rows[0]) / 4 % kBand);
    for (int begin = 0, count; begin < total; begin += count) {
        const Column* band = columns.data() + begin;
        count = std::min(kBand - (phase + firstX + begin) % kBand, total - begin);
        int last;
        if (!SourceRows(source, band, count, &across.firstRow, &last)) continue;
        across.lastEntry = last - across.firstRow + 1;
        across.stride = (across.lastEntry + 5) / 4 * 4;
        across.opaque = true;
#if defined(__SSE2__)
        if constexpr (road == SpanRoad::Avx2) {
            AcrossAvx2(source, band, count, last, &across);
            DrawBand<road>(target, band, count, firstX + begin, across);
            continue;
        }
#endif
        AcrossColumns(source, band, 0, count, last, &across);
        DrawBand<road>(target, band, count, firstX + begin, across);
    }
}

}  // namespace

uint32_t BilinearSample(uint32_t tl, uint32_t tr, uint32_t bl, uint32_t br, int a, int b) {
    uint32_t result = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int upper = ((128 - a) * int(tl >> shift & 0xFF) + a * int(tr >> shift & 0xFF) + 64) >> 7;
        const int lower = ((128 - a) * int(bl >> shift & 0xFF) + a * int(br >> shift & 0xFF) + 64) >> 7;
        result |= uint32_t(((128 - b) * upper + b * lower) >> 7) << shift;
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
