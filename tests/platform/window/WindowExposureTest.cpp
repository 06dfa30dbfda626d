// Exposure and clipping with many overlapping windows, held against a
// plain computation made here from what the harness shows of the windows:
// which window shows each pixel of the screen. After each change of a
// window's place, size, z-order or visibility, every window must have to
// paint what it shows and did not show before (the moved window and its
// descendants whole, a window that appears whole), nothing more; a
// context of a window draws exactly the pixels the window's clipping
// styles leave it.
#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <random>
#include <vector>

#include "platform/graphics/Gdi.h"
#include "platform/window/TestHarness.h"

namespace {

constexpr int kScreenWidth = 160;
constexpr int kScreenHeight = 120;
const COLORREF kDesktop = RGB(9, 99, 199);

// The windows as the harness shows them, topmost first at each level.
struct Node {
    HWND hwnd;
    RECT screenRect;
    DWORD style;
    std::vector<Node> children;
};

std::vector<Node> Snapshot(const TestHarness& harness, HWND parent) {
    std::vector<Node> nodes;
    for (HWND hwnd : harness.ZOrder(parent))
        nodes.push_back(Node{hwnd, harness.WindowRect(hwnd), harness.Style(hwnd), Snapshot(harness, hwnd)});
    return nodes;
}

// Which window shows each pixel (null: the desktop): the topmost visible
// window over it, then its topmost visible child over it, and so on.
class OwnerMap {
public:
    explicit OwnerMap(const TestHarness& harness) : m_owners(kScreenWidth * kScreenHeight, nullptr) {
        std::vector<Node> tops = Snapshot(harness, nullptr);
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x) m_owners[Index(x, y)] = OwnerIn(tops, POINT{x, y});
    }
    HWND At(int x, int y) const { return m_owners[Index(x, y)]; }

private:
    static size_t Index(int x, int y) { return static_cast<size_t>(y) * kScreenWidth + x; }
    static HWND OwnerIn(const std::vector<Node>& nodes, POINT pt) {
        for (const Node& node : nodes) {
            if (!(node.style & WS_VISIBLE) || !::PtInRect(&node.screenRect, pt)) continue;
            HWND below = OwnerIn(node.children, pt);
            return below ? below : node.hwnd;
        }
        return nullptr;
    }

    std::vector<HWND> m_owners;
};

// The parent of a child window, null for a top-level one.
HWND ParentOf(HWND hwnd) { return (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) ? ::GetParent(hwnd) : nullptr; }

struct Scenario {
    const char* name;
    int children;      // children of the host: few are walked, many are indexed
    int clipSiblings;  // one child in clipSiblings has WS_CLIPSIBLINGS (0: none)
    unsigned seed;
};

class WindowExposureTest : public ::testing::TestWithParam<Scenario> {
protected:
    void SetUp() override {
        harness.SetScreenSize(kScreenWidth, kScreenHeight);
        harness.SetDesktopColor(kDesktop);
        host = harness.CreateHostWindow(RECT{4, 4, 150, 110});
        for (int i = 0; i < GetParam().children; ++i) AddChild(host);
        for (size_t i = 0; i < windows.size(); i += 5) AddChild(windows[i]);
        popup = harness.CreateHostWindow(RECT{60, 50, 120, 100});
        AddChild(popup);
        windows.push_back(popup);
        harness.PumpUntilIdle();
    }

    int Random(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    CWnd* AddChild(CWnd* parent) {
        int clip = GetParam().clipSiblings;
        DWORD style = WS_CHILD | (clip && Random(1, clip) == 1 ? WS_CLIPSIBLINGS : 0) |
                      (Random(0, 5) ? WS_VISIBLE : 0);
        CRect client;
        parent->GetClientRect(&client);
        int left = Random(-10, client.Width());
        int top = Random(-10, client.Height());
        RECT rc{left, top, left + Random(0, 50), top + Random(0, 40)};
        CWnd* child = harness.CreateChildWindow(parent, rc, style);
        windows.push_back(child);
        return child;
    }

    std::vector<HWND> AllWindows() const {
        std::vector<HWND> all{host->m_hWnd};
        for (CWnd* window : windows) all.push_back(window->m_hWnd);
        return all;
    }

    void ValidateAll() {
        for (HWND hwnd : AllWindows()) ::ValidateRect(hwnd, nullptr);
    }

    // The window and its descendants that carry WS_VISIBLE below it.
    void CollectShown(HWND hwnd, std::vector<HWND>& out) const {
        if (!(harness.Style(hwnd) & WS_VISIBLE)) return;
        out.push_back(hwnd);
        for (HWND child : harness.ZOrder(hwnd)) CollectShown(child, out);
    }

    // The window and all its descendants.
    void CollectSubtree(HWND hwnd, std::vector<HWND>& out) const {
        out.push_back(hwnd);
        for (HWND child : harness.ZOrder(hwnd)) CollectSubtree(child, out);
    }

    // What each window must paint after a change: the pixels it shows now
    // and did not before, in client coordinates.
    std::map<HWND, Region> Gained(const OwnerMap& before, const OwnerMap& after) const {
        std::map<HWND, Region> gained;
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth;) {
                HWND owner = after.At(x, y);
                int end = x + 1;
                while (end < kScreenWidth && after.At(end, y) == owner &&
                       (owner == before.At(end, y)) == (owner == before.At(x, y)))
                    ++end;
                if (owner && owner != before.At(x, y)) {
                    RECT place = harness.WindowRect(owner);
                    gained[owner].Union(
                        RECT{x - place.left, y - place.top, end - place.left, y - place.top + 1});
                }
                x = end;
            }
        return gained;
    }

    void ExpectUpdates(const std::map<HWND, Region>& expected, const char* change) {
        for (HWND hwnd : AllWindows()) {
            auto found = expected.find(hwnd);
            Region want = found == expected.end() ? Region() : found->second;
            Region got = harness.UpdateRegion(hwnd);
            EXPECT_TRUE(got.Equals(want))
                << change << ": window " << hwnd << " must paint " << want.Rects().size()
                << " rectangles within " << CRect(want.Bounds()).left << "," << CRect(want.Bounds()).top
                << " and has " << got.Rects().size() << " within " << CRect(got.Bounds()).left << ","
                << CRect(got.Bounds()).top;
        }
    }

    // One random change of a window; returns what it was.
    const char* Change(HWND hwnd, std::map<HWND, Region>& whole) {
        RECT rc = harness.WindowRect(hwnd);
        HWND parent = ParentOf(hwnd);
        POINT origin{rc.left, rc.top};
        if (parent) {
            RECT parentPlace = harness.WindowRect(parent);
            origin.x -= parentPlace.left;
            origin.y -= parentPlace.top;
        }
        const UINT keep = SWP_NOACTIVATE;
        switch (Random(0, 5)) {
        case 0: {
            RECT oldPlace = rc;
            int x = origin.x + Random(-20, 20), y = origin.y + Random(-20, 20);
            ::SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOZORDER | SWP_NOSIZE | keep);
            RECT newPlace = harness.WindowRect(hwnd);
            if (!EqualRect(&oldPlace, &newPlace)) WholeIfOver(hwnd, oldPlace, newPlace, whole);
            return "move";
        }
        case 1:
            ::SetWindowPos(hwnd, nullptr, 0, 0, Random(0, 60), Random(0, 50),
                           SWP_NOZORDER | SWP_NOMOVE | keep);
            return "resize";
        case 2:
            if (harness.Style(hwnd) & WS_VISIBLE) {
                ::ShowWindow(hwnd, SW_HIDE);
                return "hide";
            }
            ::ShowWindow(hwnd, SW_SHOWNA);
            WholeShown(hwnd, whole);
            return "show";
        case 3:
            ::SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | keep);
            return "to the top";
        case 4:
            ::SetWindowPos(hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | keep);
            return "to the bottom";
        default: {
            std::vector<HWND> siblings = harness.ZOrder(parent);
            HWND after = siblings[static_cast<size_t>(Random(0, static_cast<int>(siblings.size()) - 1))];
            ::SetWindowPos(hwnd, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | keep);
            return "below a sibling";
        }
        }
    }

    // A moved window and its descendants over its old and new place that
    // are on the screen are painted whole.
    void WholeIfOver(HWND moved, const RECT& oldPlace, const RECT& newPlace,
                     std::map<HWND, Region>& whole) const {
        RECT area;
        ::UnionRect(&area, &oldPlace, &newPlace);
        std::vector<HWND> subtree;
        CollectSubtree(moved, subtree);
        for (HWND hwnd : subtree) {
            RECT place = harness.WindowRect(hwnd), overlap;
            if (harness.IsVisible(hwnd) && ::IntersectRect(&overlap, &place, &area))
                whole[hwnd] = Region(harness.ClientRect(hwnd));
        }
    }

    void WholeShown(HWND shown, std::map<HWND, Region>& whole) const {
        std::vector<HWND> subtree;
        CollectShown(shown, subtree);
        for (HWND hwnd : subtree) whole[hwnd] = Region(harness.ClientRect(hwnd));
    }

    TestHarness harness;
    CWnd* host = nullptr;
    CWnd* popup = nullptr;
    std::vector<CWnd*> windows;  // every window but the host
    std::mt19937 random{GetParam().seed};
};

TEST_P(WindowExposureTest, EachWindowPaintsWhatItGainsAndNothingElse) {
    for (int step = 0; step < 80; ++step) {
        ValidateAll();
        std::vector<HWND> all = AllWindows();
        HWND changed = all[static_cast<size_t>(Random(1, static_cast<int>(all.size()) - 1))];
        OwnerMap before(harness);
        std::map<HWND, Region> whole;
        const char* change = Change(changed, whole);
        OwnerMap after(harness);
        std::map<HWND, Region> expected = Gained(before, after);
        for (const auto& [hwnd, region] : whole) expected[hwnd] = region;
        ExpectUpdates(expected, change);
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                if (!after.At(x, y) && before.At(x, y)) {
                    ASSERT_EQ(harness.ScreenColor(x, y), kDesktop) << change << " at " << x << "," << y;
                }
        if (HasFailure()) return;
    }
}

// A window put back at its own place and size, shown or hidden, over
// siblings or under them, changes nothing: no window has to paint, and
// the screen stays as it was.
TEST_P(WindowExposureTest, WindowsPutWhereTheyAreChangeNothing) {
    ValidateAll();
    const TestHarness::Pixels screen = harness.CaptureScreen();
    for (HWND hwnd : AllWindows()) {
        RECT rc = harness.WindowRect(hwnd);
        if (HWND parent = ParentOf(hwnd)) {
            RECT parentPlace = harness.WindowRect(parent);
            ::OffsetRect(&rc, -parentPlace.left, -parentPlace.top);
        }
        ::MoveWindow(hwnd, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, TRUE);
        ::SetWindowPos(hwnd, nullptr, rc.left, rc.top, 0, 0, SWP_NOZORDER | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    ExpectUpdates({}, "put back");
    EXPECT_EQ(screen.data, harness.CaptureScreen().data);
}

TEST_P(WindowExposureTest, NewWindowsPaintWholeAndUncoverNothing) {
    for (int step = 0; step < 20; ++step) {
        ValidateAll();
        OwnerMap before(harness);
        CWnd* parent = step % 4 == 3 ? popup : host;
        CWnd* child = AddChild(parent);
        std::map<HWND, Region> expected;
        WholeShown(child->m_hWnd, expected);
        ExpectUpdates(expected, "create");
        if (HasFailure()) return;
    }
}

// The pixels a context of the window may draw: its rectangle within its
// ancestors' and the screen, less the visible siblings above it at each
// level where the window below has WS_CLIPSIBLINGS (always among top-level
// windows), less its visible children when it has WS_CLIPCHILDREN.
bool MayDraw(const TestHarness& harness, HWND hwnd, POINT pt) {
    RECT place = harness.WindowRect(hwnd);
    if (!harness.IsVisible(hwnd) || !::PtInRect(&place, pt)) return false;
    if (harness.Style(hwnd) & WS_CLIPCHILDREN)
        for (HWND child : harness.ZOrder(hwnd)) {
            RECT rc = harness.WindowRect(child);
            if ((harness.Style(child) & WS_VISIBLE) && ::PtInRect(&rc, pt)) return false;
        }
    for (HWND w = hwnd; w; w = ParentOf(w)) {
        HWND parent = ParentOf(w);
        RECT parentPlace = parent ? harness.WindowRect(parent) : RECT{0, 0, kScreenWidth, kScreenHeight};
        if (!::PtInRect(&parentPlace, pt)) return false;
        if (parent && !(harness.Style(w) & WS_CLIPSIBLINGS)) continue;
        for (HWND sibling : harness.ZOrder(parent)) {
            if (sibling == w) break;
            RECT rc = harness.WindowRect(sibling);
            if ((harness.Style(sibling) & WS_VISIBLE) && ::PtInRect(&rc, pt)) return false;
        }
    }
    return true;
}

TEST_P(WindowExposureTest, ContextsDrawWhatTheClippingStylesLeave) {
    std::vector<HWND> all = AllWindows();
    for (int step = 0; step < 15; ++step) {
        HWND hwnd = all[static_cast<size_t>(Random(0, static_cast<int>(all.size()) - 1))];
        const COLORREF color = RGB(step + 1, 77, 3);
        HDC dc = ::GetDC(hwnd);
        ASSERT_NE(dc, nullptr);
        RECT client = harness.ClientRect(hwnd);
        HBRUSH brush = ::CreateSolidBrush(color);
        ::FillRect(dc, &client, brush);
        ::DeleteObject(brush);
        ::ReleaseDC(hwnd, dc);
        for (int y = 0; y < kScreenHeight; ++y)
            for (int x = 0; x < kScreenWidth; ++x)
                ASSERT_EQ(harness.ScreenColor(x, y) == color, MayDraw(harness, hwnd, POINT{x, y}))
                    << "window " << hwnd << " at " << x << "," << y;
    }
}

// The plain painting order: lower windows before the ones above them,
// parents before their children; only windows shown on the screen.
void PaintOrder(const TestHarness& harness, HWND parent, const std::vector<HWND>& invalid,
                std::vector<HWND>& out) {
    std::vector<HWND> children = harness.ZOrder(parent);
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (!(harness.Style(*child) & WS_VISIBLE)) continue;
        if (std::find(invalid.begin(), invalid.end(), *child) != invalid.end()) out.push_back(*child);
        PaintOrder(harness, *child, invalid, out);
    }
}

TEST_P(WindowExposureTest, WindowsArePaintedBottomUpAndParentsFirst) {
    for (int round = 0; round < 5; ++round) {
        ValidateAll();
        std::vector<HWND> all = AllWindows();
        std::shuffle(all.begin(), all.end(), random);
        all.resize(all.size() / 2);
        for (HWND hwnd : all) ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN);
        // Windows without a client area have nothing to paint.
        all.erase(std::remove_if(all.begin(), all.end(),
                                 [&](HWND hwnd) { return harness.UpdateRegion(hwnd).IsEmpty(); }),
                  all.end());
        std::vector<HWND> expected;
        PaintOrder(harness, nullptr, all, expected);
        harness.Spy().Clear();
        harness.PumpUntilIdle();
        std::vector<HWND> painted;
        for (const MessageSpy::Record& record : harness.Spy().Records())
            if (record.kind == MessageSpy::Kind::Dispatched && record.message == WM_PAINT)
                painted.push_back(record.hwnd);
        EXPECT_EQ(painted, expected) << "round " << round;
    }
}

TEST_P(WindowExposureTest, PointsFindTheWindowThatShowsThem) {
    for (int round = 0; round < 3; ++round) {
        std::map<HWND, Region> ignored;
        for (int change = 0; change < 10; ++change) {
            std::vector<HWND> all = AllWindows();
            Change(all[static_cast<size_t>(Random(1, static_cast<int>(all.size()) - 1))], ignored);
        }
        OwnerMap owners(harness);
        for (int y = 0; y < kScreenHeight; y += 2)
            for (int x = 0; x < kScreenWidth; x += 3)
                if (HWND owner = owners.At(x, y)) {
                    ASSERT_EQ(::WindowFromPoint(POINT{x, y}), owner) << "at " << x << "," << y;
                }
    }
}

void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

INSTANTIATE_TEST_SUITE_P(
    Layouts, WindowExposureTest,
    ::testing::Values(Scenario{"FewSiblingsNoneClipping", 8, 0, 1},
                      Scenario{"FewSiblingsSomeClipping", 12, 2, 2},
                      Scenario{"ManySiblingsNoneClipping", 60, 0, 3},
                      Scenario{"ManySiblingsSomeClipping", 70, 3, 4},
                      Scenario{"ManySiblingsAllClipping", 80, 1, 5}),
    [](const ::testing::TestParamInfo<Scenario>& info) { return info.param.name; });

}  // namespace
