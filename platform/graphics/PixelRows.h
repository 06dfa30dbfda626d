// Inside the drawing interface: the row loops that fills, copies and alpha
// blends of 32-bit pixels share. The fills and blends have roads that work
// on 16 bytes per step with SSE2 and on 32 with AVX2, taken where the
// processor runs them, and a portable road of plain loops; all give the
// same bytes. The roads, the constant-alpha blend and the short copies are
// the span operations' (SpanBlend.h).
// The blend arithmetic is the one GdiApi.h fixes for AlphaBlend. Rows hold
// pixels of 4 bytes, 4-byte aligned; a stride is the distance in bytes from
// one row to the next (negative for bottom-up memory).
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/pixelkit/SpanBlend.h"

// One pixel of the premultiplied blend below, 0xAARRGGBB values.
uint32_t BlendPremultiplied(uint32_t s, uint32_t d, uint32_t constantAlpha);

// Copies `rows` rows of rowBytes bytes. Source and destination do not
// overlap. Rows that lie back to back in both are copied as one block.
void CopyPixelRows(unsigned char* dst, ptrdiff_t dstStride, const unsigned char* src, ptrdiff_t srcStride,
                   size_t rowBytes, int rows);

// CopyPixelRows with stores that bypass the caches, for copies into memory
// that nothing reads back soon (the screen): the destination's lines are
// not fetched before they are overwritten, and the caches keep what they
// held. The bytes copied are the same.
void StreamPixelRows(unsigned char* dst, ptrdiff_t dstStride, const unsigned char* src, ptrdiff_t srcStride,
                     size_t rowBytes, int rows);

// Sets `count` pixels of each of `rows` rows to value.
void FillPixelRows(unsigned char* dst, ptrdiff_t stride, int count, int rows, uint32_t value);

// Constant alpha a over `count` pixels, on each of the four bytes:
// d = (s * a + d * (255 - a) + 127) / 255.
void BlendPixelRow(unsigned char* dst, const unsigned char* src, int count, uint32_t alpha);

// Premultiplied source over `count` pixels with constant alpha c: each
// source byte becomes s' = (s * c + 127) / 255 (kept as it is for c = 255),
// then on each of the four bytes d = min(255, s' + (d * (255 - sa') + 127) / 255),
// sa' the scaled source alpha.
void BlendPremultipliedPixelRow(unsigned char* dst, const unsigned char* src, int count, uint32_t constantAlpha);

// Test seam: the loops above take this road from now on, or the fastest one
// the processor runs (FastestSpanRoad) if that is narrower; that one is
// taken unless a test chose. Returns the road before.
SpanRoad SetPixelRowsRoad(SpanRoad road);
