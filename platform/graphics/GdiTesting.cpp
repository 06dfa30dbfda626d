#include "GdiTesting.h"

#include "GdiObjects.h"
#include "platform/base/CString.h"

namespace {

struct FaultState {
    int failBitmaps = 0;
    int failContexts = 0;
    int failFonts = 0;
    std::vector<std::string> failingFaces;
};

FaultState& Faults() {
    static FaultState faults;
    return faults;
}

GdiCallRecorder* g_activeRecorder = nullptr;
GdiPixelBufferStats g_pixelBuffers;

int& FaultCounter(GdiFault kind) {
    switch (kind) {
    case GdiFault::Bitmap: return Faults().failBitmaps;
    case GdiFault::DeviceContext: return Faults().failContexts;
    case GdiFault::Font: break;
    }
    return Faults().failFonts;
}

}  // namespace

void GdiFailNextCreations(GdiFault kind, int count) { FaultCounter(kind) = count; }

void GdiFailFontFace(const char* faceName) { Faults().failingFaces.push_back(faceName ? faceName : ""); }

void GdiClearFaults() { Faults() = FaultState(); }

bool GdiConsumeFault(GdiFault kind) {
    int& counter = FaultCounter(kind);
    if (counter <= 0) return false;
    --counter;
    return true;
}

bool GdiIsFailingFontFace(const char* faceName) {
    for (const std::string& face : Faults().failingFaces)
        if (GbkCompareNoCase(face.c_str(), faceName) == 0) return true;
    return false;
}

GdiCallRecorder::GdiCallRecorder() : m_previous(g_activeRecorder) { g_activeRecorder = this; }

GdiCallRecorder::~GdiCallRecorder() { g_activeRecorder = m_previous; }

void GdiCallRecorder::Clear() {
    gradients.clear();
    texts.clear();
    blits.clear();
}

GdiCallRecorder* GdiActiveRecorder() { return g_activeRecorder; }

void GdiCountPixelBuffer(bool allocated) {
    if (allocated)
        ++g_pixelBuffers.allocated;
    else
        ++g_pixelBuffers.freed;
}

GdiPixelBufferStats GdiGetPixelBufferStats() { return g_pixelBuffers; }
