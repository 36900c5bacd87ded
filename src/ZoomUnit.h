// The magnifier: the 100 x 100 screen pixels about the pointer, enlarged
// inside a one-pixel black frame; the wheel scales it about its centre.
#pragma once

#include "Bitmap.h"
#include "Forms.h"
#include "Shape.h"

class TZoomForm : public TForm {
public:
    explicit TZoomForm(TComponent* owner);
    ~TZoomForm() override;

    // The four lines of the frame.
    TShape* Shape1;
    TShape* Shape2;
    TShape* Shape3;
    TShape* Shape4;

    // Published handlers, bound by name in the form resource.
    void FormCreate(TObject* Sender);
    void FormDestroy(TObject* Sender);
    void FormPaint(TObject* Sender);
    void FormMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void FormKeyPress(TObject* Sender, char& Key);
    void FormMouseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled);
    void FormMouseWheelDown(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled);

    // The picture shown; the capture window fills it before every showing.
    TBitmap* Bitmap() const { return ZoomBitmap; }

private:
    TBitmap* ZoomBitmap = nullptr;
};

extern TZoomForm* ZoomForm;
