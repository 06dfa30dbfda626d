#include "VerticalAxisTurn.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#if defined(__SSE2__)
// GCC 12's AVX-512 header gives unmasked operations a self-initialised
// "undefined" source, which its own uninitialised-use warnings report
// wherever they are inlined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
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
// the processor's own prefetching stops, and in a page's frame the picture
// comes from memory, which takes that many rows' work to answer.
constexpr int kAhead = 128;
constexpr int kChannels = 4;

void Prefetch(const void* address) { __builtin_prefetch(address); }

// A band's source rows resampled across, column by column: entry e of a
// column holds, channel by channel, the column's horizontally weighed
// sums (16 bits, not yet truncated) of source rows firstRow - 1 + e and
// firstRow + e side by side, the rows clamped to those the band samples,
// which repeats the picture's edge rows. A sample is then one entry and
// one vertical weight. The band's entries e lie side by side, so that
// resampling a row across writes one run and the samples of a target row
// read a few neighbouring runs. Within each four columns of a run the middle
// two trade places (Slot), the order in which the vector road's pairing of
// one row with the next leaves them.
constexpr int Slot(int column) { return (column & ~3) | (column & 1) << 1 | (column >> 1 & 1); }

struct Across {
    int firstRow;   // the source row below entry 0
    int lastEntry;  // entries 0..lastEntry
    std::vector<uint16_t> values;  // [entry][column][channel][upper, lower]
    static constexpr int kEntryBytes = kChannels * 2 * 2;
    static constexpr int kRowBytes = kBand * kEntryBytes;  // of one entry of every column
    const uint16_t* Entry(int column, int entry) const {
        return values.data() + (size_t(entry) * kBand + size_t(Slot(column))) * kChannels * 2;
    }
    uint16_t* Entry(int column, int entry) { return const_cast<uint16_t*>(std::as_const(*this).Entry(column, entry)); }
};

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

// One column of one source row weighed across, a channel to each lane.
void AcrossPixel(uint32_t a, uint32_t b, int weight, uint16_t* out) {
    for (int k = 0; k < kChannels; ++k)
        out[k] = uint16_t((128 - weight) * int(a >> (8 * k) & 0xFF) + weight * int(b >> (8 * k) & 0xFF));
}

void StoreEntry(const uint16_t* upper, const uint16_t* lower, uint16_t* entry) {
    for (int k = 0; k < kChannels; ++k) {
        entry[2 * k] = upper[k];
        entry[2 * k + 1] = lower[k];
    }
}

// Entry `entry` of every column from the rows weighed across before (upper)
// and now (lower), kBand columns of kChannels each.
void StoreEntries(const uint16_t* upper, const uint16_t* lower, int count, int entry, Across* across) {
    for (int i = 0; i < count; ++i) StoreEntry(upper + i * kChannels, lower + i * kChannels, across->Entry(i, entry));
}

void WeighRow(const uint32_t* pixels, const Column* columns, int count, uint16_t* out) {
    for (int i = 0; i < count; ++i) {
        const Column& c = columns[i];
        AcrossPixel(pixels[c.first], pixels[c.second], c.weight, out + i * kChannels);
    }
}

// The portable road's resampling across, row by row.
void ResampleAcross(const RasterBitmap* source, const Column* columns, int count, int last, Across* across) {
    uint16_t rows[2][kBand * kChannels];
    const auto rowPixels = [&](int row) { return reinterpret_cast<const uint32_t*>(source->rows[row]); };
    WeighRow(rowPixels(across->firstRow), columns, count, rows[0]);
    StoreEntries(rows[0], rows[0], count, 0, across);
    for (int row = across->firstRow + 1; row <= last; ++row) {
        if (row + kAhead <= last) {
            Prefetch(rowPixels(row + kAhead) + columns[0].first);
            Prefetch(rowPixels(row + kAhead) + columns[count - 1].second);
        }
        const int entry = row - across->firstRow;
        WeighRow(rowPixels(row), columns, count, rows[entry & 1]);
        StoreEntries(rows[(entry - 1) & 1], rows[entry & 1], count, entry, across);
    }
    const uint16_t* lastRow = rows[(last - across->firstRow) & 1];
    StoreEntries(lastRow, lastRow, count, across->lastEntry, across);
}

#if defined(__SSE2__)

// A band's columns as the vector roads weigh them across: one 8-byte load
// of two neighbouring source pixels a column, and the two pixels' weights
// in the 16-bit lanes of their channels (an edge-clamped column puts all
// of 128 on the pixel it repeats).
struct PairLoads {
    PairLoads(const Column* columns, int count, int width) {
        for (int i = 0; i < count; ++i) {
            const Column& c = columns[i];
            offset[i] = std::clamp(c.first, 0, width - 2);
            int toFirst = 128 - c.weight;
            if (c.first == c.second) toFirst = c.first == offset[i] ? 128 : 0;
            const auto a = short(toFirst), b = short(128 - toFirst);
            weights[i] = _mm_setr_epi16(a, a, a, a, b, b, b, b);
            pairWeights[Slot(i)] = _mm_set1_epi32(toFirst | (128 - toFirst) << 16);
        }
    }
    int offset[kBand];
    __m128i weights[kBand];
    __m128i pairWeights[kBand];  // by slot, both weights in every 32-bit lane, as pmaddwd takes them
};

// Columns i and i + 1 of one source row weighed across: the first's
// channels in the low half, the second's in the high half.
inline __m128i WeighPairSse2(const uint32_t* pixels, const PairLoads& loads, int i) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixels + loads.offset[i]));
    const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixels + loads.offset[i + 1]));
    const __m128i first = _mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), loads.weights[i]);
    const __m128i second = _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), loads.weights[i + 1]);
    return _mm_add_epi16(_mm_unpacklo_epi64(first, second), _mm_unpackhi_epi64(first, second));
}

// Where the entries of one resampled row go: column i's at At(i).
struct EntryRow {
    uint16_t* first;
    uint16_t* At(int i) const { return first + size_t(Slot(i)) * kChannels * 2; }
};

// Columns [i, count) of one source row, two and then one at a time,
// weighed across and paired with the row before (`previous`, which they
// replace).
inline void WeighRestSse2(const uint32_t* pixels, const Column* columns, const PairLoads& loads, int i,
                          int count, bool first, uint16_t* previous, const EntryRow& out) {
    for (; i + 2 <= count; i += 2) {
        const __m128i now = WeighPairSse2(pixels, loads, i);
        auto* before = reinterpret_cast<__m128i*>(previous + i * kChannels);
        const __m128i upper = first ? now : _mm_load_si128(before);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out.At(i)), _mm_unpacklo_epi16(upper, now));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out.At(i + 1)), _mm_unpackhi_epi16(upper, now));
        _mm_store_si128(before, now);
    }
    if (i < count) {
        uint16_t now[kChannels];
        AcrossPixel(pixels[columns[i].first], pixels[columns[i].second], columns[i].weight, now);
        uint16_t* before = previous + i * kChannels;
        StoreEntry(first ? now : before, now, out.At(i));
        std::copy_n(now, kChannels, before);
    }
}

// The source rows of a band's entry rows, each paired with the row before,
// and the lines fetched ahead for them. The positions are held by value, as
// the stores of the entries may alias any memory.
struct AcrossRows {
    AcrossRows(const RasterBitmap* source, const PairLoads& loads, int count, int last)
        : rows(source->rows), first(loads.offset[0]), middle((loads.offset[0] + loads.offset[count - 1]) / 2),
          end(loads.offset[count - 1] + 1), last(last) {}
    const uint32_t* Pixels(int row) const {
        if (row + kAhead <= last) {
            const auto* ahead = reinterpret_cast<const uint32_t*>(rows[row + kAhead]);
            Prefetch(ahead + first);
            Prefetch(ahead + middle);
            Prefetch(ahead + end);
        }
        return reinterpret_cast<const uint32_t*>(rows[std::min(row, last)]);
    }
    const uint8_t* const* rows;
    int first, middle, end, last;
};

// The vector roads' ResampleAcross, for sources at least two pixels wide:
// each row weighed and paired with the row before in one pass.
void ResampleAcrossSse2(const RasterBitmap* source, const Column* columns, int count, int last,
                        Across* across) {
    const PairLoads loads(columns, count, source->width);
    alignas(16) uint16_t previous[kBand * kChannels];
    const AcrossRows rows(source, loads, count, last);
    for (int row = across->firstRow; row <= last + 1; ++row) {
        const int entry = row - across->firstRow;
        const uint32_t* pixels = rows.Pixels(row);
        WeighRestSse2(pixels, columns, loads, 0, count, entry == 0, previous, {across->Entry(0, entry)});
    }
}

// The two neighbouring source pixels of columns c and d, channels
// interleaved as 16-bit lanes, c's in the low half and d's in the high.
[[gnu::target("avx2")]] inline __m256i SpreadPairsAvx2(const uint32_t* pixels, const PairLoads& loads, int c, int d) {
    const __m256i spread = _mm256_setr_epi8(0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1, 0, -1, 4, -1, 1,
                                            -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1);
    return _mm256_shuffle_epi8(
        _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixels + loads.offset[c]))),
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixels + loads.offset[d])), 1),
        spread);
}

// The pmaddwd weights of column c and of the column in the slot after
// c's, c's in the low half.
[[gnu::target("avx2")]] inline __m256i PairWeightsAvx2(const PairLoads& loads, int c) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(loads.pairWeights + Slot(c)));
}

// Columns i to i + 3 of one source row weighed across (i a multiple of
// four), pmaddwd of each column's two pixels with its two weights: columns
// i and i + 1 in the low half, i + 2 and i + 3 in the high half.
struct PairWeighAvx2 {
    const PairLoads& loads;
    [[gnu::target("avx2")]] __m256i operator()(const uint32_t* pixels, int i) const {
        return _mm256_packs_epi32(_mm256_madd_epi16(SpreadPairsAvx2(pixels, loads, i, i + 2), PairWeightsAvx2(loads, i)),
                                  _mm256_madd_epi16(SpreadPairsAvx2(pixels, loads, i + 1, i + 3),
                                                    PairWeightsAvx2(loads, i + 1)));
    }
};

// A band's columns as the AVX2 road weighs them across when each two
// neighbouring columns (i, i + 1, i even) lie within four source pixels:
// one 16-byte load of those pixels, a shuffle picking every channel's two
// pixels side by side, and pmaddubsw with the two weights as bytes straight
// into the 16-bit sums. A column of weight 0, or on the picture's edge,
// picks its one pixel twice at 64 each, as a byte holds no 128.
struct WindowLoads {
    // False where two neighbouring columns span more than four pixels, or
    // the source is narrower than four.
    [[gnu::target("avx2")]] bool Make(const Column* columns, int groups, int width) {
        if (width < 4) return false;
        alignas(32) int8_t pickBytes[kBand / 4][32], weightBytes[kBand / 4][32];
        for (int pair = 0; pair < 2 * groups; ++pair) {
            const Column* c = columns + 2 * pair;
            int low = std::min(c[0].first, c[1].first), high = 0;
            for (int j = 0; j < 2; ++j) high = std::max(high, Single(c[j]) ? c[j].first : c[j].second);
            start[pair] = std::min(low, width - 4);
            if (high - start[pair] > 3) return false;
            int8_t* pick = pickBytes[pair / 2] + 16 * (pair % 2);
            int8_t* weight = weightBytes[pair / 2] + 16 * (pair % 2);
            for (int j = 0; j < 2; ++j) {
                const bool single = Single(c[j]);
                const int a = c[j].first - start[pair], b = (single ? c[j].first : c[j].second) - start[pair];
                for (int k = 0; k < kChannels; ++k) {
                    pick[8 * j + 2 * k] = int8_t(4 * a + k);
                    pick[8 * j + 2 * k + 1] = int8_t(4 * b + k);
                    weight[8 * j + 2 * k] = int8_t(single ? 64 : 128 - c[j].weight);
                    weight[8 * j + 2 * k + 1] = int8_t(single ? 64 : c[j].weight);
                }
            }
        }
        for (int g = 0; g < groups; ++g) {
            picks[g] = _mm256_load_si256(reinterpret_cast<const __m256i*>(pickBytes[g]));
            weights[g] = _mm256_load_si256(reinterpret_cast<const __m256i*>(weightBytes[g]));
        }
        return true;
    }
    static bool Single(const Column& c) { return c.weight == 0 || c.first == c.second; }
    int start[kBand / 2];
    __m256i picks[kBand / 4], weights[kBand / 4];
};

// Columns i to i + 3 of one source row weighed across through their
// windows, ordered as PairWeighAvx2 orders them.
struct WindowWeighAvx2 {
    const WindowLoads& loads;
    [[gnu::target("avx2")]] __m256i operator()(const uint32_t* pixels, int i) const {
        const int pair = i / 2;
        const __m256i four = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + loads.start[pair]))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + loads.start[pair + 1])), 1);
        return _mm256_maddubs_epi16(_mm256_shuffle_epi8(four, loads.picks[i / 4]), loads.weights[i / 4]);
    }
};

// Four entries (of columns i to i + 3, as the weighing orders them) from
// the rows weighed before and now: the pairing leaves columns i and i + 2
// in one store, i + 1 and i + 3 in the other, which is their slots' order.
[[gnu::target("avx2")]] inline void StoreFourEntriesAvx2(__m256i upper, __m256i now, const EntryRow& out, int i) {
    uint16_t* at = out.first + size_t(i) * kChannels * 2;
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(at), _mm256_unpacklo_epi16(upper, now));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(at + 2 * kChannels * 2), _mm256_unpackhi_epi16(upper, now));
}

// The band's rows weighed across four columns at a time by `weigh`, the
// row before held in registers, the last count % 4 columns two and one at
// a time.
template <typename Weigh>
[[gnu::target("avx2"), gnu::always_inline]] inline void ResampleRowsAvx2(const RasterBitmap* source,
                                                                       const Column* columns, int count,
                                                                       const PairLoads& loads, int last,
                                                                       Across* across, const Weigh& weigh) {
    const int four = count / 4 * 4;
    __m256i previous[kBand / 4] = {};
    alignas(16) uint16_t rest[kBand * kChannels];
    const AcrossRows rows(source, loads, count, last);
    uint16_t* entries = across->Entry(0, 0);
    const int firstRow = across->firstRow;
    for (int row = firstRow; row <= last + 1; ++row, entries += Across::kRowBytes / 2) {
        const int entry = row - firstRow;
        const uint32_t* pixels = rows.Pixels(row);
        const EntryRow out{entries};
        for (int i = 0; i < four; i += 4) {
            const __m256i now = weigh(pixels, i);
            StoreFourEntriesAvx2(entry ? previous[i / 4] : now, now, out, i);
            previous[i / 4] = now;
        }
        if (four < count) WeighRestSse2(pixels, columns, loads, four, count, entry == 0, rest, out);
    }
}

// ResampleRowsAvx2, with the count of a whole band known to the compiler.
template <typename Weigh>
[[gnu::target("avx2")]] void ResampleBandAvx2(const RasterBitmap* source, const Column* columns, int count,
                                              const PairLoads& loads, int last, Across* across, const Weigh& weigh) {
    if (count == kBand)
        ResampleRowsAvx2(source, columns, kBand, loads, last, across, weigh);
    else
        ResampleRowsAvx2(source, columns, count, loads, last, across, weigh);
}

[[gnu::target("avx2")]] void ResampleAcrossAvx2(const RasterBitmap* source, const Column* columns, int count,
                                                int last, Across* across) {
    const PairLoads loads(columns, count, source->width);
    WindowLoads windows;
    if (windows.Make(columns, count / 4, source->width))
        ResampleBandAvx2(source, columns, count, loads, last, across, WindowWeighAvx2{windows});
    else
        ResampleBandAvx2(source, columns, count, loads, last, across, PairWeighAvx2{loads});
}

#endif

// A sample from an entry, weight (towards the lower row) in 128ths; each
// channel's sum truncated, as BilinearSample gives it.
uint32_t Down(const uint16_t* entry, int weight) {
    uint32_t result = 0;
    for (int k = 0; k < kChannels; ++k)
        result |= uint32_t(((128 - weight) * entry[2 * k] + weight * entry[2 * k + 1]) >> 14) << (8 * k);
    return result;
}

// Where a sample of column i at target row py lies: its entry, and its
// vertical weight.
struct EntryAt {
    int entry, weight;
};

[[gnu::always_inline]] inline EntryAt Locate(const Column& c, int py, int64_t origin, int lastEntry) {
    const int64_t at = RowAt(c, py) - origin;
    return {int(std::clamp<int64_t>(at >> 32, 0, lastEntry)), int(at >> 25) & 127};
}

#if defined(__SSE2__)

// A band's columns as the vector roads sample them down: each column's
// source row (32.32, from entry 0) at the current target row and its step.
struct DownColumns {
    DownColumns(const Column* columns, int count, int top, int64_t origin) {
        for (int i = 0; i < count; ++i) {
            at[i] = columns[i].row0 - origin + int64_t{top} * columns[i].rowStep;
            rowStep[i] = columns[i].rowStep;
        }
        std::fill(at + count, at + kBand, 0);
        std::fill(rowStep + count, rowStep + kBand, 0);
    }
    void NextRow() {
        for (int i = 0; i < kBand; ++i) at[i] += rowStep[i];
    }
    int64_t at[kBand], rowStep[kBand];
};

// Four samples of the fully covered columns [i, i + 4) at the current row.
inline __m128i FourDownSse2(const DownColumns& down, const Across& across, int i, const __m128i* weights) {
    __m128i sums[4];
    for (int k = 0; k < 4; ++k) {
        const int64_t at = down.at[i + k];
        const int64_t entry = std::clamp<int64_t>(at >> 32, 0, across.lastEntry);
        const __m128i pair = _mm_loadu_si128(reinterpret_cast<const __m128i*>(across.Entry(i + k, int(entry))));
        sums[k] = _mm_srli_epi32(_mm_madd_epi16(pair, weights[int(at >> 25) & 127]), 14);
    }
    const __m128i low = _mm_packs_epi32(sums[0], sums[1]), high = _mm_packs_epi32(sums[2], sums[3]);
    return _mm_packus_epi16(low, high);
}

// Four 32-bit byte offsets of an entry's lane, nonnegative, moved to
// general registers two at a time: half the lane moves of one at a time, on
// the vector ports that the samples need.
[[gnu::target("sse4.1")]] inline void MoveOffsetPairs(__m128i four, uint64_t* pairs) {
    pairs[0] = uint64_t(_mm_cvtsi128_si64(four));
    pairs[1] = uint64_t(_mm_extract_epi64(four, 1));
}

// Offset i of the pairs MoveOffsetPairs moved.
inline uint32_t OffsetFromPairs(const uint64_t* pairs, int i) { return uint32_t(pairs[i / 2] >> (32 * (i % 2))); }

// Eight samples of the fully covered columns [i, i + 8) at the current row:
// positions, entries and weights eight at a time, the columns in the order
// 0 1 4 5 | 2 3 6 7 that splitting their 64-bit positions (first: columns
// i to i + 3, second: i + 4 to i + 7) gives.
[[gnu::target("avx2")]] inline __m256i EightDownAvx2(__m256i first, __m256i second, const DownColumns& down,
                                                     const Across& across, int i) {
    const __m256 a = _mm256_castsi256_ps(first), b = _mm256_castsi256_ps(second);
    const __m256i whole = _mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
    const __m256i fraction = _mm256_srli_epi32(_mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0))), 25);
    const __m256i entry = _mm256_min_epi32(_mm256_max_epi32(whole, _mm256_setzero_si256()),
                                           _mm256_set1_epi32(across.lastEntry));
    const __m256i columns = _mm256_add_epi32(_mm256_set1_epi32(i), _mm256_setr_epi32(0, 1, 4, 5, 2, 3, 6, 7));
    // The slots those columns' entries lie in.
    const __m256i one = _mm256_set1_epi32(1);
    const __m256i slots = _mm256_or_si256(
        _mm256_andnot_si256(_mm256_set1_epi32(3), columns),
        _mm256_or_si256(_mm256_slli_epi32(_mm256_and_si256(columns, one), 1),
                        _mm256_and_si256(_mm256_srli_epi32(columns, 1), one)));
    const __m256i offsets = _mm256_add_epi32(_mm256_slli_epi32(slots, 4),
                                             _mm256_mullo_epi32(entry, _mm256_set1_epi32(Across::kRowBytes)));
    uint64_t pairs[4];
    MoveOffsetPairs(_mm256_castsi256_si128(offsets), pairs);
    MoveOffsetPairs(_mm256_extracti128_si256(offsets, 1), pairs + 2);
    const __m256i weight = _mm256_or_si256(_mm256_sub_epi32(_mm256_set1_epi32(128), fraction),
                                           _mm256_slli_epi32(fraction, 16));
    const auto* base = reinterpret_cast<const char*>(across.values.data());
    // Sums k: column k in the low half, column k + 4 in the high half.
    static constexpr int kLow[4] = {0, 1, 4, 5}, kHigh[4] = {2, 3, 6, 7};
    __m256i sums[4];
    for (int k = 0; k < 4; ++k) {
        const __m256i entries = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(base + OffsetFromPairs(pairs, kLow[k])))),
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + OffsetFromPairs(pairs, kHigh[k]))), 1);
        const __m256i lanes = _mm256_setr_epi32(kLow[k], kLow[k], kLow[k], kLow[k], kHigh[k], kHigh[k], kHigh[k], kHigh[k]);
        sums[k] = _mm256_srli_epi32(_mm256_madd_epi16(entries, _mm256_permutevar8x32_epi32(weight, lanes)), 14);
    }
    return _mm256_packus_epi16(_mm256_packs_epi32(sums[0], sums[1]), _mm256_packs_epi32(sums[2], sums[3]));
}

// Column i's sample at row py blended by its coverage (opaque fully
// covered samples replace the pixel).
void BlendSample(const Column& c, int py, uint32_t sample, uint32_t* out);

// Eight samples of fully covered columns into the target.
[[gnu::target("avx2")]] inline void StoreEightAvx2(__m256i samples, const Column* columns, int py, uint32_t* out) {
    const __m256i opaque = _mm256_cmpeq_epi32(_mm256_srli_epi32(samples, 24), _mm256_set1_epi32(255));
    if (_mm256_movemask_epi8(opaque) == -1) {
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
                       columns + i, py, out + i);
    }
    return i;
}

// Rows [py, end) of a band of kBand columns all fully covered there,
// the columns' positions held in registers from row to row.
[[gnu::target("avx2")]] void DownRowsAvx2(DownColumns& down, const Across& across, const Column* columns, int py,
                                          int end, RasterBitmap* target, int firstX) {
    static_assert(kBand == 16);
    auto* at = reinterpret_cast<__m256i*>(down.at);
    const auto* step = reinterpret_cast<const __m256i*>(down.rowStep);
    __m256i rows[4];
    for (int k = 0; k < 4; ++k) rows[k] = _mm256_loadu_si256(at + k);
    for (; py < end; ++py) {
        auto* out = reinterpret_cast<uint32_t*>(target->rows[py]) + firstX;
        if (py + kAhead < end) Prefetch(reinterpret_cast<uint32_t*>(target->rows[py + kAhead]) + firstX);
        StoreEightAvx2(EightDownAvx2(rows[0], rows[1], down, across, 0), columns, py, out);
        StoreEightAvx2(EightDownAvx2(rows[2], rows[3], down, across, 8), columns + 8, py, out + 8);
        for (int k = 0; k < 4; ++k) rows[k] = _mm256_add_epi64(rows[k], _mm256_loadu_si256(step + k));
    }
    for (int k = 0; k < 4; ++k) _mm256_storeu_si256(at + k, rows[k]);
}

// Where sixteen samples of a whole band's fully covered columns lie at one
// row, from their positions (columns 0 to 7 in `first`, 8 to 15 in
// `second`): the byte offsets of their entries and their vertical weights.
struct SixteenAt {
    __m512i offsets, weights;
};

[[gnu::target("avx512f,avx512bw")]] inline SixteenAt LocateSixteen(__m512i first, __m512i second, int lastEntry) {
    const __m512i odd = _mm512_setr_epi32(1, 3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25, 27, 29, 31);
    const __m512i whole = _mm512_permutex2var_epi32(first, odd, second);
    const __m512i fraction =
        _mm512_srli_epi32(_mm512_permutex2var_epi32(first, _mm512_sub_epi32(odd, _mm512_set1_epi32(1)), second), 25);
    const __m512i entry = _mm512_min_epi32(_mm512_max_epi32(whole, _mm512_setzero_si512()),
                                           _mm512_set1_epi32(lastEntry));
    // A run of kRowBytes an entry, a column's slot within it.
    static constexpr std::array<int32_t, kBand> kSlotBytes = [] {
        std::array<int32_t, kBand> bytes{};
        for (int c = 0; c < kBand; ++c) bytes[size_t(c)] = Slot(c) * Across::kEntryBytes;
        return bytes;
    }();
    static_assert(Across::kRowBytes == 256);
    return {_mm512_add_epi32(_mm512_slli_epi32(entry, 8), _mm512_loadu_si512(kSlotBytes.data())),
            _mm512_or_si512(_mm512_sub_epi32(_mm512_set1_epi32(128), fraction), _mm512_slli_epi32(fraction, 16))};
}

// Dword k of every 128-bit lane, in all four dwords of that lane: the
// weights of register k below, whose lane L holds column 4L + k. An in-lane
// shuffle, cheaper than a permute across lanes.
[[gnu::target("avx512f")]] inline __m512i SpreadDword(__m512i v, int k) {
    switch (k) {
    case 0: return _mm512_shuffle_epi32(v, _MM_PERM_AAAA);
    case 1: return _mm512_shuffle_epi32(v, _MM_PERM_BBBB);
    case 2: return _mm512_shuffle_epi32(v, _MM_PERM_CCCC);
    default: return _mm512_shuffle_epi32(v, _MM_PERM_DDDD);
    }
}

// The sixteen samples in column order. Register k holds the entries of
// columns k, k + 4, k + 8 and k + 12 in its four lanes, so that the two packs
// leave every lane four neighbouring pixels.
[[gnu::target("avx512f,avx512bw")]] inline __m512i SixteenDownAvx512(const SixteenAt& at, const char* base) {
    uint64_t pairs[kBand / 2];
    MoveOffsetPairs(_mm512_castsi512_si128(at.offsets), pairs);
    MoveOffsetPairs(_mm512_extracti32x4_epi32(at.offsets, 1), pairs + 2);
    MoveOffsetPairs(_mm512_extracti32x4_epi32(at.offsets, 2), pairs + 4);
    MoveOffsetPairs(_mm512_extracti32x4_epi32(at.offsets, 3), pairs + 6);
    const auto load = [&](int column) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + OffsetFromPairs(pairs, column)));
    };
    __m512i sums[4];
    for (int k = 0; k < 4; ++k) {
        __m512i entries = _mm512_zextsi128_si512(load(k));
        entries = _mm512_inserti32x4(entries, load(k + 4), 1);
        entries = _mm512_inserti32x4(entries, load(k + 8), 2);
        entries = _mm512_inserti32x4(entries, load(k + 12), 3);
        sums[k] = _mm512_srli_epi32(_mm512_madd_epi16(entries, SpreadDword(at.weights, k)), 14);
    }
    return _mm512_packus_epi16(_mm512_packs_epi32(sums[0], sums[1]), _mm512_packs_epi32(sums[2], sums[3]));
}

// The rows of a band that bound its columns' coverage, sixteen lanes, zero
// (never covered) past the band's count.
struct SixteenBounds {
    [[gnu::target("avx512f")]] SixteenBounds(const Column* columns, int count) {
        alignas(64) int32_t lanes[4][kBand] = {};
        for (int i = 0; i < count; ++i) {
            lanes[0][i] = columns[i].firstRow;
            lanes[1][i] = columns[i].endRow;
            lanes[2][i] = columns[i].fullFirst;
            lanes[3][i] = columns[i].fullEnd;
        }
        firstRow = _mm512_load_si512(lanes[0]);
        endRow = _mm512_load_si512(lanes[1]);
        fullFirst = _mm512_load_si512(lanes[2]);
        fullEnd = _mm512_load_si512(lanes[3]);
    }
    __m512i firstRow, endRow, fullFirst, fullEnd;
};

// A band's rows [py, end) walked sixteen columns at a time, each row's
// samples located while the row before is sampled. What it reuses is held
// by value: the stores into the target may alias any memory.
struct SixteenRows {
    [[gnu::target("avx512f,avx512bw")]] SixteenRows(const DownColumns& down, const Across& across,
                                                    RasterBitmap* target, int py, int end, int firstX)
        : first(_mm512_loadu_si512(down.at)), second(_mm512_loadu_si512(down.at + 8)),
          firstStep(_mm512_loadu_si512(down.rowStep)), secondStep(_mm512_loadu_si512(down.rowStep + 8)),
          lastEntry(across.lastEntry), entries(reinterpret_cast<const char*>(across.values.data())),
          pitch(target->pitch / 4), py(py), end(end),
          out(py < end ? reinterpret_cast<uint32_t*>(target->rows[py]) + firstX : nullptr),
          at(LocateSixteen(first, second, lastEntry)) {}
    // The current row's samples; the target row's line ahead is fetched.
    [[gnu::target("avx512f,avx512bw"), gnu::always_inline]] __m512i Sample() {
        if (py + kAhead < end) Prefetch(out + kAhead * pitch);
        first = _mm512_add_epi64(first, firstStep);
        second = _mm512_add_epi64(second, secondStep);
        const SixteenAt next = LocateSixteen(first, second, lastEntry);
        const __m512i samples = SixteenDownAvx512(at, entries);
        at = next;
        return samples;
    }
    bool More() const { return py < end; }
    void Next() {
        ++py;
        out += pitch;
    }
    // The positions reached, for the rows after these.
    [[gnu::target("avx512f")]] void Keep(DownColumns& down) const {
        _mm512_storeu_si512(down.at, first);
        _mm512_storeu_si512(down.at + 8, second);
    }
    __m512i first, second;
    const __m512i firstStep, secondStep;
    const int lastEntry;
    const char* const entries;
    const ptrdiff_t pitch;
    int py;
    const int end;
    uint32_t* out;
    SixteenAt at;
};

// DownRowsAvx2 sixteen columns at a time.
[[gnu::target("avx512f,avx512bw")]] void DownRowsAvx512(DownColumns& down, const Across& across,
                                                      const Column* columns, int py, int end, RasterBitmap* target,
                                                      int firstX) {
    static_assert(kBand == 16);
    SixteenRows rows(down, across, target, py, end, firstX);
    for (; rows.More(); rows.Next()) {
        const __m512i samples = rows.Sample();
        if (_mm512_cmpge_epu32_mask(samples, _mm512_set1_epi32(int(0xFF000000u))) == 0xFFFF) {
            _mm512_storeu_si512(rows.out, samples);
        } else {
            alignas(64) uint32_t sixteen[kBand];
            _mm512_store_si512(sixteen, samples);
            for (int k = 0; k < kBand; ++k) BlendSample(columns[k], rows.py, sixteen[k], rows.out + k);
        }
    }
    rows.Keep(down);
}

// DownRowsAvx512 for rows where some of the band's columns are not fully
// covered, or for a band of fewer columns: the opaque samples of the fully
// covered columns go in with one masked store, the rest by their coverage.
// The whole rows keep a loop of their own: with these masks in it, it ran
// 15% slower.
[[gnu::target("avx512f,avx512bw")]] void DownPartRowsAvx512(DownColumns& down, const Across& across,
                                                          const Column* columns, int count, int py, int end,
                                                          RasterBitmap* target, int firstX) {
    static_assert(kBand == 16);
    const SixteenBounds bounds(columns, count);
    SixteenRows rows(down, across, target, py, end, firstX);
    for (; rows.More(); rows.Next()) {
        const __m512i samples = rows.Sample();
        const __m512i row = _mm512_set1_epi32(rows.py);
        const __mmask16 full =
            _mm512_cmple_epi32_mask(bounds.fullFirst, row) & _mm512_cmpgt_epi32_mask(bounds.fullEnd, row);
        const __mmask16 direct = full & _mm512_cmpge_epu32_mask(samples, _mm512_set1_epi32(int(0xFF000000u)));
        if (direct == 0xFFFF) {
            _mm512_storeu_si512(rows.out, samples);
            continue;
        }
        _mm512_mask_storeu_epi32(rows.out, direct, samples);
        const unsigned rest = _mm512_cmple_epi32_mask(bounds.firstRow, row) &
                              _mm512_cmpgt_epi32_mask(bounds.endRow, row) & ~unsigned{direct};
        if (rest == 0) continue;
        alignas(64) uint32_t sixteen[kBand];
        _mm512_store_si512(sixteen, samples);
        for (int k = 0; k < kBand; ++k)
            if (rest >> k & 1) BlendSample(columns[k], rows.py, sixteen[k], rows.out + k);
    }
    rows.Keep(down);
}

// The vertical weights as pmaddwd takes them: 128 - w and w in every pair.
struct DownWeights {
    DownWeights() {
        for (int w = 0; w < 128; ++w) lanes[w] = _mm_set1_epi32((128 - w) | (w << 16));
    }
    __m128i lanes[128];
};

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
    BlendSample(c, py, Down(across.Entry(i, at.entry), at.weight), out + i);
}

// Row by row down the band: the run of fully covered columns (one run, the
// quadrilateral being convex) four at a time on the vector roads, the
// pixels around it by their coverage.
template <SpanRoad road>
void DrawBand(RasterBitmap* target, const Column* columns, int count, int firstX, const Across& across) {
    int top = target->height, bottom = 0;
    for (int i = 0; i < count; ++i) {
        if (columns[i].endRow <= columns[i].firstRow) continue;
        top = std::min(top, columns[i].firstRow);
        bottom = std::max(bottom, columns[i].endRow);
    }
#if defined(__SSE2__)
    static const DownWeights weights;
#endif
    const int64_t origin = int64_t{across.firstRow - 1} << 32;
#if defined(__SSE2__)
    DownColumns down(columns, count, top, origin);
    // The rows where every column of a whole band is fully covered.
    int fullFirst = top, fullEnd = count == kBand ? bottom : top;
    for (int i = 0; i < count; ++i) {
        fullFirst = std::max(fullFirst, columns[i].fullFirst);
        fullEnd = std::min(fullEnd, columns[i].fullEnd);
    }
    if constexpr (road == SpanRoad::Avx512) {
        int from = top;
        if (fullFirst < fullEnd) {
            DownPartRowsAvx512(down, across, columns, count, top, fullFirst, target, firstX);
            DownRowsAvx512(down, across, columns, fullFirst, fullEnd, target, firstX);
            from = fullEnd;
        }
        DownPartRowsAvx512(down, across, columns, count, from, bottom, target, firstX);
        return;
    }
#endif
    for (int py = top; py < bottom; ++py) {
#if defined(__SSE2__)
        if constexpr (road >= SpanRoad::Avx2) {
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
            if constexpr (road >= SpanRoad::Avx2) i = DownRunAvx2(down, across, columns, i, runEnd, py, out);
            for (; i + 4 <= runEnd; i += 4) {
                const __m128i samples = FourDownSse2(down, across, i, weights.lanes);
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
// target pixel of the band one vertical blend of an entry.
template <SpanRoad road>
void DrawColumns(RasterBitmap* target, const RasterBitmap* source, const std::vector<Column>& columns,
                 int firstX) {
    Across across;
    across.values.resize(size_t(source->height + 2) * kBand * kChannels * 2);
    const int total = static_cast<int>(columns.size());
    // Bands begin on cache lines of the target's rows.
    const int phase = int(reinterpret_cast<uintptr_t>(target->rows[0]) / 4 % kBand);
    for (int begin = 0, count; begin < total; begin += count) {
        const Column* band = columns.data() + begin;
        count = std::min(kBand - (phase + firstX + begin) % kBand, total - begin);
        int last;
        if (!SourceRows(source, band, count, &across.firstRow, &last)) continue;
        across.lastEntry = last - across.firstRow + 1;
#if defined(__SSE2__)
        if (road != SpanRoad::Portable && source->width >= 2) {
            if (road >= SpanRoad::Avx2)
                ResampleAcrossAvx2(source, band, count, last, &across);
            else
                ResampleAcrossSse2(source, band, count, last, &across);
            DrawBand<road>(target, band, count, firstX + begin, across);
            continue;
        }
#endif
        ResampleAcross(source, band, count, last, &across);
        DrawBand<road>(target, band, count, firstX + begin, across);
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
    if (road == SpanRoad::Avx512) {
        DrawColumns<SpanRoad::Avx512>(target, source, columns, firstX);
        return;
    }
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
