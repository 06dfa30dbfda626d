/*
 * Keeps blocks of memory in one process-wide table that owns them and is searched by handle.
 * Allocation builds a record with its bytes and files it there; every later call looks the handle
 * up under the table's mutex, so a handle that is not in the table is reported to the caller and
 * not dereferenced.
 */
#include "GlobalMemory.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>

#include "platform/base/InjectedFailures.h"

namespace {

struct GlobalBlock {
    std::unique_ptr<unsigned char[]> bytes;  // never null, even for zero bytes
    SIZE_T size = 0;
    int locks = 0;
};

// Moveable blocks are keyed by their own record, fixed blocks by their
// bytes, which is the handle Windows gives for them.
struct GlobalTable {
    // Guards the map and also the lock counts inside the records.
    std::mutex lock;
    std::unordered_map<HGLOBAL, std::unique_ptr<GlobalBlock>> blocks;
};

GlobalTable& Table() {
    static GlobalTable table;
    return table;
}

InjectedFailures g_allocFailures;


GlobalBlock* Find(GlobalTable& table, HGLOBAL handle) {
    auto it = table.blocks.find(handle);
    return it == table.blocks.end() ? nullptr : it->second.get();
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
    // SIZE_MAX is refused because bytes + 1 below would wrap to 0.
    if (g_allocFailures.Take() || bytes == SIZE_MAX) return nullptr;
    auto block = std::unique_ptr<GlobalBlock>(new (std::nothrow) GlobalBlock);
    if (!block) return nullptr;
    // One byte more than asked keeps the address valid for zero-byte blocks.
    block->bytes.reset(new (std::nothrow) unsigned char[bytes + 1]);
    if (!block->bytes) return nullptr;
    if (flags & GMEM_ZEROINIT) std::memset(block->bytes.get(), 0, bytes + 1);
    block->size = bytes;

    // The handle has to be taken before the record is moved into the table. The move passes on
    // ownership only: record and bytes stay at their addresses, so the handle remains good.
    HGLOBAL handle = (flags & GMEM_MOVEABLE) ? reinterpret_cast<HGLOBAL>(block.get())
                                             : reinterpret_cast<HGLOBAL>(block->bytes.get());
    GlobalTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    table.blocks.emplace(handle, std::move(block));
    return handle;
}

LPVOID GlobalLock(HGLOBAL handle) {
    GlobalTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    GlobalBlock* block = Find(table, handle);
    if (!block) return nullptr;
    ++block->locks;
    return block->bytes.get();
}

BOOL GlobalUnlock(HGLOBAL handle) {
    GlobalTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    GlobalBlock* block = Find(table, handle);
    // A count of 0 is left alone, so surplus unlocks cannot make it negative. After two locks the
    // first unlock returns TRUE (2 to 1), the second FALSE (1 to 0).
    if (!block || block->locks == 0) return FALSE;
    --block->locks;
    return block->locks > 0;
}

HGLOBAL GlobalFree(HGLOBAL handle) {
    GlobalTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    // Erasing destroys the record and its bytes, so pointers obtained from GlobalLock end here
    // too.
    return table.blocks.erase(handle) ? nullptr : handle;
}

SIZE_T GlobalSize(HGLOBAL handle) {
    GlobalTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    GlobalBlock* block = Find(table, handle);
    return block ? block->size : 0;
}

void SetGlobalAllocFailures(int count) { g_allocFailures.Set(count); }

int GetLiveGlobalCount() {
    GlobalTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    return static_cast<int>(table.blocks.size());
}

bool IsLiveGlobal(HGLOBAL handle) {
    GlobalTable& table = Table();
    std::lock_guard<std::mutex> guard(table.lock);
    return Find(table, handle) != nullptr;
}

