// A page of N blocks in item sets nested ten to a level, the directions
// alternating, on a host window of the virtual screen: going to it (reading
// and checking its protected template, building the items, showing the page
// with a window per block, laying it out and painting it), laying it out
// again after a resize, and destroying it.
//
// Counters: "per_block", the time of one run divided by the blocks;
// "vs_plain", the time of one run over that of the plain road measured in
// the same run: the same template read, checked, built and laid out on a
// page without windows (for the relayout, the layout alone; for the
// destruction, deleting that item tree). Where the window system costs the
// same per window at every size, "vs_plain" stays flat as N grows.
//
// The harness's message spy is stopped: a host records no messages.
#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "datafiles/ApplicationName.h"
#include "datafiles/DataFile.h"
#include "datafiles/IntegrityKey.h"
#include "pages/BlockWnd.h"
#include "pages/Context.h"
#include "pages/ItemSet.h"
#include "pages/Page.h"
#include "pages/PageController.h"
#include "pages/PageFactory.h"
#include "platform/window/TestHarness.h"

namespace {

constexpr RECT kHostRect{0, 0, 1600, 1000};
const CRect kPageRect(0, 0, 1600, 1000);
const CRect kResizedRect(0, 0, 1280, 800);

// ---------------------------------------------------------------------------
// The template

// Children of a set with direction "h" are stacked by their heights, of
// one with direction "v" side by side by their widths.
void AppendItems(std::string& xml, int blocks, bool horizontal, int& serial) {
    const char* rate = horizontal ? " height=\"0.1\"" : " width=\"0.1\"";
    if (blocks <= 10) {
        for (int i = 0; i < blocks; ++i)
            xml += "<block name=\"B" + std::to_string(serial++) + "\" class=\"Block\"" + rate + "/>\n";
        return;
    }
    for (int i = 0; i < 10; ++i) {
        xml += std::string("<itemset direction=\"") + (horizontal ? "v" : "h") + "\"" + rate + ">\n";
        AppendItems(xml, blocks / 10, !horizontal, serial);
        xml += "</itemset>\n";
    }
}

std::string PageXml(int blocks) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"GBK\"?>\n<page>\n<itemset direction=\"h\">\n";
    int serial = 0;
    AppendItems(xml, blocks, true, serial);
    xml += "</itemset>\n</page>\n";
    return xml;
}

// A folder of its own with the protected template of N blocks; the name
// the page reads it by is TemplateName().
class TemplateFolder {
public:
    explicit TemplateFolder(int blocks) {
        char pattern[] = "/tmp/zarn_layout_bench_XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        m_folder = pattern;
        _tagProtectContext context;
        CString text = SignXmlText(kPageApplicationName, CString(PageXml(blocks).c_str()), context);
        std::ofstream(m_folder + "/page.xdat", std::ios::binary) << text.GetString();
    }
    ~TemplateFolder() { std::filesystem::remove_all(m_folder); }
    std::string TemplateName() const { return m_folder + "/page.xml"; }

private:
    std::string m_folder;
};

// ---------------------------------------------------------------------------
// The host

class BenchBlock : public CBlockWnd {
public:
    using CBlockWnd::CBlockWnd;
};

class BenchFactory : public CPageFactory {
public:
    BenchFactory(CWnd* parent, std::string templateName)
        : CPageFactory(parent), m_templateName(std::move(templateName)) {}
    ~BenchFactory() override { ClearAllPages(); }

    CBlockWnd* Name2BlockWnd(const char* className, CPage* page, CPageItem* parent) override {
        return new BenchBlock(page, parent);
    }
    CSplitterLine* Name2SplitterLine(const char*, CPage*, CPageItem*) override { return nullptr; }

protected:
    BOOL _IsHomePage(const char*) override { return FALSE; }
    CPage* _NewPage(const char*, CString& templateName) override {
        CPage* page = new CPage;
        page->SetPageFactory(this);
        templateName = m_templateName.c_str();
        return page;
    }

private:
    std::string m_templateName;
};

class BenchContext : public CContext {
public:
    const char* GetContextName() override { return "bench"; }
    BOOL SetGoods(DWORD) override { return TRUE; }
};

class BenchController : public CPageController {
public:
    using CPageController::CPageController;
    BOOL Initialize() override { return TRUE; }
    void Uninitialize() override {}
    void Refresh() override {}
};

// The screen, a host window and the page machinery over one template.
struct Host {
    explicit Host(const TemplateFolder& folder)
        : window(Start(harness)),
          factory(window, folder.TemplateName()),
          controller(&factory, &context) {
        controller.CalcRelayout(kPageRect);
    }
    static CWnd* Start(TestHarness& harness) {
        g_strApplicationName = kPageApplicationName;
        harness.Spy().Stop();
        return harness.CreateHostWindow(kHostRect);
    }
    void ShowPage() {
        if (!controller.GotoPage("page", ParamMap())) std::abort();
        harness.PumpUntilIdle();
    }
    // The page shows a window for every block.
    void CheckShown(int blocks) {
        CPage* page = controller.GetCurrentPage();
        if (!page || harness.ZOrder(page->m_hWnd).size() != static_cast<size_t>(blocks) ||
            !harness.IsVisible(page->m_hWnd))
            std::abort();
    }
    void DestroyPage() {
        factory.ClearAllPages();
        harness.PumpUntilIdle();
    }

    TestHarness harness;
    CWnd* window;
    BenchFactory factory;
    BenchContext context;
    BenchController controller;
};

// ---------------------------------------------------------------------------
// The plain road: the page's own work without windows

class PlainPage : public CPage {
public:
    PlainPage(BenchFactory& factory, const std::string& templateName) {
        SetPageFactory(&factory);
        if (!LoadDataFile(&m_doc, templateName.c_str())) std::abort();
        TiXmlElement* rootSet = m_doc.FirstChildElement("page")->FirstChildElement("itemset");
        m_root = std::make_unique<CItemSet>(this, nullptr);
        m_root->ReadProperty(rootSet);
        m_root->CreateSetItems(rootSet);
    }
    void LayOut(const CRect& rc) { m_root->SetRect(rc); }
    void DeleteItems() { m_root.reset(); }

private:
    TiXmlDocument m_doc;
    std::unique_ptr<CItemSet> m_root;
};

double Seconds(const std::function<void()>& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

enum class Phase { Build, Relayout, Destroy };

// The shortest of a few runs of the plain road for the phase.
double PlainSeconds(Phase phase, BenchFactory& factory, const std::string& templateName) {
    double best = 1e30;
    for (int run = 0; run < 5; ++run) {
        std::unique_ptr<PlainPage> page;
        double seconds = 0;
        switch (phase) {
        case Phase::Build:
            seconds = Seconds([&] {
                page = std::make_unique<PlainPage>(factory, templateName);
                page->LayOut(kPageRect);
            });
            break;
        case Phase::Relayout:
            page = std::make_unique<PlainPage>(factory, templateName);
            page->LayOut(kPageRect);
            seconds = Seconds([&] { page->LayOut(kResizedRect); });
            break;
        case Phase::Destroy:
            page = std::make_unique<PlainPage>(factory, templateName);
            page->LayOut(kPageRect);
            seconds = Seconds([&] { page->DeleteItems(); });
            break;
        }
        best = std::min(best, seconds);
    }
    return best;
}

// The timed seconds of the runs, kept beside the benchmark's own timing
// for the ratio to the plain road.
class RunClock {
public:
    void Start() { m_start = std::chrono::steady_clock::now(); }
    void Stop() {
        m_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - m_start).count();
    }
    double Seconds() const { return m_seconds; }

private:
    std::chrono::steady_clock::time_point m_start;
    double m_seconds = 0;
};

void SetCounters(benchmark::State& state, const RunClock& clock, double plainSeconds) {
    using benchmark::Counter;
    state.counters["per_block"] =
        Counter(static_cast<double>(state.range(0)), Counter::kIsIterationInvariantRate | Counter::kInvert);
    const double iterations = static_cast<double>(state.iterations());
    state.counters["vs_plain"] = Counter(clock.Seconds() / iterations / plainSeconds);
}

// ---------------------------------------------------------------------------
// The benchmarks

void BM_BuildAndShow(benchmark::State& state) {
    TemplateFolder folder(static_cast<int>(state.range(0)));
    Host host(folder);
    const double plain = PlainSeconds(Phase::Build, host.factory, folder.TemplateName());
    RunClock clock;
    for (auto _ : state) {
        clock.Start();
        host.ShowPage();
        clock.Stop();
        state.PauseTiming();
        host.CheckShown(static_cast<int>(state.range(0)));
        host.DestroyPage();
        state.ResumeTiming();
    }
    SetCounters(state, clock, plain);
}

void BM_Relayout(benchmark::State& state) {
    TemplateFolder folder(static_cast<int>(state.range(0)));
    Host host(folder);
    const double plain = PlainSeconds(Phase::Relayout, host.factory, folder.TemplateName());
    host.ShowPage();
    host.CheckShown(static_cast<int>(state.range(0)));
    // Every other run lays the page out back at its first size.
    bool resized = false;
    RunClock clock;
    for (auto _ : state) {
        resized = !resized;
        clock.Start();
        host.controller.CalcRelayout(resized ? kResizedRect : kPageRect);
        host.harness.PumpUntilIdle();
        clock.Stop();
    }
    SetCounters(state, clock, plain);
}

void BM_Destroy(benchmark::State& state) {
    TemplateFolder folder(static_cast<int>(state.range(0)));
    Host host(folder);
    const double plain = PlainSeconds(Phase::Destroy, host.factory, folder.TemplateName());
    RunClock clock;
    for (auto _ : state) {
        state.PauseTiming();
        host.ShowPage();
        host.CheckShown(static_cast<int>(state.range(0)));
        state.ResumeTiming();
        clock.Start();
        host.DestroyPage();
        clock.Stop();
    }
    SetCounters(state, clock, plain);
}

double Minimum(const std::vector<double>& values) {
    return *std::min_element(values.begin(), values.end());
}

void Sizes(benchmark::internal::Benchmark* benchmark) {
    benchmark->Arg(100)->Arg(1000)->Arg(10000)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ComputeStatistics("min", Minimum)
        ->ReportAggregatesOnly(true);
}

BENCHMARK(BM_BuildAndShow)->Apply(Sizes);
BENCHMARK(BM_Relayout)->Apply(Sizes);
BENCHMARK(BM_Destroy)->Apply(Sizes);

}  // namespace
