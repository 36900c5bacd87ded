// Pointer coordinates normalised to 0..65535 across the primary screen.
#pragma once

#include <cstdint>

// (65536 / screen extent) x pixel in 80-bit extended, truncated toward zero;
// not clamped, so points off the screen give values outside 0..65535.
int32_t NormalizedCoordinate(int32_t pixel, int32_t screenExtent);
