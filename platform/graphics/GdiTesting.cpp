/*
 * Keeps the process-wide state behind the test hooks: failures to inject, the active call recorder
 * and the pixel-buffer counters. Tests arm failures, and the creation functions ask for them
 * through GdiConsumeFault and GdiIsFailingFontFace. Each recorder remembers the one before it, so
 * recorders must be destroyed in reverse order of creation, or the active pointer could end up at
 * a destroyed one.
 */
#include "GdiTesting.h"

#include "GdiObjects.h"
#include "platform/base/CString.h"
#include "platform/base/InjectedFailures.h"

namespace {

// One count of failures to come per GdiFault value (Font is the last).
constexpr int kFaultKinds = static_cast<int>(GdiFault::Font) + 1;

struct FaultState {
    InjectedFailures creations[kFaultKinds];
    std::vector<std::string> failingFaces;
};

FaultState& Faults() {
    static FaultState faults;
    return faults;
}

GdiCallRecorder* g_activeRecorder = nullptr;
GdiPixelBufferStats g_pixelBuffers;

InjectedFailures& Creations(GdiFault kind) { return Faults().creations[static_cast<int>(kind)]; }

}  // namespace

void GdiFailNextCreations(GdiFault kind, int count) { Creations(kind).Set(count); }

// Null is stored as an empty name, since a std::string cannot be built from a null pointer.
void GdiFailFontFace(const char* faceName) { Faults().failingFaces.push_back(faceName ? faceName : ""); }

void GdiClearFaults() {
    for (InjectedFailures& creations : Faults().creations) creations.Set(0);
    Faults().failingFaces.clear();
}

bool GdiConsumeFault(GdiFault kind) { return Creations(kind).Take(); }

bool GdiIsFailingFontFace(const char* faceName) {
    // A match does not remove the entry, unlike the counted failures.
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
