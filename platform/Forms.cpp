// The form window: a form's bounds and notifications, showing, closing and
// modal showing, and the native top-level window behind it.
#include "Forms.h"

#include "Handles.h"
#include "MoveResize.h"
#include "qt/QtGlue.h"
#include "backend/X11.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWindow>

// The native top-level window of a form.
class FormWidget : public QWidget {
public:
    explicit FormWidget(TForm* form) : QWidget(nullptr), form_(form) {}
    void Detach() { form_ = nullptr; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!form_)
            return;
        QPainter painter(this);
        form_->NativePaint(painter);
    }
    void moveEvent(QMoveEvent*) override { ReportGeometry(); }
    void resizeEvent(QResizeEvent*) override { ReportGeometry(); }
    void closeEvent(QCloseEvent* event) override
    {
        event->ignore();
        if (form_)
            form_->NativeCloseRequested();
    }
    void changeEvent(QEvent* event) override
    {
        if (form_ && event->type() == QEvent::ActivationChange)
            form_->NativeActivationChanged(isActiveWindow());
        QWidget::changeEvent(event);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        event->accept();
        if (form_)
            form_->MouseDown(ButtonFromQt(event->button()), ShiftFromQt(event->modifiers(), event->buttons()),
                             event->position().toPoint().x(), event->position().toPoint().y(), false);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        event->accept();
        if (form_)
            form_->MouseUp(ButtonFromQt(event->button()), ShiftFromQt(event->modifiers(), event->buttons()),
                           event->position().toPoint().x(), event->position().toPoint().y());
    }
    void wheelEvent(QWheelEvent* event) override
    {
        event->accept();
        if (form_) {
            QPoint global = event->globalPosition().toPoint();
            form_->NativeWheel(event->angleDelta().y(), ShiftFromQt(event->modifiers(), event->buttons()),
                               TPoint{global.x(), global.y()});
        }
    }

private:
    void ReportGeometry()
    {
        if (!form_ || !isWindow())
            return;
        // A borderless window's bounds are its own: the frame geometry Qt
        // works out from the window manager's parent window is off while
        // that parent is still being set up (1 x 1 under openbox).
        const QRect bounds = form_->BorderStyle == bsNone ? geometry() : frameGeometry();
        form_->NativeGeometryChanged(bounds.x(), bounds.y(), bounds.width(), bounds.height());
    }
    TForm* form_;
};

// --- TForm ---------------------------------------------------------------

namespace {
FormWidget* NewFormWidget(TForm* form)
{
    auto* widget = new FormWidget(form);
    widget->setAttribute(Qt::WA_DeleteOnClose, false);
    return widget;
}
} // namespace

TForm::TForm(TComponent* owner)
    : TWinControl(owner, NewFormWidget(this)), requests_(widget_, [this] { RequestsDropped(); }),
      formWidget_(static_cast<FormWidget*>(widget_))
{
    visible_ = false;
    Font = TFont();
    ParentFont = false;
}

TForm::~TForm()
{
    // The application must not keep a main form that is gone.
    if (Application && Application->mainForm_ == this)
        Application->mainForm_ = nullptr;
    formWidget_->Detach();
    if (region_)
        DeleteObject(region_);
    // Owned controls go while the native window still exists.
    while (!Components().empty())
        Free(Components().back());
}

void TForm::DoCreate()
{
    if (OnCreate)
        SafeCall([&] { OnCreate(this); });
}

void TForm::BeforeDestruction()
{
    if (OnDestroy)
        SafeCall([&] { OnDestroy(this); });
}

void TForm::SetCaption(const String& caption)
{
    caption_ = caption;
    // The main window's title is the application's title: it is the
    // program's taskbar entry; the form's caption is never drawn there.
    const bool isMain = Application && Application->MainForm() == this;
    widget_->setWindowTitle(QString::fromStdString(isMain ? Application->Title : caption_));
}

void TForm::SetFormStyle(TFormStyle style)
{
    if (style == formStyle_)
        return;
    formStyle_ = style;
    const bool above = style == fsStayOnTop;
    if (widget_->isVisible() && x11::SetStayOnTop(widget_, above))
        return;
    // Not mapped yet (or not on X11): the flag is applied when it is shown.
    if (!widget_->isVisible())
        widget_->setWindowFlag(Qt::WindowStaysOnTopHint, above);
}

void TForm::SetWindowState(TWindowState state)
{
    if (state == windowState_)
        return;
    const TWindowState previous = windowState_;
    if (state == wsMaximized) {
        if (previous == wsNormal)
            normalBounds_ = BoundsRect();
        windowState_ = wsMaximized;
        QRect area = (widget_->screen() ? widget_->screen() : QGuiApplication::primaryScreen())->availableGeometry();
        if (widget_->isVisible())
            widget_->setWindowState(Qt::WindowMaximized);
        SetBounds(area.x(), area.y(), area.width(), area.height());
    } else if (state == wsNormal) {
        windowState_ = wsNormal;
        if (widget_->isVisible())
            widget_->setWindowState(Qt::WindowNoState);
        SetBounds(normalBounds_.left, normalBounds_.top, normalBounds_.Width(), normalBounds_.Height());
    } else {
        windowState_ = wsMinimized;
        widget_->showMinimized();
    }
}

int TForm::FrameWidth() const
{
    if (BorderStyle == bsNone || !widget_->isVisible())
        return 0;
    return widget_->frameGeometry().width() - widget_->geometry().width();
}

int TForm::FrameHeight() const
{
    if (BorderStyle == bsNone || !widget_->isVisible())
        return 0;
    return widget_->frameGeometry().height() - widget_->geometry().height();
}

int TForm::ClientWidth() const
{
    return width_ - FrameWidth();
}

int TForm::ClientHeight() const
{
    return height_ - FrameHeight();
}

void TForm::CreateHandle()
{
    if (handleAllocated_)
        return;
    // The native window is made at the form's bounds: made at Qt's default
    // size and then sized, the X server's notice of the default can come
    // in after the window is shown and pass for the window manager's size.
    if (BorderStyle == bsNone)
        widget_->setGeometry(left_, top_, std::max(1, width_), std::max(1, height_));
    else
        widget_->resize(std::max(1, ClientWidth()), std::max(1, ClientHeight()));
    widget_->winId();
    handleAllocated_ = true;
    ApplyBounds();
    RaiseNotifications(true, true);
}

void TForm::ApplyBounds()
{
    if (!handleAllocated_)
        return;
    applyingBounds_ = true;
    if (BorderStyle == bsNone) {
        widget_->setGeometry(left_, top_, std::max(1, width_), std::max(1, height_));
    } else {
        widget_->resize(std::max(1, ClientWidth()), std::max(1, ClientHeight()));
        MoveFramedWindow(widget_, left_, top_);
    }
    applyingBounds_ = false;
}

void TForm::SetBounds(int left, int top, int width, int height)
{
    const bool moved = left != left_ || top != top_;
    const bool resized = width != width_ || height != height_;
    if (!moved && !resized)
        return;
    if (handleAllocated_ && widget_->isVisible()) {
        const TPoint stood = StandBeforeGrowing(TRect{left, top, left + width, top + height});
        requests_.Asked(stood, TPoint{width_, height_}, TPoint{left, top}, TPoint{width, height});
    }
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    ApplyBounds();
    if (handleAllocated_)
        RaiseNotifications(moved, resized);
    else if (resized)
        Realign();
}

// The shown frameless window's place before it takes the bounds `to`: one
// pixel back from a growth past the screen's edge (PlaceBeforeGrowing), as
// a request of its own, else where it stands.
TPoint TForm::StandBeforeGrowing(const TRect& to)
{
    const TPoint place{left_, top_};
    if (BorderStyle != bsNone)
        return place;
    const TPoint back = PlaceBeforeGrowing(BoundsRect(), to, Screen->MonitorWorkAreas());
    if (back == place)
        return place;
    requests_.Asked(place, TPoint{width_, height_}, back, TPoint{width_, height_});
    applyingBounds_ = true;
    widget_->setGeometry(back.x, back.y, std::max(1, width_), std::max(1, height_));
    applyingBounds_ = false;
    return back;
}

void TForm::RaiseNotifications(bool moved, bool resized)
{
    if (resized) {
        TMessage size{WM_SIZE, 0, 0, 0};
        SafeCall([&] { Dispatch(size); });
    }
    if (moved) {
        TMessage move{WM_MOVE, 0, 0, 0};
        SafeCall([&] { Dispatch(move); });
    }
}

// A notice may come late: it reports a position or a size that the program
// has replaced since. Only what is neither the program's latest request nor
// an earlier one is the window manager's own move or size.
//
// Qt reads the place in a notice of the X server's as the server holds the
// window when Qt handles it, but takes the place in one that the window
// manager sent as the window manager wrote it: so a notice of an older place
// can follow the report of the place asked last, and would pass for a move
// of the window manager's. A frameless window is judged by where the X
// server holds it now instead, whatever the notice says, so that its
// reports follow the requests in their order.
void TForm::NativeGeometryChanged(int left, int top, int width, int height)
{
    if (applyingBounds_ || !handleAllocated_ || !widget_->isVisible())
        return;
    if (BorderStyle == bsNone)
        x11::WindowGeometry(widget_, left, top, width, height);
    const GeometryRequests::NewInNotice taken = requests_.Report(TPoint{left, top}, TPoint{width, height});
    const bool moved = taken.place && (left != left_ || top != top_);
    const bool resized = taken.size && (width != width_ || height != height_);
    if (!moved && !resized)
        return;
    if (moved) {
        left_ = left;
        top_ = top;
    }
    if (resized) {
        width_ = width;
        height_ = height;
    }
    RaiseNotifications(moved, resized);
}

// A dropped request leaves a frameless window where the X server has it,
// which is what a frameless window's notice is judged by.
void TForm::RequestsDropped()
{
    if (BorderStyle == bsNone)
        NativeGeometryChanged(left_, top_, width_, height_);
}

void TForm::WaitUntilInPlace()
{
    if (BorderStyle == bsNone && handleAllocated_)
        requests_.WaitUntilAt(TPoint{left_, top_}, TPoint{width_, height_});
}

void TForm::Dispatch(TMessage& message)
{
    switch (message.Msg) {
    case WM_SIZE:
        Realign();
        if (OnResize)
            OnResize(this);
        break;
    case WM_MOVE:
        // The bounds are already stored; nothing else to do by default.
        DefaultHandler(message);
        break;
    default:
        DefaultHandler(message);
    }
}

void TForm::DefaultHandler(TMessage& message)
{
    // An interactive move or size runs until the pointer's buttons are all up.
    if (message.Msg == WM_NCLBUTTONDOWN && handleAllocated_)
        TrackMoveResize(widget_, static_cast<int>(message.WParam), BoundsRect(), [this](const TRect& bounds) {
            SetBounds(bounds.left, bounds.top, bounds.Width(), bounds.Height());
        });
}

void TForm::SetVisible(bool value)
{
    if (value)
        Show();
    else
        Hide();
}

void TForm::SetWindowRegion(HRGN region)
{
    if (region_ && region_ != region)
        DeleteObject(region_);
    region_ = region;
    widget_->setMask(RegionOf(region));
}

void TForm::PlaceForShowing()
{
    if (shownOnce_)
        return;
    shownOnce_ = true;
    TForm* centreOver = nullptr;
    if (Position == poMainFormCenter || Position == poOwnerFormCenter)
        centreOver = Application ? Application->MainForm() : nullptr;
    if (centreOver && centreOver != this) {
        // Outer sizes, frames included.
        const TPoint size{width_, height_};
        const TPoint outer = BorderStyle == bsNone ? size : FramedOuterSize(widget_, size);
        int left = centreOver->Left() + (centreOver->Width() - outer.x) / 2;
        int top = centreOver->Top() + (centreOver->Height() - outer.y) / 2;
        SetBounds(std::max(0, left), std::max(0, top), width_, height_);
    } else if (Position == poScreenCenter) {
        SetBounds((Screen->Width() - width_) / 2, (Screen->Height() - height_) / 2, width_, height_);
    }
}

void TForm::Show()
{
    CreateHandle();
    PlaceForShowing();
    visible_ = true;
    bool placed = true;
    if (BorderStyle == bsNone)
        widget_->setGeometry(left_, top_, std::max(1, width_), std::max(1, height_));
    else
        placed = MoveFramedWindow(widget_, left_, top_);
    widget_->show();
    if (!placed)
        PlaceByFrameWhenFramed(widget_, [this] { return TPoint{left_, top_}; });
    if (windowState_ == wsMaximized)
        widget_->setWindowState(Qt::WindowMaximized);
    if (OnShow)
        SafeCall([&] { OnShow(this); });
}

void TForm::Hide()
{
    visible_ = false;
    widget_->hide();
}

void TForm::Close()
{
    TCloseAction action = (Application && Application->MainForm() == this) ? caFree : caHide;
    if (Modal())
        action = caHide;
    if (OnClose)
        OnClose(this, action);
    if (action == caNone)
        return;
    if (Modal()) {
        if (modalResult_ == mrNone)
            SetModalResult(mrCancel);
        return;
    }
    if (Application && Application->MainForm() == this) {
        Application->Terminate();
        return;
    }
    if (action == caMinimize)
        widget_->showMinimized();
    else
        Hide();
}

void TForm::SetModalResult(int result)
{
    modalResult_ = result;
    if (result != mrNone && modalLoop_)
        modalLoop_->quit();
}

int TForm::ShowModal()
{
    modalResult_ = mrNone;
    widget_->setWindowModality(Qt::ApplicationModal);
    // Transient for the main window, the window manager keeps a modal window
    // above it, even while the main window stays on top of others.
    TForm* mainForm = Application ? Application->MainForm() : nullptr;
    if (mainForm && mainForm != this && widget_->windowHandle())
        widget_->windowHandle()->setTransientParent(WidgetOf(mainForm)->windowHandle());
    Show();
    widget_->activateWindow();
    widget_->raise();
    QEventLoop loop;
    modalLoop_ = &loop;
    while (modalResult_ == mrNone && !(Application && Application->Terminated()))
        loop.exec();
    modalLoop_ = nullptr;
    Hide();
    widget_->setWindowModality(Qt::NonModal);
    return modalResult_;
}

void TForm::NativeActivationChanged(bool active)
{
    if (!active) {
        active_ = false;
        return;
    }
    Activate();
}

void TForm::Activate()
{
    if (active_)
        return;
    active_ = true;
    activatedOnce_ = true;
    if (OnActivate)
        SafeCall([&] { OnActivate(this); });
}

void TForm::NativeCloseRequested()
{
    SafeCall([&] { Close(); });
}

void TForm::NativePaint(QPainter& painter)
{
    // Shown at last (mapped and placed by the window manager): activated
    // now unless the window manager has done it already.
    if (activateWhenShown_) {
        activateWhenShown_ = false;
        QTimer::singleShot(0, widget_, [this] { Activate(); });
    }
    painter.fillRect(QRect(0, 0, widget_->width(), widget_->height()), ToQColor(Color));
    if (!OnPaint)
        return;
    TCanvas canvas(&painter);
    paintCanvas_ = &canvas;
    SafeCall([&] { OnPaint(this); });
    paintCanvas_ = nullptr;
}

void TForm::NativeWheel(int angleDelta, TShiftState shift, TPoint pos)
{
    // One event per whole notch, each after the previous one has run.
    wheelAccumulator_ += angleDelta;
    while (wheelAccumulator_ >= 120 || wheelAccumulator_ <= -120) {
        const bool up = wheelAccumulator_ > 0;
        wheelAccumulator_ += up ? -120 : 120;
        bool handled = false;
        auto& event = up ? OnMouseWheelUp : OnMouseWheelDown;
        if (event)
            SafeCall([&] { event(this, shift, pos, handled); });
    }
}

// Closing the main form ends the application. Terminate is defined here,
// beside that close, so that the form window calls no function defined in
// Application.cpp, the file above it that creates and runs the forms.
void TApplication::Terminate()
{
    terminated_ = true;
    if (qApp)
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
}
