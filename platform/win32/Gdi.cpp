// The screen's device context and plain block copies.
#include "Gdi.h"

#include "Bitmap.h"
#include "Handles.h"
#include "ScreenPixels.h"
#include "backend/X11Grab.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <tmmintrin.h>
#endif

namespace {
// The BOOL results of the block copies.
constexpr BOOL Done = 1;
constexpr BOOL Failed = 0;

// A half-open span on one axis.
struct Span {
    int begin, end;
    // Half-open, so any span whose end is not past its begin holds nothing; Intersect returns such
    // a span when the inputs are disjoint.
    bool Empty() const { return end <= begin; }
};

Span Intersect(Span a, Span b)
{
    return {std::max(a.begin, b.begin), std::min(a.end, b.end)};
}

void FillBlack(TBitmap& bitmap, Span columns, Span rows)
{
    // Bitmap rows hold 3 bytes per pixel, so column c starts at byte 3c.
    for (int row = rows.begin; row < rows.end; ++row)
        std::memset(bitmap.ScanLine(row) + static_cast<size_t>(columns.begin) * 3, 0,
                    static_cast<size_t>(columns.end - columns.begin) * 3);
}

// The common layout of a 24-bit TrueColor screen: B, G, R, unused byte.
bool IsLittleEndianBGRX(const x11::RootPixels& pixels)
{
    // Only this layout, with bytes B, G, R, X in memory, takes the byte-copying paths; any other
    // goes through the masks.
    return std::endian::native == std::endian::little && pixels.bitsPerPixel == 32 && pixels.lsbFirst &&
           pixels.redMask == 0xFF0000 && pixels.greenMask == 0xFF00 && pixels.blueMask == 0xFF;
}

// Four pixels per step: three 32-bit stores out of four 32-bit loads.
void StoreBGRXRow(const uint8_t* in, uint8_t* out, int count)
{
    int i = 0;
    for (; i + 4 <= count; i += 4, in += 16, out += 12) {
        uint32_t p[4];
        std::memcpy(p, in, 16);
        // On a little-endian host each loaded word holds B, G, R in its low three bytes. Word 0
        // keeps them and takes pixel 1's B on top; word 1 carries pixel 1's G and R plus pixel 2's
        // B and G; word 2 carries pixel 2's R and all of pixel 3.
        const uint32_t packed[3] = {(p[0] & 0xFFFFFF) | (p[1] << 24), ((p[1] >> 8) & 0xFFFF) | (p[2] << 16),
                                    ((p[2] >> 16) & 0xFF) | (p[3] << 8)};
        std::memcpy(out, packed, 12);
    }
    // The 0 to 3 leftover pixels are copied byte by byte.
    for (; i < count; ++i, in += 4, out += 3) {
        out[0] = in[0];
        out[1] = in[1];
        out[2] = in[2];
    }
}

#if defined(__x86_64__)
// Sixteen bytes in, twelve out per step; each store runs four bytes past its
// twelve, which the next step (or the scalar tail) overwrites, so the loop
// stops while six pixels are left.
__attribute__((target("ssse3"))) void StoreBGRXRowSsse3(const uint8_t* in, uint8_t* out, int count)
{
    const __m128i pack = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    int i = 0;
    // Example: count 10 stores at pixels 0 and 4, the second writing bytes 12 to 27 of 30, then
    // stops at 8 because 14 > 10, and the scalar tail writes the last two.
    for (; i + 6 <= count; i += 4, in += 16, out += 12)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                         _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)), pack));
    // The pointers have already advanced past the stored pixels, so the tail handles count - i of
    // them.
    StoreBGRXRow(in, out, count - i);
}

bool HasSsse3()
{
    // The CPU is queried once and the answer is kept in the static.
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}
#endif

void StoreBGRXRowFastest(const uint8_t* in, uint8_t* out, int count)
{
#if defined(__x86_64__)
    if (HasSsse3()) {
        StoreBGRXRowSsse3(in, out, count);
        return;
    }
#endif
    StoreBGRXRow(in, out, count);
}

uint32_t ReadPixel(const uint8_t* at, int bytes, bool lsbFirst)
{
    uint32_t value = 0;
    // Example with 3 bytes: when lsbFirst, at[0] fills bits 0 to 7; otherwise it lands in bits 16
    // to 23.
    for (int i = 0; i < bytes; ++i)
        value |= static_cast<uint32_t>(at[i]) << (8 * (lsbFirst ? i : bytes - 1 - i));
    return value;
}

// One colour channel of a pixel value, scaled to 0..255.
uint8_t Channel(uint32_t value, unsigned long mask)
{
    if (mask == 0)
        return 0;
    // Example: mask 0xF800 gives shift 11 and maximum 31, so a field of 31 yields 255 and one of
    // 16 yields 131.
    const int shift = std::countr_zero(static_cast<uint32_t>(mask));
    const uint32_t maximum = static_cast<uint32_t>(mask) >> shift;
    return static_cast<uint8_t>(((value & mask) >> shift) * 255 / maximum);
}

void StoreAnyRow(const x11::RootPixels& pixels, const uint8_t* in, uint8_t* out, int count)
{
    // Whole bytes per pixel, e.g. 2 at 16 bits.
    const int bytes = pixels.bitsPerPixel / 8;
    for (int i = 0; i < count; ++i, in += bytes, out += 3) {
        const uint32_t value = ReadPixel(in, bytes, pixels.lsbFirst);
        out[0] = Channel(value, pixels.blueMask);
        out[1] = Channel(value, pixels.greenMask);
        out[2] = Channel(value, pixels.redMask);
    }
}

// Screen to bitmap: the screen part of the source rectangle is grabbed, the
// rest (off the screen, or no screen at all) is black.
BOOL CopyFromScreen(TBitmap& target, Span columns, Span rows, int sx, int sy)
{
    int screenWidth = 0, screenHeight = 0;
    Span onScreenColumns{0, 0}, onScreenRows{0, 0};
    if (x11::RootSize(screenWidth, screenHeight)) {
        // dx and dy map bitmap positions to screen positions. Example: columns {10, 20} with sx -5
        // give dx -15; the screen span {-5, 5} clips to {0, 5} and maps back to columns {15, 20},
        // so columns 10 to 14 stay black and the grab starts at screen column 0.
        const int dx = sx - columns.begin, dy = sy - rows.begin;
        onScreenColumns = Intersect({columns.begin + dx, columns.end + dx}, {0, screenWidth});
        onScreenRows = Intersect({rows.begin + dy, rows.end + dy}, {0, screenHeight});
        onScreenColumns = {onScreenColumns.begin - dx, onScreenColumns.end - dx};
        onScreenRows = {onScreenRows.begin - dy, onScreenRows.end - dy};
    }
    const bool whole = onScreenColumns.begin == columns.begin && onScreenColumns.end == columns.end &&
                       onScreenRows.begin == rows.begin && onScreenRows.end == rows.end;
    // The black fill runs only when part of the rectangle is off the screen; a wholly on-screen
    // rectangle is entirely overwritten by the grab.
    if (!whole)
        FillBlack(target, columns, rows);
    if (onScreenColumns.Empty() || onScreenRows.Empty())
        return Done;
    // The hook runs only when there is something on the screen to read.
    if (BeforeScreenRead)
        BeforeScreenRead();
    x11::RootPixels pixels;
    const int grabX = sx + onScreenColumns.begin - columns.begin, grabY = sy + onScreenRows.begin - rows.begin;
    if (!x11::GrabRoot(grabX, grabY, onScreenColumns.end - onScreenColumns.begin,
                       onScreenRows.end - onScreenRows.begin, pixels)) {
        // On a failed grab the whole target area is left black and the call reports Failed.
        FillBlack(target, columns, rows);
        return Failed;
    }
    // The grab's first pixel lands at the first on-screen bitmap column and row.
    StoreScreenPixels(pixels, target, onScreenColumns.begin, onScreenRows.begin);
    return Done;
}

// Bitmap to bitmap; the part of the source outside its bitmap is not copied.
BOOL CopyFromBitmap(TBitmap& target, Span columns, Span rows, const TBitmap& source, int sx, int sy)
{
    const int dx = sx - columns.begin, dy = sy - rows.begin;
    // The source is clipped to its own bitmap; target pixels whose source falls outside stay as
    // they were, unlike the black of the screen copy.
    const Span sourceColumns = Intersect({columns.begin + dx, columns.end + dx}, {0, source.Width()});
    const Span sourceRows = Intersect({rows.begin + dy, rows.end + dy}, {0, source.Height()});
    if (sourceColumns.Empty() || sourceRows.Empty())
        return Done;
    const size_t rowBytes = static_cast<size_t>(sourceColumns.end - sourceColumns.begin) * 3;
    // Rows go through a buffer, so a copy within one bitmap may overlap.
    std::vector<uint8_t> block(rowBytes * (sourceRows.end - sourceRows.begin));
    for (int row = sourceRows.begin; row < sourceRows.end; ++row)
        std::memcpy(block.data() + (row - sourceRows.begin) * rowBytes,
                    source.ScanLine(row) + static_cast<size_t>(sourceColumns.begin) * 3, rowBytes);
    // Each source row lands dy rows up and dx columns left in the target.
    for (int row = sourceRows.begin; row < sourceRows.end; ++row)
        std::memcpy(target.ScanLine(row - dy) + static_cast<size_t>(sourceColumns.begin - dx) * 3,
                    block.data() + (row - sourceRows.begin) * rowBytes, rowBytes);
    return Done;
}
} // namespace

// Null until other code sets it; when set, it is called before each screen grab.
void (*BeforeScreenRead)() = nullptr;

HDC GetDC(HWND window)
{
    // Only null or the desktop window gets a screen context; any other window gets 0.
    if (window != nullptr && window != GetDesktopWindow())
        return 0;
    TDeviceContext context;
    context.kind = TDeviceContext::Screen;
    context.window = window;
    return RegisterDC(context);
}

int ReleaseDC(HWND window, HDC dc)
{
    TDeviceContext* context = DCOf(dc);
    // The window must match the one given to GetDC, and only screen contexts are released here.
    if (!context || context->kind != TDeviceContext::Screen || context->window != window)
        return 0;
    UnregisterDC(dc);
    return 1;
}

// None of the layer's contexts has a pixel format selected.
int GetPixelFormat(HDC dc)
{
    return 0;
}

void StoreScreenPixels(const x11::RootPixels& pixels, TBitmap& bitmap, int x, int y)
{
    // x and y are where the grab's first pixel lands; rows and columns outside the bitmap are
    // skipped.
    const Span columns = Intersect({x, x + pixels.width}, {0, bitmap.Width()});
    const Span rows = Intersect({y, y + pixels.height}, {0, bitmap.Height()});
    if (columns.Empty() || rows.Empty())
        return;
    const bool fast = IsLittleEndianBGRX(pixels);
    const int bytesPerPixel = pixels.bitsPerPixel / 8;
    for (int row = rows.begin; row < rows.end; ++row) {
        // The source offset steps by bytesPerLine, since the server's rows may be padded.
        const uint8_t* in = pixels.data + static_cast<size_t>(row - y) * pixels.bytesPerLine +
                            static_cast<size_t>(columns.begin - x) * bytesPerPixel;
        uint8_t* out = bitmap.ScanLine(row) + static_cast<size_t>(columns.begin) * 3;
        if (fast)
            StoreBGRXRowFastest(in, out, columns.end - columns.begin);
        else
            StoreAnyRow(pixels, in, out, columns.end - columns.begin);
    }
}

BOOL BitBlt(HDC destination, int x, int y, int w, int h, HDC source, int sx, int sy, uint32_t rop)
{
    TDeviceContext* to = DCOf(destination);
    TDeviceContext* from = DCOf(source);
    // Only SRCCOPY into a bitmap context is handled; anything else returns Failed with nothing
    // drawn.
    if (!to || !from || rop != SRCCOPY || to->kind != TDeviceContext::Bitmap || !to->bitmap)
        return Failed;
    TBitmap& target = *to->bitmap;
    // A negative width or height clamps to 0, giving an empty span, so the call returns Done
    // without copying.
    const Span columns = Intersect({x, x + std::max(w, 0)}, {0, target.Width()});
    const Span rows = Intersect({y, y + std::max(h, 0)}, {0, target.Height()});
    if (columns.Empty() || rows.Empty())
        return Done;
    // Clipping the destination shifts the source by the same amount: x -4 with sx 0 clips to
    // column 0 and reads from source column 4.
    const int clippedSx = sx + columns.begin - x, clippedSy = sy + rows.begin - y;
    if (from->kind == TDeviceContext::Screen)
        return CopyFromScreen(target, columns, rows, clippedSx, clippedSy);
    if (from->kind == TDeviceContext::Bitmap && from->bitmap)
        return CopyFromBitmap(target, columns, rows, *from->bitmap, clippedSx, clippedSy);
    return Failed;
}
