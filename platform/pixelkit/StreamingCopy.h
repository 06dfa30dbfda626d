// Copies for frames much larger than the caches. Their stores go around the
// caches: no destination line is read before it is written, so a copy moves
// two bytes over the memory bus for each byte copied instead of three, and
// leaves the caches to the pictures it reads.
#pragma once

#include <cstddef>
#include <cstdint>

// From how many bytes a frame is written with streaming stores. Below it the
// frame stays in the caches for the copy to the screen that follows.
constexpr size_t kStreamingFrameBytes = size_t{4} << 20;

inline bool StreamsFrame(size_t frameBytes) { return frameBytes >= kStreamingFrameBytes; }

// Copies count pixels between spans that do not overlap; the whole cache
// lines of `to` are written with streaming stores.
void StreamPixels(const uint32_t* from, uint32_t* to, int count);

// Orders the streamed stores before every store that follows: called once
// the frame is written, before anything else may read it.
void EndStreamedFrame();
