// Shared by the capture and continuous-capture tests: a capture window of
// its own, a scratch folder, and answers for the modal dialogs it opens.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <unistd.h>

#include "About.h"
#include "main.h"

namespace capture_test {

namespace fs = std::filesystem;

// Owns the answers still waiting for their dialog; a test drops them at its end.
inline QObject& PendingAnswers()
{
    static QObject pending;
    return pending;
}

inline void DropPendingAnswers()
{
    const QObjectList polls = PendingAnswers().children();
    qDeleteAll(polls);
}

// Runs `answer` on the next modal dialog of class Dialog once it is shown.
template <typename Dialog>
void AnswerNext(std::function<void(Dialog*)> answer)
{
    auto* poll = new QTimer(&PendingAnswers());
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll->stop();
        poll->deleteLater();
        answer(dialog);
    });
    poll->start();
}

// What a user does in the save dialog: types a name (empty keeps the name it
// proposes), picks a type (0 keeps the one shown) and presses Save; or
// cancels it.
struct SaveAnswer {
    String typed;
    int type = 0;
    bool cancel = false;
};

// Answers every question the save dialog asks about replacing a file, Yes
// or No, and tells each question's text. Lives as long as the dialog.
inline void AnswerReplaceQuestions(QFileDialog* dialog, bool replace, std::function<void(const QString&)> asked)
{
    auto* poll = new QTimer(dialog);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [replace, asked] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !box->button(QMessageBox::Yes))
            return;
        asked(box->text());
        box->button(replace ? QMessageBox::Yes : QMessageBox::No)->click();
    });
    poll->start();
}

// Answers Yes when the save dialog asks about replacing a file; counts the
// questions.
inline void ConfirmOverwrites(QFileDialog* dialog, int* asked)
{
    AnswerReplaceQuestions(dialog, true, [asked](const QString&) {
        if (asked)
            ++*asked;
    });
}

inline void AnswerSaveDialog(const SaveAnswer& answer, QString* shownName = nullptr, QString* shownType = nullptr,
                             int* overwriteQuestions = nullptr)
{
    AnswerNext<QFileDialog>([=](QFileDialog* dialog) {
        auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        if (shownName)
            *shownName = name->text();
        if (shownType)
            *shownType = types->currentText();
        if (answer.cancel) {
            dialog->reject();
            return;
        }
        if (answer.type > 0)
            types->setCurrentIndex(answer.type - 1);
        if (!answer.typed.empty())
            name->setText(QString::fromStdString(answer.typed));
        ConfirmOverwrites(dialog, overwriteQuestions);
        static_cast<QDialog*>(dialog)->accept(); // as the Save button does
    });
}

// Presses a button of the next message box by its text ("OK", "Cancel"), or
// closes the box with its close box when the text is empty.
inline void AnswerMessageBox(const QString& button, QString* shownText = nullptr, QString* shownTitle = nullptr)
{
    AnswerNext<QMessageBox>([=](QMessageBox* box) {
        if (shownText)
            *shownText = box->text();
        if (shownTitle)
            *shownTitle = box->windowTitle();
        if (button.isEmpty()) {
            box->close();
            return;
        }
        for (QAbstractButton* candidate : box->buttons())
            if (candidate->text() == button) {
                candidate->click();
                return;
            }
        ADD_FAILURE() << "no button " << button.toStdString();
        box->close();
    });
}

class CaptureFormTest : public testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("vistrel-" + String(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        AboutForm = new TAboutForm(Application);
        form = new TMainForm(Application);
        form->DoCreate();
        form->CreateHandle();
    }
    void TearDown() override
    {
        DropPendingAnswers();
        form->Timer->SetEnabled(false);
        Free(form);
        Free(AboutForm);
        AboutForm = nullptr;
        fs::remove_all(dir);
    }
    String In(const String& name) const { return (dir / name).string(); }
    bool Exists(const String& name) const { return fs::exists(dir / name); }
    // The files in the scratch folder, by name.
    std::vector<String> Files() const
    {
        std::vector<String> names;
        for (const auto& entry : fs::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // A pixel no capture of the screen under the offscreen platform gives,
    // to tell whether a capture has happened since.
    void MarkCapture()
    {
        TBitmap* capture = form->Capture();
        capture->SetWidth(4);
        capture->SetHeight(4);
        capture->ScanLine(0)[0] = 77;
    }
    bool CaptureMarked() const
    {
        TBitmap* capture = form->Capture();
        return capture->Width() == 4 && capture->ScanLine(0)[0] == 77;
    }

    fs::path dir;
    TMainForm* form = nullptr;
};

} // namespace capture_test
