// BitBlt's conversion of pixels read from the screen, on its own so the
// tests and the benchmarks can feed and time it.
#pragma once

class TBitmap;
namespace x11 {
struct RootPixels;
}

// Stores pixels read from the screen into a bitmap at (x, y); the part
// outside the bitmap is dropped.
void StoreScreenPixels(const x11::RootPixels& pixels, TBitmap& bitmap, int x, int y);
