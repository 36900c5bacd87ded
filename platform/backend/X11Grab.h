// Reading the root window's pixels: MIT-SHM into a shared segment kept from
// one grab to the next, or plain XGetImage where shared memory is refused
// (a remote display, say). Declines (returns false) without an X display.
#pragma once

#include <cstddef>
#include <cstdint>

namespace x11 {

// Pixels as the X server holds them: a ZPixmap image of a TrueColor visual.
struct RootPixels {
    const uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    int bytesPerLine = 0;
    int bitsPerPixel = 0;
    bool lsbFirst = true;
    unsigned long redMask = 0, greenMask = 0, blueMask = 0;
};

// The root window's size in pixels.
bool RootSize(int& width, int& height);

// Grabs a rectangle that lies wholly on the root window. The pixels stay
// valid until the next grab.
bool GrabRoot(int x, int y, int width, int height, RootPixels& pixels);

// Whether grabs go through shared memory (for the benchmarks' report).
bool UsesSharedMemory();

} // namespace x11
