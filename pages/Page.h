// A page: one screen of the client, a child window of the window the host
// gives the page factory, with a tree of page items read from an XML page
// template. The host derives its pages from CPage; its page factory makes
// the page object and names the template, and CreatePage creates the window
// and reads the template.
#pragma once

#include <vector>

#include "pages/Border.h"
#include "pages/ItemGroup.h"
#include "pages/PageItem.h"
#include "platform/base/Collections.h"
#include "platform/image/CImage.h"
#include "platform/window/CWnd.h"
#include "popups/MenuListener.h"
#include "skins/ColorItem.h"
#include "skins/DibMgr.h"

class CBlockWnd;
class CContexMenuWnd;
class CContext;
class CDC;
class CItemSet;
class CPageFactory;
class CResourceManager;
class CSplitterLine;
class IPageListener;
class TiXmlDocument;
class TiXmlElement;
struct RasterBitmap;

// The page's one timer: it drives the group-switch animation.
inline constexpr UINT_PTR ANIMATE_TIMER_ID = 111;

class ZARNFRAME_API CPage : public CWnd, public IMenuListener {
public:
    CPage();
    // Ends what still runs on the page window, deletes the item tree,
    // saves the template when it changed, and goes with the window last.
    ~CPage() override;
    CPage(const CPage&) = delete;
    CPage& operator=(const CPage&) = delete;

    // Merges the map into the page's parameters.
    virtual void SetParams(ParamMap params);
    // The context first, then every block; TRUE when a block took the id.
    virtual BOOL SetGoods(DWORD goodsID);
    // Creates the hidden page window and reads the template; TRUE when the
    // window was created, whatever the template gave.
    virtual BOOL CreatePage(const char* pageName, CWnd* pParent, CContext* pContext,
                            const char* templateName);
    // Takes up the current skin and tells the blocks and splitter lines.
    virtual void OnChangeSkin();
    // Paints the splitter lines and the block borders.
    virtual void Draw(CDC* pDC);
    // Switches the item group that holds the item of groupID to that id, at
    // once or with the group's animation; 0 does nothing.
    virtual void SetGroupActive(DWORD groupID);
    virtual void OnAfterLogin(BOOL bLogin);
    virtual void OnAfterLoginEx(UINT nType, LONG lParam);
    virtual void OnUserChanged(const char* oldUser, const char* newUser);
    // Moves the page window to rc (the parent's client coordinates) and lays
    // the page out.
    virtual void SetRect(const CRect& rc);
    // TRUE keeps this page current when the controller is asked to go back.
    virtual BOOL GoBack();
    virtual BOOL CheckData(DWORD dwData);
    // Offers a key to the blocks until one takes it.
    virtual BOOL HandleKeyDown(int nKey);
    virtual BOOL HandleKeyUp(int nKey);
    // pt in screen coordinates; the turn goes to the block under it.
    virtual BOOL HandleMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    virtual BOOL OnInputHotKey(const CString& strKey);
    virtual BOOL OnInputIndicator(const CString& strIndicator);
    virtual void DoMessage(DWORD dwType, UINT nMessage, LONG lParam);
    virtual BOOL OnMenuCommand(CMenuItemData* pItem);

    void OnMenuCmd(CMenuItemData* pItem) override;

    // Every WM_TIMER advances the group-switch animation, whatever its id.
    afx_msg void OnTimer(UINT_PTR nIDEvent);

    // Lays the item tree out in the current client area and repaints.
    void ReSize();

    void SetPageListener(IPageListener* pListener) { m_pPageListener = pListener; }
    // The page-item factories register what they make, in the order of making.
    void AddBlock(CBlockWnd* pBlock) { m_vecBlocks.push_back(pBlock); }
    void AddSplitterLine(CSplitterLine* pLine) { m_vecSplitterLines.push_back(pLine); }
    CContext* GetContext() { return m_pContext; }
    const char* GetPageName() const { return m_strPageName; }
    CBlockWnd* GetActiveBlock() const { return m_pActiveBlock; }
    void SetActiveBlock(CBlockWnd* pBlock) { m_pActiveBlock = pBlock; }
    int GetCurrentGroupID() { return static_cast<int>(m_dwCurrentGroupID); }
    void SetPageFactory(CPageFactory* pFactory) { m_pPageFactory = pFactory; }
    CPageFactory* GetPageFactory() { return m_pPageFactory; }
    CResourceManager* GetResourceManager();
    void GetBlocks(std::vector<CBlockWnd*>& blocks) { blocks = m_vecBlocks; }
    // Names compare ignoring case, class names exactly; the first match in
    // the order of making wins. The appending look-ups keep what the output
    // held before.
    CBlockWnd* GetBlockByName(const char* name);
    CSplitterLine* GetSplitterLineByName(const char* name);
    CPageItem* GetPageItemByName(const char* name);
    // TRUE when the array holds anything afterwards.
    BOOL GetBlocksByClassName(const char* className, CPtrArray& blocks);
    void GetBlocksByGroup(DWORD groupID, std::vector<CBlockWnd*>& blocks);
    // Appends the blocks inside the item group part that carries groupID.
    void GetBlocksInsideGroup(DWORD groupID, std::vector<CBlockWnd*>& blocks);
    // The page menu, built from the template's description.
    CContexMenuWnd* GetContextMenuWnd() { return m_pContextMenuWnd; }
    void SetMenuXmlElement(void* element) { m_pMenuXmlElement = element; }
    void* GetMenuXmlElement() const { return m_pMenuXmlElement; }

protected:
    // Reads the template; TRUE when the page has a root item set afterwards.
    int _CreatePageItems(const char* templateName);
    void _Recalclayout(CRect rc);
    CRect GetMargins() const { return m_rcMargins; }
    void SetMargins(const CRect& rc);
    CString _GetParameter(const char* name);
    void _ChangeParameter(const char* name, const char* value, BOOL bSave);
    // Gives the keyboard focus to the default block.
    void _SetDefaultFocus();
    // The first visible splitter line under pt, or null.
    CSplitterLine* _HitTestSplitter(CPoint pt);
    // Appends the blocks of a group id above 0; TRUE when the vector holds
    // anything afterwards.
    BOOL _GetBlockGroup(int groupID, std::vector<CBlockWnd*>& blocks);
    // The current frame of a running group-switch animation, in client
    // coordinates.
    void DrawAnimate(CDC* pDC);
    // The page menu from a "menu" description: TRUE when its window was made
    // and filled. A later description replaces the whole menu.
    int _CreateMenu(void* pMenuElement);
    // Adds the items of a description's children, below pParentItem or at
    // the top level; TRUE when they were read.
    int _CreateSubMenuItem(void* pElement, CMenuItemData* pParentItem);

    afx_msg void OnLButtonDown(UINT nFlags, CPoint pt);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint pt);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint pt);
    afx_msg void OnMouseMove(UINT nFlags, CPoint pt);
    afx_msg void OnMouseLeave();
    afx_msg void OnMouseHover(UINT nFlags, CPoint pt);
    afx_msg void OnCaptureChanged(CWnd* pWnd);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnPaint();
    afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);

    CBorder m_border;
    CString m_strPageName;
    CString m_strTemplateName;
    std::vector<CBlockWnd*> m_vecBlocks;
    std::vector<CSplitterLine*> m_vecSplitterLines;
    ParamMap m_mapParams;
    CBlockWnd* m_pActiveBlock;
    CContext* m_pContext;
    CRect m_rcMargins;
    IPageListener* m_pPageListener;
    DWORD m_dwCurrentGroupID;
    CItemSet* m_pRootItemSet;
    CSplitterLine* m_pDragSplitter;
    BOOL m_bDragging;
    TiXmlElement* m_pParamsElement;
    TiXmlDocument* m_pXmlDoc;
    CPageFactory* m_pPageFactory;
    _tagColorItem m_colorBg;
    _tagColorItem m_colorBg2;

    // The group switch: the progress of its animation, the snapshots of the
    // outgoing and the incoming child, the rectangle they share, and the
    // settings copied from the group.
    int m_nAnimateStep = 0;
    BOOL m_bAnimating = FALSE;
    CImage m_imgOldItem;
    CImage m_imgNewItem;
    CRect m_rcAnimate;
    ANIMATE_TYPE m_eAnimateType = ANIMATE_FADE;
    int m_nStepPerAnimate = 1;
    int m_nTotalAnimateStep = 0;
    // The flip's pictures and the buffer it is drawn into (kept at least as
    // large as the window); owned.
    RasterBitmap* m_pOldItemBitmap = nullptr;
    RasterBitmap* m_pNewItemBitmap = nullptr;
    RasterBitmap* m_pAnimateBuffer = nullptr;
    // The page menu (owned) and its description in the template document.
    CContexMenuWnd* m_pContextMenuWnd = nullptr;
    void* m_pMenuXmlElement = nullptr;
    BOOL m_bTrackingMouse;

    DECLARE_MESSAGE_MAP()

private:
    // Ends a splitter drag: the pointer is free again and the line idle.
    void _EndDrag(BOOL bReleaseCapture);
    BOOL _OfferKey(BOOL (CBlockWnd::*handler)(int), int nKey);
    void _SaveTemplate();
    // Deletes the item tree and clears every pointer into it.
    void _DeleteItemTree();
    void _ReadPageParameters();
    // The parts of the group switch.
    void _AnimateGroupSwitch(CItemGroup* group, DWORD groupID, const CRect& client);
    void _TakeSnapshot(CImage& image, CItemGroup* group, const CRect& client);
    void _KeepFlipPicture(CImage& image, RasterBitmap*& bitmap);
    void _RepairFocus();
    void _DrawFlip(CDC* pDC);
    // Whether the frame DrawAnimate draws next puts a pixel of its own pictures
    // on every pixel of m_rcAnimate, so that nothing painted there first shows.
    BOOL _FrameCoversItsRect() const;
    void _ReleaseAnimationBitmaps();

    // The memory bitmap that every paint draws into, kept from one paint to
    // the next while the window keeps its size.
    CDibMgr m_paintBuffer;
};
