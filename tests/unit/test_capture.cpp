// Capturing the hole and saving it: the series rule, the forced extension,
// Cancel, failures, and the clipboard.
#include "test_capture_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <fstream>

using namespace capture_test;

namespace {

// One save through the file button and what must follow it. Names are in
// the test's folder; "" as typed name accepts the dialog's proposal.
struct Save {
    // typed is the name entered in the dialog. written is the file that must exist afterwards.
    // count and base are the expected Series() and SeriesBase(). proposal is the dialog's FileName
    // afterwards, which is the name offered by the next dialog.
    const char* typed;
    int type;               // 1 Jpeg, 2 Bitmap, 0 as shown
    const char* written;
    int count;
    const char* base;
    const char* proposal;
};

class SeriesTest : public CaptureFormTest {
protected:
    void Run(const std::vector<Save>& saves)
    {
        for (size_t i = 0; i < saves.size(); ++i) {
            const Save& save = saves[i];
            const std::vector<String> before = Files();
            // An empty String as the answer's name leaves the dialog's proposal in place, so
            // accepting it saves the proposed name.
            AnswerSaveDialog({*save.typed ? In(save.typed) : String(), save.type});
            form->FileBtnClick(form->FileBtn);
            const String step = "save " + std::to_string(i + 1);
            EXPECT_TRUE(Exists(save.written)) << step << ": " << save.written;
            // The folder gains exactly one file, unless the written name was already there and is
            // replaced.
            EXPECT_EQ(Files().size(), before.size() + (std::count(before.begin(), before.end(), save.written) ? 0 : 1))
                << step;
            EXPECT_EQ(form->CaptionLabel->Caption(), save.written) << step;
            EXPECT_EQ(form->Series(), save.count) << step;
            EXPECT_EQ(form->SeriesBase(), In(save.base)) << step;
            EXPECT_EQ(form->SaveDialog->FileName, In(save.proposal)) << step;
        }
    }
};

} // namespace

TEST_F(SeriesTest, SavingTheProposalAdvancesTheCountAndANewNameRestartsIt)
{
    // Saving shot.jpg proposes shot_00000. Accepting that writes shot_00000.jpg, moves the count
    // to 1, and keeps the base, so shot_00001 is proposed. Typing an unrelated name makes it the
    // new base with a count of 0.
    Run({{"shot.jpg", 1, "shot.jpg", 0, "shot.jpg", "shot_00000"},
         {"", 0, "shot_00000.jpg", 1, "shot.jpg", "shot_00001"},
         {"", 0, "shot_00001.jpg", 2, "shot.jpg", "shot_00002"},
         {"other.jpg", 0, "other.jpg", 0, "other.jpg", "other_00000"}});
}

TEST_F(SeriesTest, AChangeOfTypeRestartsTheSeries)
{
    Run({{"shot.jpg", 1, "shot.jpg", 0, "shot.jpg", "shot_00000"},
         {"", 0, "shot_00000.jpg", 1, "shot.jpg", "shot_00001"},
         {"", 0, "shot_00001.jpg", 2, "shot.jpg", "shot_00002"},
         {"", 2, "shot_00002.bmp", 0, "shot_00002.bmp", "shot_00002_00000"}});
}

TEST_F(SeriesTest, AFurtherDotInTheBaseLosesItsTailWhenTheProposalIsSaved)
{
    // The proposal a.b_00000 is saved as a.jpg, which then starts a series of its own at 0.
    Run({{"a.b.jpg", 1, "a.b.jpg", 0, "a.b.jpg", "a.b_00000"},
         {"", 0, "a.jpg", 0, "a.jpg", "a_00000"},
         {"", 0, "a_00000.jpg", 1, "a.jpg", "a_00001"}});
}

TEST_F(SeriesTest, ANameContainingTheBaseContinuesIt)
{
    // shotgun.jpg contains the base name shot, so it continues the series with a count of 1.
    // Typing shot.jpg again continues it to 2.
    Run({{"shot.jpg", 1, "shot.jpg", 0, "shot.jpg", "shot_00000"},
         {"shotgun.jpg", 0, "shotgun.jpg", 1, "shot.jpg", "shot_00001"},
         {"shot.jpg", 0, "shot.jpg", 2, "shot.jpg", "shot_00002"}});
}

TEST_F(SeriesTest, ANameDifferingOnlyInLetterCaseRestartsIt)
{
    // The base name is compared with letter case, so Shot.jpg starts a new series.
    Run({{"shot.jpg", 1, "shot.jpg", 0, "shot.jpg", "shot_00000"},
         {"Shot.jpg", 0, "Shot.jpg", 0, "Shot.jpg", "Shot_00000"}});
}

TEST_F(SeriesTest, TheTypeForcesTheExtension)
{
    // The chosen type sets the extension. With Jpeg, .jpeg becomes .jpg; with Bitmap, .png becomes
    // .bmp; a name with no extension gets the type's extension.
    Run({{"x.jpeg", 1, "x.jpg", 0, "x.jpg", "x_00000"},
         {"x.png", 2, "x.bmp", 0, "x.bmp", "x_00000"},
         {"y", 2, "y.bmp", 0, "y.bmp", "y_00000"},
         {"z", 1, "z.jpg", 0, "z.jpg", "z_00000"}});
}

TEST_F(CaptureFormTest, TheFirstDialogShowsTheJpegTypeAndNoName)
{
    QString name, type;
    // The third field makes the answer cancel the dialog once it has noted the name and type
    // shown. In the Cancel test, this is why nothing is written.
    AnswerSaveDialog({"", 0, true}, &name, &type);
    form->FileBtnClick(form->FileBtn);
    EXPECT_EQ(type, "Jpeg (*.jpg, *.jpeg)");
    EXPECT_EQ(name, "");
    EXPECT_EQ(form->SaveDialog->FilterIndex, 0);
}

TEST_F(CaptureFormTest, TheFileWrittenHoldsTheCaptureOfTheHole)
{
    AnswerSaveDialog({In("hole"), 2});
    form->FileBtnClick(nullptr);
    const TRect& hole = form->CurrentCaptureRect();
    // The capture is a 24-bit picture of exactly the hole's size. The file written is read back by
    // QImage and must have the same size.
    EXPECT_EQ(form->Capture()->Width(), hole.right - hole.left);
    EXPECT_EQ(form->Capture()->Height(), hole.bottom - hole.top);
    EXPECT_EQ(form->Capture()->PixelFormat(), pf24bit);
    QImage written(QString::fromStdString(In("hole.bmp")));
    EXPECT_EQ(written.width(), hole.right - hole.left);
    EXPECT_EQ(written.height(), hole.bottom - hole.top);
}

TEST_F(CaptureFormTest, CancelChangesNothingButTheCapture)
{
    AnswerSaveDialog({In("shot.jpg"), 2});
    form->FileBtnClick(nullptr);
    const String proposal = form->SaveDialog->FileName;
    // The mark tells whether the capture was taken again.
    MarkCapture();
    QString shown;
    AnswerSaveDialog({In("other"), 1, true}, &shown);
    form->FileBtnClick(nullptr);
    EXPECT_EQ(shown, "shot_00000");
    // Even a cancelled file command takes the capture again; nothing else changes.
    EXPECT_FALSE(CaptureMarked());
    EXPECT_EQ(form->SaveDialog->FileName, proposal);
    EXPECT_EQ(form->SaveDialog->FilterIndex, 2);
    EXPECT_EQ(form->Series(), 0);
    EXPECT_EQ(form->SeriesBase(), In("shot.bmp"));
    EXPECT_EQ(form->CaptionLabel->Caption(), "shot.bmp");
    EXPECT_EQ(Files(), std::vector<String>{"shot.bmp"});
}

TEST_F(CaptureFormTest, CountsPastFiveDigitsGetMoreDigits)
{
    // The frame's width and height less 35 and 115 give a 2 x 2 hole.
    form->SetBounds(0, 0, 37, 117); // a 2 x 2 hole keeps the saves quick
    form->SaveDialog->FilterIndex = 2;
    const String name = "/dev/shm/vistrel-count-" + std::to_string(getpid()); // in memory: 100001 saves
    for (int save = 0; save <= 100000; ++save) {
        form->SaveDialog->FileName = name;
        // FileName is reset to the bare name before each save. Because that name contains the
        // base, each save continues the series and replaces the same .bmp file, which is why only
        // one file is removed afterwards.
        form->TimerTimer(nullptr); // a save without the dialog
        if (save == 99999) {
            EXPECT_EQ(form->SaveDialog->FileName, name + "_99999");
        }
    }
    fs::remove(name + ".bmp");
    EXPECT_EQ(form->Series(), 100000);
    // Five digits is a minimum width, not a fixed one. Save 99999 proposes _99999, and the next
    // save proposes _100000.
    EXPECT_EQ(form->SaveDialog->FileName, name + "_100000");
}

TEST_F(CaptureFormTest, AFileThatCannotBeCreatedLeavesSeriesCaptionAndProposalAlone)
{
    AnswerSaveDialog({In("shot.jpg"), 1});
    form->FileBtnClick(nullptr);
    const String caption = form->CaptionLabel->Caption();
    const String failing = In("missing") + "/x.jpeg";
    AnswerSaveDialog({failing, 1});
    try {
        form->FileBtnClick(nullptr);
        ADD_FAILURE() << "no error";
    } catch (const EFCreateError& error) {
        // The error names the forced .jpg path, not the .jpeg name that was typed.
        EXPECT_EQ(error.Message, "Cannot create file " + In("missing") + "/x.jpg");
    }
    EXPECT_EQ(form->SaveDialog->FileName, In("missing") + "/x.jpg"); // the forced name
    EXPECT_EQ(form->CaptionLabel->Caption(), caption);
    EXPECT_EQ(form->Series(), 0);
    EXPECT_EQ(form->SeriesBase(), In("shot.jpg"));
    // The next file command proposes the forced name, with the folder that
    // is missing still in it.
    QString shown;
    AnswerSaveDialog({"", 0, true}, &shown);
    form->FileBtnClick(nullptr);
    // The dialog shows the kept proposal relative to the test folder.
    EXPECT_EQ(shown, "missing/x.jpg");
}

// The series' folder removed after a save: accepting the proposal must fail
// on that path, not write into some other folder.
TEST_F(CaptureFormTest, AProposalWhoseFolderHasGoneFailsOnItsOwnPath)
{
    fs::create_directories(dir / "out" / "gone");
    AnswerSaveDialog({In("out/gone/v"), 1});
    form->FileBtnClick(nullptr);
    ASSERT_EQ(form->SaveDialog->FileName, In("out/gone/v_00000"));
    fs::remove_all(dir / "out" / "gone");
    // Both attempts must fail on the same path: a failed save leaves the proposal unchanged for
    // the next try.
    for (const char* expected : {"out/gone/v_00000.jpg", "out/gone/v_00000.jpg"}) {
        AnswerSaveDialog({"", 0});
        try {
            form->FileBtnClick(nullptr);
            ADD_FAILURE() << "no error";
        } catch (const EFCreateError& error) {
            EXPECT_EQ(error.Message, "Cannot create file " + In(expected));
        }
    }
    // The folder out remains, and it stays empty.
    EXPECT_EQ(Files(), std::vector<String>{"out"});
    EXPECT_TRUE(fs::is_empty(dir / "out"));
}

// Names longer than the file system takes: the dialog returns them and the
// write reports the file it cannot create.
TEST_F(CaptureFormTest, ANameLongerThanTheFileSystemAllowsGivesTheCannotCreateError)
{
    String korean;
    for (int i = 0; i < 100; ++i)
        korean += "가"; // 300 bytes, 100 characters
    const struct {
        const char* what;
        String typed;
        String written;
    } cases[] = {
        {"300 letters", String(300, 'a'), String(300, 'a') + ".jpg"},
        {"300 letters with an extension", String(300, 'b') + ".jpg", String(300, 'b') + ".jpg"},
        {"100 Korean characters", korean, korean + ".jpg"},
        {"a folder part too long", String(260, 'c') + "/x", String(260, 'c') + "/x.jpg"},
    };
    for (const auto& c : cases) {
        AnswerSaveDialog({In(c.typed), 1});
        // A dialog that refuses the name without a word is still open then.
        auto* watchdog = new QTimer(&PendingAnswers());
        watchdog->setSingleShot(true);
        QObject::connect(watchdog, &QTimer::timeout, [what = c.what] {
            if (auto* open = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                ADD_FAILURE() << what << ": the dialog stayed open";
                open->reject();
            }
        });
        watchdog->start(3000);
        try {
            form->FileBtnClick(nullptr);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const EFCreateError& error) {
            EXPECT_EQ(error.Message, "Cannot create file " + In(c.written)) << c.what;
        }
        // None of the too-long names may leave a file behind.
        EXPECT_TRUE(Files().empty()) << c.what;
        delete watchdog;
    }
}

// The forced extension must not replace a file behind the user's back: the
// dialog asks about the file that is written, as it asks about the name typed.
TEST_F(CaptureFormTest, AnExistingFileOfTheForcedNameIsAskedAboutBeforeItIsReplaced)
{
    // Every question gets the same answer. The written flag holds when the file of the forced name
    // exists and is not the 3-byte "old" placeholder.
    const struct {
        const char* what;
        std::vector<String> existing;
        const char* typed;
        int type;
        bool replace;                  // the answer to every question
        std::vector<String> questions; // the files asked about, in order
        const char* forced;
        bool written;                  // the file of the forced name is new
    } cases[] = {
        {"forced name exists, No", {"x.jpg"}, "x.bmp", 1, false, {"x.jpg"}, "x.jpg", false},
        {"forced name exists, Yes", {"x.jpg"}, "x.bmp", 1, true, {"x.jpg"}, "x.jpg", true},
        {"Bitmap type, forced name exists", {"y.bmp"}, "y.png", 2, true, {"y.bmp"}, "y.bmp", true},
        {"forced name is the name typed", {"x.jpg"}, "x.jpg", 1, true, {"x.jpg"}, "x.jpg", true},
        {"only the name typed exists", {"x.bmp"}, "x.bmp", 1, true, {"x.bmp"}, "x.jpg", true},
        {"both exist", {"x.bmp", "x.jpg"}, "x.bmp", 1, true, {"x.jpg", "x.bmp"}, "x.jpg", true},
        {"neither exists", {}, "x.bmp", 1, true, {}, "x.jpg", true},
    };
    for (const auto& c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const String& name : c.existing)
            std::ofstream(dir / name) << "old";
        std::vector<String> asked;
        AnswerNext<QFileDialog>([&, c](QFileDialog* dialog) {
            dialog->findChild<QComboBox*>("fileTypeCombo")->setCurrentIndex(c.type - 1);
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(In(c.typed)));
            AnswerReplaceQuestions(dialog, c.replace,
                                   [&asked](const QString& text) { asked.push_back(text.toStdString()); });
            static_cast<QDialog*>(dialog)->accept();
            if (dialog->isVisible()) // No keeps the dialog open; the user then cancels
                dialog->reject();
        });
        form->FileBtnClick(nullptr);
        std::vector<String> expected;
        for (const String& name : c.questions)
            expected.push_back(name + " already exists.\nDo you want to replace it?");
        EXPECT_EQ(asked, expected) << c.what;
        EXPECT_EQ(Exists(c.forced) && fs::file_size(dir / c.forced) != 3, c.written) << c.what;
        // Answers left unused in a case, such as those for a question never asked, are dropped
        // before the next case sets up its own.
        DropPendingAnswers();
    }
}

TEST_F(CaptureFormTest, TheReplaceQuestionShowsANameThatLooksLikeMarkupAsTyped)
{
    const struct {
        const char* what;
        const char* typed;
        int type;
    } cases[] = {
        {"the name typed", "<h1>x<h1>.jpg", 1},
        {"the forced name", "<h1>x<h1>.bmp", 1},
    };
    // Both cases end up asking about the same .jpg file: once because it was typed, once because
    // the type forces the extension. No is answered so the dialog can be closed.
    for (const auto& c : cases) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "<h1>x<h1>.jpg") << "old";
        QString text;
        Qt::TextFormat format = Qt::AutoText;
        AnswerNext<QFileDialog>([&, c](QFileDialog* dialog) {
            dialog->findChild<QComboBox*>("fileTypeCombo")->setCurrentIndex(c.type - 1);
            dialog->findChild<QLineEdit*>("fileNameEdit")->setText(QString::fromStdString(In(c.typed)));
            AnswerNext<QMessageBox>([&](QMessageBox* box) {
                text = box->text();
                format = box->textFormat();
                box->button(QMessageBox::No)->click();
            });
            static_cast<QDialog*>(dialog)->accept();
            if (dialog->isVisible())
                dialog->reject();
        });
        form->FileBtnClick(nullptr);
        EXPECT_EQ(text, "<h1>x<h1>.jpg already exists.\nDo you want to replace it?") << c.what;
        // The question must show the name as plain text, not let the message box interpret it as
        // markup.
        EXPECT_EQ(format, Qt::PlainText) << c.what;
        DropPendingAnswers();
    }
}

TEST_F(CaptureFormTest, TheClipboardGetsTheCaptureAndNothingElseChanges)
{
    QGuiApplication::clipboard()->clear();
    MarkCapture();
    form->ClipBtnClick(form->ClipBtn);
    EXPECT_FALSE(CaptureMarked());
    const QImage pasted = QGuiApplication::clipboard()->image();
    const TRect& hole = form->CurrentCaptureRect();
    ASSERT_EQ(pasted.size(), QSize(hole.right - hole.left, hole.bottom - hole.top));
    const TBitmap* capture = form->Capture();
    // Every 37th row and 41st column are sampled. The capture's blue, green, red bytes must equal
    // the clipboard pixel's red, green, blue.
    for (int y = 0; y < capture->Height(); y += 37)
        for (int x = 0; x < capture->Width(); x += 41) {
            const uint8_t* bgr = capture->ScanLine(y) + x * 3;
            EXPECT_EQ(pasted.pixel(x, y), qRgb(bgr[2], bgr[1], bgr[0]));
        }
    // Copying to the clipboard leaves the series base, the proposal and the folder untouched.
    EXPECT_TRUE(form->SeriesBase().empty());
    EXPECT_TRUE(form->SaveDialog->FileName.empty());
    EXPECT_TRUE(Files().empty());
}
