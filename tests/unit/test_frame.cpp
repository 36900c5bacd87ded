// The capture frame: the capture rectangle, the growth to the smallest
// hole, the position text, the frame geometry and the window shape.
#include "FormResource.h"
#include "main.h"
#include "SettingsPath.h"
#include "Handles.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a new main form whose creation step has run and which has a handle; the form is
// freed after the test.
class Frame : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = new TMainForm(Application);
        form->DoCreate();
        form->CreateHandle();
    }
    void TearDown() override { Free(form); }

    // The caption has the form "WxH / x:L y:T" and describes the capture rectangle.
    String PositionText() const { return form->PositionLabel->Caption(); }
    TMainForm* form = nullptr;
};

// Each case holds the window bounds requested, the capture rectangle expected in screen
// coordinates, the size the window grows to, and the position text.
struct PlacementCase {
    int left, top, width, height;
    TRect rect;
    int grownWidth, grownHeight;
    const char* text;
};

TEST_F(Frame, CaptureRectFollowsTheWindowAndGrowsItToTheSmallestHole)
{
    // The hole starts 18 in and 95 down, and ends 17 from the right and 20 from the bottom. So
    // 100,50,640,480 gives 118,145 to 100+640-17=723 and 50+480-20=510, which is 605x365. A 2x2
    // hole needs 18+2+17=37 by 95+2+20=117, so smaller sizes grow to that.
    const PlacementCase cases[] = {
        {100, 50, 640, 480, {118, 145, 723, 510}, 640, 480, "605x365 / x:118 y:145"},
        {0, 0, 643, 480, {18, 95, 626, 460}, 643, 480, "608x365 / x:18 y:95"},
        {-50, -10, 640, 480, {-32, 85, 573, 450}, 640, 480, "605x365 / x:-32 y:85"},
        {100, 50, 36, 480, {118, 145, 120, 510}, 37, 480, "2x365 / x:118 y:145"},
        {100, 50, 640, 100, {118, 145, 723, 147}, 640, 117, "605x2 / x:118 y:145"},
        {100, 50, 37, 117, {118, 145, 120, 147}, 37, 117, "2x2 / x:118 y:145"},
        {100, 50, 20, 50, {118, 145, 120, 147}, 37, 117, "2x2 / x:118 y:145"},
    };
    for (const auto& c : cases) {
        form->SetBounds(c.left, c.top, c.width, c.height);
        EXPECT_EQ(form->CurrentCaptureRect(), c.rect) << c.text;
        EXPECT_EQ(form->Width(), c.grownWidth) << c.text;
        EXPECT_EQ(form->Height(), c.grownHeight) << c.text;
        // Growing only widens or heightens the window; the left and top edges stay where they were
        // asked.
        EXPECT_EQ(form->Left(), c.left) << c.text;
        EXPECT_EQ(form->Top(), c.top) << c.text;
        EXPECT_EQ(PositionText(), c.text);
    }
}

TEST_F(Frame, MovingKeepsTheRegionAndMovesTheRectangle)
{
    form->SetBounds(100, 50, 640, 480);
    // The region is in window coordinates. A move of 10,5 therefore shifts only the capture
    // rectangle, and the same region handle stays in use.
    const HRGN region = form->WindowRegion();
    form->SetBounds(110, 55, 640, 480);
    EXPECT_EQ(form->CurrentCaptureRect(), Rect(128, 150, 733, 515));
    EXPECT_EQ(PositionText(), "605x365 / x:128 y:150");
    EXPECT_EQ(form->WindowRegion(), region);
}

TEST_F(Frame, RegionIsTheWindowMinusTheHoleAndNoTemporaryRegionIsLeft)
{
    form->SetBounds(100, 50, 640, 480);
    // Counted after the first layout, so the two resizes below must leave the count unchanged.
    const int before = LiveRegionCount();
    form->SetBounds(100, 50, 641, 480);
    form->SetBounds(100, 50, 640, 480);
    EXPECT_EQ(LiveRegionCount(), before);   // each new region replaced the old one
    // QRegion takes x, y, width and height: the full 640x480 window less the 605x365 hole at
    // 18,95.
    QRegion expected = QRegion(0, 0, 640, 480).subtracted(QRegion(18, 95, 605, 365));
    EXPECT_EQ(RegionOf(form->WindowRegion()), expected);
    // The invisible arrow panel lies inside the hole and is not part of it.
    EXPECT_FALSE(RegionOf(form->WindowRegion()).contains(QPoint(40, 120)));
}

struct GeometryCase {
    const char* control;
    int left, top, width, height;
};

// Lays the form out at width x height and checks each named control's left, top, width and height
// as a rectangle. Child positions are within their panel; for example, BottomImage sits at top 0
// inside BottomPanel. A missing control ends only this call, because ASSERT_NE returns from the
// helper.
void ExpectGeometry(TMainForm* form, int width, int height, std::initializer_list<GeometryCase> cases)
{
    form->SetBounds(0, 0, width, height);
    for (const auto& c : cases) {
        auto* control = dynamic_cast<TControl*>(form->FindComponent(c.control));
        ASSERT_NE(control, nullptr) << c.control;
        EXPECT_EQ(control->BoundsRect(), Rect(c.left, c.top, c.left + c.width, c.top + c.height))
            << c.control << " at " << width << "x" << height;
    }
}

TEST_F(Frame, FrameGeometryAtTheDesignedTheDefaultAndTheSmallestSize)
{
    // 643x480 is the designed size, 640x480 the default and 37x117 the smallest. The panels above
    // the hole are 28 and 67 high, the bottom one is 20, and the side images are 18 and 17 wide.
    // At width 37, CaptionImage (37-92-132) and BottomImage (37-40) would go negative, so their
    // widths stop at 0.
    for (auto [w, h] : {std::pair{643, 480}, std::pair{640, 480}, std::pair{37, 117}}) {
        ExpectGeometry(form, w, h,
                       {{"CaptionPanel", 0, 0, w, 28},
                        {"ButtonPanel", 0, 28, w, 67},
                        {"BottomPanel", 0, h - 20, w, 20},
                        {"LeftImage", 0, 95, 18, h - 115},
                        {"RightImage", w - 17, 95, 17, h - 115},
                        {"Image2", 0, 0, 14, 28},
                        {"TopLogoImage", 14, 0, 118, 28},
                        {"Panel1", w - 92, 0, 92, 28},
                        {"CaptionImage", 132, 0, std::max(0, w - 92 - 132), 28},
                        {"Image5", 0, 0, 85, 28},
                        {"Image3", 85, 0, 7, 28},
                        {"LeftImage1", 0, 0, 18, 67},
                        {"RightImage1", w - 17, 0, 17, 67},
                        {"TopImage", 18, 0, w - 35, 67},
                        {"LeftBottomImage", 0, 0, 18, 20},
                        {"HttpImage", w - 22, 0, 22, 20},
                        {"BottomImage", 18, 0, std::max(0, w - 40), 20}});
    }
}

TEST_F(Frame, InvisibleControlsStayInvisible)
{
    // These controls are found by name, but they stay hidden after creation and handle.
    for (const char* name : {"Panel", "SpeedButton1", "HelpListBox"})
        EXPECT_FALSE(dynamic_cast<TControl*>(form->FindComponent(name))->Visible()) << name;
}

TEST_F(Frame, CreateLeavesTheSeriesEmptyAndTouchesNoFile)
{
    // A new form starts with no series name, series number 0 and an empty capture image. Its
    // settings store only records the path from SettingsFilePath.
    EXPECT_EQ(form->SeriesBase(), "");
    EXPECT_EQ(form->Series(), 0);
    EXPECT_EQ(form->Capture()->Width(), 0);
    EXPECT_EQ(form->Capture()->Height(), 0);
    EXPECT_EQ(form->Settings()->FileName(), SettingsFilePath());
}

TEST_F(Frame, MaximiseButtonTogglesAndRestoresTheNormalBounds)
{
    form->SetBounds(100, 50, 640, 480);
    // Maximised, the window spans the screen width and the capture rectangle's right edge stays 17
    // inside it. The second click returns to the bounds set before, 100,50 to 740,530.
    form->MaxButtonClick(nullptr);
    EXPECT_EQ(form->WindowState(), wsMaximized);
    EXPECT_EQ(form->Width(), Screen->Width());
    EXPECT_EQ(form->CurrentCaptureRect().right, Screen->Width() - 17);
    form->MaxButtonClick(nullptr);
    EXPECT_EQ(form->WindowState(), wsNormal);
    EXPECT_EQ(form->BoundsRect(), Rect(100, 50, 740, 530));
}

TEST_F(Frame, MoveNotificationGoesOnlyToTheCaptureRectangle)
{
    form->SetBounds(100, 50, 640, 480);
    bool resized = false;
    form->OnResize = [&](TObject*) { resized = true; };
    // Result is seeded with 42. After dispatch it is unchanged and OnResize has not fired, so a
    // move updates only the capture rectangle. WM_SIZE, by contrast, does fire OnResize.
    TMessage move{WM_MOVE, 0, 0, 42};
    form->Dispatch(move);
    EXPECT_FALSE(resized);
    EXPECT_EQ(move.Result, 42);
    TMessage size{WM_SIZE, 0, 0, 0};
    form->Dispatch(size);
    EXPECT_TRUE(resized);
}

TEST(ExceptionBox, TextRule)
{
    // A period is added after a last character such as a letter or a digit. Nothing is added to
    // empty text or after '.' or '-'.
    EXPECT_EQ(ExceptionBoxText(""), "");
    EXPECT_EQ(ExceptionBoxText("Cannot create file /x/a.jpg"), "Cannot create file /x/a.jpg.");
    EXPECT_EQ(ExceptionBoxText("Stream write error."), "Stream write error.");
    EXPECT_EQ(ExceptionBoxText("JPEG error #42"), "JPEG error #42.");
    EXPECT_EQ(ExceptionBoxText("ends in a dash -"), "ends in a dash -");
}

TEST(ExceptionBox, HandlerExceptionsReachTheBoxAndTheCallerGoesOn)
{
    std::vector<String> shown;
    auto previous = Application->ExceptionBoxOverride;
    // The override collects box texts instead of showing them. It is restored before the ASSERT,
    // which would otherwise return with the override still set.
    Application->ExceptionBoxOverride = [&](const String& text) { shown.push_back(text); };
    // SafeCall catches each throw and the test goes on. The EConvertError message gains a period,
    // a thrown int shows empty text, and std::bad_alloc shows as Out of memory.
    SafeCall([] { throw EConvertError("'x' is not a valid floating point value"); });
    SafeCall([] { throw 7; });
    SafeCall([] { throw std::bad_alloc(); });
    Application->ExceptionBoxOverride = previous;
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], "'x' is not a valid floating point value.");
    EXPECT_EQ(shown[1], "");
    EXPECT_EQ(shown[2], "Out of memory.");
}

// A form with one published handler, Clicked, which resource text can name in an event property
// such as OnClick.
class PlainForm : public TForm {
public:
    explicit PlainForm(TComponent* owner) : TForm(owner)
    {
        Publish("Clicked", &PlainForm::Clicked);
    }
    void Clicked(TObject*) {}
};

TEST(FormResource, LoaderRejectsUnknownHandlersClassesAndProperties)
{
    // Each text fails for one reason: an unpublished handler name, an unknown class, an unknown
    // property, the published handler given to a TSpeedButton's OnMouseDown, or a string with no
    // closing quote.
    const char* faulty[] = {
        "object F: TForm\n  OnCreate = NoSuchHandler\nend\n",
        "object F: TForm\n  object X: TNoSuchClass\n  end\nend\n",
        "object F: TForm\n  NoSuchProperty = 1\nend\n",
        "object F: TForm\n  object B: TSpeedButton\n    OnMouseDown = Clicked\n  end\nend\n",
        "object F: TForm\n  Caption = 'unterminated\nend\n",
    };
    for (const char* text : faulty) {
        PlainForm* form = new PlainForm(Application);
        EXPECT_THROW(LoadFormResource(form, text), EResourceError) << text;
        Free(form);
    }
    PlainForm* form = new PlainForm(Application);
    // 'A' + 'b'#67 joins quoted parts and a #-coded character, and is expected to read as AbC.
    LoadFormResource(form, "object F: TForm\n  object B: TSpeedButton\n    Caption = 'A' + 'b'#67\n"
                           "    OnClick = Clicked\n  end\nend\n");
    EXPECT_EQ(form->Bind<TSpeedButton>("B")->Caption, "AbC");
    Free(form);
}

// Every property that takes one of a set of names refuses any other with
// the same message, naming the value and the property.
TEST(FormResource, UnknownNamedValuesAreLoadErrors)
{
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"object F: TForm\n  BorderStyle = bsRound\nend\n", "Unknown value bsRound of property BorderStyle"},
        {"object F: TForm\n  FormStyle = fsFloating\nend\n", "Unknown value fsFloating of property FormStyle"},
        {"object F: TForm\n  Position = poAnywhere\nend\n", "Unknown value poAnywhere of property Position"},
        {"object F: TForm\n  Font.Charset = KLINGON_CHARSET\nend\n",
         "Unknown value KLINGON_CHARSET of property Font.Charset"},
        {"object F: TForm\n  Color = clPlaid\nend\n", "Unknown value clPlaid of property Color"},
        {"object F: TForm\n  object P: TPanel\n    BevelOuter = bvDeep\n  end\nend\n",
         "Unknown value bvDeep of property BevelOuter"},
        {"object F: TForm\n  object P: TPanel\n    Align = alMiddle\n  end\nend\n",
         "Unknown value alMiddle of property Align"},
        {"object F: TForm\n  object P: TPanel\n    Cursor = crHand\n  end\nend\n",
         "Unknown value crHand of property Cursor"},
        {"object F: TForm\n  object B: TBevel\n    Style = bsEtched\n  end\nend\n",
         "Unknown value bsEtched of property Style"},
    };
    for (const Case& c : cases) {
        PlainForm* form = new PlainForm(Application);
        try {
            LoadFormResource(form, c.text);
            ADD_FAILURE() << "loaded: " << c.text;
        } catch (const EResourceError& error) {
            EXPECT_EQ(error.Message, c.message);
        }
        Free(form);
    }
    PlainForm* form = new PlainForm(Application);
    // The same properties accept their known names, including those on nested objects.
    LoadFormResource(form, "object F: TForm\n  BorderStyle = bsDialog\n  FormStyle = fsStayOnTop\n"
                           "  Font.Charset = HANGEUL_CHARSET\n  object P: TPanel\n    BevelOuter = bvNone\n"
                           "  end\nend\n");
    EXPECT_EQ(form->BorderStyle, bsDialog);
    EXPECT_EQ(form->FormStyle(), fsStayOnTop);
    EXPECT_EQ(form->Font.Charset, HANGEUL_CHARSET);
    EXPECT_EQ(form->Bind<TPanel>("P")->BevelOuter, bvNone);
    Free(form);
}

// CreateForm sets the global before the constructor runs.
struct Probe;
Probe* probeGlobal = nullptr;
Probe* seenInConstructor = nullptr;
struct Probe : public TForm {
    // Copies probeGlobal at construction time; if this equals the final pointer, CreateForm had
    // already assigned the reference.
    explicit Probe(TComponent* owner) : TForm(owner) { seenInConstructor = probeGlobal; }
};

TEST(Application, CreateFormSetsTheReferenceBeforeTheConstructorRuns)
{
    // probeGlobal starts null and CreateForm fills it with the new form.
    Application->CreateForm(probeGlobal);
    EXPECT_NE(probeGlobal, nullptr);
    EXPECT_EQ(seenInConstructor, probeGlobal);
    Free(probeGlobal);
}

} // namespace
