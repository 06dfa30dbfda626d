// The group switch and the page paint at 1920x1080: one frame of each
// effect drawn into a page-sized memory bitmap, a whole timer tick of each
// effect (timer, frame, page paint, copy to the screen), and a full paint of
// a page with a gradient, borders and nine blocks. Each reports its time
// over that of a memcpy of one frame.
#include <tinyxml.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "MemcpyReference.h"
#include "datafiles/ApplicationName.h"
#include "datafiles/DataFile.h"
#include "pages/BlockWnd.h"
#include "pages/ItemGroup.h"
#include "pages/Page.h"
#include "pages/PageFactory.h"
#include "platform/window/TestHarness.h"
#include "skins/DibMgr.h"

namespace {

// A block that fills its window with a colour ramp, so that the pictures
// of a switch differ from pixel to pixel.
class RampBlock : public CBlockWnd {
public:
    RampBlock(CPage* page, CPageItem* parent, int red) : CBlockWnd(page, parent), m_red(red) {}
    void Draw(CDC* pDC) override {
        CRect client;
        GetClientRect(&client);
        for (int x = 0; x < client.Width(); x += 8)
            pDC->FillSolidRect(CRect(x, 0, x + 8, client.Height()), RGB(m_red, x & 0xFF, (x >> 8) * 40));
    }

private:
    int m_red;
};

// A page whose running animation the benchmark can set.
class BenchPage : public CPage {
public:
    using CPage::DrawAnimate;
    // The frame at `progress` of the running switch, as if the timer had
    // brought it there; the next tick draws progress + step.
    void SetProgress(int progress) {
        m_nAnimateStep = progress;
        m_bAnimating = TRUE;
    }
    int Step() const { return m_nStepPerAnimate; }
};

class BenchFactory : public CPageFactory {
public:
    using CPageFactory::CPageFactory;
    std::string templateFile;

    CBlockWnd* Name2BlockWnd(const char* className, CPage* page, CPageItem* parent) override {
        const std::string name(className);
        if (name == "Plain") return new CBlockWnd(page, parent);
        return new RampBlock(page, parent, name == "Old" ? 60 : 200);
    }
    CSplitterLine* Name2SplitterLine(const char*, CPage*, CPageItem*) override { return nullptr; }

protected:
    BOOL _IsHomePage(const char*) override { return FALSE; }
    CPage* _NewPage(const char*, CString& templateName) override {
        auto* page = new BenchPage();
        page->SetPageFactory(this);
        templateName = templateFile.c_str();
        return page;
    }
};

// The switch page: one item group over the whole page whose two children
// are a block each. The nine-block page: three columns of three blocks of
// the class given, with borders.
const char kSwitchTemplate[] =
    "<page><itemset direction=\"h\">"
    "<itemgroup name=\"Tabs\" height=\"1.0\" select=\"1\" animate=\"1\" animatecount=\"10\" "
    "animatestep=\"1\">"
    "<itemset groupid=\"1\"><block name=\"A\" class=\"Old\" width=\"1.0\"/></itemset>"
    "<itemset groupid=\"2\"><block name=\"B\" class=\"New\" width=\"1.0\"/></itemset>"
    "</itemgroup></itemset></page>";

std::string NineBlockTemplate(const std::string& blockClass) {
    std::string xml = "<page margins=\"4,4,4,4\"><itemset direction=\"v\">";
    for (int column = 0; column < 3; ++column) {
        xml += "<itemset direction=\"h\" width=\"0.333\">";
        for (int row = 0; row < 3; ++row)
            xml += "<block class=\"" + blockClass + "\" height=\"0.333\" margins=\"3,3,3,3\" border=\"2,2,2,2\"/>";
        xml += "</itemset>";
    }
    return xml + "</itemset></page>";
}

// A host window of one frame's size on a screen of that size, and pages
// made from templates written as data files.
class Scene {
public:
    Scene() {
        g_strApplicationName = "ZarnFrameBench";
        harness.SetScreenSize(kFrameWidth, kFrameHeight);
        host = harness.CreateHostWindow(RECT{0, 0, kFrameWidth, kFrameHeight});
        char pattern[] = "/tmp/zarnbenchXXXXXX";
        if (const char* made = mkdtemp(pattern)) folder = made;
    }

    BenchPage* Show(const std::string& name, const std::string& xml) {
        TiXmlDocument doc;
        doc.Parse(xml.c_str());
        auto factory = std::make_unique<BenchFactory>(host);
        factory->templateFile = folder + "/" + name + ".xml";
        SaveDataFile(&doc, factory->templateFile.c_str());
        auto* page = static_cast<BenchPage*>(factory->GotoPage(name.c_str(), ParamMap(), nullptr));
        if (!page) return nullptr;
        page->ShowWindow(SW_SHOW);
        page->SetRect(CRect(0, 0, kFrameWidth, kFrameHeight));
        harness.PumpUntilIdle();
        factories.push_back(std::move(factory));
        pages.push_back(page);
        return page;
    }

    // The page shown alone on the screen, so that no other page covers it.
    BenchPage* Alone(BenchPage* page) {
        for (BenchPage* other : pages)
            if (other != page) other->ShowWindow(SW_HIDE);
        page->ShowWindow(SW_SHOW);
        harness.PumpUntilIdle();
        return page;
    }

    // The switch page, switched with the effect, its total and step.
    BenchPage* Switching(ANIMATE_TYPE type, int total, int step) {
        if (!switchPage) switchPage = Show("switch", kSwitchTemplate);
        Alone(switchPage);
        auto* tabs = dynamic_cast<CItemGroup*>(switchPage->GetPageItemByName("Tabs"));
        tabs->SetAnimateType(type);
        tabs->SetTotalAnimateStep(total);
        tabs->SetStepPerAnimate(step);
        switchPage->SetGroupActive(tabs->GetSelectGroupID() == 1 ? 2 : 1);
        return switchPage;
    }

    BenchPage* NineRamps() {
        if (!nineRamps) nineRamps = Show("nine", NineBlockTemplate("Old"));
        return Alone(nineRamps);
    }
    BenchPage* NinePlain() {
        if (!ninePlain) ninePlain = Show("plain", NineBlockTemplate("Plain"));
        return Alone(ninePlain);
    }

    TestHarness harness;
    CWnd* host = nullptr;
    std::string folder;
    std::vector<std::unique_ptr<BenchFactory>> factories;
    std::vector<BenchPage*> pages;
    BenchPage* switchPage = nullptr;
    BenchPage* nineRamps = nullptr;
    BenchPage* ninePlain = nullptr;
};

Scene& TheScene() {
    static Scene* scene = new Scene();  // lives until the process ends
    return *scene;
}

struct Effect {
    ANIMATE_TYPE type;
    int total;
    int step;
    int progress;  // of the frame measured
};

Effect EffectOf(int index) {
    switch (index) {
    case ANIMATE_BLINDS: return {ANIMATE_BLINDS, 40, 1, 20};
    case ANIMATE_FLIP: return {ANIMATE_FLIP, 360, 30, 30};
    default: return {static_cast<ANIMATE_TYPE>(index), 10, 1, 5};
    }
}

// One frame into a memory bitmap of the page's size, as OnPaint draws it.
void Frame(benchmark::State& state) {
    Effect effect = EffectOf(int(state.range(0)));
    if (state.range(1) >= 0) effect.progress = int(state.range(1));
    BenchPage* page = TheScene().Switching(effect.type, effect.total, effect.step);
    CDibMgr bitmap(nullptr, kFrameWidth, kFrameHeight);
    page->SetProgress(effect.progress);
    RunAgainstMemcpy(state, kFrameBytes, [&] { page->DrawAnimate(bitmap.GetDC()); });
}

// One tick of the page's timer with the paint it causes.
void Tick(benchmark::State& state) {
    const Effect effect = EffectOf(int(state.range(0)));
    BenchPage* page = TheScene().Switching(effect.type, effect.total, effect.step);
    TestHarness& harness = TheScene().harness;
    RunAgainstMemcpy(state, kFrameBytes, [&] {
        page->SetProgress(effect.progress - page->Step());
        harness.FireTimer(page->m_hWnd, ANIMATE_TIMER_ID);
    });
}

// The whole page painted and copied to the screen, its blocks with it.
// Argument 0: blocks that paint a ramp of 8-pixel columns (240 fills a
// block); 1: blocks that paint as the library's own do, their background.
void PagePaint(benchmark::State& state) {
    const bool plain = state.range(0) == 1;
    BenchPage* page = plain ? TheScene().NinePlain() : TheScene().NineRamps();
    TestHarness& harness = TheScene().harness;
    RunAgainstMemcpy(state, kFrameBytes, [&] {
        page->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        harness.PumpUntilIdle();
    });
}

void EffectArguments(benchmark::internal::Benchmark* bench) {
    bench->ArgNames({"effect", "progress"});
    for (int type = ANIMATE_SLIDE_RIGHT; type <= ANIMATE_BLINDS; ++type) bench->Args({type, -1});
    for (int type : {ANIMATE_SLIDE_RIGHT, ANIMATE_SLIDE_LEFT}) bench->Args({type, 3});
    for (int angle : {30, 60, 300}) bench->Args({ANIMATE_FLIP, angle});
}

ZARN_FRAME_BENCHMARK(Frame)->Apply(EffectArguments);
ZARN_FRAME_BENCHMARK(Tick)->DenseRange(ANIMATE_SLIDE_RIGHT, ANIMATE_FLIP)->ArgName("effect");
ZARN_FRAME_BENCHMARK(PagePaint)->Arg(0)->Arg(1)->ArgName("plainBlocks");

}  // namespace
