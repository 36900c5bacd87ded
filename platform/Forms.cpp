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
#include <QStyleHints>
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
// How long a window manager may take to answer a request of the program.
constexpr int UnansweredAfterMs = 1000;

// Puts a framed window's outer top-left corner at a place. Qt places a
// window by its frame once it knows the frame; before the first mapping it
// takes the place as the client's, so the frame to come is added here.
// Returns false when the frame is not known yet: the place then stands for
// the client's until the window manager has framed the window.
bool MoveFramedWindow(QWidget* window, int left, int top)
{
    int frameLeft = 0, frameRight = 0, frameTop = 0, frameBottom = 0;
    bool placedByFrame = window->frameGeometry() != window->geometry();
    if (!placedByFrame && x11::FrameExtents(window, frameLeft, frameRight, frameTop, frameBottom)) {
        left += frameLeft;
        top += frameTop;
        placedByFrame = true;
    }
    window->move(left, top);
    // A hidden window's place reaches the native window (and the window
    // manager's placement hints) only when Qt sees it change; set it there
    // so the window manager never chooses a place of its own.
    if (!window->isVisible() && window->windowHandle())
        window->windowHandle()->setPosition(left, top);
    return placedByFrame;
}

FormWidget* NewFormWidget(TForm* form)
{
    auto* widget = new FormWidget(form);
    widget->setAttribute(Qt::WA_DeleteOnClose, false);
    return widget;
}
} // namespace

TForm::TForm(TComponent* owner)
    : TWinControl(owner, NewFormWidget(this)), formWidget_(static_cast<FormWidget*>(widget_))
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
        positionRequests_.Asked(TPoint{left_, top_}, TPoint{left, top});
        // The native window is never smaller than 1 x 1; its notices say so.
        sizeRequests_.Asked(TPoint{std::max(1, width_), std::max(1, height_)},
                            TPoint{std::max(1, width), std::max(1, height)});
        const int request = ++requestCount_;
        QTimer::singleShot(UnansweredAfterMs, widget_, [this, request] {
            if (request == requestCount_)
                CheckUnansweredRequests();
        });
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
void TForm::NativeGeometryChanged(int left, int top, int width, int height)
{
    if (applyingBounds_ || !handleAllocated_ || !widget_->isVisible())
        return;
    const bool takePosition = positionRequests_.Report(TPoint{left, top}) == NoticeVerdict::New;
    const bool takeSize = sizeRequests_.Report(TPoint{width, height}) == NoticeVerdict::New;
    const bool moved = takePosition && (left != left_ || top != top_);
    const bool resized = takeSize && (width != width_ || height != height_);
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

bool TForm::GeometryPending() const
{
    return positionRequests_.Pending() || sizeRequests_.Pending();
}

// A window manager may drop a request without a word (openbox while it
// sizes the window itself): once the last request has gone unanswered for a
// while, the window is where the X server has it.
void TForm::CheckUnansweredRequests()
{
    if (!GeometryPending() || !widget_->isVisible())
        return;
    positionRequests_.Forget();
    sizeRequests_.Forget();
    int left = 0, top = 0, width = 0, height = 0;
    if (BorderStyle == bsNone && x11::WindowGeometry(widget_, left, top, width, height))
        NativeGeometryChanged(left, top, width, height);
}

void TForm::WaitUntilInPlace()
{
    if (BorderStyle != bsNone || !handleAllocated_ || !widget_->isVisible() || !GeometryPending())
        return;
    const int patienceMs = 500;
    x11::WaitForGeometry(widget_, left_, top_, std::max(1, width_), std::max(1, height_), patienceMs);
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
    if (message.Msg == WM_NCLBUTTONDOWN)
        TrackMoveResize(static_cast<int>(message.WParam));
}

// Runs an interactive move or size until the pointer's buttons are all up:
// by the window manager where it offers one, else by following the pointer.
// The window manager is handed the operation once the pointer has moved a
// drag's distance, from the point of the press so that the window keeps up
// with the pointer: a click, or a double click, never starts one, and no
// press of a double click is lost to a window manager's pointer grab.
void TForm::TrackMoveResize(int hitCode)
{
    const int direction = MoveResizeDirection(hitCode);
    int x = 0, y = 0;
    unsigned buttons = 0;
    if (direction < 0 || !handleAllocated_ || !x11::QueryPointer(x, y, buttons) || buttons == 0)
        return;
    const int button = (buttons & 1) ? 1 : (buttons & 4) ? 3 : 2;
    const bool byWindowManager = x11::CanMoveResize();
    bool handedOver = false;
    const TRect start = BoundsRect();
    // From the press itself: under load the pointer is well on its way by now.
    const TPoint startPointer = LastButtonPress();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        int px = 0, py = 0;
        unsigned held = 0;
        if (!x11::QueryPointer(px, py, held) || held == 0) {
            loop.quit();
            return;
        }
        if (!byWindowManager) {
            TRect bounds = TrackedBounds(hitCode, start, startPointer, TPoint{px, py});
            SetBounds(bounds.left, bounds.top, bounds.Width(), bounds.Height());
        } else if (!handedOver &&
                   PastDragDistance(startPointer, TPoint{px, py}, QGuiApplication::styleHints()->startDragDistance())) {
            handedOver = x11::StartMoveResize(widget_, direction, button, startPointer.x, startPointer.y);
        }
    });
    poll.start(10);
    loop.exec();
    if (handedOver)
        x11::EndMoveResize(widget_);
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
        // Outer sizes, frames included. Before its first mapping this
        // window's size is its client size, so the frame the window manager
        // will add is asked for now.
        int outerWidth = width_, outerHeight = height_;
        int frameLeft = 0, frameRight = 0, frameTop = 0, frameBottom = 0;
        if (BorderStyle != bsNone && !widget_->isVisible() &&
            x11::FrameExtents(widget_, frameLeft, frameRight, frameTop, frameBottom)) {
            outerWidth += frameLeft + frameRight;
            outerHeight += frameTop + frameBottom;
        }
        int left = centreOver->Left() + (centreOver->Width() - outerWidth) / 2;
        int top = centreOver->Top() + (centreOver->Height() - outerHeight) / 2;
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
        PlaceByFrameWhenFramed();
    if (windowState_ == wsMaximized)
        widget_->setWindowState(Qt::WindowMaximized);
    if (OnShow)
        SafeCall([&] { OnShow(this); });
}

// A window manager that tells no frame before mapping (fluxbox) frames the
// window as it maps it: the outer corner is put in its place then.
void TForm::PlaceByFrameWhenFramed(int attempt)
{
    QWindow* window = widget_->windowHandle();
    if (!widget_->isVisible() || !window)
        return;
    const QMargins frame = window->frameMargins();
    if (frame.isNull()) {
        if (attempt < 20)
            QTimer::singleShot(50, widget_, [this, attempt] { PlaceByFrameWhenFramed(attempt + 1); });
        return;
    }
    if (window->framePosition() != QPoint(left_, top_))
        window->setFramePosition(QPoint(left_, top_));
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

// Closing the main form ends the application, so its end stands here with
// the form window, which then uses nothing of the application's own file.
void TApplication::Terminate()
{
    terminated_ = true;
    if (qApp)
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
}
