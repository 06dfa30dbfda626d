// The page's group switch: the switch itself, the snapshots of the outgoing
// and the incoming child, the animation timer and the frames of every
// effect.
#include "PageAnimation.h"

#include <algorithm>
#include <cstdint>

#include "BlockWnd.h"
#include "FramePixels.h"
#include "ItemGroup.h"
#include "ItemSet.h"
#include "Page.h"
#include "PageListener.h"
#include "TemplateNumbers.h"
#include "platform/graphics/CDC.h"
#include "platform/pixelkit/RasterPainter.h"
#include "platform/pixelkit/SpanBlend.h"
#include "skins/AnimationBitmap.h"

namespace {

constexpr UINT kAnimateTimerPeriod = 10;  // milliseconds
// The flip shows the edge of the picture at 90 degrees; the progress jumps
// from there to the incoming picture's edge at 270.
constexpr int kFlipEdgeOn = 90;
constexpr int kFlipIncomingEdgeOn = 270;

// length * progress / total as the frames compute it, truncated toward
// zero, without overflowing for large template values.
int Proportion(int length, int progress, int total) {
    return SaturateToInt(static_cast<int64_t>(length) * progress / total);
}

// Copies the w x h rectangle at (x, y) of the image to (xd, yd) of pDC:
// row by row where both pixels can be reached directly, else through the
// image's Draw.
void CopyFromImage(const CImage& image, CDC* pDC, int x, int y, int w, int h, int xd, int yd) {
    if (image.IsNull() || w <= 0 || h <= 0) return;
    const FramePixels from = FramePixels::OfImage(image);
    const FramePixels to = FramePixels::OfMemoryDC(pDC->GetSafeHdc());
    if (from.Holds(CRect(x, y, x + w, y + h)) && to.Holds(CRect(xd, yd, xd + w, yd + h))) {
        CopyFramePixels(from, x, y, w, h, to, xd, yd);
        return;
    }
    image.Draw(pDC->GetSafeHdc(), xd, yd, w, h, x, y, w, h);
}

// A horizontal slide's two copies, the old picture's w - d columns from
// oldX to oldXd and the new picture's d columns from newX to newXd, over the
// rows of r: as the two CopyFromImage calls in that order, or, where all
// pixels can be reached directly, in one pass along the destination rows.
void SlideSideways(const CImage& oldImage, const CImage& newImage, CDC* pDC, const CRect& r, int d, int oldX,
                   int oldXd, int newX, int newXd) {
    const int width = r.Width(), height = r.Height();
    const FramePixels from = FramePixels::OfImage(oldImage), to = FramePixels::OfImage(newImage);
    const FramePixels dst = FramePixels::OfMemoryDC(pDC->GetSafeHdc());
    const CRect oldPart(oldX, r.top, oldX + width - d, r.bottom), newPart(newX, r.top, newX + d, r.bottom);
    if (d > 0 && from.Holds(oldPart) && to.Holds(newPart) && dst.Holds(r)) {
        if (newXd < oldXd)
            CopyFramePixelsSideBySide(to, newX, d, from, oldX, width - d, r.top, height, dst, r.left, r.top);
        else
            CopyFramePixelsSideBySide(from, oldX, width - d, to, newX, d, r.top, height, dst, r.left, r.top);
        return;
    }
    CopyFromImage(oldImage, pDC, oldX, r.top, width - d, height, oldXd, r.top);
    if (d > 0) CopyFromImage(newImage, pDC, newX, r.top, d, height, newXd, r.top);
}

// Blends the rectangle rc of the image onto the same rectangle of pDC with
// a constant alpha.
void BlendFromImage(const CImage& image, CDC* pDC, const CRect& rc, BYTE alpha) {
    if (image.IsNull() || rc.IsRectEmpty()) return;
    image.AlphaBlend(pDC->GetSafeHdc(), rc, rc, alpha, AC_SRC_OVER);
}

// The pixels of an image that a frame may read over rc directly: those of
// a missing image count as reachable (nothing is read from it).
bool ReachesDirectly(const CImage& image, const CRect& rc, FramePixels* pixels) {
    *pixels = FramePixels::OfImage(image);
    return image.IsNull() || pixels->Holds(rc);
}

// The cross-fade: the old picture blended onto rc of pDC with 255 - alpha,
// then the new one with alpha. One pass over the three where they can be
// reached directly (the same arithmetic as the blends it stands for).
void CrossFade(const CImage& oldImage, const CImage& newImage, CDC* pDC, const CRect& rc,
               int alpha) {
    const BYTE oldAlpha = static_cast<BYTE>(255 - alpha), newAlpha = static_cast<BYTE>(alpha);
    FramePixels from, to;
    const FramePixels dst = FramePixels::OfMemoryDC(pDC->GetSafeHdc());
    if (rc.IsRectEmpty() || !dst.Holds(rc) || !ReachesDirectly(oldImage, rc, &from) ||
        !ReachesDirectly(newImage, rc, &to)) {
        BlendFromImage(oldImage, pDC, rc, oldAlpha);
        BlendFromImage(newImage, pDC, rc, newAlpha);
        return;
    }
    // In the destination's memory order, which the caches follow best.
    const int first = dst.IsBottomUp() ? rc.bottom - 1 : rc.top, step = dst.IsBottomUp() ? -1 : 1;
    for (int i = 0, y = first; i < rc.Height(); ++i, y += step) {
        BlendSpans(from.IsEmpty() ? nullptr : from.Row(y) + rc.left, oldAlpha,
                   to.IsEmpty() ? nullptr : to.Row(y) + rc.left, newAlpha, dst.Row(y) + rc.left,
                   rc.Width());
    }
}

// The strips of total pixels across rc, each showing the new picture over
// its first `progress` pixels and the old one beyond: composed row by row
// where all three can be reached directly, else the old picture whole and
// the new one strip by strip.
void DrawStrips(const CImage& oldImage, const CImage& newImage, CDC* pDC, const CRect& r,
                int progress, int total) {
    const FramePixels from = FramePixels::OfImage(oldImage), to = FramePixels::OfImage(newImage);
    const FramePixels dst = FramePixels::OfMemoryDC(pDC->GetSafeHdc());
    const int width = r.Width(), height = r.Height();
    if (total > 0 && !r.IsRectEmpty() && from.Holds(r) && to.Holds(r) && dst.Holds(r)) {
        const int first = dst.IsBottomUp() ? r.bottom - 1 : r.top, step = dst.IsBottomUp() ? -1 : 1;
        // Whole strips split at the same column.
        const int64_t split = std::clamp<int64_t>(progress, 0, total);
        for (int i = 0, y = first; i < height; ++i, y += step)
            ComposeStripsRow(to.Row(y) + r.left, from.Row(y) + r.left, dst.Row(y) + r.left, width, split, total);
        return;
    }
    CopyFromImage(oldImage, pDC, r.left, r.top, width, height, r.left, r.top);
    const int strips = width / total + (width % total != 0 ? 1 : 0);
    for (int i = 0; i < strips; ++i) {
        const int64_t x = r.left + static_cast<int64_t>(total) * i;
        if (x >= r.right) break;
        const int64_t x2 = std::min<int64_t>(x + progress, r.right);
        if (x2 != x)
            CopyFromImage(newImage, pDC, static_cast<int>(x), r.top, static_cast<int>(x2 - x), height,
                          static_cast<int>(x), r.top);
    }
}

// The bitmap while it is at least width x height; otherwise it goes and a
// new one of exactly that size takes its place (null when none can be made).
RasterBitmap* DibBitmapOfAtLeast(RasterBitmap* bitmap, int width, int height) {
    if (bitmap && bitmap->width >= width && bitmap->height >= height) return bitmap;
    DestroyDibBitmap(bitmap);
    return CreateDibBitmap(width, height);
}

void MakeTransparentPixelsOpaque(RasterBitmap* bitmap) {
    for (int y = 0; y < bitmap->height; ++y) {
        uint8_t* pixel = bitmap->rows[y];
        for (int x = 0; x < bitmap->width; ++x, pixel += 4) {
            if (pixel[3] == 0) pixel[3] = 0xFF;
        }
    }
}

}  // namespace

RasterBitmap* CopySnapshotToDibBitmap(CImage* pImage, RasterBitmap* pBitmap, const CRect& rc) {
    if (!pImage || pImage->IsNull()) return pBitmap;
    const int width = rc.Width();
    const int height = rc.Height();
    pBitmap = DibBitmapOfAtLeast(pBitmap, width, height);
    if (!pBitmap) return nullptr;
    CImage picture;
    picture.Attach(static_cast<HBITMAP>(pBitmap->user));
    if (HDC dc = picture.GetDC()) {
        pImage->Draw(dc, 0, 0, width, height, rc.left, rc.top, width, height);
        picture.ReleaseDC();
    }
    MakeTransparentPixelsOpaque(pBitmap);
    picture.Detach();
    return pBitmap;
}

// The flip's buffer follows the window's size, growing only. The paint
// bitmap of another size goes: the next paint makes one of the new size.
void CPage::OnSize(UINT nType, int cx, int cy) {
    Default();
    if (m_paintBuffer.GetWidth() != cx || m_paintBuffer.GetHeight() != cy) m_paintBuffer.Clear();
    if (cx == 0 || cy == 0) return;
    m_pAnimateBuffer = DibBitmapOfAtLeast(m_pAnimateBuffer, cx, cy);
}

void CPage::SetGroupActive(DWORD groupID) {
    if (groupID == 0) return;
    CRect client;
    GetClientRect(&client);
    m_eAnimateType = ANIMATE_NONE;
    m_nTotalAnimateStep = 0;
    if (m_pRootItemSet) {
        CPageItem* item = m_pRootItemSet->GetItemByGroupID(groupID);
        if (CItemGroup* group = item ? item->GetParentGroup() : nullptr) {
            m_eAnimateType = group->GetAnimateType();
            m_nTotalAnimateStep = group->GetTotalAnimateStep();
            // A step that does not advance would never end the switch.
            m_nStepPerAnimate = std::max(1, group->GetStepPerAnimate());
            if (m_eAnimateType == ANIMATE_NONE) {
                group->SetGroupActive(groupID);
                _Recalclayout(client);
            } else {
                _AnimateGroupSwitch(group, groupID, client);
            }
        }
        m_dwCurrentGroupID = groupID;
        InvalidateRect(nullptr, FALSE);
        UpdateWindow();
    }
    _RepairFocus();
    if (m_pPageListener) m_pPageListener->OnActivePageGroup(GetPageName(), groupID);
}

// Pictures of the outgoing child (still shown) and of the incoming one (laid
// out and shown for the picture); both are hidden while the timer runs.
void CPage::_AnimateGroupSwitch(CItemGroup* group, DWORD groupID, const CRect& client) {
    if (CPageItem* outgoing = group->GetSelectedPageItem()) {
        m_rcAnimate = outgoing->GetRect();
        _TakeSnapshot(m_imgOldItem, group, client);
        _KeepFlipPicture(m_imgOldItem, m_pOldItemBitmap);
        outgoing->SetVisible(FALSE);
    }
    group->SetGroupActive(groupID);
    _Recalclayout(client);
    if (CPageItem* incoming = group->GetItemByGroupID(groupID)) {
        _TakeSnapshot(m_imgNewItem, group, client);
        incoming->SetVisible(FALSE);
        _KeepFlipPicture(m_imgNewItem, m_pNewItemBitmap);
    }
    m_nAnimateStep = 0;
    SetTimer(ANIMATE_TIMER_ID, kAnimateTimerPeriod, nullptr);
    m_bAnimating = TRUE;
}

// The group's selection and the page's own drawing, in client coordinates,
// on an image of the client size (kept while the size stays the same).
void CPage::_TakeSnapshot(CImage& image, CItemGroup* group, const CRect& client) {
    const int width = client.Width();
    const int height = client.Height();
    if (image.IsNull() || image.GetBPP() != 32 || image.GetWidth() != width ||
        image.GetHeight() != height)
        image.Create(width, height, 32, 0);
    HDC hdc = image.GetDC();
    if (!hdc) return;
    CDC* dc = CDC::FromHandle(hdc);
    dc->SetMapMode(MM_TEXT);
    group->Draw(dc);
    Draw(dc);
    image.ReleaseDC();
}

// The flip draws from animation bitmaps, not from the images.
void CPage::_KeepFlipPicture(CImage& image, RasterBitmap*& bitmap) {
    if (m_eAnimateType != ANIMATE_FLIP || m_rcAnimate.IsRectEmpty()) return;
    bitmap = CopySnapshotToDibBitmap(&image, bitmap, m_rcAnimate);
    image.Destroy();
}

// A focused block that the switch hid gives the focus to the default block.
void CPage::_RepairFocus() {
    HWND focus = ::GetFocus();
    if (!focus) return;
    for (CBlockWnd* block : m_vecBlocks) {
        if (block->m_hWnd != focus) continue;
        if (!block->IsVisible()) _SetDefaultFocus();
        return;
    }
}

void CPage::OnTimer(UINT_PTR nIDEvent) {
    Default();
    if (!m_pRootItemSet) return;
    m_nAnimateStep = SaturateToInt(static_cast<int64_t>(m_nAnimateStep) + m_nStepPerAnimate);
    if (m_eAnimateType == ANIMATE_FLIP && m_nAnimateStep == kFlipEdgeOn)
        m_nAnimateStep = kFlipIncomingEdgeOn;
    m_bAnimating = TRUE;
    if (m_nAnimateStep >= m_nTotalAnimateStep) {
        KillTimer(ANIMATE_TIMER_ID);
        // Group id 0 is no switch: before the first one there is nothing to
        // show again.
        CPageItem* item = m_dwCurrentGroupID ? m_pRootItemSet->GetItemByGroupID(m_dwCurrentGroupID)
                                             : nullptr;
        if (item) {
            item->SetVisible(TRUE);
            if (CItemGroup* group = item->GetParentGroup()) group->SetGroupActive(m_dwCurrentGroupID);
        }
        m_bAnimating = FALSE;
    }
    InvalidateRect(nullptr, FALSE);
    UpdateWindow();
}

void CPage::DrawAnimate(CDC* pDC) {
    if (!pDC || !m_bAnimating || m_nTotalAnimateStep == 0) return;
    const CRect& r = m_rcAnimate;
    const int width = r.Width();
    const int height = r.Height();
    const int progress = m_nAnimateStep;
    const int total = m_nTotalAnimateStep;
    const bool hasArea = !r.IsRectEmpty();

    switch (m_eAnimateType) {
    case ANIMATE_SLIDE_RIGHT: {
        const int d = Proportion(width, progress, total);
        if (!hasArea || width <= d) break;
        SlideSideways(m_imgOldItem, m_imgNewItem, pDC, r, d, r.left, r.left + d, r.right - d, r.left);
        break;
    }
    case ANIMATE_SLIDE_LEFT: {
        const int d = Proportion(width, progress, total);
        if (!hasArea || width <= d) break;
        SlideSideways(m_imgOldItem, m_imgNewItem, pDC, r, d, r.left + d, r.left, r.left, r.right - d);
        break;
    }
    case ANIMATE_SLIDE_DOWN: {
        const int d = Proportion(height, progress, total);
        if (!hasArea || height <= d || d <= 0) break;
        CopyFromImage(m_imgOldItem, pDC, r.left, r.top, width, height - d, r.left, r.top + d);
        CopyFromImage(m_imgNewItem, pDC, r.left, r.bottom - d, width, d, r.left, r.top);
        break;
    }
    case ANIMATE_SLIDE_UP: {
        const int d = Proportion(height, progress, total);
        if (!hasArea || height <= d || d <= 0) break;
        CopyFromImage(m_imgOldItem, pDC, r.left, r.top + d, width, height - d, r.left, r.top);
        CopyFromImage(m_imgNewItem, pDC, r.left, r.top, width, d, r.left, r.bottom - d);
        break;
    }
    case ANIMATE_FADE:
        CrossFade(m_imgOldItem, m_imgNewItem, pDC, r, Proportion(progress, 255, total));
        break;
    case ANIMATE_BLINDS:
        DrawStrips(m_imgOldItem, m_imgNewItem, pDC, r, progress, total);
        break;
    case ANIMATE_FLIP:
        _DrawFlip(pDC);
        break;
    default:
        break;
    }
}

// The slides and the strips copy both pictures over the whole rectangle
// whenever their pictures are plain pixels that hold it; the fade and the
// flip show what lies beneath.
BOOL CPage::_FrameCoversItsRect() const {
    const CRect& r = m_rcAnimate;
    const int progress = m_nAnimateStep, total = m_nTotalAnimateStep;
    if (!m_bAnimating || total <= 0 || progress < 0 || progress >= total || r.IsRectEmpty()) return FALSE;
    if (!FramePixels::OfImage(m_imgOldItem).Holds(r) || !FramePixels::OfImage(m_imgNewItem).Holds(r)) return FALSE;
    switch (m_eAnimateType) {
    case ANIMATE_SLIDE_RIGHT:
    case ANIMATE_SLIDE_LEFT:
        return Proportion(r.Width(), progress, total) < r.Width();
    case ANIMATE_SLIDE_DOWN:
    case ANIMATE_SLIDE_UP: {
        const int d = Proportion(r.Height(), progress, total);
        return d > 0 && d < r.Height();
    }
    case ANIMATE_BLINDS:
        return TRUE;
    default:
        return FALSE;
    }
}

namespace {

// The picture part of an animation bitmap: a bitmap kept from a larger
// rectangle holds the picture only in its top-left width x height corner.
class FlipPicture {
public:
    FlipPicture(RasterBitmap* bitmap, int width, int height) {
        if (bitmap->width <= width && bitmap->height <= height) {
            m_picture = bitmap;
        } else {
            m_view = CreateRasterBitmapOnMemory(bitmap->pixels, bitmap->pitch,
                                                std::min(width, bitmap->width),
                                                std::min(height, bitmap->height));
            m_picture = m_view;
        }
    }
    ~FlipPicture() { ReleaseRasterBitmap(m_view); }
    FlipPicture(const FlipPicture&) = delete;
    FlipPicture& operator=(const FlipPicture&) = delete;

    const RasterBitmap* Get() const { return m_picture; }

private:
    RasterBitmap* m_picture = nullptr;
    RasterBitmap* m_view = nullptr;
};

}  // namespace

// The page as painted so far goes into the buffer, the picture is turned
// about the vertical centre line of the rectangle into it, and the
// rectangle comes back.
void CPage::_DrawFlip(CDC* pDC) {
    if (!m_pOldItemBitmap || !m_pNewItemBitmap || !m_pAnimateBuffer) return;
    CDC memory;
    if (!memory.CreateCompatibleDC(pDC)) return;
    HGDIOBJ previous =
        ::SelectObject(memory.GetSafeHdc(), static_cast<HBITMAP>(m_pAnimateBuffer->user));
    CRect client;
    GetClientRect(&client);
    memory.BitBlt(0, 0, client.Width(), client.Height(), pDC, 0, 0, SRCCOPY);

    const CRect& r = m_rcAnimate;
    RasterPainter* painter = CreateRasterPainter(m_pAnimateBuffer);
    if (painter) {
        const int angle = m_nAnimateStep;
        FlipPicture picture(angle > kFlipEdgeOn ? m_pNewItemBitmap : m_pOldItemBitmap, r.Width(),
                            r.Height());
        if (picture.Get()) {
            const RECT clip{0, 0, m_pAnimateBuffer->width, m_pAnimateBuffer->height};
            const int64_t centre = (static_cast<int64_t>(r.left) + r.right) / 2;
            DrawBitmap3D(painter, &clip, picture.Get(), static_cast<double>(centre), r.top, 0,
                         r.Width() / 2, 0, 1, 1, 0, angle, 0);
            pDC->BitBlt(r.left, r.top, r.Width(), r.Height(), &memory, r.left, r.top, SRCCOPY);
        }
    }
    if (previous) ::SelectObject(memory.GetSafeHdc(), previous);
    DestroyRasterPainter(painter);
    memory.DeleteDC();
}

void CPage::_ReleaseAnimationBitmaps() {
    for (RasterBitmap** bitmap : {&m_pOldItemBitmap, &m_pNewItemBitmap, &m_pAnimateBuffer}) {
        DestroyDibBitmap(*bitmap);
        *bitmap = nullptr;
    }
}
