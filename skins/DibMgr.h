// A memory bitmap: a 32-bit bottom-up DIB section selected into a memory
// device context of its own, with an optional copy of its pixels (the
// backup) that can be taken and put back. Pages, item sets, menus and the
// background painter draw into one and copy it to their target in a single
// transfer.
//
// Pixels are 4 bytes, blue, green, red and a fourth byte (0xXXRRGGBB as a
// little-endian value); rows follow each other without a gap, the bottom
// row of the picture first in memory.
//
// Copies share one bitmap: a copy draws on the same context, section, pixels
// and backup as its source. The bitmap is released when the last manager
// that shares it is cleared, destroyed or assigned another bitmap; until
// then the others keep using it.
#pragma once

#include "common/ZarnFrameExport.h"
#include "platform/graphics/CDC.h"

class ZARNFRAME_API CDibMgr {
public:
    CDibMgr() = default;
    // Create with the same arguments; the manager is empty when that fails.
    CDibMgr(HDC hDC, int width, int height);
    ~CDibMgr();
    CDibMgr(const CDibMgr& other);
    CDibMgr& operator=(const CDibMgr& other);

    // Makes the memory context (compatible with hDC; null means the screen)
    // and a section of the size. FALSE, changing nothing, when the manager
    // has a context already; FALSE, leaving it empty, when either cannot be
    // made or a size is not positive.
    int Create(HDC hDC, int width, int height);
    // A new section of the size in the existing context (also for the same
    // size); the old pixels and the backup are dropped. FALSE when there is
    // no context, or when the new section cannot be made: the context then
    // stays without a section, reporting the requested size, until a later
    // Resize succeeds.
    int Resize(int width, int height);
    // Lets go of the bitmap (releasing it when no other manager shares it)
    // and leaves this manager empty.
    void Clear();

    int IsValid() const;
    HDC GetSafeHdc() const;
    HBITMAP GetHBitmap() const;
    BYTE* GetBits() const;
    // The section's header (no colour table follows it); all zero while the
    // manager is empty.
    const BITMAPINFO* GetBitmapInfo() const;
    // The class library's temporary wrapper of the memory context, which the
    // caller neither keeps nor deletes; null while the manager is empty.
    CDC* GetDC() const;
    // 0 while the manager is empty; else the size in the header.
    int GetWidth() const;
    int GetHeight() const;
    // The pixel byte size, width x height x 4; 0 while there are no pixels.
    int GetSize() const;

    // Every pixel becomes the value as it is.
    void Flush(DWORD value);
    // Every pixel becomes the colour, with 0 in the fourth byte.
    void FlushRGB(COLORREF colour);

    // Copies the pixels into the backup, allocated at the first call; FALSE
    // while the manager is empty. Throws CMemoryException* when the backup
    // cannot be allocated.
    int Backup();
    // Copies the backup back into the pixels and keeps it; FALSE while the
    // manager is empty or has no backup.
    int Restore();
    // Frees the backup; FALSE while the manager is empty or has no backup.
    int ClearBackup();
    int IsBackup() const;

    // Copies the whole bitmap to (0, 0) of pDC; nothing while the manager is
    // empty or pDC is null.
    void DrawTo(CDC* pDC);
    // Copies the manager's width and height from (0, 0) of pDC, or of the
    // other manager whatever its size, into the bitmap; nothing while either
    // is empty or null.
    void CopyFrom(CDC* pDC);
    void CopyFrom(CDibMgr* pOther);

private:
    struct SharedBitmap;

    void Share(SharedBitmap* bitmap);

    SharedBitmap* m_pShared = nullptr;
};

// Test seam: the next `count` allocations of a backup fail as if memory ran out.
ZARNFRAME_API void SetDibBackupAllocationFailures(int count);
