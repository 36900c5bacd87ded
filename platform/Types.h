// Geometry, message and input types shared by the whole layer.
#pragma once

#include <cstdint>

struct TPoint {
    int32_t x = 0;
    int32_t y = 0;
    // The defaulted comparison compares x and then y.
    bool operator==(const TPoint&) const = default;
};

// Right and bottom are exclusive.
struct TRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    // Exclusive edges make the size a plain difference: left 10 and right 30 give 20 pixels, and
    // right equal to left is empty.
    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }
    bool operator==(const TRect&) const = default;
};

// Takes corners, not a size: Rect(10, 20, 30, 40) is 20 by 20.
inline TRect Rect(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    return TRect{left, top, right, bottom};
}

// Modifier and button state of an input event.
enum TShiftStateFlag : uint8_t {
    // Each flag is its own bit, so any set of them fits in one byte.
    ssShift = 1 << 0,
    ssAlt = 1 << 1,
    ssCtrl = 1 << 2,
    ssLeft = 1 << 3,
    ssRight = 1 << 4,
    ssMiddle = 1 << 5,
    ssDouble = 1 << 6,
};

class TShiftState {
public:
    TShiftState() = default;
    // Implicit on purpose, so flags joined with | convert directly: ssShift | ssCtrl is 5.
    TShiftState(uint8_t bits) : bits_(bits) {}
    bool Contains(TShiftStateFlag flag) const { return (bits_ & flag) != 0; }
    // Adds a flag and returns the state for chaining: TShiftState() << ssShift << ssLeft holds
    // bits 1 and 8.
    TShiftState& operator<<(TShiftStateFlag flag) { bits_ |= flag; return *this; }
    bool operator==(const TShiftState&) const = default;
private:
    uint8_t bits_ = 0;
};

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// A window message record: number, two parameters and a result.
struct TMessage {
    uint32_t Msg = 0;
    // Both parameters are pointer-sized, so either one can carry a pointer or a number.
    intptr_t WParam = 0;
    intptr_t LParam = 0;
    intptr_t Result = 0;
};

// Message numbers the program and the layer use.
constexpr uint32_t WM_MOVE = 3;
constexpr uint32_t WM_SIZE = 5;
constexpr uint32_t WM_PAINT = 15;
constexpr uint32_t WM_NCLBUTTONDOWN = 161;

// Hit codes of WM_NCLBUTTONDOWN.
constexpr int HTCAPTION = 2;
constexpr int HTLEFT = 10;
constexpr int HTRIGHT = 11;
constexpr int HTTOP = 12;
constexpr int HTTOPLEFT = 13;
constexpr int HTTOPRIGHT = 14;
constexpr int HTBOTTOM = 15;
constexpr int HTBOTTOMLEFT = 16;
constexpr int HTBOTTOMRIGHT = 17;

// Virtual-key codes.
constexpr uint16_t VK_BACK = 8;
constexpr uint16_t VK_TAB = 9;
constexpr uint16_t VK_RETURN = 13;
constexpr uint16_t VK_SHIFT = 16;
constexpr uint16_t VK_CONTROL = 17;
constexpr uint16_t VK_MENU = 18;
constexpr uint16_t VK_ESCAPE = 27;
constexpr uint16_t VK_SPACE = 32;
constexpr uint16_t VK_PRIOR = 33;
constexpr uint16_t VK_NEXT = 34;
constexpr uint16_t VK_END = 35;
constexpr uint16_t VK_HOME = 36;
constexpr uint16_t VK_LEFT = 37;
constexpr uint16_t VK_UP = 38;
constexpr uint16_t VK_RIGHT = 39;
constexpr uint16_t VK_DOWN = 40;
constexpr uint16_t VK_INSERT = 45;
constexpr uint16_t VK_DELETE = 46;
constexpr uint16_t VK_F1 = 112;
constexpr uint16_t VK_F2 = 113;
constexpr uint16_t VK_F3 = 114;
constexpr uint16_t VK_F4 = 115;
constexpr uint16_t VK_F5 = 116;
constexpr uint16_t VK_F12 = 123;

// Colours as 0x00BBGGRR.
using TColor = int32_t;
// Red is the low byte, the reverse of the usual RGB hex order: clRed is 0x0000FF.
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
// The high bit sets these apart from every 0x00BBGGRR colour; as an int32 they are negative.
constexpr TColor clWindowText = static_cast<TColor>(0x80000008);
constexpr TColor clBtnFace = static_cast<TColor>(0x8000000F);

// Modal results.
constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;

enum TCursor {
    // Only the default cursor is 0; the sizing cursors are negative.
    crDefault = 0,
    crSizeNESW = -6,
    crSizeNS = -7,
    crSizeNWSE = -8,
    crSizeWE = -9,
};
