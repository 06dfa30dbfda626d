/*
 * Keeps one process-wide table of resource bytes, keyed by module handle and normalized type and
 * name, and gets module handles from the dynamic loader. Registering copies the bytes and gives
 * the entry a fresh number; FindResource returns that number in the form of a handle, and
 * LoadResource and SizeofResource scan the table for it again. A loaded handle is already the
 * address of the bytes, so locking just passes it through. Functions that build a key first put
 * the executable's handle in place of a null module, so both forms reach the same entry.
 */
#include "platform/window/ModuleResources.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/auxv.h>

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/base/CString.h"

namespace {

// The 16-bit integer that decimal digits name, taken modulo 2^16 however
// many digits there are.
WORD DigitsValue(const std::string& digits) {
    unsigned value = 0;
    // Masking at each step keeps the product small however long the text is: "65537" runs 6, 65,
    // 655, 6553 and ends at 65537 & 0xFFFF = 1.
    for (char digit : digits) value = (value * 10 + static_cast<unsigned>(digit - '0')) & 0xFFFF;
    return static_cast<WORD>(value);
}

std::string NumberKey(WORD value) { return std::string(1, '#').append(std::to_string(value)); }

// Integers become "#<n>"; strings "#<digits>" name the same integer;
// other strings fold to upper case.
std::string ResourceKey(LPCSTR name) {
    // Must come before any use as a string, since such a name is a number and points at nothing.
    // Null passes as integer 0 and gives "#0".
    if (IS_INTRESOURCE(name)) return NumberKey(LOWORD(reinterpret_cast<ULONG_PTR>(name)));
    std::string key = name ? name : "";
    // "#007" ends as "#7", the key of integer 7; a lone "#" or "#12a" stays an ordinary string.
    if (key.size() > 1 && key[0] == '#' &&
        key.find_first_not_of("0123456789", 1) == std::string::npos)
        return NumberKey(DigitsValue(key.substr(1)));
    GbkMakeUpper(key);
    return key;
}

struct Resource {
    // The value behind an HRSRC. Replacing an entry brings a new number, so an old handle finds
    // nothing instead of reaching freed memory.
    uintptr_t token;
    std::vector<unsigned char> bytes;
};

using Key = std::tuple<HMODULE, std::string, std::string>;

struct Registry {
    std::map<Key, std::unique_ptr<Resource>> resources;
    uintptr_t nextToken = 0x100;
};

Registry& TheRegistry() {
    // Built on first use, so modules can register during static initialization in whatever order
    // they load; never deleted, so it outlasts static destruction.
    static Registry* registry = new Registry;
    return *registry;
}

Resource* FindByToken(HRSRC resource) {
    for (auto& entry : TheRegistry().resources)
        if (entry.second->token == reinterpret_cast<uintptr_t>(resource)) return entry.second.get();
    return nullptr;
}

std::string BaseName(std::string path) {
    size_t slash = path.find_last_of("/\\");
    if (slash != std::string::npos) path = path.substr(slash + 1);
    if (path.compare(0, 3, "lib") == 0) path = path.substr(3);
    // Cuts at the first dot, so a version goes too: "libFoo.so.1" becomes "Foo.so.1", then "Foo",
    // then "foo".
    size_t dot = path.find('.');
    if (dot != std::string::npos) path = path.substr(0, dot);
    GbkMakeLower(path);
    return path;
}

struct ModuleSearch {
    std::string wanted;
    HMODULE found = nullptr;
};

int MatchModule(struct dl_phdr_info* info, size_t, void* data) {
    auto* search = static_cast<ModuleSearch*>(data);
    if (!info->dlpi_name || !*info->dlpi_name || BaseName(info->dlpi_name) != search->wanted)
        return 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        if (info->dlpi_phdr[i].p_type != PT_LOAD) continue;
        // Asks for the base of an address in the first loaded segment, because dlpi_addr is a
        // relocation offset and need not equal that base.
        search->found = ModuleHandleFromAddress(
            reinterpret_cast<const void*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr));
        return 1;
    }
    return 0;
}

}  // namespace

HMODULE ModuleHandleFromAddress(const void* address) {
    Dl_info info;
    if (!address || !dladdr(address, &info) || !info.dli_fbase) return nullptr;
    return static_cast<HMODULE>(info.dli_fbase);
}

HMODULE GetModuleHandle(LPCSTR name) {
    if (!name) {
        // AT_PHDR is the address of the executable's own program headers, so this finds the
        // executable even when the code runs from a shared library.
        static HMODULE executable =
            ModuleHandleFromAddress(reinterpret_cast<const void*>(getauxval(AT_PHDR)));
        return executable;
    }
    ModuleSearch search{BaseName(name)};
    dl_iterate_phdr(MatchModule, &search);
    return search.found;
}

BOOL RegisterModuleResource(HMODULE module, LPCSTR type, LPCSTR name, const void* data,
                            DWORD size) {
    if (!module) module = GetModuleHandle(nullptr);
    if (!data && size) return FALSE;
    Registry& registry = TheRegistry();
    auto resource = std::make_unique<Resource>();
    resource->token = registry.nextToken++;
    const auto* bytes = static_cast<const unsigned char*>(data);
    resource->bytes.assign(bytes, bytes + size);
    registry.resources[Key{module, ResourceKey(type), ResourceKey(name)}] = std::move(resource);
    return TRUE;
}

BOOL UnregisterModuleResource(HMODULE module, LPCSTR type, LPCSTR name) {
    if (!module) module = GetModuleHandle(nullptr);
    return TheRegistry().resources.erase(Key{module, ResourceKey(type), ResourceKey(name)}) ? TRUE
                                                                                            : FALSE;
}

HRSRC FindResource(HMODULE module, LPCSTR name, LPCSTR type) {
    if (!module) module = GetModuleHandle(nullptr);
    // Without this test a null name would be looked up as integer 0.
    if (!name || !type) return nullptr;
    auto& resources = TheRegistry().resources;
    auto found = resources.find(Key{module, ResourceKey(type), ResourceKey(name)});
    return found == resources.end() ? nullptr : reinterpret_cast<HRSRC>(found->second->token);
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
    Resource* found = FindByToken(resource);
    if (!found) return nullptr;
    // A resource of no bytes still gives a usable handle.
    static unsigned char empty = 0;
    // Hands out the table's own storage, valid until the entry is replaced or unregistered. An
    // empty vector's data() may be null, which would look like failure.
    return reinterpret_cast<HGLOBAL>(found->bytes.empty() ? &empty : found->bytes.data());
}

LPVOID LockResource(HGLOBAL resourceData) { return resourceData; }

DWORD SizeofResource(HMODULE, HRSRC resource) {
    Resource* found = FindByToken(resource);
    return found ? static_cast<DWORD>(found->bytes.size()) : 0;
}

BOOL FreeResource(HGLOBAL) { return FALSE; }
