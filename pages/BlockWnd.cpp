/*
 * Runs the life of a block's child window, from template attributes and parameters to painting and
 * destruction. The window is made lazily, the first time SetVisible leaves the block visible, and
 * until then setters such as SetRect only record values for it. After that SetVisible drives the
 * data hooks, with m_bDataRequested keeping requests and drops paired. The mouse handlers call
 * Default first and then turn to the menus or to virtual hooks that are empty here. Painting goes
 * through one kept bitmap, filled by the virtual Draw.
 */
#include "BlockWnd.h"

#include <tinyxml.h>

#include "BlockLists.h"
#include "MenuDescription.h"
#include "Page.h"
#include "TemplateKeywords.h"
#include "TemplateNumbers.h"
#include "TemplateParameters.h"
#include "platform/base/Exceptions.h"
#include "platform/graphics/CDC.h"
#include "platform/window/WindowDC.h"
#include "popups/XSystemTip.h"
#include "skins/ResourceManager.h"

IMPLEMENT_DYNAMIC(CBlockWnd, CWnd)

BEGIN_MESSAGE_MAP(CBlockWnd, CWnd)
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSEHOVER()
    ON_WM_MOUSELEAVE()
    ON_WM_CREATE()
    ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

CBlockWnd::CBlockWnd(CPage* pPage, CPageItem* pParent)
    : CPageItem(pPage, pParent),
      m_pContext(nullptr),
      m_dwGoodsID(0),
      m_bDataRequested(FALSE),
      m_bDefaultFocus(FALSE),
      m_colorBg("color_block_bgcolor"),
      m_pContextMenuWnd(nullptr),
      m_pMenuXmlElement(nullptr),
      m_bShowPageMenu(FALSE) {
    // Set in the body because an inherited member cannot stand in this class's initializer list.
    m_eType = PAGEITEM_BLOCK;
}

CBlockWnd::~CBlockWnd() {
    ReleaseContextMenu(m_pContextMenuWnd);
    // OnRButtonUp hands this block out as a menu listener, so that pointer must be withdrawn
    // before the object goes.
    ForgetMenuListener(this);
}

BOOL CBlockWnd::PreTranslateMessage(MSG* pMsg) {
    // The tip only watches: its call has no say in the result, so the message still takes the
    // usual route.
    if (CXSystemTip* tip = CXSystemTip::GetInstance()) tip->RelayEvent(pMsg);
    return CWnd::PreTranslateMessage(pMsg);
}

void CBlockWnd::SetParamers(ParamMap params) {
    if (params.empty()) return;
    // Merging comes first because the keys below are read from the merged map, not from params. A
    // call that brings only other keys therefore applies an earlier "goodsid" again through
    // SetGoods.
    MergeParameters(m_mapParams, params);
    CString background = _GetParameter("background_color");
    // Only the name changes here; the colour value that Draw uses is looked up in OnSkinChanged.
    if (!background.IsEmpty()) m_colorBg.m_strName = background;
    CString goods = _GetParameter("goodsid");
    if (!goods.IsEmpty()) {
        int goodsID = 0;
        ScanDecimalInt(goods, goodsID);
        SetGoods(static_cast<DWORD>(goodsID));
    }
}

BOOL CBlockWnd::SetGoods(DWORD goodsID) {
    m_dwGoodsID = goodsID;
    return TRUE;
}

void CBlockWnd::OnAfterLogin(BOOL bLogin) {
    // Leaves m_bDataRequested alone. A block that is off the screen is skipped.
    if (bLogin && IsShownOnScreen(this)) _RequestData();
}

void CBlockWnd::OnAfterLoginEx(UINT nType, LONG lParam) {
    if (IsShownOnScreen(this)) _RequestDataEx(nType, lParam);
}

void CBlockWnd::OnUserChanged(const char* oldUser, const char* newUser) {}

// A block without a page, or a page without a resource manager, keeps its
// colour as it was.
void CBlockWnd::OnSkinChanged() {
    if (!m_colorBg.m_strName.IsEmpty() && m_pPage) {
        if (CResourceManager* resources = m_pPage->GetResourceManager())
            resources->GetAppColor(&m_colorBg);
    }
    if (::IsWindow(m_hWnd)) InvalidateRect(nullptr, FALSE);
}

void CBlockWnd::DoMessage(DWORD dwType, UINT nMessage, LONG lParam) {}

void CBlockWnd::ShowSystemTips(const CString& text, const CRect& rc) {
    if (CXSystemTip* tip = CXSystemTip::GetInstance()) tip->ShowSystemTips(this, text, rc);
}

void CBlockWnd::DelSystemTips() {
    if (CXSystemTip* tip = CXSystemTip::GetInstance()) tip->DelSystemTips(this);
}

BOOL CBlockWnd::HandleKeyDown(int nKey) { return FALSE; }

BOOL CBlockWnd::HandleKeyUp(int nKey) { return FALSE; }

BOOL CBlockWnd::HandleMouseWheel(UINT nFlags, short zDelta, CPoint pt) { return FALSE; }

void CBlockWnd::MouseMove(UINT nFlags, CPoint pt) {}

void CBlockWnd::MouseLeave() {}

void CBlockWnd::MouseHover(UINT nFlags, CPoint pt) {}

void CBlockWnd::LButtonDown(UINT nFlags, CPoint pt) {}

void CBlockWnd::LButtonUp(UINT nFlags, CPoint pt) {}

void CBlockWnd::_RequestData() {}

void CBlockWnd::_RequestDataEx(UINT nType, LONG lParam) {}

void CBlockWnd::_DeleteSocketData() {}

void CBlockWnd::Serialize(BOOL bSave) {}

BOOL CBlockWnd::OnMenuCommand(CMenuItemData* pItem) { return FALSE; }

void CBlockWnd::SetRect(const CRect& rc) {
    // Kept even without a window, since _CreateBlockWindow places the new window from it.
    m_rcItem = rc;
    if (!::IsWindow(m_hWnd)) return;
    // Margins and border counts come from the template: the sums are kept in
    // the int range.
    const int64_t left = static_cast<int64_t>(rc.left) + m_rcMargins.left + m_rcBorderFlag.left;
    const int64_t top = static_cast<int64_t>(rc.top) + m_rcMargins.top + m_rcBorderFlag.top;
    const int64_t right = static_cast<int64_t>(rc.right) - m_rcMargins.right - m_rcBorderFlag.right;
    const int64_t bottom =
        static_cast<int64_t>(rc.bottom) - m_rcMargins.bottom - m_rcBorderFlag.bottom;
    // The size is taken from the 64-bit edges before it is narrowed. With rc (10, 10, 110, 60),
    // margins of 2 and border counts of 1 on each side, the edges are 13, 13, 107 and 57, so the
    // window goes to (13, 13) with size 94 x 44.
    MoveWindow(SaturateToInt(left), SaturateToInt(top), SaturateToInt(right - left),
               SaturateToInt(bottom - top), TRUE);
}

void CBlockWnd::_CreateBlockWindow() {
    LPCSTR windowClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
                                             ::LoadCursor(nullptr, IDC_ARROW), nullptr, nullptr);
    // Created hidden and with no size. OnCreate runs inside this call, so the menu is built and
    // the state restored before the block has its place or its skin colour.
    Create(windowClass, "", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, CRect(0, 0, 0, 0),
           m_pPage, 0);
    SetRect(m_rcItem);
    OnSkinChanged();
}

void CBlockWnd::SetVisible(BOOL bVisible) {
    CPageItem::SetVisible(bVisible);
    // From here on the item's own answer counts, not the argument.
    const BOOL shown = IsVisible();
    if (shown && !::IsWindow(m_hWnd)) _CreateBlockWindow();
    if (!::IsWindow(m_hWnd)) return;

    if (shown) {
        // Stops a repeated show. IsWindowVisible is also false while a parent window is hidden;
        // the call then goes on, and m_bDataRequested prevents a second request.
        if (IsWindowVisible()) return;
        ShowWindow(SW_SHOWNORMAL);
        if (!m_bDataRequested) {
            // Set before the hooks run, so a nested SetVisible from one of them does not request
            // again. For show, show, hide, show, the requests go out on the first and the last
            // call.
            m_bDataRequested = TRUE;
            _DeleteSocketData();
            _RequestData();
            _RequestDataEx(1, 0);
        }
    } else {
        ShowWindow(SW_HIDE);
        if (m_bDataRequested) {
            m_bDataRequested = FALSE;
            _DeleteSocketData();
        }
    }
}

void CBlockWnd::ReadProperty(void* xmlElement) {
    TiXmlElement* element = static_cast<TiXmlElement*>(xmlElement);
    if (!element) return;
    CPageItem::ReadProperty(element);
    ReadRectAttribute(element, "margins", m_rcMargins);
    ReadRectAttribute(element, "border", m_rcBorderFlag);
    InsertParameterTexts(FirstParametersElement(element), m_mapParams);
    m_bDefaultFocus = AttributeIsKeyword(element, "default_focus", "true") ? TRUE : FALSE;
}

void CBlockWnd::HideAnyway(BOOL bHide, BOOL bSave) {
    // Works on an existing window alone: it creates none, and it neither requests nor drops data,
    // so m_bDataRequested stays as it was.
    CPageItem::HideAnyway(bHide, bSave);
    if (!::IsWindow(m_hWnd)) return;
    if (bHide)
        ShowWindow(SW_HIDE);
    else if (IsVisible())
        ShowWindow(SW_SHOWNORMAL);
}

void CBlockWnd::Draw(CDC* pDC) {
    // With no colour name nothing is filled, and the kept bitmap may still hold the pixels of an
    // earlier paint.
    if (m_colorBg.m_strName.IsEmpty()) return;
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, m_colorBg.m_clrColor);
}

void CBlockWnd::OnMenuCmd(CMenuItemData* pItem) {
    if (!OnMenuCommand(pItem) && m_pPage) m_pPage->OnMenuCommand(pItem);
}

BOOL CBlockWnd::_WantsSerialize() { return _GetParameter("serialize").CompareNoCase("true") == 0; }

// A host's Serialize must not break the creation or destruction of the
// window: whatever it throws is dropped.
void CBlockWnd::_SerializeSafely(BOOL bSave) {
    try {
        Serialize(bSave);
    } catch (CException* e) {
        // The exception arrives by pointer and must be released here, which is why it has a
        // handler apart from the catch-all.
        e->Delete();
    } catch (...) {
    }
}

int CBlockWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    // A refused creation ends here, before any menu or state. The menu element must be set before
    // the window is made, as it is read just below.
    if (Default() == -1) return -1;
    if (m_pMenuXmlElement) _CreateMenu(m_pMenuXmlElement);
    if (_WantsSerialize()) _SerializeSafely(FALSE);
    return 0;
}

void CBlockWnd::OnDestroy() {
    // Saved first, while the window still exists.
    if (_WantsSerialize()) _SerializeSafely(TRUE);
    CWnd::OnDestroy();
}

CBitmap* CBlockWnd::_PaintBitmap(CDC* pDC, int width, int height) {
    BITMAP info{};
    if (m_paintBitmap.m_hObject && m_paintBitmap.GetBitmap(&info) && info.bmWidth == width &&
        info.bmHeight == height)
        return &m_paintBitmap;
    // The old bitmap must go before the same object can hold a new one. pDC has to be the window's
    // context: a fresh memory context would give a monochrome bitmap.
    m_paintBitmap.DeleteObject();
    return m_paintBitmap.CreateCompatibleBitmap(pDC, width, height) ? &m_paintBitmap : nullptr;
}

// Double-buffered: Draw paints into a memory bitmap of the client size,
// clipped to what needs painting, and the bitmap reaches the window in one
// transfer. The bitmap stays for the next paint of the same size (the copy
// reaches only what needs painting, which Draw has just painted). Without
// the memory context or bitmap nothing is painted.
void CBlockWnd::OnPaint() {
    // Made before any early return, because it validates the update region; otherwise paint
    // messages would keep coming.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CDC memory;
    if (!memory.CreateCompatibleDC(&dc)) return;
    CBitmap* bitmap = _PaintBitmap(&dc, client.Width(), client.Height());
    if (!bitmap) return;
    CBitmap* previous = memory.SelectObject(bitmap);
    CRect clip;
    dc.GetClipBox(&clip);
    if (clip.IsRectEmpty()) clip = client;
    // A clip of the whole bitmap clips nothing: a region is made for a part.
    CRgn region;
    if (clip != client) {
        region.CreateRectRgnIndirect(&clip);
        memory.SelectClipRgn(&region, RGN_COPY);
    }
    Draw(&memory);
    dc.BitBlt(client.left, client.top, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
    // The bitmap outlives this memory context and cannot be deleted or selected elsewhere while
    // still selected here.
    memory.SelectObject(previous);
}

// Reports the background as erased, since OnPaint covers the client area in one transfer and a
// separate erase would flicker.
BOOL CBlockWnd::OnEraseBkgnd(CDC* pDC) { return TRUE; }

// The block's own menu first; without one, the page's menu when the block's
// menu description asks for it.
void CBlockWnd::OnRButtonUp(UINT nFlags, CPoint pt) {
    Default();
    if (OpenContextMenuAt(m_pContextMenuWnd, this, pt, this)) return;
    // The page, not the block, is passed as the listener for its own menu.
    if (m_pPage && m_bShowPageMenu) OpenContextMenuAt(m_pPage->GetContextMenuWnd(), this, pt, m_pPage);
}

void CBlockWnd::OnLButtonDown(UINT nFlags, CPoint pt) {
    Default();
    // The block is made active and focused before the hook, so a derived LButtonDown can rely on
    // that order.
    if (m_pPage) m_pPage->SetActiveBlock(this);
    SetFocus();
    LButtonDown(nFlags, pt);
}

void CBlockWnd::OnLButtonUp(UINT nFlags, CPoint pt) {
    Default();
    LButtonUp(nFlags, pt);
}

void CBlockWnd::OnMouseMove(UINT nFlags, CPoint pt) {
    Default();
    MouseMove(nFlags, pt);
}

void CBlockWnd::OnMouseHover(UINT nFlags, CPoint pt) {
    Default();
    MouseHover(nFlags, pt);
}

void CBlockWnd::OnMouseLeave() {
    Default();
    MouseLeave();
}

CString CBlockWnd::_GetParameter(const char* name) { return LookupParam(m_mapParams, name); }

void CBlockWnd::_ChangeParameter(const char* name, const char* value, BOOL bSave) {
    // Unlike SetParamers, this does not apply the value: a changed "background_color" leaves
    // m_colorBg as it is.
    ChangeParameter(FirstParametersElement(m_pXmlElement), m_mapParams, name, value, bSave);
}
