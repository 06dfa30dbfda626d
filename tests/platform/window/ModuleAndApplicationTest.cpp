// Application objects, module state, library load and unload, module
// resources, window classes and screen metrics.
#include <dlfcn.h>
#include <gmock/gmock.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/window/CWinApp.h"
#include "platform/window/CWnd.h"
#include "platform/window/ModuleResources.h"
#include "platform/window/TestHarness.h"

namespace {

// Checks the life cycle of libraries and application objects, and the process-wide tables they
// use: module state, resources, window classes and screen metrics. The library test loads a
// fixture, reads its start-up events through exported functions, and collects the unload events
// here through a callback. Much of this state outlives a single test, so tests that replace the
// resource handle or the thread object save the old value and put it back.
std::vector<std::string> g_unloadEvents;
// The text is copied into a std::string, so the entry stays readable even if the pointer leads
// into a library that dlclose has since unmapped.
void RecordUnload(const char* event) { g_unloadEvents.push_back(event); }

TEST(LibraryEntryTest, LoadingRunsInitInstanceAfterTheGlobalsAndUnloadingExitInstanceBeforeThem) {
    g_unloadEvents.clear();
    CWinThread* threadBefore = AfxGetThread();
    // dlopen runs the library's start-up before it returns, so the event text is complete at the
    // first query. RTLD_LOCAL keeps the library's symbols out of the global scope, which is why
    // they are fetched with dlsym.
    void* library = dlopen(ZARN_WINDOW_FIXTURE, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto events = reinterpret_cast<const char* (*)()>(dlsym(library, "FixtureEvents"));
    auto setObserver = reinterpret_cast<void (*)(void (*)(const char*))>(dlsym(library, "FixtureSetObserver"));
    auto app = reinterpret_cast<CWinApp* (*)()>(dlsym(library, "FixtureApp"));
    ASSERT_TRUE(events && setObserver && app);

    EXPECT_STREQ(events(), "global;InitInstance;own-state;");
    HMODULE module = app()->GetOwningModule();
    EXPECT_NE(module, GetModuleHandle(nullptr));
    EXPECT_EQ(GetModuleHandle("zarn_window_fixture"), module);
    // A library's application object is not the host's thread object.
    EXPECT_EQ(AfxGetThread(), threadBefore);
    EXPECT_EQ(AfxGetInstanceHandle(), GetModuleHandle(nullptr));

    // Its embedded resources joined the resource chain.
    HRSRC resource = FindResource(module, MAKEINTRESOURCE(7), "png");
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(SizeofResource(module, resource), 70u);
    // This search names no module. It walks the resource chain and returns the module that holds
    // the match, and the type matches although its case differs.
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(7), "PNG"), module);

    // The observer has to be set before unloading, because FixtureEvents lives in the library and
    // cannot be called after dlclose.
    setObserver(RecordUnload);
    ASSERT_EQ(dlclose(library), 0);
    EXPECT_THAT(g_unloadEvents, ::testing::ElementsAre("ExitInstance", "~app", "~global"));
    // Unloading took the library's resources out of the chain again, so the same search now finds
    // nothing.
    EXPECT_EQ(AfxFindResourceHandle(MAKEINTRESOURCE(7), "PNG"), nullptr);
}

TEST(ModuleResourceTest, EmbeddedResourcesAreFoundByIdAndCaseInsensitiveType) {
    HRSRC resource = FindResource(AfxGetResourceHandle(), MAKEINTRESOURCE(101), "png");
    ASSERT_NE(resource, nullptr);
    // A name of the form "#101" is another spelling of the integer id 101.
    EXPECT_EQ(FindResource(nullptr, "#101", "Png"), resource);
    // Longer numbers name their value modulo 2^16, however many digits.
    EXPECT_EQ(FindResource(nullptr, "#65637", "png"), resource);
    // 65637 - 65536 is 101. The longer number is 101 plus a large power of ten that 2^16 divides,
    // so it also leaves 101, though it would overflow a 64-bit integer if it were not reduced
    // while parsing.
    EXPECT_EQ(FindResource(nullptr, "#100000000000000000000000000101", "png"), resource);
    DWORD size = SizeofResource(nullptr, resource);
    ASSERT_EQ(size, 70u);
    HGLOBAL data = LoadResource(nullptr, resource);
    const auto* bytes = static_cast<const unsigned char*>(LockResource(data));
    ASSERT_NE(bytes, nullptr);
    // The PNG signature starts with one non-text byte, and the three letters follow it.
    EXPECT_EQ(std::memcmp(bytes + 1, "PNG", 3), 0);

    HRSRC empty = FindResource(nullptr, "empty", "PNG");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(SizeofResource(nullptr, empty), 0u);
    // An empty resource still locks to a non-null pointer, so null means missing and never merely
    // empty.
    EXPECT_NE(LockResource(LoadResource(nullptr, empty)), nullptr);

    EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(102), "png"), nullptr);
    EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(101), "jpg"), nullptr);
}

TEST(ModuleResourceTest, RegisteredResourcesReplaceAndUnregister) {
    HMODULE module = GetModuleHandle(nullptr);
    const char first[] = "one";
    const char second[] = "second";
    // The size of 3 leaves out the terminating null, so readers must go by the size and not look
    // for an end mark.
    ASSERT_TRUE(RegisterModuleResource(module, "DATA", MAKEINTRESOURCE(5), first, 3));
    HRSRC old = FindResource(module, MAKEINTRESOURCE(5), "data");
    // "data" with "#5" is the same key as "DATA" with the integer 5, so this call replaces the
    // first entry instead of adding a second.
    ASSERT_TRUE(RegisterModuleResource(module, "data", "#5", second, 6));
    HRSRC current = FindResource(module, MAKEINTRESOURCE(5), "DATA");
    EXPECT_NE(current, old);
    EXPECT_EQ(SizeofResource(module, old), 0u);  // handles of replaced resources stop working
    EXPECT_EQ(std::string(static_cast<const char*>(LockResource(LoadResource(module, current))), 6),
              "second");
    ASSERT_TRUE(UnregisterModuleResource(module, "DATA", MAKEINTRESOURCE(5)));
    EXPECT_EQ(FindResource(module, MAKEINTRESOURCE(5), "DATA"), nullptr);
    // Unregistering makes the handle that was still current stop working as well.
    EXPECT_EQ(LoadResource(module, current), nullptr);
}

TEST(ModuleStateTest, ResourceHandleIsSettableAndStateCanBeSwitched) {
    AFX_MODULE_STATE* host = AfxGetModuleState();
    EXPECT_EQ(host, AfxGetAppModuleState());
    EXPECT_EQ(AfxGetInstanceHandle(), GetModuleHandle(nullptr));
    HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(nullptr);
    EXPECT_EQ(host->m_hCurrentResourceHandle, nullptr);
    // Put back because the host state is shared with the other tests in the process.
    AfxSetResourceHandle(previous);

    AFX_MODULE_STATE other;
    other.m_hCurrentInstanceHandle = reinterpret_cast<HINSTANCE>(0x1000);
    {
        // The macro declares a guard object that restores the previous state when it goes out of
        // scope. The inner braces end its life before the check below.
        AFX_MANAGE_STATE(&other);
        EXPECT_EQ(AfxGetInstanceHandle(), reinterpret_cast<HINSTANCE>(0x1000));
    }
    EXPECT_EQ(AfxGetModuleState(), host);
}

class QuittingApp : public CWinApp {
public:
    QuittingApp() : CWinApp("Quitter") {}
    std::vector<std::string> calls;
    // The quit message is posted before the loop starts, so the loop ends as soon as it reads it.
    // Returning TRUE matters: FALSE would make AfxWinMain skip the loop.
    BOOL InitInstance() override {
        calls.push_back("InitInstance");
        m_pMainWnd = &m_main;
        m_main.CreateEx(0, AfxRegisterWndClass(0), "main", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0);
        ::PostQuitMessage(3);
        return TRUE;
    }
    int ExitInstance() override {
        calls.push_back("ExitInstance");
        // The base class returns the exit code carried by the quit message, which is how the 3
        // becomes the result of AfxWinMain.
        return CWinApp::ExitInstance();
    }
    CWnd m_main;
};

TEST(ApplicationTest, TheExecutablesApplicationIsTheThreadObjectAndRunsItsLoop) {
    TestHarness harness;
    // Empties the thread slot so that the constructor of QuittingApp can take it. The former
    // object goes back in at the end.
    CWinThread* before = AfxSetThread(nullptr);
    {
        QuittingApp app;
        EXPECT_EQ(AfxGetThread(), &app);
        EXPECT_EQ(AfxGetApp(), &app);
        EXPECT_EQ(AfxWinMain(nullptr, nullptr, nullptr, SW_SHOW), 3);
        EXPECT_THAT(app.calls, ::testing::ElementsAre("InitInstance", "ExitInstance"));
        EXPECT_EQ(AfxGetThread()->GetMainWnd(), &app.m_main);
        EXPECT_EQ(AfxGetMainWnd(), &app.m_main);
    }
    // The application's destructor has cleared the slot, so no pointer to the dead object remains.
    EXPECT_EQ(AfxGetThread(), nullptr);
    EXPECT_EQ(AfxGetApp(), nullptr);
    AfxSetThread(before);
}

TEST(WindowClassTest, LibraryClassesAreIdempotentAndCursorsShared) {
    HCURSOR arrow = ::LoadCursor(nullptr, IDC_ARROW);
    ASSERT_NE(arrow, nullptr);
    // A predefined cursor is the same shared object whichever instance handle is passed.
    EXPECT_EQ(::LoadCursor(AfxGetInstanceHandle(), IDC_ARROW), arrow);
    EXPECT_NE(::LoadCursor(nullptr, IDC_SIZENS), ::LoadCursor(nullptr, IDC_SIZEWE));
    EXPECT_NE(::LoadCursor(nullptr, IDC_HAND), nullptr);
    EXPECT_EQ(::LoadCursor(nullptr, MAKEINTRESOURCE(1)), nullptr);

    LPCSTR page = AfxRegisterWndClass(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, arrow);
    // 0x000B is 1 + 2 + 8, the values of CS_VREDRAW, CS_HREDRAW and CS_DBLCLKS, so both calls
    // describe one class and must yield the same name.
    LPCSTR again = AfxRegisterWndClass(0x000B, arrow);
    LPCSTR menu = AfxRegisterWndClass(0);
    EXPECT_STREQ(page, again);
    EXPECT_STRNE(page, menu);
    WNDCLASS info;
    ASSERT_TRUE(GetClassInfo(nullptr, page, &info));
    EXPECT_EQ(info.style, 0x000Bu);
    EXPECT_EQ(info.hCursor, arrow);
    EXPECT_EQ(info.hbrBackground, nullptr);

    TestHarness harness;
    // The same IDC_HAND loaded above, so the null below comes from the switch and not from an
    // unknown cursor.
    harness.FailLoadCursor(true);
    EXPECT_EQ(::LoadCursor(nullptr, IDC_HAND), nullptr);
}

TEST(SystemMetricsTest, ScreenSizeFollowsTheVirtualScreen) {
    TestHarness harness;
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1080);
    harness.SetScreenSize(1024, 768);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
    RECT work;
    ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
    // The work area is the whole screen: nothing is set aside for a task bar.
    EXPECT_EQ(CRect(work), CRect(0, 0, 1024, 768));
}

}  // namespace
