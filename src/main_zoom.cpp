// The capture window: the magnifier's screen grab.
#include "main.h"

#include "Gdi.h"
#include "ZoomUnit.h"

namespace {
constexpr int GrabSize = 100;
} // namespace

// Centres the magnifier on the pointer and fills it with the screen square
// about the pointer; the magnifier is still hidden, so it is not in its own
// picture.
void TMainForm::ZoomBtnClick(TObject*)
{
    const TPoint pointer = Mouse->CursorPos();
    ZoomForm->SetLeft(pointer.x - ZoomForm->Width() / 2);
    ZoomForm->SetTop(pointer.y - ZoomForm->Height() / 2);
    HDC screen = GetDC(GetDesktopWindow());
    TBitmap* bitmap = ZoomForm->Bitmap();
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetWidth(GrabSize);
    bitmap->SetHeight(GrabSize);
    BitBlt(bitmap->Canvas()->Handle(), 0, 0, bitmap->Width(), bitmap->Height(), screen,
           pointer.x - GrabSize / 2, pointer.y - GrabSize / 2, SRCCOPY);
    ReleaseDC(GetDesktopWindow(), screen);
    ZoomForm->ShowModal();
}
