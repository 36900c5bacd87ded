// Forms (top-level windows), the application object, screen and mouse.
#pragma once

#include "Controls.h"
#include "GeometryRequests.h"
#include "Screen.h"
#include "WinApi.h"

#include <new>

class QApplication;
class QEventLoop;
class FormWidget;

enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };
enum TFormStyle { fsNormal, fsStayOnTop };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poScreenCenter, poMainFormCenter, poOwnerFormCenter };

class TForm : public TWinControl, public TWindow {
public:
    explicit TForm(TComponent* owner);
    ~TForm() override;

    // Builds the form's properties and controls from a form resource
    // (":/forms/<unit>.dfm"). Handlers named in it must be published first.
    void LoadFromResource(const String& path);
    template <typename Form, typename... Args>
    void Publish(const String& name, void (Form::*method)(Args...));
    const TEventHandler* FindHandler(const String& name) const override;
    // The component of that name as its class; throws when missing.
    template <typename T>
    T* Bind(const String& name);

    // Raised by the application after construction and before destruction.
    void DoCreate();
    void BeforeDestruction() override;

    String Caption() const { return caption_; }
    void SetCaption(const String& caption);
    TBorderStyle BorderStyle = bsSizeable;
    TPosition Position = poDesigned;
    bool KeyPreview = false;
    TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle style);
    TWindowState WindowState() const { return windowState_; }
    void SetWindowState(TWindowState state);
    int ClientWidth() const override;
    int ClientHeight() const override;

    // The native window and its notifications.
    HWND Handle() const { return HandleOfWindow(const_cast<TForm*>(this)); }
    void CreateHandle();
    void Dispatch(TMessage& message) override;
    virtual void DefaultHandler(TMessage& message);
    void SetBounds(int left, int top, int width, int height) override;
    void SetVisible(bool value) override;
    void SetWindowRegion(HRGN region) override;
    HRGN WindowRegion() const { return region_; }

    void Show();
    void Hide();
    // Raises OnActivate unless the form is active already.
    void Activate();
    bool ActivatedOnce() const { return activatedOnce_; }
    // Activates the form once it is on the screen, whether the window
    // manager gives it the focus or not. The application asks it for its
    // main window, so that what a program does at its main window's first
    // activation is never held back by a window manager that keeps the
    // focus elsewhere (focus-stealing prevention).
    void ActivateWhenShown() { activateWhenShown_ = true; }
    void Close();
    int ShowModal();
    bool Modal() const { return modalLoop_ != nullptr; }
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result);
    // The window's canvas while OnPaint runs; null otherwise.
    TCanvas* Canvas() const { return paintCanvas_; }

    TNotifyEvent OnCreate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnActivate;
    TNotifyEvent OnPaint;
    TNotifyEvent OnResize;
    TNotifyEvent OnShow;
    TCloseEvent OnClose;
    TMouseWheelUpDownEvent OnMouseWheelUp;
    TMouseWheelUpDownEvent OnMouseWheelDown;

    bool SetProperty(const String& name, const TResourceValue& value) override;
    bool SetEvent(const String& name, const TEventHandler& handler) override;
    void Loaded() override;

    // Waits, a bounded time, until the X server holds a frameless form's
    // native window at the form's bounds: after a step the window may still
    // stand where it was. Returns at once when nothing is pending.
    void WaitUntilInPlace();

    // Raised by the native window.
    void NativeGeometryChanged(int left, int top, int width, int height);
    void NativeActivationChanged(bool active);
    void NativeCloseRequested();
    void NativePaint(QPainter& painter);
    void NativeWheel(int angleDelta, TShiftState shift, TPoint pos);

protected:
    void ApplyBounds() override;
    TForm* AsForm() override { return this; }

private:
    void RaiseNotifications(bool moved, bool resized);
    TPoint StandBeforeGrowing(const TRect& to);
    void RequestsDropped();
    void PlaceForShowing();
    int FrameWidth() const;
    int FrameHeight() const;

    String caption_;
    TFormStyle formStyle_ = fsNormal;
    TWindowState windowState_ = wsNormal;
    TRect normalBounds_;
    bool handleAllocated_ = false;
    bool applyingBounds_ = false;
    bool shownOnce_ = false;
    bool active_ = false;
    bool activatedOnce_ = false;
    bool activateWhenShown_ = false;
    int modalResult_ = mrNone;
    int wheelAccumulator_ = 0;
    HRGN region_ = 0;
    // What the program asked of the native window and the window manager
    // has not answered yet.
    GeometryRequests requests_;
    QEventLoop* modalLoop_ = nullptr;
    TCanvas* paintCanvas_ = nullptr;
    FormWidget* formWidget_;
    std::map<String, TEventHandler> handlers_;
};

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    // Creates the Qt application on the X display; it ends with the
    // application object, after the forms.
    void Initialize(int& argc, char** argv);
    String Title;
    // The program's icon, a resource path ("icons/<name>"); set with the
    // title, before the first form is created.
    String Icon;
    TForm* MainForm() const { return mainForm_; }

    // Creates a form owned by the application: the reference is set before
    // the constructor runs, OnCreate follows it, then the native window.
    template <typename T>
    void CreateForm(T*& reference);
    void Run();
    void Terminate();
    bool Terminated() const { return terminated_; }
    void Minimize();
    // The standard exception box; mrOk when OK closed it, mrCancel when Esc
    // or the close box dismissed it.
    int ShowException(const String& message);

    // Tests replace the modal box by a recorder.
    std::function<void(const String& boxText)> ExceptionBoxOverride;

private:
    friend class TForm;
    void FormCreated(TForm* form);
    void CloseOnSignal();
    void ApplyTitleAndIcon();
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    QApplication* qtApplication_ = nullptr;
};

extern TApplication* Application;


// --- templates -----------------------------------------------------------

template <typename Form, typename... Args>
void TForm::Publish(const String& name, void (Form::*method)(Args...))
{
    Form* self = static_cast<Form*>(this);
    std::function<void(Args...)> call = [self, method](Args... args) { (self->*method)(args...); };
    handlers_[name] = TEventHandler(call);
}

template <typename T>
T* TForm::Bind(const String& name)
{
    T* found = dynamic_cast<T*>(FindComponent(name));
    if (!found)
        throw EResourceError("Form " + Name + " has no component " + name + " of the expected class");
    return found;
}

template <typename T>
void TApplication::CreateForm(T*& reference)
{
    void* storage = ::operator new(sizeof(T));
    reference = static_cast<T*>(storage);
    try {
        new (storage) T(this);
    } catch (...) {
        reference = nullptr;
        ::operator delete(storage);
        throw;
    }
    FormCreated(reference);
}
