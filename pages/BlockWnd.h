// A block: the leaf of a page's item tree that holds content. The host
// derives its content views from CBlockWnd; the library reads the block's
// template element, keeps its parameters, creates its child window the first
// time it is shown, moves the window into the block's place, and tells the
// host's class when to request and drop its data and when to restore and
// save its state.
#pragma once

#include "pages/PageItem.h"
#include "platform/base/Collections.h"
#include "platform/graphics/CGdiObject.h"
#include "platform/window/CWnd.h"
#include "popups/MenuListener.h"
#include "skins/ColorItem.h"

class CContexMenuWnd;
class CContext;

class ZARNFRAME_API CBlockWnd : public CWnd, public CPageItem, public IMenuListener {
    DECLARE_DYNAMIC(CBlockWnd)
public:
    CBlockWnd(CPage* pPage, CPageItem* pParent);
    // Releases the block's menu; the window goes with the window part.
    ~CBlockWnd() override;

    // Hands mouse messages to the shared tool tip.
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // Merges the map and applies the keys the block itself uses
    // ("background_color", "goodsid").
    virtual void SetParamers(ParamMap params);
    virtual BOOL SetGoods(DWORD goodsID);
    virtual void OnAfterLogin(BOOL bLogin);
    virtual void OnAfterLoginEx(UINT nType, LONG lParam);
    virtual void OnUserChanged(const char* oldUser, const char* newUser);
    virtual void OnSkinChanged();
    virtual void DoMessage(DWORD dwType, UINT nMessage, LONG lParam);
    // The shared tool tip: text for rc (client coordinates) of this window,
    // and its removal.
    virtual void ShowSystemTips(const CString& text, const CRect& rc);
    virtual void DelSystemTips();
    // Whether the block took the key or the wheel turn.
    virtual BOOL HandleKeyDown(int nKey);
    virtual BOOL HandleKeyUp(int nKey);
    virtual BOOL HandleMouseWheel(UINT nFlags, short zDelta, CPoint pt);

protected:
    // The hooks of the host's classes; points are in client coordinates.
    virtual void MouseMove(UINT nFlags, CPoint pt);
    virtual void MouseLeave();
    virtual void MouseHover(UINT nFlags, CPoint pt);
    virtual void LButtonDown(UINT nFlags, CPoint pt);
    virtual void LButtonUp(UINT nFlags, CPoint pt);
    // Data: requested each time the block becomes visible, dropped when it
    // is hidden.
    virtual void _RequestData();
    virtual void _RequestDataEx(UINT nType, LONG lParam);
    virtual void _DeleteSocketData();
    // State: restored after the window is created and saved when it is
    // destroyed, for blocks whose parameter "serialize" is "true".
    virtual void Serialize(BOOL bSave);

public:
    // A command of the block's menu; FALSE passes it on to the page.
    virtual BOOL OnMenuCommand(CMenuItemData* pItem);

    // The page-item part.
    void SetRect(const CRect& rc) override;
    void SetVisible(BOOL bVisible) override;
    void ReadProperty(void* xmlElement) override;
    void HideAnyway(BOOL bHide, BOOL bSave) override;
    // Fills the client area with the background colour; host classes paint
    // their content over it.
    void Draw(CDC* pDC) override;

    void OnMenuCmd(CMenuItemData* pItem) override;

    void SetContext(CContext* pContext) { m_pContext = pContext; }
    CRect GetMargins() const { return m_rcMargins; }
    void SetMargins(const CRect& rc) { m_rcMargins = rc; }
    void GetBorderFlagRect(CRect& rc) { rc = m_rcBorderFlag; }
    BOOL IsDefaultFocus() { return m_bDefaultFocus; }
    void SetMenuXmlElement(void* element) { m_pMenuXmlElement = element; }
    void* GetMenuXmlElement() const { return m_pMenuXmlElement; }
    // The block's own context menu, built when its window is created.
    CContexMenuWnd* GetContextMenuWnd() { return m_pContextMenuWnd; }
    // Does nothing: a call through a block does not reach the window's own
    // update.
    void UpdateWindow() {}

    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint pt);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint pt);
    afx_msg void OnMouseMove(UINT nFlags, CPoint pt);
    afx_msg void OnMouseHover(UINT nFlags, CPoint pt);
    afx_msg void OnMouseLeave();
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint pt);

protected:
    CString _GetParameter(const char* name);
    void _ChangeParameter(const char* name, const char* value, BOOL bSave);
    // The block's menu from its "menu" description (with the page menu's
    // items first when the description asks for them): TRUE when its window
    // was made and filled.
    int _CreateMenu(void* pMenuElement);
    // Adds the items of a description's children, below pParentItem or at
    // the top level; TRUE when they were read.
    int _CreateSubMenuItem(void* pElement, CMenuItemData* pParentItem);

    CContext* m_pContext;
    CRect m_rcMargins;
    CRect m_rcBorderFlag;
    DWORD m_dwGoodsID;
    BOOL m_bDataRequested;
    BOOL m_bDefaultFocus;
    _tagColorItem m_colorBg;
    ParamMap m_mapParams;
    CContexMenuWnd* m_pContextMenuWnd;
    void* m_pMenuXmlElement;
    // A right click on a block without a menu of its own opens the page's.
    BOOL m_bShowPageMenu;

    DECLARE_MESSAGE_MAP()

private:
    void _CreateBlockWindow();
    BOOL _WantsSerialize();
    void _SerializeSafely(BOOL bSave);
    // The paint bitmap of the client size, kept while the size stays.
    CBitmap* _PaintBitmap(CDC* pDC, int width, int height);

    CBitmap m_paintBitmap;
};
