/*
 * Holds the state every layout item shares and mirrors part of it in the item's template element.
 * ReadProperty fills the fields and keeps the element pointer; the size setters and HideAnyway
 * later write through it when asked to save, so the element must outlive those calls. Visibility
 * rests on three separate flags that IsVisible combines, and CalcPageItemSize turns the size rules
 * into pixels.
 */
#include "PageItem.h"

#include <tinyxml.h>

#include "ItemGroup.h"
#include "ItemSet.h"
#include "TemplateKeywords.h"
#include "TemplateNumbers.h"

CPageItem::CPageItem(CPage* page, CPageItem* parent)
    : m_pParentItem(parent),
      m_pParentGroup(nullptr),
      m_pPage(page),
      m_bActiveStatus(TRUE),
      m_dwGroupID(0),
      m_nSolidWidth(0),
      m_nSolidHeight(0),
      m_nMinWidth(0),
      m_nMinHeight(0),
      m_dWidth(0.0),
      m_dHeight(0.0),
      m_bSolidSize(FALSE),
      m_bVisible(TRUE),
      m_bHideAnyway(FALSE),
      m_eType(PAGEITEM_BASE),
      m_pXmlElement(nullptr) {}

CPageItem::~CPageItem() = default;

void CPageItem::SetRect(const CRect& rc) { m_rcItem = rc; }

// Hiding takes effect at once, but a request to show is ignored while the item is inactive.
void CPageItem::SetVisible(BOOL bVisible) {
    if (!bVisible)
        m_bVisible = FALSE;
    else if (m_bActiveStatus)
        m_bVisible = TRUE;
}

void CPageItem::ReadProperty(void* xmlElement) {
    TiXmlElement* element = static_cast<TiXmlElement*>(xmlElement);
    if (!element) return;
    m_pXmlElement = element;

    // A readable width or height rate wins over its solid counterpart, which is then not read. One
    // solid size is enough to mark the whole item solid, and the minimum sizes below are skipped
    // for it.
    if (!ReadDoubleAttribute(element, "width", m_dWidth) &&
        ReadIntAttribute(element, "solidwidth", m_nSolidWidth))
        m_bSolidSize = TRUE;
    if (!ReadDoubleAttribute(element, "height", m_dHeight) &&
        ReadIntAttribute(element, "solidheight", m_nSolidHeight))
        m_bSolidSize = TRUE;
    if (!m_bSolidSize) {
        ReadIntAttribute(element, "minwidth", m_nMinWidth);
        ReadIntAttribute(element, "minheight", m_nMinHeight);
    }
    m_strName = element->Attribute("name");
    m_strClassName = element->Attribute("class");
    int groupId = static_cast<int>(m_dwGroupID);
    if (ReadIntAttribute(element, "groupid", groupId)) m_dwGroupID = static_cast<DWORD>(groupId);
    m_bVisible = AttributeIsKeyword(element, "visible", "false") ? FALSE : TRUE;
    m_bHideAnyway = AttributeIsKeyword(element, "hideanyway", "true") ? TRUE : FALSE;
}

void CPageItem::SetActiveStatus(BOOL bActive) {
    bActive = bActive ? TRUE : FALSE;
    // Both flags must match before the call is dropped, so activating an active item that
    // SetVisible had hidden shows it again. The status is stored before SetVisible runs because
    // that method checks it.
    if (m_bActiveStatus == bActive && m_bVisible == bActive) return;
    m_bActiveStatus = bActive;
    SetVisible(bActive);
}

void CPageItem::HideAnyway(BOOL bHide, BOOL bSave) {
    bHide = bHide ? TRUE : FALSE;
    if (m_bHideAnyway == bHide) return;
    m_bHideAnyway = bHide;
    if (bSave && m_pXmlElement) m_pXmlElement->SetAttribute("hideanyway", bHide ? "true" : "false");
    // Lifting the flag also turns the plain visible flag back on, provided the item is active.
    SetVisible(!bHide);
}

void CPageItem::SetGroupID(DWORD id) { m_dwGroupID = id; }

void CPageItem::SetSolidWidth(DWORD nWidth, BOOL bSave) {
    m_nSolidWidth = static_cast<int>(nWidth);
    if (bSave && m_pXmlElement) m_pXmlElement->SetAttribute("solidwidth", m_nSolidWidth);
}

void CPageItem::SetSolidHeight(DWORD nHeight, BOOL bSave) {
    m_nSolidHeight = static_cast<int>(nHeight);
    if (bSave && m_pXmlElement) m_pXmlElement->SetAttribute("solidheight", m_nSolidHeight);
}

void CPageItem::SetWidth(double dRate, BOOL bSave) {
    m_dWidth = dRate;
    if (bSave && m_pXmlElement)
        m_pXmlElement->SetAttribute("width", FormatTemplateDecimal(dRate, 2));
}

void CPageItem::SetHeight(double dRate, BOOL bSave) {
    m_dHeight = dRate;
    if (bSave && m_pXmlElement)
        m_pXmlElement->SetAttribute("height", FormatTemplateDecimal(dRate, 2));
}

CPageItem* CPageItem::GetItemByGroupID(DWORD id) { return m_dwGroupID == id ? this : nullptr; }

CPageItem* CPageItem::GetPageItemByName(const char* name) {
    return m_strName.CompareNoCase(name) == 0 ? this : nullptr;
}

int CPageItem::CalcPageItemSize(int nTotal) {
    if (m_bSolidSize) return m_nSolidWidth > 0 ? m_nSolidWidth : m_nSolidHeight;

    // Only the rate along the parent set's axis counts from now on.
    if (CItemSet* set = dynamic_cast<CItemSet*>(m_pParentItem)) {
        // The other rate is cleared for good. With width 0.3 and height 0.5 in a vertical set,
        // clearing the height lets 0.3 through; otherwise the choice below would prefer 0.5.
        if (set->GetDirection() == DIR_HORIZONTAL)
            m_dWidth = 0.0;
        else
            m_dHeight = 0.0;
    }
    double rate = m_dHeight > 0 ? m_dHeight : m_dWidth;
    int minimum = m_nMinWidth > 0 ? m_nMinWidth : m_nMinHeight;
    int size = TruncateToInt(FiniteOrZero(rate) * nTotal);
    // A rate of 0.25 over 400 pixels gives 100; a minimum of 120 raises that to 120.
    if (minimum > 0 && size < minimum) size = minimum;
    return size;
}

void CPageItem::Draw(CDC* pDC) {}

BOOL CPageItem::IsVisible() const {
    return m_bVisible && !m_bHideAnyway && m_bActiveStatus ? TRUE : FALSE;
}

CPageItem* CPageItem::GetParentPageItem() {
    if (m_pParentItem) return m_pParentItem;
    return m_pParentGroup;
}
