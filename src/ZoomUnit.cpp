/*
 * Manages the magnifier form. The constructor publishes the handlers, loads the form resource and
 * binds the frame shapes. FormCreate owns the bitmap that other code fills through Bitmap(), and
 * FormPaint stretches it over the frame's interior. Any click or key closes the form, and the
 * wheel resizes it in steps of 10.
 */
#include "ZoomUnit.h"

#include "Gdi.h"

TZoomForm* ZoomForm = nullptr;

namespace {
constexpr int SmallestSize = 200;
constexpr int LargestSize = 600;
constexpr int SizeStep = 10;
} // namespace

TZoomForm::TZoomForm(TComponent* owner) : TForm(owner)
{
    // Published before the resource loads, because the resource names these handlers.
    Publish("FormCreate", &TZoomForm::FormCreate);
    Publish("FormDestroy", &TZoomForm::FormDestroy);
    Publish("FormPaint", &TZoomForm::FormPaint);
    Publish("FormMouseDown", &TZoomForm::FormMouseDown);
    Publish("FormKeyPress", &TZoomForm::FormKeyPress);
    Publish("FormMouseWheelUp", &TZoomForm::FormMouseWheelUp);
    Publish("FormMouseWheelDown", &TZoomForm::FormMouseWheelDown);
    LoadFromResource("forms/ZoomUnit.dfm");
    Shape1 = Bind<TShape>("Shape1");
    Shape2 = Bind<TShape>("Shape2");
    Shape3 = Bind<TShape>("Shape3");
    Shape4 = Bind<TShape>("Shape4");
}

TZoomForm::~TZoomForm() = default;

void TZoomForm::FormCreate(TObject*)
{
    ZoomBitmap = new TBitmap();
}

void TZoomForm::FormDestroy(TObject*)
{
    delete ZoomBitmap;
    ZoomBitmap = nullptr;
}

// Replicates the bitmap's pixels over everything inside the frame.
void TZoomForm::FormPaint(TObject*)
{
    // Paints one pixel in from every side so the frame lines are not covered; a 200 x 200 form
    // draws into 198 x 198 at (1, 1). ZoomBitmap must exist, so FormCreate has to have run.
    StretchBlt(Canvas()->Handle(), 1, 1, Width() - 2, Height() - 2, ZoomBitmap->Canvas()->Handle(), 0, 0,
               ZoomBitmap->Width(), ZoomBitmap->Height(), SRCCOPY);
}

void TZoomForm::FormMouseDown(TObject*, TMouseButton, TShiftState, int, int)
{
    Close();
}

void TZoomForm::FormKeyPress(TObject*, char&)
{
    Close();
}

// Each side moves by half the step, so the centre stays where it was.
void TZoomForm::FormMouseWheelUp(TObject*, TShiftState, TPoint, bool&)
{
    // Only the width is checked, and the height changes by the same step. A width of 210 shrinks
    // to 200, and 200 stays.
    if (Width() <= SmallestSize)
        return;
    SetWidth(Width() - SizeStep);
    SetHeight(Height() - SizeStep);
    // SizeStep / 2 is 5, so each edge moves 5 pixels inward.
    SetLeft(Left() + SizeStep / 2);
    SetTop(Top() + SizeStep / 2);
    Repaint();
}

void TZoomForm::FormMouseWheelDown(TObject*, TShiftState, TPoint, bool&)
{
    // A width of 590 grows to 600 and then stops; 595 would grow once more, to 605.
    if (Width() >= LargestSize)
        return;
    SetWidth(Width() + SizeStep);
    SetHeight(Height() + SizeStep);
    SetLeft(Left() - SizeStep / 2);
    SetTop(Top() - SizeStep / 2);
    Repaint();
}
