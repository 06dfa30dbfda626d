// A splitter line: a thin item between two neighbours of an item set, which
// the user drags to give one neighbour more room and the other less. Its
// position is kept as an offset, a fraction of the set's extent, read from
// the page template and written back into it when the line is destroyed.
#pragma once

#include <cstdint>

#include "pages/PageItem.h"
#include "platform/base/Collections.h"

class ZARNFRAME_API CSplitterLine : public CPageItem {
public:
    CSplitterLine(CPage* page, CPageItem* parent);
    CSplitterLine(const CSplitterLine&) = default;
    CSplitterLine& operator=(const CSplitterLine&) = default;
    // Writes the offset back into the line's template element.
    ~CSplitterLine() override;

    void SetRect(const CRect& rc) override;
    void ReadProperty(void* xmlElement) override;
    void Draw(CDC* pDC) override;

    virtual void SetParamers(ParamMap params);
    virtual void OnSkinChanged();
    virtual void StartDrag(CPoint pt);
    virtual void EndDrag();
    virtual BOOL IsMovable();
    // Moves the line and its neighbours by a drag step, measured from the
    // last point of the drag that StartDrag began; 1 when it moved.
    virtual int MouseMove(int nFlags, CPoint pt);
    // Non-zero when the subclass took the click: no drag starts then.
    virtual int LButtonDown(UINT nFlags, CPoint pt);
    virtual int LButtonUp(UINT nFlags, CPoint pt);

    CPageItem* GetFirstPageItem() { return m_pFirstPageItem; }
    void SetFirstPageItem(CPageItem* item) { m_pFirstPageItem = item; }
    CPageItem* GetSecondPageItem() { return m_pSecondPageItem; }
    void SetSecondPageItem(CPageItem* item) { m_pSecondPageItem = item; }
    void SetSiblingPageItem(CPageItem* first, CPageItem* second);
    _DirType GetDirection() { return m_eDirection; }
    // The offset in pixels of the parent set's extent.
    int GetOffset() const;
    void SetOffset(double dOffset) { m_dOffset = dOffset; }
    BOOL PointInLine(CPoint pt);
    // The span the pointer is confined to while the line is dragged.
    CRect GetClipCursorRect();
    // TRUE paints the page now; FALSE marks the line's rectangle for painting.
    void Redraw(BOOL bUpdateNow);
    void GetBorderFlagRect(CRect& rc) { rc = m_rcBorderFlag; }

protected:
    CString _GetParameter(const char* name);
    void _ChangeParameter(const char* name, const char* value, BOOL bSave);

    ParamMap m_mapParams;
    CPageItem* m_pFirstPageItem;
    CPageItem* m_pSecondPageItem;
    _DirType m_eDirection;
    double m_dOffset;
    BOOL m_bMovable;
    CPoint m_ptDragStart;
    CRect m_rcBorderFlag;

private:
    // The parent set's extent along the line's drag axis; 0 without a set.
    int64_t ExtentOfSet() const;

    // Between StartDrag and EndDrag: only then has m_ptDragStart a point of
    // this line's drag to measure from. A pointer that crosses the line with
    // the button held after a press elsewhere moves nothing.
    BOOL m_bDragStarted;
    // The set's extent when the line was last placed, 0 before that: the
    // offset is written for it.
    int64_t m_nLaidOutExtent;
};
