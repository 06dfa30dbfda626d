// The handle table, the stock objects, and the making, describing and
// deleting of pens, brushes, fonts, regions and bitmaps.
#include "GdiObjects.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "GdiApi.h"

namespace {

// Indexes run from 0 to 17, which makes 18 slots. Numbers without an object here, such as 9 to 12,
// keep the id 0, and GetStockObject answers null for them.
constexpr int kStockCount = DEFAULT_GUI_FONT + 1;

std::unique_ptr<BrushObject> MakeBrush(UINT style, COLORREF color) {
    auto brush = std::make_unique<BrushObject>();
    brush->brush.lbStyle = style;
    brush->brush.lbColor = color;
    return brush;
}

std::unique_ptr<PenObject> MakePen(UINT style, int width, COLORREF color) {
    auto pen = std::make_unique<PenObject>();
    pen->pen.lopnStyle = style;
    pen->pen.lopnWidth = POINT{width, 0};
    pen->pen.lopnColor = color;
    return pen;
}

// A positive height is a cell height and a negative one an em height, so 16 and -12 in the stock
// fonts are measured differently.
std::unique_ptr<FontObject> MakeFont(LONG height, LONG weight, BYTE pitchAndFamily, const char* face) {
    auto font = std::make_unique<FontObject>();
    font->font.lfHeight = height;
    font->font.lfWeight = weight;
    font->font.lfCharSet = GB2312_CHARSET;
    font->font.lfPitchAndFamily = pitchAndFamily;
    // The record starts zeroed and at most 31 bytes are copied, so the last byte stays NUL even
    // for a face name that is too long.
    std::strncpy(font->font.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

// The map owns the objects; `recent` holds plain pointers into it. Whatever removes an object from
// the map must also clear its slot, or a lookup would return a destroyed object.
struct HandleTable {
    // An object found lately, kept in front of the map by the low bits of
    // its id: painting looks the same context, bitmap and brush up again
    // and again. Ids are never given twice, so a kept id names its object
    // until the object is destroyed.
    struct Recent {
        uintptr_t id = 0;
        GdiObject* object = nullptr;
    };
    // The slot is id % 64, so 0x100000 and 0x100040 share slot 0. The later one pushes the earlier
    // out of the slot, and the earlier is then found through the map again.
    static constexpr size_t kRecent = 64;

    std::unordered_map<uintptr_t, std::unique_ptr<GdiObject>> objects;
    std::array<Recent, kRecent> recent{};
    uintptr_t nextId = 0x100000;
    uintptr_t stock[kStockCount] = {};
    // This bitmap has no stock index, so its id is kept apart from the array.
    uintptr_t defaultBitmap = 0;
    // Storage for the default bitmap's pixel. The bitmap points here and leaves its own `buffer`
    // null, so its destructor has nothing to free.
    uint32_t defaultBitmapPixel = 0;

    HandleTable() {
        const COLORREF grays[] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128),
                                  RGB(64, 64, 64), RGB(0, 0, 0)};
        // Relies on the five brush constants being 0 to 4 in the order of `grays`: index 2,
        // GRAY_BRUSH, gets 128.
        for (int i = WHITE_BRUSH; i <= BLACK_BRUSH; ++i) AddStock(i, MakeBrush(BS_SOLID, grays[i]));
        AddStock(NULL_BRUSH, MakeBrush(BS_NULL, 0));
        AddStock(WHITE_PEN, MakePen(PS_SOLID, 0, RGB(255, 255, 255)));
        AddStock(BLACK_PEN, MakePen(PS_SOLID, 0, RGB(0, 0, 0)));
        AddStock(NULL_PEN, MakePen(PS_NULL, 0, 0));
        AddStock(SYSTEM_FONT, MakeFont(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System"));
        AddStock(DEFAULT_GUI_FONT, MakeFont(-12, FW_NORMAL, 0, "\xCB\xCE\xCC\xE5"));

        // The 1x1 monochrome bitmap of a new memory context; its one pixel
        // takes what is drawn and is shared by every context.
        auto bitmap = std::make_unique<BitmapObject>();
        bitmap->pixels = PixelTarget{reinterpret_cast<unsigned char*>(&defaultBitmapPixel), 1, 1, 4, 4};
        // The pixel occupies four bytes for drawing, yet GetObjectA reports one bit per pixel and,
        // by the rounding in DescribeBitmap, a row of 2 bytes.
        bitmap->reportedBitsPixel = 1;
        // Set by hand because Add, unlike AddStock, does not mark the object. The mark makes
        // DeleteObject leave it alone and keeps it out of the live counts.
        bitmap->stock = true;
        defaultBitmap = Add(std::move(bitmap));
    }

    // A new object is kept in front too: it is about to be used.
    uintptr_t Add(std::unique_ptr<GdiObject> object) {
        uintptr_t id = nextId++;
        // The plain pointer is taken before the move, which leaves `object` null.
        GdiObject* added = object.get();
        objects.emplace(id, std::move(object));
        recent[id % kRecent] = Recent{id, added};
        return id;
    }

    void AddStock(int index, std::unique_ptr<GdiObject> object) {
        object->stock = true;
        stock[index] = Add(std::move(object));
    }
};

// Never destroyed, so that wrappers destroyed late at exit still find it.
HandleTable& Table() {
    static HandleTable* table = new HandleTable;
    return *table;
}

// Only a context's type depends on its state: memory and surface contexts share one kind but
// report different OBJ_ values.
DWORD ObjectTypeOf(const GdiObject& object) {
    switch (object.kind) {
    case GdiKind::DeviceContext:
        return static_cast<const DeviceContext&>(object).memory ? OBJ_MEMDC : OBJ_DC;
    case GdiKind::Bitmap: return OBJ_BITMAP;
    case GdiKind::Pen: return OBJ_PEN;
    case GdiKind::Brush: return OBJ_BRUSH;
    case GdiKind::Font: return OBJ_FONT;
    case GdiKind::Region: return OBJ_REGION;
    }
    return 0;
}

template <typename T>
HGDIOBJ Register(std::unique_ptr<T> object) {
    return GdiHandle(GdiRegister(std::move(object)));
}

// Copies what fits of a record into the caller's buffer; a null buffer asks
// for the record's size.
template <typename Record>
int CopyRecord(const Record& record, int bufferSize, LPVOID buffer) {
    // Tested before the size, so a null buffer gets the full size whatever `bufferSize` says.
    if (!buffer) return sizeof(Record);
    if (bufferSize <= 0) return 0;
    // A short buffer gets the front of the record: 28 bytes of a LOGFONTA hold all the numeric
    // fields and none of the face name.
    size_t size = std::min(sizeof(Record), static_cast<size_t>(bufferSize));
    std::memcpy(buffer, &record, size);
    return static_cast<int>(size);
}

BITMAP DescribeBitmap(const BitmapObject& bitmap) {
    BITMAP bm{};
    bm.bmWidth = bitmap.pixels.width;
    bm.bmHeight = bitmap.pixels.height;
    bm.bmPlanes = 1;
    bm.bmBitsPixel = bitmap.reportedBitsPixel;
    if (bitmap.dibSection) {
        // The stride is negative for bottom-up rows, while the reported row size is always a
        // positive byte count.
        bm.bmWidthBytes = static_cast<LONG>(std::abs(bitmap.pixels.stride));
        // Reports the lowest address of the pixels. With a positive header height that is the
        // bottom row, since rows are then stored bottom-up. CreateDIBSection hands out the same
        // address.
        bm.bmBits = bitmap.header.biHeight > 0 ? bitmap.pixels.At(0, bitmap.pixels.height - 1)
                                               : bitmap.pixels.topRow;
    } else {
        // Rows are reported rounded up to 16 bits: 1 pixel of 1 bit gives (1 + 15) / 16 * 2 = 2
        // bytes.
        bm.bmWidthBytes = (bm.bmWidth * bm.bmBitsPixel + 15) / 16 * 2;
    }
    return bm;
}

int DescribeBitmapInto(const BitmapObject& bitmap, int bufferSize, LPVOID buffer) {
    // The long record is given only when it fits whole. A null or smaller buffer falls through to
    // the plain BITMAP, so asking for the size of a DIB section answers 32, not the size of
    // DIBSECTION.
    if (bitmap.dibSection && buffer && bufferSize >= static_cast<int>(sizeof(DIBSECTION))) {
        DIBSECTION ds{};
        ds.dsBm = DescribeBitmap(bitmap);
        ds.dsBmih = bitmap.header;
        std::memcpy(ds.dsBitfields, bitmap.masks, sizeof(ds.dsBitfields));
        std::memcpy(buffer, &ds, sizeof(ds));
        return sizeof(DIBSECTION);
    }
    return CopyRecord(DescribeBitmap(bitmap), bufferSize, buffer);
}

// Pixels for a bitmap of that size, or null when its byte size does not fit
// in 31 bits or there is no memory. Rows are padded to 4 bytes.
bool AllocatePixels(BitmapObject& bitmap, int width, int height, int bitsPerPixel, bool topDown) {
    // Rounds the row up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 =
    // 4 words, 16 bytes.
    const long long stride = (static_cast<long long>(width) * bitsPerPixel + 31) / 32 * 4;
    const long long size = stride * height;
    if (width <= 0 || height <= 0 || size > 0x7FFFFFFFLL) return false;
    // calloc makes a new bitmap start with all bytes 0. The BitmapObject destructor releases the
    // buffer with free.
    bitmap.buffer = static_cast<unsigned char*>(std::calloc(static_cast<size_t>(size), 1));
    if (!bitmap.buffer) return false;
    // Counted only once the buffer exists. The destructor counts a release under the same
    // condition, so the two totals stay paired.
    GdiCountPixelBuffer(true);
    bitmap.pixels.width = width;
    bitmap.pixels.height = height;
    bitmap.pixels.bytesPerPixel = bitsPerPixel / 8;
    bitmap.pixels.stride = topDown ? stride : -stride;
    // Row 0 is always the top one on screen. For a bottom-up bitmap of 2 by 3 pixels at 32 bits,
    // the top row starts at buffer + 16 and the stride is -8, so the third row lands on the
    // buffer's start.
    bitmap.pixels.topRow = topDown ? bitmap.buffer : bitmap.buffer + stride * (height - 1);
    bitmap.reportedBitsPixel = static_cast<WORD>(bitsPerPixel);
    return true;
}

// The colour masks of a BI_BITFIELDS header: inside a header larger than
// 40 bytes, else right after it.
void ReadMasks(const BITMAPINFO& info, DWORD masks[3]) {
    const unsigned char* base = reinterpret_cast<const unsigned char*>(&info);
    // In both layouts the masks start at byte 40, so one read serves both. The caller's memory
    // must reach 12 bytes past the 40-byte header, which is more than sizeof(BITMAPINFO).
    std::memcpy(masks, base + sizeof(BITMAPINFOHEADER), 3 * sizeof(DWORD));
}

// Accepts 24 or 32 bits without masks, or 32 bits with exactly the masks that put blue in the
// lowest byte, so drawing code meets one channel order. The masks are ignored for BI_RGB.
bool IsSupportedFormat(const BITMAPINFO& info, const DWORD masks[3]) {
    const BITMAPINFOHEADER& h = info.bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biPlanes != 1) return false;
    if (h.biCompression == BI_RGB) return h.biBitCount == 32 || h.biBitCount == 24;
    return h.biCompression == BI_BITFIELDS && h.biBitCount == 32 && masks[0] == 0x00FF0000 &&
           masks[1] == 0x0000FF00 && masks[2] == 0x000000FF;
}

}  // namespace

// Handle table ---------------------------------------------------------------

uintptr_t GdiRegister(std::unique_ptr<GdiObject> object) { return Table().Add(std::move(object)); }

// A handle is the id itself in pointer form. It addresses nothing and must be turned into an
// object by a lookup.
void* GdiHandle(uintptr_t id) { return reinterpret_cast<void*>(id); }

uintptr_t GdiId(const void* handle) { return reinterpret_cast<uintptr_t>(handle); }

GdiObject* GdiLookupId(uintptr_t id) {
    if (id == 0) return nullptr;  // no object has it: ids start far above
    HandleTable& table = Table();
    HandleTable::Recent& recent = table.recent[id % HandleTable::kRecent];
    // The id must match as well as the slot, since ids 64 apart share one.
    if (recent.object && recent.id == id) return recent.object;
    auto found = table.objects.find(id);
    if (found == table.objects.end()) return nullptr;
    // `recent` is a reference to the slot, so this refills it for the next lookup.
    recent = HandleTable::Recent{id, found->second.get()};
    return recent.object;
}

GdiObject* GdiLookup(const void* handle) { return GdiLookupId(GdiId(handle)); }

// The slot is cleared first because its plain pointer would outlive the object. An id that is not
// in the table changes nothing.
void GdiDestroy(uintptr_t id) {
    HandleTable& table = Table();
    HandleTable::Recent& recent = table.recent[id % HandleTable::kRecent];
    if (recent.id == id) recent = HandleTable::Recent{};
    table.objects.erase(id);
}

uintptr_t GdiDefaultBitmapId() { return Table().defaultBitmap; }

BitmapObject::~BitmapObject() {
    if (!buffer) return;
    std::free(buffer);
    GdiCountPixelBuffer(false);
}

int GdiLiveObjectCount(DWORD objectType) {
    int count = 0;
    for (const auto& entry : Table().objects)
        if (!entry.second->stock && ObjectTypeOf(*entry.second) == objectType) ++count;
    return count;
}

int GdiLiveObjectCount() {
    int count = 0;
    for (const auto& entry : Table().objects)
        if (!entry.second->stock) ++count;
    return count;
}

// The interface ------------------------------------------------------------------

HGDIOBJ GetStockObject(int index) {
    if (index < 0 || index >= kStockCount || !Table().stock[index]) return nullptr;
    return GdiHandle(Table().stock[index]);
}

DWORD GetObjectType(HGDIOBJ handle) {
    GdiObject* object = GdiLookup(handle);
    return object ? ObjectTypeOf(*object) : 0;
}

int GetObjectA(HGDIOBJ handle, int bufferSize, LPVOID buffer) {
    GdiObject* object = GdiLookup(handle);
    if (!object) return 0;
    switch (object->kind) {
    case GdiKind::Bitmap:
        return DescribeBitmapInto(static_cast<BitmapObject&>(*object), bufferSize, buffer);
    case GdiKind::Pen: return CopyRecord(static_cast<PenObject&>(*object).pen, bufferSize, buffer);
    case GdiKind::Brush: return CopyRecord(static_cast<BrushObject&>(*object).brush, bufferSize, buffer);
    case GdiKind::Font: return CopyRecord(static_cast<FontObject&>(*object).font, bufferSize, buffer);
    case GdiKind::DeviceContext:
    case GdiKind::Region: break;
    }
    return 0;
}

// Refuses contexts, unknown handles and objects still referenced by a selection or a saved state.
// A stock object reports success but stays alive.
BOOL DeleteObject(HGDIOBJ handle) {
    GdiObject* object = GdiLookup(handle);
    if (!object || object->kind == GdiKind::DeviceContext) return FALSE;
    if (object->stock) return TRUE;
    if (object->references > 0) return FALSE;
    // Wrappers are dropped while the handle still names a live object; the destruction comes
    // after.
    ForgetTemporaryGdiObject(handle);
    GdiDestroy(GdiId(handle));
    return TRUE;
}

BOOL GdiFlush() { return TRUE; }

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
    // Cleared before any check, so every failing return leaves the caller with a null pointer.
    if (bits) *bits = nullptr;
    if (!info || usage != DIB_RGB_COLORS || section) return nullptr;
    DWORD masks[3] = {};
    if (info->bmiHeader.biCompression == BI_BITFIELDS) ReadMasks(*info, masks);
    // The forced failure is asked for last, so a call with an unsupported format does not reach
    // it.
    if (!IsSupportedFormat(*info, masks) || GdiConsumeFault(GdiFault::Bitmap)) return nullptr;

    const BITMAPINFOHEADER& header = info->bmiHeader;
    // Held in 64 bits so that the sign can be turned. The lowest 32-bit value is refused below
    // because its positive counterpart does not fit an int.
    const long long height = header.biHeight;
    if (height == 0 || height < -0x7FFFFFFFLL) return nullptr;
    auto bitmap = std::make_unique<BitmapObject>();
    if (!AllocatePixels(*bitmap, header.biWidth, static_cast<int>(height < 0 ? -height : height),
                        header.biBitCount, height < 0))
        return nullptr;
    bitmap->dibSection = true;
    bitmap->header = header;
    // Only the first 40 bytes of a possibly longer header are kept, so the stored size is set to
    // match them.
    bitmap->header.biSize = sizeof(BITMAPINFOHEADER);
    std::memcpy(bitmap->masks, masks, sizeof(masks));
    // Must come before Register, which moves the bitmap away and leaves the local pointer null.
    if (bits) *bits = height < 0 ? bitmap->pixels.topRow : bitmap->pixels.At(0, bitmap->pixels.height - 1);
    return static_cast<HBITMAP>(Register(std::move(bitmap)));
}

// The context is ignored: the result is always 32-bit and top-down. As it is not a DIB section,
// GetObjectA reports no pixel address for it.
HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
    if (width <= 0 || height <= 0 || GdiConsumeFault(GdiFault::Bitmap)) return nullptr;
    auto bitmap = std::make_unique<BitmapObject>();
    if (!AllocatePixels(*bitmap, width, height, 32, true)) return nullptr;
    return static_cast<HBITMAP>(Register(std::move(bitmap)));
}

HPEN CreatePen(int style, int width, COLORREF color) {
    // A negative width becomes 0; the style is stored unchecked.
    return static_cast<HPEN>(Register(MakePen(static_cast<UINT>(style), std::max(width, 0), color)));
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
    if (!pen) return nullptr;
    return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF color) {
    // Keeps the three colour bytes and drops the top one: 0x02FF0000 is stored as 0x00FF0000.
    return static_cast<HBRUSH>(Register(MakeBrush(BS_SOLID, color & 0x00FFFFFF)));
}

HFONT CreateFontIndirectA(const LOGFONTA* font) {
    if (!font) return nullptr;
    // One byte longer than the field, so a name that fills all 32 bytes still ends in NUL when it
    // is compared.
    char face[LF_FACESIZE + 1] = {};
    std::memcpy(face, font->lfFaceName, LF_FACESIZE);
    if (GdiConsumeFault(GdiFault::Font) || GdiIsFailingFontFace(face)) return nullptr;
    auto object = std::make_unique<FontObject>();
    object->font = *font;
    return static_cast<HFONT>(Register(std::move(object)));
}

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    auto region = std::make_unique<RegionObject>();
    // Corners may come in any order: (10, 0, 0, 5) becomes the rectangle (0, 0, 10, 5).
    region->region.Set(RECT{std::min(left, right), std::min(top, bottom), std::max(left, right),
                            std::max(top, bottom)});
    return static_cast<HRGN>(Register(std::move(region)));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    if (!rect) return nullptr;
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

int OffsetRgn(HRGN region, int x, int y) {
    RegionObject* object = GdiLookupAs<RegionObject>(region, GdiKind::Region);
    if (!object) return ERROR;
    object->region.Offset(x, y);
    return RegionKind(object->region);
}

int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
    RegionObject* target = GdiLookupAs<RegionObject>(dest, GdiKind::Region);
    RegionObject* first = GdiLookupAs<RegionObject>(src1, GdiKind::Region);
    // RGN_COPY takes only the first source, so `src2` may then be null or stale.
    RegionObject* second = mode == RGN_COPY ? nullptr : GdiLookupAs<RegionObject>(src2, GdiKind::Region);
    if (!target || !first || (mode != RGN_COPY && !second)) return ERROR;
    // Works on a copy, so `dest` may also be one of the sources, and an unknown mode leaves it
    // untouched.
    Region result = first->region;
    switch (mode) {
    case RGN_AND: result.Intersect(second->region); break;
    case RGN_OR: result.Union(second->region); break;
    case RGN_DIFF: result.Subtract(second->region); break;
    case RGN_XOR: {
        // The overlap is saved before the union changes `result`. For spans 0 to 10 and 5 to 15
        // the overlap is 5 to 10 and the union 0 to 15, which leaves 0 to 5 and 10 to 15.
        Region common = result;
        common.Intersect(second->region);
        result.Union(second->region);
        result.Subtract(common);
        break;
    }
    case RGN_COPY: break;
    default: return ERROR;
    }
    target->region = result;
    return RegionKind(target->region);
}

// An empty region is NULLREGION, 1, which callers can tell from ERROR, 0.
int RegionKind(const Region& region) {
    if (region.IsEmpty()) return NULLREGION;
    return region.IsOneRect() ? SIMPLEREGION : COMPLEXREGION;
}
