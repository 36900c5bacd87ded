// Continuous capture: starting and stopping, the files of each tick, failing
// ticks, and the information box that asks before a run.
#include "test_capture_fixture.h"

#include <QEventLoop>
#include <QImage>
#include <QKeyEvent>

using namespace capture_test;

namespace {

// Non-ASCII, so comparing it with the box text also checks that it survives the round trip through
// std::string and QString unchanged.
const QString question = QString::fromUtf8("연속 캡쳐를 시작 하시겠습니까?");

// Spins the event loop, timers included, for a while.
void RunEventsFor(int milliseconds)
{
    // A nested loop runs the form's Timer and any pending AnswerNext polls, then returns once the
    // single shot quits it.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Ticks are mostly driven by hand through Tick. The one-second interval set below keeps the real
// timer out of the short modal dialogs, except in tests that lower it themselves.
class ContinuousTest : public CaptureFormTest {
protected:
    void SetUp() override
    {
        CaptureFormTest::SetUp();
        AboutForm->ContinueTime->SetValue(1000);
    }
    // The button clicked, the save dialog answered, the question answered.
    void Start(const SaveAnswer& save, const QString& confirm = "OK")
    {
        AnswerSaveDialog(save);
        if (!save.cancel)
            AnswerMessageBox(confirm);
        form->ContBtnClick(form->ContBtn);
    }
    // Calls the timer handler directly, so the tick runs synchronously and its effects can be
    // checked right after.
    void Tick() { form->TimerTimer(form->Timer); }

    // written is the file expected in the scratch folder after the tick, count is Series()
    // afterwards, and proposal is the name the save dialog then offers, without an extension.
    struct TickResult {
        const char* written;
        int count;
        const char* proposal;
    };
    void ExpectTicks(const std::vector<TickResult>& ticks)
    {
        for (size_t i = 0; i < ticks.size(); ++i) {
            const String step = "tick " + std::to_string(i + 1);
            Tick();
            EXPECT_TRUE(Exists(ticks[i].written)) << step << ": " << ticks[i].written;
            // The caption shows only the file name of the last file written, without its folder.
            EXPECT_EQ(form->CaptionLabel->Caption(), fs::path(ticks[i].written).filename()) << step;
            EXPECT_EQ(form->Series(), ticks[i].count) << step;
            EXPECT_EQ(form->SaveDialog->FileName, In(ticks[i].proposal)) << step;
        }
    }
};

} // namespace

TEST_F(ContinuousTest, AStartFromNothingWritesTheChosenNameThenTheSeries)
{
    // Type 1 selects filter index 0 in the dialog (answer.type - 1). The first tick writes the
    // chosen name as is, with Series 0, and every later tick writes the proposal and moves the
    // count to the next number.
    Start({In("run"), 1});
    ASSERT_TRUE(form->Timer->Enabled());
    EXPECT_EQ(form->Timer->Interval(), 1000);
    EXPECT_TRUE(Files().empty()); // the capture taken at the start is never written
    ExpectTicks({{"run.jpg", 0, "run_00000"}, {"run_00000.jpg", 1, "run_00001"}, {"run_00001.jpg", 2, "run_00002"}});
    EXPECT_EQ(form->SeriesBase(), In("run.jpg"));
    EXPECT_EQ(Files(), (std::vector<String>{"run.jpg", "run_00000.jpg", "run_00001.jpg"}));
}

TEST_F(ContinuousTest, ARunAcceptingTheProposalContinuesAnExistingSeries)
{
    // Three single saves through the save button. "shot.jpg" is typed first, then the proposal is
    // accepted twice, writing shot_00000 and shot_00001, so the dialog ends up offering
    // shot_00002.
    for (const char* typed : {"shot.jpg", "", ""}) {
        AnswerSaveDialog({*typed ? In(typed) : String(), 1});
        form->FileBtnClick(nullptr);
    }
    ASSERT_EQ(form->SaveDialog->FileName, In("shot_00002"));
    // An empty name and type 0 keep the dialog's proposal and type, so the run continues the
    // existing series at 00002 instead of restarting it.
    Start({"", 0});
    ExpectTicks({{"shot_00002.jpg", 3, "shot_00003"}, {"shot_00003.jpg", 4, "shot_00004"},
                 {"shot_00004.jpg", 5, "shot_00005"}});
}

TEST_F(ContinuousTest, ANewNameRestartsAnExistingSeriesAtTheFirstTick)
{
    AnswerSaveDialog({In("shot.jpg"), 1});
    form->FileBtnClick(nullptr);
    // A typed name that differs from the proposal becomes the new series base, so numbering starts
    // again from "run.jpg".
    Start({In("run"), 0});
    ExpectTicks({{"run.jpg", 0, "run_00000"}, {"run_00000.jpg", 1, "run_00001"}});
    EXPECT_EQ(form->SeriesBase(), In("run.jpg"));
}

TEST_F(ContinuousTest, AFurtherDotInTheChosenNameRestartsTheSeriesAtTheSecondTick)
{
    // The first tick writes "a.b.jpg" and proposes "a.b_00000". Adding ".jpg" to that proposal
    // cuts at its last dot, so the second tick writes "a.jpg", which becomes a new base with count
    // 0.
    Start({In("a.b.jpg"), 1});
    ExpectTicks({{"a.b.jpg", 0, "a.b_00000"}, {"a.jpg", 0, "a_00000"}, {"a_00000.jpg", 1, "a_00001"},
                 {"a_00001.jpg", 2, "a_00002"}});
}

TEST_F(ContinuousTest, TypeBitmapMakesEveryTickABmp)
{
    // Type 2 picks the second filter, the bitmap type, and each tick keeps that extension.
    Start({In("run"), 2});
    ExpectTicks({{"run.bmp", 0, "run_00000"}, {"run_00000.bmp", 1, "run_00001"}});
    EXPECT_EQ(Files(), (std::vector<String>{"run.bmp", "run_00000.bmp"}));
}

TEST_F(ContinuousTest, AStopCapturesNothingAndAsksNothing)
{
    Start({In("run"), 1});
    Tick();
    // Marks the capture after the tick, so any capture taken by the stop would show as an unmarked
    // bitmap.
    MarkCapture();
    bool asked = false;
    // Catches any modal widget at all, so the flag stays false only if stopping opens nothing.
    AnswerNext<QWidget>([&](QWidget* dialog) {
        asked = true;
        dialog->close();
    });
    form->ContBtnClick(nullptr);
    // Gives the poll one chance to fire in case the stop left a dialog up.
    QApplication::processEvents();
    EXPECT_FALSE(form->Timer->Enabled());
    EXPECT_FALSE(asked);
    // The unused poll is dropped so that it cannot answer the save dialog of the next start.
    DropPendingAnswers();
    EXPECT_TRUE(CaptureMarked());
    EXPECT_EQ(Files(), std::vector<String>{"run.jpg"});
    // Everything stays as the last tick left it: a new start offers the next number.
    QString shown;
    AnswerSaveDialog({"", 0}, &shown);
    AnswerMessageBox("OK");
    form->ContBtnClick(nullptr);
    // The proposal left by the last tick before the stop is unchanged.
    EXPECT_EQ(shown, "run_00000");
    EXPECT_TRUE(form->Timer->Enabled());
}

TEST_F(ContinuousTest, CancelInEitherDialogStartsNothing)
{
    struct Case {
        bool cancelSave;
        QString confirm; // "" closes the box with its close box
    } cases[] = {{true, "OK"}, {false, "Cancel"}, {false, ""}};
    for (const Case& c : cases) {
        MarkCapture();
        Start({In("run"), 2, c.cancelSave}, c.confirm);
        EXPECT_FALSE(form->Timer->Enabled());
        EXPECT_FALSE(CaptureMarked()); // the start captured, but wrote nothing
        EXPECT_TRUE(Files().empty());
        // Any poll not consumed in this case would otherwise answer a dialog of the next one.
        DropPendingAnswers();
    }
    // A cancelled confirmation keeps the name and type chosen in the dialog.
    EXPECT_EQ(form->SaveDialog->FileName, In("run.bmp"));
    // Filter index 2 is the type 2 chosen in each case.
    EXPECT_EQ(form->SaveDialog->FilterIndex, 2);
}

TEST_F(ContinuousTest, TheIntervalIsReadOnlyAtAStart)
{
    // The interval is read from ContinueTime once per start: 200 stays through a later change and
    // through a stop, and only the next start picks up 500.
    AboutForm->ContinueTime->SetValue(200);
    Start({In("run"), 1});
    AboutForm->ContinueTime->SetValue(500);
    EXPECT_EQ(form->Timer->Interval(), 200);
    form->ContBtnClick(nullptr);
    EXPECT_EQ(form->Timer->Interval(), 200);
    Start({"", 0});
    EXPECT_EQ(form->Timer->Interval(), 500);
}

TEST_F(ContinuousTest, ATickThatCannotWriteKeepsTheTimerAndTheNextTickTriesTheSameFile)
{
    // The subfolder exists for the first tick only; removing it makes the following writes fail.
    fs::create_directories(dir / "sub");
    Start({In("sub/run"), 1});
    ExpectTicks({{"sub/run.jpg", 0, "sub/run_00000"}});
    fs::remove_all(dir / "sub");
    std::vector<String> boxes;
    auto previous = Application->ExceptionBoxOverride;
    // The override records each error text and returns as an OK on the box would.
    Application->ExceptionBoxOverride = [&](const String& text) { boxes.push_back(text); }; // OK on each
    Tick();
    Tick();
    Application->ExceptionBoxOverride = previous;
    // Both failures name the same file because a failed tick advances neither the name nor the
    // count.
    EXPECT_EQ(boxes, std::vector<String>(2, "Cannot create file " + In("sub/run_00000.jpg") + "."));
    EXPECT_TRUE(form->Timer->Enabled());
    // While failing, the dialog keeps the full name including its extension, and Series stays 0.
    EXPECT_EQ(form->SaveDialog->FileName, In("sub/run_00000.jpg"));
    EXPECT_EQ(form->Series(), 0);
    // With the folder back, the retried name succeeds and numbering continues from 00000.
    fs::create_directories(dir / "sub");
    ExpectTicks({{"sub/run_00000.jpg", 1, "sub/run_00001"}, {"sub/run_00001.jpg", 2, "sub/run_00002"}});
}

// Ticks that fall due while an earlier tick's error box is open are dropped:
// one box at a time, and the run goes on once it is closed.
TEST_F(ContinuousTest, ErrorBoxesOfFailingTicksNeverPileUp)
{
    // At 30 ms, several ticks fall due during each 150 ms box.
    AboutForm->ContinueTime->SetValue(30);
    Start({In("missing/run"), 1});
    int boxes = 0, open = 0, mostOpen = 0;
    auto previous = Application->ExceptionBoxOverride;
    Application->ExceptionBoxOverride = [&](const String&) {
        ++boxes;
        mostOpen = std::max(mostOpen, ++open);
        // The nested loop lets the timer fire while the box is "open". A tick entered then would
        // raise open to 2.
        RunEventsFor(150); // the user reads the box; the timer keeps running
        --open;
    };
    // About 700 / 150, or roughly 4 to 5 boxes, fit into the run; the bounds of 2 to 6 leave room
    // for timing.
    RunEventsFor(700);
    Application->ExceptionBoxOverride = previous;
    EXPECT_TRUE(form->Timer->Enabled());
    EXPECT_EQ(mostOpen, 1);
    EXPECT_GE(boxes, 2);
    EXPECT_LE(boxes, 6);
}

// The real box of a failing tick: OK keeps the run for the next tick to try
// the same file again; Esc and the close box stop it.
TEST_F(ContinuousTest, EscOrTheCloseBoxOnATicksErrorStopsTheRun)
{
    const struct {
        const char* what;
        std::function<void(QMessageBox*)> answer;
        bool running;
    } cases[] = {
        {"OK", [](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); }, true},
        {"Enter",
         [](QMessageBox* box) {
             QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
             QApplication::sendEvent(box, &enter);
         },
         true},
        {"Esc",
         [](QMessageBox* box) {
             QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(box, &esc);
         },
         false},
        {"the close box", [](QMessageBox* box) { box->close(); }, false},
    };
    auto previous = Application->ExceptionBoxOverride;
    // A null override makes the failing tick show the real QMessageBox, which the poll then
    // answers.
    Application->ExceptionBoxOverride = nullptr;
    for (const auto& c : cases) {
        Start({In("missing/run"), 1});
        ASSERT_TRUE(form->Timer->Enabled()) << c.what;
        QString text;
        AnswerNext<QMessageBox>([&](QMessageBox* box) {
            text = box->text();
            c.answer(box);
        });
        // The tick blocks in the modal error box until the poll has read its text and answered it.
        Tick();
        EXPECT_EQ(text.toStdString(), "Cannot create file " + In("missing/run.jpg") + ".") << c.what;
        EXPECT_EQ(form->Timer->Enabled(), c.running) << c.what;
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << c.what;
        // Neither answer advances the name past the file that failed.
        EXPECT_EQ(form->SaveDialog->FileName, In("missing/run.jpg")) << c.what;
        // The timer is stopped so it cannot tick during the next case's Start.
        form->Timer->SetEnabled(false);
    }
    Application->ExceptionBoxOverride = previous;
    EXPECT_TRUE(Files().empty());
}

// F2 while a run goes on: ticks during the dialog capture on their own, the
// single save writes the picture taken when F2 was pressed. The frame is
// resized meanwhile, so the ticks' pictures have another size.
TEST_F(ContinuousTest, ASingleSaveDuringARunWritesTheCaptureOfItsCommand)
{
    AboutForm->ContinueTime->SetValue(30);
    // The 100 x 100 hole fixes the size of the picture taken when the single save begins.
    form->SetBounds(0, 0, 135, 215); // a 100 x 100 hole
    Start({In("run"), 2});
    size_t ticksMeanwhile = 0;
    AnswerNext<QFileDialog>([&](QFileDialog* dialog) {
        form->SetBounds(0, 0, 235, 315); // a 200 x 200 hole
        const size_t before = Files().size();
        // At 30 ms, 300 ms nominally allows about ten ticks, and at least three are expected.
        RunEventsFor(300);
        ticksMeanwhile = Files().size() - before;
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(In("single")));
        static_cast<QDialog*>(dialog)->accept();
    });
    form->FileBtnClick(nullptr);
    form->Timer->SetEnabled(false);
    EXPECT_GE(ticksMeanwhile, 3u);
    EXPECT_EQ(QImage(QString::fromStdString(In("single.bmp"))).size(), QSize(100, 100));
    EXPECT_EQ(QImage(QString::fromStdString(In("run_00000.bmp"))).size(), QSize(200, 200));
    // After the dialog, the form's capture is still the 100 x 100 one taken by the command, not a
    // tick's.
    EXPECT_EQ(form->Capture()->Width(), 100);
}

TEST_F(ContinuousTest, TicksGoOnWhileTheSaveDialogIsOpen)
{
    AboutForm->ContinueTime->SetValue(30);
    Start({In("run"), 1});
    size_t writtenMeanwhile = 0;
    AnswerNext<QFileDialog>([&](QFileDialog* dialog) {
        // Spinning here runs ticks while the dialog is modal. Rejecting it afterwards must leave
        // the run going.
        RunEventsFor(400);
        writtenMeanwhile = Files().size();
        dialog->reject();
    });
    form->FileBtnClick(nullptr);
    EXPECT_GE(writtenMeanwhile, 3u);
    EXPECT_TRUE(form->Timer->Enabled());
}

// --- the information box -------------------------------------------------------

TEST(InformationBox, OkCancelEscAndTheCloseBox)
{
    // MessageDlg with an information type and OK and Cancel buttons. Only the default button (OK)
    // yields mrOk, while Cancel, Esc and the close box all yield mrCancel. Each case also records
    // how the box looks.
    struct Case {
        std::function<void(QMessageBox*)> answer;
        int result;
    } cases[] = {
        {[](QMessageBox* box) { box->defaultButton()->click(); }, mrOk},
        {[](QMessageBox* box) {
             for (QAbstractButton* b : box->buttons())
                 if (b->text() == "Cancel")
                     b->click();
         },
         mrCancel},
        {[](QMessageBox* box) {
             QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
             QApplication::sendEvent(box, &esc);
         },
         mrCancel},
        {[](QMessageBox* box) { box->close(); }, mrCancel},
    };
    for (const Case& c : cases) {
        QString title, text, defaultText;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        Qt::TextFormat format = Qt::AutoText;
        QStringList buttons;
        AnswerNext<QMessageBox>([&](QMessageBox* box) {
            title = box->windowTitle();
            text = box->text();
            format = box->textFormat();
            icon = box->icon();
            defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
            for (QAbstractButton* b : box->buttons())
                buttons << b->text();
            c.answer(box);
        });
        // MessageDlg blocks in the modal box until the poll has recorded it and answered.
        EXPECT_EQ(MessageDlg(question.toStdString(), mtInformation, mbOK | mbCancel, 0), c.result);
        EXPECT_EQ(title, "Information");
        EXPECT_EQ(text, question);
        // Plain text, so the question is shown literally rather than interpreted as markup.
        EXPECT_EQ(format, Qt::PlainText);
        EXPECT_EQ(icon, QMessageBox::Information);
        EXPECT_EQ(defaultText, "OK");
        EXPECT_EQ(buttons, (QStringList{"OK", "Cancel"}));
    }
}
