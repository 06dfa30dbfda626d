#include "Page.h"

#include <tinyxml.h>

#include <cstring>

#include "BlockLists.h"
#include "BlockWnd.h"
#include "Context.h"
#include "ItemGroup.h"
#include "ItemSet.h"
#include "MenuDescription.h"
#include "PageFactory.h"
#include "PageListener.h"
#include "SplitterLine.h"
#include "TemplateNumbers.h"
#include "TemplateParameters.h"
#include "datafiles/ApplicationName.h"
#include "datafiles/DataFile.h"
#include "datafiles/Md5.h"
#include "platform/files/FileOperations.h"
#include "platform/window/ModuleState.h"
#include "platform/window/WindowDC.h"
#include "skins/DibMgr.h"
#include "skins/ResourceManager.h"
#include "skins/VerticalGradient.h"

BEGIN_MESSAGE_MAP(CPage, CWnd)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_RBUTTONUP()
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_MOUSEHOVER()
    ON_WM_CAPTURECHANGED()
    ON_WM_SIZE()
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_SHOWWINDOW()
    ON_WM_ERASEBKGND()
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

// A horizontal line is dragged up and down, so it gets the north-south cursor; any other gets the
// west-east one.
LPCSTR DragCursor(CSplitterLine* line) {
    return line->GetDirection() == DIR_HORIZONTAL ? IDC_SIZENS : IDC_SIZEWE;
}

// The document's text parses back to a document whose first element is
// "page", as the next reading of the template needs.
bool ReadsBackAsPage(const TiXmlDocument& doc) {
    TiXmlPrinter printer;
    doc.Accept(&printer);
    TiXmlDocument reread;
    reread.Parse(printer.CStr());
    const TiXmlElement* root = reread.FirstChildElement();
    return !reread.Error() && root && std::strcmp(root->Value(), "page") == 0;
}

}  // namespace

CPage::CPage()
    : m_pActiveBlock(nullptr),
      m_pContext(nullptr),
      m_pPageListener(nullptr),
      m_dwCurrentGroupID(0),
      m_pRootItemSet(nullptr),
      m_pDragSplitter(nullptr),
      m_bDragging(FALSE),
      m_pParamsElement(nullptr),
      m_pXmlDoc(nullptr),
      m_pPageFactory(nullptr),
      m_colorBg("color_page_bgcolor"),
      m_colorBg2("color_page_bgcolor2"),
      m_bTrackingMouse(FALSE) {
    // These defaults sit in the same map the template's parameters are written to, so a template
    // entry under the same name replaces them.
    m_mapParams["border_color_light"] = "color_blockborder_light";
    m_mapParams["border_color_dark"] = "color_blockborder_dark";
    // A name that is already set is kept.
    if (g_strApplicationName.IsEmpty()) g_strApplicationName = kPageApplicationName;
}

// The window outlives this destructor (it goes with the window part), and
// the save below can run a modal message loop that delivers paint, timer and
// mouse messages to it: nothing that the window's handlers reach may point
// at the deleted tree by then.
CPage::~CPage() {
    _ReleaseAnimationBitmaps();
    m_pPageFactory = nullptr;
    if (::IsWindow(m_hWnd)) KillTimer(ANIMATE_TIMER_ID);
    _DeleteItemTree();
    _SaveTemplate();
    ReleaseContextMenu(m_pContextMenuWnd);
    // A WM_SIZE delivered by the save's message loop makes a new animation
    // buffer.
    _ReleaseAnimationBitmaps();
    ForgetMenuListener(this);
}

void CPage::SetParams(ParamMap params) { MergeParameters(m_mapParams, params); }

BOOL CPage::SetGoods(DWORD goodsID) {
    // The context learns the new id before the blocks do, so a block that consults it during its
    // own SetGoods finds it already told.
    if (m_pContext) m_pContext->SetGoods(goodsID);
    BOOL taken = FALSE;
    // No block is skipped once one has accepted. Indexing with a freshly read size also copes with
    // a handler that adds blocks, which would invalidate a range-based loop.
    for (size_t i = 0; i < m_vecBlocks.size(); ++i) {
        if (m_vecBlocks[i]->SetGoods(goodsID)) taken = TRUE;
    }
    return taken;
}

BOOL CPage::CreatePage(const char* pageName, CWnd* pParent, CContext* pContext,
                       const char* templateName) {
    m_pContext = pContext;
    m_strPageName = pageName;
    m_strTemplateName = templateName;
    LPCSTR windowClass =
        AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS,
                            ::LoadCursor(AfxGetModuleState()->m_hCurrentInstanceHandle, IDC_ARROW), nullptr, nullptr);
    // The window starts empty and without WS_VISIBLE; SetRect gives it its size. WS_CLIPCHILDREN
    // keeps the page's painting off the block windows.
    if (!Create(windowClass, m_strPageName, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                CRect(0, 0, 0, 0), pParent, 0))
        return FALSE;
    // The temporary copy keeps the text alive while _CreatePageItems assigns its argument to
    // m_strTemplateName. The result is not passed on: a page whose template cannot be read still
    // counts as created and simply has no root set.
    _CreatePageItems(CString(m_strTemplateName));
    return TRUE;
}

// Ends a drag, then deletes the tree (each block destroys its window, each
// line writes its offset); nothing the window's handlers reach points into
// it afterwards.
void CPage::_DeleteItemTree() {
    if (m_bDragging || m_pDragSplitter) _EndDrag(TRUE);
    CItemSet* root = m_pRootItemSet;
    m_pRootItemSet = nullptr;
    m_vecBlocks.clear();
    m_vecSplitterLines.clear();
    m_pActiveBlock = nullptr;
    delete root;
}

// A second read replaces the tree and the page menu whole: the document's
// reload frees every element the old ones hold.
int CPage::_CreatePageItems(const char* templateName) {
    _DeleteItemTree();
    ReleaseContextMenu(m_pContextMenuWnd);
    m_pMenuXmlElement = nullptr;
    m_pParamsElement = nullptr;
    if (!m_pXmlDoc) m_pXmlDoc = new TiXmlDocument();
    m_strTemplateName = templateName;
    if (!LoadDataFile(m_pXmlDoc, templateName)) return FALSE;

    TiXmlElement* root = m_pXmlDoc->FirstChildElement();
    if (!root || std::strcmp(root->Value(), "page") != 0) return FALSE;
    ReadRectAttribute(root, "margins", m_rcMargins);
    m_pParamsElement = root->FirstChildElement("parameters");
    if (m_pParamsElement) _ReadPageParameters();

    TiXmlElement* setElement = root->FirstChildElement("itemset");
    if (!setElement) {
        OnChangeSkin();
        return FALSE;
    }
    m_pRootItemSet = new CItemSet(this, nullptr);
    m_pRootItemSet->ReadProperty(setElement);
    m_pRootItemSet->CreateSetItems(setElement);
    return TRUE;
}

// Children with text become parameters; a "menu" child is the page menu's
// description, not a parameter.
void CPage::_ReadPageParameters() {
    for (TiXmlElement* child = m_pParamsElement->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        CString tag(child->Value());
        if (tag.CompareNoCase("menu") == 0) {
            _CreateMenu(child);
            continue;
        }
        // An element without text leaves the earlier value alone: an empty border_color_light
        // keeps the constructor's color_blockborder_light. When a tag is repeated, the last one
        // with text wins.
        if (const char* text = child->GetText()) m_mapParams[tag] = text;
    }
}

// The page's own colours are resolved only when it has a resource manager;
// the blocks and splitter lines are told in any case.
void CPage::OnChangeSkin() {
    for (size_t i = 0; i < m_vecBlocks.size(); ++i) m_vecBlocks[i]->OnSkinChanged();
    for (size_t i = 0; i < m_vecSplitterLines.size(); ++i) m_vecSplitterLines[i]->OnSkinChanged();

    CString lightName = _GetParameter("border_color_light");
    // An empty parameter falls back to a built-in colour name, so GetAppColor is not asked for an
    // empty one.
    if (lightName.IsEmpty()) lightName = "border_line_light";
    CString darkName = _GetParameter("border_color_dark");
    if (darkName.IsEmpty()) darkName = "border_line_dark";
    if (CResourceManager* resources = GetResourceManager()) {
        CString top = _GetParameter("color_page_bgcolor");
        // An empty parameter keeps the name already in the colour object, which starts as the one
        // the constructor gave. The GetAppColor calls must follow, since they look the colour up
        // by that name.
        if (!top.IsEmpty()) m_colorBg.m_strName = top;
        CString bottom = _GetParameter("color_page_bgcolor2");
        if (!bottom.IsEmpty()) m_colorBg2.m_strName = bottom;
        resources->GetAppColor(&m_colorBg);
        resources->GetAppColor(&m_colorBg2);
        m_border.SetBorderColor(resources->GetAppColor(lightName), resources->GetAppColor(darkName));
    }
    if (::IsWindow(m_hWnd)) InvalidateRect(nullptr, TRUE);
}

namespace {

// The region less the rectangle.
void SubtractFromRegion(HRGN region, const CRect& rc) {
    if (HRGN part = ::CreateRectRgnIndirect(&rc)) {
        ::CombineRgn(region, region, part, RGN_DIFF);
        ::DeleteObject(part);
    }
}

// The gradient is filled only where the copy to the screen will show it:
// the paint context's part of the screen (the update region less the child
// windows), in client coordinates, less a rectangle that the frame of a
// switch covers whole, as the memory context's clip region.
BOOL ClipToShownPart(CWnd* window, CDC& paint, const CRect* covered, CDC* memory) {
    HRGN shown = ::CreateRectRgn(0, 0, 0, 0);
    if (!shown) return FALSE;
    const BOOL clipped = ::GetRandomRgn(paint.GetSafeHdc(), shown, SYSRGN) == 1;
    if (clipped) {
        CPoint origin(0, 0);
        window->ClientToScreen(&origin);
        ::OffsetRgn(shown, -origin.x, -origin.y);
        if (covered) SubtractFromRegion(shown, *covered);
        ::SelectClipRgn(memory->GetSafeHdc(), shown);
    }
    ::DeleteObject(shown);
    return clipped;
}

}  // namespace

// The page paints its gradient, the borders and the frame of a running
// group switch into one bitmap the size of the window and copies it to the
// screen in one transfer; the blocks paint their own windows. The bitmap
// stays for the next paint. The gradient is filled where the paint shows
// it; the rest of the drawing is clipped to the bounds of what needs
// painting, the only part the transfer reaches. A page that its blocks
// cover whole has nothing to paint and makes no bitmap.
void CPage::OnPaint() {
    CPaintDC dc(this);
    CRect clip;
    dc.GetClipBox(&clip);
    if (clip.IsRectEmpty()) return;
    CRect window;
    GetWindowRect(&window);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    if (m_paintBuffer.GetWidth() != width || m_paintBuffer.GetHeight() != height ||
        !m_paintBuffer.GetBits()) {
        m_paintBuffer.Clear();
        m_paintBuffer.Create(dc.GetSafeHdc(), width, height);
    }
    if (CDC* memory = m_paintBuffer.GetDC()) {
        // Each paint starts from the context's first state, as on a new one.
        const int state = memory->SaveDC();
        CRgn region;
        region.CreateRectRgnIndirect(&clip);
        memory->SelectClipRgn(&region, RGN_COPY);
        CRect all(0, 0, m_paintBuffer.GetWidth(), m_paintBuffer.GetHeight());
        const BOOL clipped = ClipToShownPart(this, dc, _FrameCoversItsRect() ? &m_rcAnimate : nullptr, memory);
        FillVerticalGradient(memory, &all, m_colorBg.m_clrColor, m_colorBg2.m_clrColor);
        if (clipped) memory->SelectClipRgn(&region, RGN_COPY);
        Draw(memory);
        DrawAnimate(memory);
        dc.BitBlt(0, 0, width, height, memory, 0, 0, SRCCOPY);
        memory->RestoreDC(state);
    }
}

void CPage::Draw(CDC* pDC) {
    for (size_t i = 0; i < m_vecSplitterLines.size(); ++i) {
        CSplitterLine* line = m_vecSplitterLines[i];
        if (!line->IsVisible()) continue;
        line->Draw(pDC);
        CRect flags;
        line->GetBorderFlagRect(flags);
        // The same four values serve twice: they trim the rectangle and then tell the border which
        // sides to draw.
        CRect rc = InsetBySides(line->GetRect(), flags);
        m_border.Draw(pDC, rc, flags.left, flags.top, flags.right, flags.bottom);
    }
    // A block's lines lie just outside its window, in the band between its
    // item rectangle and its window.
    for (size_t i = 0; i < m_vecBlocks.size(); ++i) {
        CBlockWnd* block = m_vecBlocks[i];
        if (!IsShownOnScreen(block)) continue;
        CRect flags;
        block->GetBorderFlagRect(flags);
        CRect rc;
        block->GetWindowRect(&rc);
        // GetWindowRect gives screen coordinates, while the page draws in its own client
        // coordinates.
        ScreenToClient(&rc);
        m_border.Draw(pDC, rc, flags.left, flags.top, flags.right, flags.bottom);
    }
}

// This and the following notifications reach hidden blocks too, so a block is up to date when it
// is shown later.
void CPage::OnAfterLogin(BOOL bLogin) {
    for (size_t i = 0; i < m_vecBlocks.size(); ++i) m_vecBlocks[i]->OnAfterLogin(bLogin);
}

void CPage::OnAfterLoginEx(UINT nType, LONG lParam) {
    for (size_t i = 0; i < m_vecBlocks.size(); ++i) m_vecBlocks[i]->OnAfterLoginEx(nType, lParam);
}

void CPage::OnUserChanged(const char* oldUser, const char* newUser) {
    for (size_t i = 0; i < m_vecBlocks.size(); ++i) m_vecBlocks[i]->OnUserChanged(oldUser, newUser);
}

void CPage::DoMessage(DWORD dwType, UINT nMessage, LONG lParam) {
    for (size_t i = 0; i < m_vecBlocks.size(); ++i)
        m_vecBlocks[i]->DoMessage(dwType, nMessage, lParam);
}

void CPage::SetRect(const CRect& rc) {
    if (!::IsWindow(m_hWnd)) return;
    MoveWindow(rc.left, rc.top, rc.Width(), rc.Height(), TRUE);
    // Called directly because a move that leaves the size unchanged brings no WM_SIZE, and the
    // layout is to be redone in any case.
    ReSize();
}

void CPage::ReSize() {
    if (!::IsWindow(m_hWnd)) return;
    CRect client;
    GetClientRect(&client);
    _Recalclayout(client);
    InvalidateRect(nullptr, FALSE);
}


void CPage::_Recalclayout(CRect rc) {
    // An empty rectangle, as when the window has just been created, leaves the items where they
    // were instead of squeezing them to nothing.
    if (rc.IsRectEmpty() || !m_pRootItemSet) return;
    m_pRootItemSet->SetRect(InsetBySides(rc, m_rcMargins));
}

void CPage::SetMargins(const CRect& rc) {
    m_rcMargins = rc;
    ReSize();
}

BOOL CPage::GoBack() { return FALSE; }

BOOL CPage::CheckData(DWORD dwData) { return FALSE; }

// Offers a key to the focused block, then to the default-focus block, then
// to every other block in order, until one takes it.
BOOL CPage::_OfferKey(BOOL (CBlockWnd::*handler)(int), int nKey) {
    HWND focus = ::GetFocus();
    CBlockWnd* focused = nullptr;
    CBlockWnd* preferred = nullptr;
    for (CBlockWnd* block : m_vecBlocks) {
        if (!block->IsVisible()) continue;
        if (!focused && focus && block->m_hWnd == focus) focused = block;
        if (!preferred && block->IsDefaultFocus()) preferred = block;
    }
    // Visibility is tested again just before each call, since a handler that ran earlier may have
    // hidden the block.
    if (focused && IsShownOnScreen(focused) && (focused->*handler)(nKey)) return TRUE;
    if (preferred && preferred != focused && IsShownOnScreen(preferred) &&
        (preferred->*handler)(nKey))
        return TRUE;
    for (size_t i = 0; i < m_vecBlocks.size(); ++i) {
        CBlockWnd* block = m_vecBlocks[i];
        // Blocks already asked are passed over, so none sees the same key twice.
        if (block == focused || block == preferred) continue;
        if (IsShownOnScreen(block) && (block->*handler)(nKey)) return TRUE;
    }
    return FALSE;
}

BOOL CPage::HandleKeyDown(int nKey) { return _OfferKey(&CBlockWnd::HandleKeyDown, nKey); }

BOOL CPage::HandleKeyUp(int nKey) { return _OfferKey(&CBlockWnd::HandleKeyUp, nKey); }

BOOL CPage::HandleMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
    CPoint screen = pt;
    // The point arrives in screen coordinates. One copy is converted to the page's client area for
    // the hit test against item rectangles, the other to the block's client area for its handler.
    ScreenToClient(&pt);
    for (CBlockWnd* block : m_vecBlocks) {
        if (!block->IsVisible() || !block->GetRect().PtInRect(pt)) continue;
        block->ScreenToClient(&screen);
        // The first visible block under the pointer decides alone; when it declines, no other
        // block is asked.
        return block->HandleMouseWheel(nFlags, zDelta, screen) ? TRUE : FALSE;
    }
    return FALSE;
}

BOOL CPage::OnInputHotKey(const CString& strKey) { return FALSE; }

BOOL CPage::OnInputIndicator(const CString& strIndicator) { return FALSE; }

BOOL CPage::OnMenuCommand(CMenuItemData* pItem) { return FALSE; }

void CPage::OnMenuCmd(CMenuItemData* pItem) { OnMenuCommand(pItem); }

// Null without a page factory, so callers test the result.
CResourceManager* CPage::GetResourceManager() {
    return m_pPageFactory ? m_pPageFactory->GetResourceManager() : nullptr;
}

CBlockWnd* CPage::GetBlockByName(const char* name) {
    for (CBlockWnd* block : m_vecBlocks) {
        if (block->GetName().CompareNoCase(name) == 0) return block;
    }
    return nullptr;
}

CSplitterLine* CPage::GetSplitterLineByName(const char* name) {
    for (CSplitterLine* line : m_vecSplitterLines) {
        if (line->GetName().CompareNoCase(name) == 0) return line;
    }
    return nullptr;
}

BOOL CPage::GetBlocksByClassName(const char* className, CPtrArray& blocks) {
    for (CBlockWnd* block : m_vecBlocks) {
        // Class names compare exactly, unlike block names.
        if (block->GetClassNameA() == className) blocks.Add(block);
    }
    // The result covers the whole array, so entries the caller had put in beforehand also give
    // TRUE.
    return blocks.IsEmpty() ? FALSE : TRUE;
}

void CPage::GetBlocksByGroup(DWORD groupID, std::vector<CBlockWnd*>& blocks) {
    for (CBlockWnd* block : m_vecBlocks) {
        if (block->GetGroupID() == groupID) blocks.push_back(block);
    }
}

BOOL CPage::_GetBlockGroup(int groupID, std::vector<CBlockWnd*>& blocks) {
    // Zero and negative ids add nothing, but blocks already in the vector still make the result
    // TRUE.
    if (groupID > 0) GetBlocksByGroup(static_cast<DWORD>(groupID), blocks);
    return blocks.empty() ? FALSE : TRUE;
}

CPageItem* CPage::GetPageItemByName(const char* name) {
    return m_pRootItemSet ? m_pRootItemSet->GetPageItemByName(name) : nullptr;
}

void CPage::GetBlocksInsideGroup(DWORD groupID, std::vector<CBlockWnd*>& blocks) {
    if (!m_pRootItemSet) return;
    // The id leads to the first item that carries it, and that item's parent group does the
    // collecting. An item outside any group yields nothing.
    CPageItem* item = m_pRootItemSet->GetItemByGroupID(groupID);
    if (item && item->GetParentGroup()) item->GetParentGroup()->GetBlocksInsideGroup(groupID, blocks);
}

CString CPage::_GetParameter(const char* name) { return LookupParam(m_mapParams, name); }

void CPage::_ChangeParameter(const char* name, const char* value, BOOL bSave) {
    // m_pParamsElement is null for a template without a parameters element, so ChangeParameter may
    // receive no element to write to.
    ChangeParameter(m_pParamsElement, m_mapParams, name, value, bSave);
}

void CPage::_SetDefaultFocus() {
    CBlockWnd* candidate = nullptr;
    for (CBlockWnd* block : m_vecBlocks) {
        if (block->IsVisible() && block->IsDefaultFocus()) {
            candidate = block;
            break;
        }
    }
    // With no visible default-focus block, the first visible block takes the focus.
    if (!candidate) {
        for (CBlockWnd* block : m_vecBlocks) {
            if (block->IsVisible()) {
                candidate = block;
                break;
            }
        }
    }
    // A block that already has the focus is left alone, which spares it a needless round of focus
    // messages.
    if (candidate && ::IsWindow(candidate->m_hWnd) && ::GetFocus() != candidate->m_hWnd)
        candidate->SetFocus();
}

CSplitterLine* CPage::_HitTestSplitter(CPoint pt) {
    for (CSplitterLine* line : m_vecSplitterLines) {
        if (line->PointInLine(pt)) return line;
    }
    return nullptr;
}

void CPage::OnLButtonDown(UINT nFlags, CPoint pt) {
    CSplitterLine* line = _HitTestSplitter(pt);
    // The line is asked first, and only an answer of 0 lets the page begin a drag.
    if (line && line->LButtonDown(nFlags, pt) == 0 && line->IsMovable()) {
        m_bDragging = TRUE;
        m_pDragSplitter = line;
        line->StartDrag(pt);
        SetCapture();
        CRect clip = line->GetClipCursorRect();
        // ClipCursor works in screen coordinates, while the line gives its limits in the page's
        // client coordinates.
        ClientToScreen(&clip);
        ::ClipCursor(&clip);
        ::SetCursor(::LoadCursor(nullptr, DragCursor(line)));
    }
    Default();
}

void CPage::OnMouseMove(UINT nFlags, CPoint pt) {
    // Windows reports a mouse leave once per request, so the request is made again on the first
    // move after OnMouseLeave clears the flag.
    if (!m_bTrackingMouse) {
        m_bTrackingMouse = TRUE;
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, m_hWnd, HOVER_DEFAULT};
        ::_TrackMouseEvent(&track);
    }
    if (m_pDragSplitter && m_bDragging) {
        m_pDragSplitter->MouseMove(static_cast<int>(nFlags), pt);
    } else {
        // Without a running drag a remembered line is stale; clearing it keeps OnLButtonUp from
        // ending a drag that never began.
        m_pDragSplitter = nullptr;
        CSplitterLine* line = _HitTestSplitter(pt);
        if (line && line->MouseMove(static_cast<int>(nFlags), pt) == 0)
            ::SetCursor(::LoadCursor(nullptr, line->IsMovable() ? DragCursor(line) : IDC_ARROW));
    }
    Default();
}

void CPage::OnLButtonUp(UINT nFlags, CPoint pt) {
    if (m_bDragging) {
        // The flag is cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once. With
        // it still set, OnCaptureChanged would end the drag first, and the dragged line would be
        // gone before the code below.
        m_bDragging = FALSE;
        ::ClipCursor(nullptr);
        ::ReleaseCapture();
    }
    if (m_pDragSplitter) {
        m_pDragSplitter->EndDrag();
        m_pDragSplitter = nullptr;
    } else if (CSplitterLine* line = _HitTestSplitter(pt)) {
        line->LButtonUp(nFlags, pt);
    }
    Default();
}

// Another window took the capture (or a modal loop began): the drag ends as
// a button release would end it, so that the pointer is not left clipped.
void CPage::OnCaptureChanged(CWnd* pWnd) {
    // The capture has already gone to another window by now, so _EndDrag is told not to release
    // it.
    if (m_bDragging && pWnd != this) _EndDrag(FALSE);
    Default();
}

void CPage::_EndDrag(BOOL bReleaseCapture) {
    m_bDragging = FALSE;
    ::ClipCursor(nullptr);
    // Only the page's own capture is released; one that another window holds by now stays with it.
    if (bReleaseCapture && ::IsWindow(m_hWnd) && ::GetCapture() == m_hWnd) ::ReleaseCapture();
    if (m_pDragSplitter) {
        m_pDragSplitter->EndDrag();
        m_pDragSplitter = nullptr;
    }
}

void CPage::OnMouseLeave() {
    m_bTrackingMouse = FALSE;
    for (size_t i = 0; i < m_vecSplitterLines.size(); ++i) {
        CSplitterLine* line = m_vecSplitterLines[i];
        // A point outside the client area lets each line drop its hover state, and the
        // invalidation then repaints it.
        line->MouseMove(0, CPoint(-1, -1));
        CRect rc = line->GetRect();
        InvalidateRect(&rc, FALSE);
    }
    Default();
}

void CPage::OnMouseHover(UINT nFlags, CPoint pt) { Default(); }

// A right click on the page's own surface opens the page menu there; block
// windows take their own right clicks.
void CPage::OnRButtonUp(UINT nFlags, CPoint pt) {
    // The page passes itself as listener. Nothing opens when the template described no menu.
    OpenContextMenuAt(m_pContextMenuWnd, this, pt, this);
    Default();
}

int CPage::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    // Returning -1 makes Windows give up creating the window, and Create in CreatePage then fails.
    if (Default() == -1) return -1;
    // This runs inside Create, before _CreatePageItems has read the template, so only parameters
    // set by then count.
    OnChangeSkin();
    return 0;
}

void CPage::OnShowWindow(BOOL bShow, UINT nStatus) {
    Default();
    // Visibility is set before _SetDefaultFocus, which considers only visible blocks and would
    // otherwise find none on a page shown again.
    for (size_t i = 0; i < m_vecBlocks.size(); ++i) m_vecBlocks[i]->SetVisible(bShow);
    for (size_t i = 0; i < m_vecSplitterLines.size(); ++i) m_vecSplitterLines[i]->SetVisible(bShow);
    if (!bShow) return;
    _SetDefaultFocus();
    if (m_pPageListener) m_pPageListener->OnShowPage(GetPageName());
}

// OnPaint covers the whole window, so claiming the background as erased avoids flicker.
BOOL CPage::OnEraseBkgnd(CDC* pDC) { return TRUE; }

// The template document goes to a temporary file in the protected form; it
// replaces the stored file only when the two differ. A page whose stored
// file is missing never creates one.
void CPage::_SaveTemplate() {
    CString stored;
    if (!GetDataFilePath(m_strTemplateName, stored)) {
        delete m_pXmlDoc;
        m_pXmlDoc = nullptr;
        m_pParamsElement = nullptr;
        return;
    }
    // A temporary file left by an earlier run must never stand in for this
    // save when the save fails.
    CString temporary = stored + ".temp";
    DeleteFileA(temporary);
    // A text that would not read back as a page never replaces the stored
    // template: no temporary file is written for it.
    if (m_pXmlDoc) {
        if (ReadsBackAsPage(*m_pXmlDoc)) SaveDataFile(m_pXmlDoc, temporary);
        delete m_pXmlDoc;
        m_pXmlDoc = nullptr;
        m_pParamsElement = nullptr;
    }
    _tagMd5Context storedDigest, temporaryDigest;
    DWORD storedBytes = MD5File(&storedDigest, stored);
    DWORD temporaryBytes = MD5File(&temporaryDigest, temporary);
    if (storedBytes && temporaryBytes &&
        std::memcmp(storedDigest.digest, temporaryDigest.digest, sizeof storedDigest.digest) != 0)
        MoveFileExA(temporary, stored, MOVEFILE_REPLACE_EXISTING);
    else
        DeleteFileA(temporary);
}
