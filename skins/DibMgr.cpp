/*
 * Manages a DIB section, its memory context and an optional pixel backup through one counted
 * record that copied managers share. Create makes the record, Share adds a holder, and Clear drops
 * one and deletes the record with the last. Because the state lives in the record, a Resize, Flush
 * or Restore through one manager shows in all its sharers. Pixel fills and backup copies go to the
 * block routines, transfers between contexts to BitBlt.
 */
#include "DibMgr.h"

#include <new>

#include "DibPixelOps.h"
#include "platform/base/Exceptions.h"
#include "platform/base/InjectedFailures.h"

// The fields of one bitmap, shared by every manager that copied it.
struct CDibMgr::SharedBitmap {
    HDC m_hDC = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HBITMAP m_hOldBitmap = nullptr;  // what the memory context held before the section
    BITMAPINFOHEADER m_bmih{};
    BYTE* m_pBits = nullptr;         // belongs to the section
    BYTE* m_pBackup = nullptr;
    // Starts at 1 for the manager that creates the record, so Create does not call Share.
    int m_nSharers = 1;

    ~SharedBitmap() {
        DeleteSection();
        if (m_hDC) DeleteDC(m_hDC);
        delete[] m_pBackup;
    }

    void DeleteSection() {
        if (!m_hBitmap) return;
        // GDI does not delete a bitmap properly while it is selected into a context, so the
        // earlier one is put back first. The destructor relies on this order too, deleting the
        // context only after the section.
        if (m_hOldBitmap) SelectObject(m_hDC, m_hOldBitmap);
        DeleteObject(m_hBitmap);
        m_hBitmap = nullptr;
        m_pBits = nullptr;
    }

    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(&m_bmih); }

    // Depends on the pixels and not on the header, which keeps the requested size after a failed
    // Resize. The 0 given then turns Flush, Backup and Restore into copies or fills of nothing. A
    // 100 x 50 section gives 20000.
    int Size() const { return m_pBits ? m_bmih.biHeight * m_bmih.biWidth * 4 : 0; }
};

namespace {

InjectedFailures s_backupFailures;

BYTE* AllocateBackup(int bytes) {
    // An injected failure takes the same path as a real one, so callers meet the same
    // CMemoryException* in both cases.
    if (s_backupFailures.Take()) AfxThrowMemoryException();
    BYTE* backup = new (std::nothrow) BYTE[static_cast<size_t>(bytes)];
    if (!backup) AfxThrowMemoryException();
    return backup;
}

const BITMAPINFOHEADER kEmptyHeader{};

}  // namespace

void SetDibBackupAllocationFailures(int count) { s_backupFailures.Set(count); }

CDibMgr::CDibMgr(HDC hDC, int width, int height) { Create(hDC, width, height); }

CDibMgr::~CDibMgr() { Clear(); }

CDibMgr::CDibMgr(const CDibMgr& other) { Share(other.m_pShared); }

CDibMgr& CDibMgr::operator=(const CDibMgr& other) {
    // Comparing records covers self-assignment and managers that already share. Without it, Clear
    // could delete the very record about to be shared.
    if (m_pShared != other.m_pShared) {
        Clear();
        Share(other.m_pShared);
    }
    return *this;
}

void CDibMgr::Share(SharedBitmap* bitmap) {
    m_pShared = bitmap;
    if (m_pShared) ++m_pShared->m_nSharers;
}

int CDibMgr::Create(HDC hDC, int width, int height) {
    if (m_pShared) return FALSE;
    try {
        if (width <= 0 || height <= 0) return FALSE;
        m_pShared = new SharedBitmap;
        SharedBitmap& b = *m_pShared;
        b.m_hDC = CreateCompatibleDC(hDC);
        if (b.m_hDC) {
            b.m_bmih.biSize = sizeof(BITMAPINFOHEADER);
            b.m_bmih.biBitCount = 32;
            b.m_bmih.biCompression = BI_RGB;
            b.m_bmih.biWidth = width;
            b.m_bmih.biHeight = height;
            b.m_bmih.biPlanes = 1;
            void* bits = nullptr;
            // The section is made for the caller's context, not the memory one.
            b.m_hBitmap = CreateDIBSection(hDC, b.Info(), DIB_RGB_COLORS, &bits, nullptr, 0);
            b.m_pBits = static_cast<BYTE*>(bits);
            if (b.m_hBitmap) {
                b.m_hOldBitmap = static_cast<HBITMAP>(SelectObject(b.m_hDC, b.m_hBitmap));
                return TRUE;
            }
        }
    } catch (...) {
    }
    // Reached when the context or section could not be made or something was thrown. The count is
    // still 1, so this frees whatever part of the record was built.
    Clear();
    return FALSE;
}

int CDibMgr::Resize(int width, int height) {
    if (!m_pShared) return FALSE;
    SharedBitmap& b = *m_pShared;
    b.m_bmih.biWidth = width;
    b.m_bmih.biHeight = height;
    // The record is shared, so handles and pixel pointers obtained earlier through any sharer end
    // here; the memory context stays the same.
    b.DeleteSection();
    if (width <= 0 || height <= 0) return FALSE;
    void* bits = nullptr;
    b.m_hBitmap = CreateDIBSection(b.m_hDC, b.Info(), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!b.m_hBitmap) return FALSE;
    b.m_pBits = static_cast<BYTE*>(bits);
    b.m_hOldBitmap = static_cast<HBITMAP>(SelectObject(b.m_hDC, b.m_hBitmap));
    // The backup was sized for the old section. Kept, it would be reused by Backup and Restore
    // with the new byte count and overrun if the bitmap had grown.
    ClearBackup();
    return TRUE;
}

void CDibMgr::Clear() {
    if (!m_pShared) return;
    if (--m_pShared->m_nSharers == 0) delete m_pShared;
    m_pShared = nullptr;
}

int CDibMgr::IsValid() const { return m_pShared != nullptr; }

HDC CDibMgr::GetSafeHdc() const { return m_pShared ? m_pShared->m_hDC : nullptr; }

HBITMAP CDibMgr::GetHBitmap() const { return m_pShared ? m_pShared->m_hBitmap : nullptr; }

BYTE* CDibMgr::GetBits() const { return m_pShared ? m_pShared->m_pBits : nullptr; }

const BITMAPINFO* CDibMgr::GetBitmapInfo() const {
    // The static zero header lets callers read the fields without a null test.
    return m_pShared ? m_pShared->Info() : reinterpret_cast<const BITMAPINFO*>(&kEmptyHeader);
}

CDC* CDibMgr::GetDC() const { return CDC::FromHandle(GetSafeHdc()); }

int CDibMgr::GetWidth() const { return m_pShared ? m_pShared->m_bmih.biWidth : 0; }

int CDibMgr::GetHeight() const { return m_pShared ? m_pShared->m_bmih.biHeight : 0; }

int CDibMgr::GetSize() const { return m_pShared ? m_pShared->Size() : 0; }

void CDibMgr::Flush(DWORD value) {
    if (BYTE* bits = GetBits()) FillDwords(bits, value, GetSize());
}

void CDibMgr::FlushRGB(COLORREF colour) {
    // A COLORREF holds red in its low byte, the pixels hold blue there, so the two change places:
    // RGB(0x11, 0x22, 0x33) becomes 0x00112233.
    const DWORD value = static_cast<DWORD>(GetRValue(colour)) << 16 |
                        static_cast<DWORD>(GetGValue(colour)) << 8 | GetBValue(colour);
    Flush(value);
}

int CDibMgr::Backup() {
    if (!m_pShared) return FALSE;
    SharedBitmap& b = *m_pShared;
    // A later call overwrites the same buffer. If the allocation throws, m_pBackup stays null and
    // the pixels are untouched.
    if (!b.m_pBackup) b.m_pBackup = AllocateBackup(b.Size());
    CopyBlock(b.m_pBackup, b.m_pBits, b.Size());
    return TRUE;
}

int CDibMgr::Restore() {
    if (!IsBackup()) return FALSE;
    CopyBlock(m_pShared->m_pBits, m_pShared->m_pBackup, GetSize());
    return TRUE;
}

int CDibMgr::ClearBackup() {
    if (!IsBackup()) return FALSE;
    delete[] m_pShared->m_pBackup;
    m_pShared->m_pBackup = nullptr;
    return TRUE;
}

int CDibMgr::IsBackup() const { return m_pShared && m_pShared->m_pBackup; }

void CDibMgr::DrawTo(CDC* pDC) {
    if (!m_pShared || !pDC) return;
    BitBlt(pDC->m_hDC, 0, 0, GetWidth(), GetHeight(), m_pShared->m_hDC, 0, 0, SRCCOPY);
}

void CDibMgr::CopyFrom(CDC* pDC) {
    if (!m_pShared || !pDC) return;
    BitBlt(m_pShared->m_hDC, 0, 0, GetWidth(), GetHeight(), pDC->m_hDC, 0, 0, SRCCOPY);
}

void CDibMgr::CopyFrom(CDibMgr* pOther) {
    if (!m_pShared || !pOther || !pOther->m_pShared) return;
    BitBlt(m_pShared->m_hDC, 0, 0, GetWidth(), GetHeight(), pOther->m_pShared->m_hDC, 0, 0,
           SRCCOPY);
}
