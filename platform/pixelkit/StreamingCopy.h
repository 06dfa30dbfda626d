// Copies into memory that nothing reads back soon (the screen). Their stores
// go around the caches: no destination line is read before it is written,
// so a copy moves two bytes over the memory bus for each byte copied
// instead of three, and the caches keep what they held.
#pragma once

#include <cstddef>
#include <cstdint>

// Copies count pixels between spans that do not overlap; the whole cache
// lines of `to` are written with streaming stores.
void StreamPixels(const uint32_t* from, uint32_t* to, size_t count);

// Orders the streamed stores before every store that follows: called once
// the copy is written, before anything else may read it.
void EndStreamedCopy();
