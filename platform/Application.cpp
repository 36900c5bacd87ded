// The application object: the Qt application it owns, the forms it creates,
// the message loop and the standard exception box.
#include "Forms.h"

#include "FormResource.h"
#include "Gdi.h"
#include "Signals.h"
#include "qt/QtGlue.h"
#include "backend/X11.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>
#include <cstdio>

TApplication* Application = nullptr;

namespace {
QtMessageHandler previousMessageHandler = nullptr;

// The web engine asks for a shared OpenGL context as Qt starts, and without
// OpenGL (see PrepareDisplay) Qt warns that it cannot make one. The web view
// draws in software and needs none, so that warning says nothing to the user.
void DropNoOpenGLWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.contains("Cannot create platform OpenGL context"))
        return;
    previousMessageHandler(type, context, message);
}

// Qt's own dialogs (save, print, message boxes) speak the user's language,
// as in any Qt program; without a catalogue for it they stay English.
void LoadQtTranslations()
{
    auto* translator = new QTranslator(qApp);
    if (translator->load(QLocale::system(), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}
} // namespace

TApplication::TApplication() : TComponent(nullptr)
{
    Application = this;
    RegisterStandardClasses();
    HandleExceptionMessage = [](const String& message) { Application->ShowException(message); };
    // A capture right after a step must not catch a window still on its way.
    BeforeScreenRead = [] {
        for (TComponent* component : Application->Components())
            if (auto* form = dynamic_cast<TForm*>(component))
                form->WaitUntilInPlace();
    };
}

TApplication::~TApplication()
{
    while (!Components().empty())
        Free(Components().back());
    // Qt goes after the forms, which stops the web engine's threads before
    // the process ends.
    delete qtApplication_;
    HandleExceptionMessage = nullptr;
    BeforeScreenRead = nullptr;
    Application = nullptr;
}

void TApplication::Initialize(int& argc, char** argv)
{
    if (qApp)
        return;
    previousMessageHandler = qInstallMessageHandler(DropNoOpenGLWarning);
    qtApplication_ = new QApplication(argc, argv);
    qInstallMessageHandler(previousMessageHandler);
    QApplication::setQuitOnLastWindowClosed(false);
    RouteKeysThroughForms();
    LoadQtTranslations();
}

void TApplication::FormCreated(TForm* form)
{
    if (!mainForm_) {
        mainForm_ = form;
        ApplyTitleAndIcon();
    }
    form->DoCreate();
    form->CreateHandle();
    if (form == mainForm_)
        form->SetCaption(form->Caption());
}

// The title names the program's windows to the window manager (their class)
// before the first of them exists; the icon stands in its taskbar entry and
// window list.
void TApplication::ApplyTitleAndIcon()
{
    if (!qApp)
        return;
    if (!Title.empty())
        QApplication::setApplicationName(QString::fromStdString(Title));
    if (!Icon.empty())
        QApplication::setWindowIcon(QIcon(QString::fromStdString(":/" + Icon)));
}

void TApplication::Run()
{
    if (!mainForm_ || terminated_)
        return;
    CallOnCloseSignals([this] { CloseOnSignal(); });
    // Asked to end while the windows were being made: none of them shows.
    if (CloseSignalNoted()) {
        Terminate();
        return;
    }
    mainForm_->ActivateWhenShown();
    mainForm_->Show();
    WidgetOf(mainForm_)->activateWindow();
    if (!terminated_)
        qApp->exec();
}

// A signal asks the program to end and cannot be refused: the main form is
// closed as by its close box, and whatever the close handler raises (say,
// settings that cannot be written) is told on standard error, not in a box
// that nobody may be there to answer. A main form not yet activated has
// taken up nothing of its settings, so it is not closed: what its close
// handler stores would be the bounds it was made with.
void TApplication::CloseOnSignal()
{
    if (!mainForm_ || terminated_)
        return;
    if (!mainForm_->ActivatedOnce()) {
        Terminate();
        return;
    }
    String failure;
    bool failed = false;
    try {
        mainForm_->Close();
    } catch (const Exception& error) {
        failed = true;
        failure = error.Message;
    } catch (...) {
        failed = true;
    }
    if (failed) {
        std::fprintf(stderr, "%s: %s\n", Title.c_str(), EscapedControls(ExceptionBoxText(failure)).c_str());
        std::fflush(stderr);
    }
    Terminate();
}

void TApplication::Minimize()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && !x11::Iconify(window))
            window->showMinimized();
}

QWidget* DialogParent()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    TForm* main = Application ? Application->MainForm() : nullptr;
    return main ? WidgetOf(main) : nullptr;
}

namespace {
// The standard box, telling OK apart from Esc and the close box, which
// dismiss it.
class ExceptionBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    bool Dismissed() const { return dismissed_; }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Cancel))
            dismissed_ = true;
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override
    {
        if (!clickedButton())
            dismissed_ = true;
        QMessageBox::closeEvent(event);
    }

private:
    bool dismissed_ = false;
};
} // namespace

int TApplication::ShowException(const String& message)
{
    const String text = ExceptionBoxText(message);
    std::fprintf(stderr, "%s: error box: %s\n", Title.c_str(), EscapedControls(text).c_str());
    std::fflush(stderr);
    if (ExceptionBoxOverride) {
        ExceptionBoxOverride(text);
        return mrOk;
    }
    // Once the application is ending no box is shown: the message above is all.
    if (terminated_)
        return mrCancel;
    ExceptionBox box(QMessageBox::Critical, QString::fromStdString(Title), QString::fromStdString(text),
                     QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText); // a name may look like markup
    box.exec();
    return box.Dismissed() ? mrCancel : mrOk;
}
