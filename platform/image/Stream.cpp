/*
 * Presents a global memory block as a reference-counted stream. Creation checks that the block is
 * live; afterwards the block's size is asked for again whenever it is needed, and the stream keeps
 * only the handle, who frees it, a position and a count. Position and count are plain fields, so
 * threads sharing one stream must order their calls themselves.
 */
#include "Stream.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

#include "platform/base/InjectedFailures.h"

namespace {

InjectedFailures g_streamFailures;
std::atomic<int> g_liveStreams{0};


class GlobalMemoryStream final : public IStream {
public:
    GlobalMemoryStream(HGLOBAL block, bool deleteOnRelease)
        : m_block(block), m_deleteOnRelease(deleteOnRelease) {
        ++g_liveStreams;
    }

    ULONG AddRef() override { return ++m_references; }

    ULONG Release() override {
        // Kept in a local because no member may be read after delete this.
        const ULONG left = --m_references;
        if (left == 0) delete this;
        return left;
    }

    HRESULT Read(void* buffer, ULONG bytes, ULONG* read) override {
        // Cleared first, so that the error return below also reports 0 bytes.
        if (read) *read = 0;
        if (!buffer && bytes) return STG_E_INVALIDPOINTER;
        const ULONGLONG size = GlobalSize(m_block);
        // Both values are unsigned: at position 12 of a 10-byte block a plain subtraction would
        // wrap to a huge count.
        const ULONGLONG available = m_position < size ? size - m_position : 0;
        const ULONG count = static_cast<ULONG>(std::min<ULONGLONG>(bytes, available));
        // Asking for 8 bytes at position 6 of 10 copies 4 and returns S_FALSE. With nothing to
        // copy the block is not locked, which also covers a null buffer with zero bytes and a
        // block freed meanwhile, whose size reads as 0.
        if (count) {
            const auto* bytesOfBlock = static_cast<const unsigned char*>(GlobalLock(m_block));
            std::memcpy(buffer, bytesOfBlock + m_position, count);
            GlobalUnlock(m_block);
            m_position += count;
        }
        if (read) *read = count;
        return count == bytes ? S_OK : S_FALSE;
    }

    HRESULT Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* newPosition) override {
        LONGLONG base;
        switch (origin) {
        case STREAM_SEEK_SET: base = 0; break;
        case STREAM_SEEK_CUR: base = static_cast<LONGLONG>(m_position); break;
        case STREAM_SEEK_END: base = static_cast<LONGLONG>(GlobalSize(m_block)); break;
        default: return STG_E_INVALIDFUNCTION;
        }
        LONGLONG target;
        // The sum is checked before the position changes, so a refused seek leaves it where it
        // was. From 10, a move of -11 is refused and one of -10 lands on 0.
        if (__builtin_add_overflow(base, move.QuadPart, &target) || target < 0) {
            return STG_E_INVALIDFUNCTION;
        }
        m_position = static_cast<ULONGLONG>(target);
        if (newPosition) newPosition->QuadPart = m_position;
        return S_OK;
    }

    HRESULT Stat(STATSTG* stat, DWORD flags) override {
        if (!stat) return STG_E_INVALIDPOINTER;
        if (flags != STATFLAG_DEFAULT && flags != STATFLAG_NONAME) return STG_E_INVALIDFLAG;
        *stat = STATSTG{};
        stat->type = STGTY_STREAM;
        stat->cbSize.QuadPart = GlobalSize(m_block);
        return S_OK;
    }

private:
    // Private, so that outside code ends a stream through Release and not with delete.
    ~GlobalMemoryStream() override {
        if (m_deleteOnRelease) GlobalFree(m_block);
        --g_liveStreams;
    }

    HGLOBAL m_block;
    bool m_deleteOnRelease;
    // The creator holds the first reference and must release it.
    ULONG m_references = 1;
    ULONGLONG m_position = 0;
};

}  // namespace

HRESULT CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, LPSTREAM* stream) {
    if (!stream) return E_INVALIDARG;
    *stream = nullptr;
    // Bad arguments are turned away before Take is asked, so they do not use up a requested
    // failure.
    if (!block || !IsLiveGlobal(block)) return E_INVALIDARG;
    if (g_streamFailures.Take()) return E_OUTOFMEMORY;
    auto* made = new (std::nothrow) GlobalMemoryStream(block, deleteOnRelease != FALSE);
    if (!made) return E_OUTOFMEMORY;
    *stream = made;
    return S_OK;
}

void SetStreamCreationFailures(int count) { g_streamFailures.Set(count); }

int GetLiveStreamCount() { return g_liveStreams; }
