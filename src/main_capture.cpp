// The capture window: screen capture, saving to JPEG or BMP with series naming, clipboard.
#include "main.h"

#include "Clipbrd.h"
#include "Gdi.h"
#include "SysUtils.h"

// Copies the screen pixels under the hole into CaptureBitmap, at the hole's size. CaptureRect must
// be current before this is called.
void TMainForm::CaptureScreen()
{
    const int width = CaptureRect.right - CaptureRect.left;
    const int height = CaptureRect.bottom - CaptureRect.top;
    CaptureBitmap->SetWidth(width);
    CaptureBitmap->SetHeight(height);
    HDC screen = GetDC(GetDesktopWindow());
    // The screen's context has no pixel format of its own; the capture keeps
    // the screen's colours in 24 bits.
    CaptureBitmap->SetPixelFormat(pf24bit);
    // The copy's source origin is the hole's top-left corner on the screen.
    BitBlt(CaptureBitmap->Canvas()->Handle(), 0, 0, width, height, screen, CaptureRect.left, CaptureRect.top,
           SRCCOPY);
    ReleaseDC(GetDesktopWindow(), screen);
}

// Filter index 1 gives ".jpg", and every other index gives ".bmp"; "shot.png" with index 2 becomes
// "shot.bmp".
String TMainForm::ForcedFileName(const String& fileName, int filterIndex)
{
    return ChangeFileExt(fileName, filterIndex == 1 ? ".jpg" : ".bmp");
}

void TMainForm::SaveCapture()
{
    const bool jpeg = SaveDialog->FilterIndex == 1;
    SaveDialog->FileName = ForcedFileName(SaveDialog->FileName, SaveDialog->FilterIndex);
    const String written = SaveDialog->FileName;
    if (jpeg) {
        // The JPEG is built from the bitmap at the quality set in FormCreate.
        JpegImage->Assign(CaptureBitmap);
        JpegImage->SaveToFile(written);
    } else {
        CaptureBitmap->SaveToFile(written);
    }
    CaptionLabel->SetCaption(ExtractFileName(written));

    // The first save sets the base name. A later save adds one to the count and continues the
    // series only if its name contains the base without extension and has the same extension;
    // otherwise the series restarts from this file with count 0.
    if (SeriesBaseName.empty()) {
        SeriesBaseName = written;
    } else {
        ++SeriesCount;
        const String base = ChangeFileExt(SeriesBaseName, "");
        const bool continues = !base.empty() && written.find(base) != String::npos &&
                               ExtractFileExt(SeriesBaseName) == ExtractFileExt(written);
        if (!continues) {
            SeriesBaseName = written;
            SeriesCount = 0;
        }
    }
    // Proposes the next name without an extension. After saving "/p/shot.jpg" the count is 0,
    // giving "/p/shot_00000"; saving that as "/p/shot_00000.jpg" makes it "/p/shot_00001".
    SaveDialog->FileName = Format("%s%s_%05d", ExtractFilePath(SeriesBaseName).c_str(),
                                  ChangeFileExt(ExtractFileName(SeriesBaseName), "").c_str(), SeriesCount);
}

void TMainForm::FileBtnClick(TObject*)
{
    CaptureScreen();
    // The picture is taken before the dialog opens, and the hold keeps timer ticks from
    // overwriting it. The picture is saved only when the dialog is confirmed.
    if (ExecuteHoldingCapture(SaveDialog, CaptureBitmap))
        SaveCapture();
}

void TMainForm::ClipBtnClick(TObject*)
{
    CaptureScreen();
    Clipboard()->Assign(CaptureBitmap);
}
