// The tip line: rotation through the eleven tips with the next index kept in
// the settings file, hiding it with a click, and the help and about pages.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <unistd.h>

#include "About.h"
#include "HelpUnit.h"
#include "main.h"
#include "qt/QtGlue.h"

namespace {

namespace fs = std::filesystem;

const char* const kTips[] = {
    "Ctrl + C 입력시 캡쳐된 이미지가 클립보드에 저장됩니다.",
    "F3 키로 연속 캡쳐가 가능합니다.",
    "좌측 하단의 좌표 클릭시 위치 및 크기 입력이 가능합니다.",
    "키보드 방향키를 이용해 위치 이동이 가능합니다.",
    "Shift + 방향키로 정밀 크기 조정이 가능합니다.",
    "F2키로 캡쳐 후 파일로 저장이 가능합니다.",
    "연속 캡쳐를 멈추고 싶을때는 ESC키를 입력하세요",
    "Tip클릭시 도움말이 사라집니다.",
    "동영상 캡쳐를 위해서는 하드웨어 가속기능을 꺼야 합니다.",
    "F5키를 이용해 확대 기능을 사용할 수 있습니다.",
    "확대 상태에서 마우스 스크롤을 하면 확대 배율이 변합니다.",
};
constexpr int kTipCount = 11;
// Nothing listens there, so the web view's requests fail at once.
const char* const kSite = "http://127.0.0.1:9";

String TipLine(int index)
{
    return String("Tip. ") + kTips[index];
}

// Closes the web-page window once it is shown, after a delay, as its
// close box does; `closing` runs just before.
void CloseHelpFormAfter(int milliseconds, std::function<void()> closing = {})
{
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [poll, milliseconds, closing] {
        if (!HelpForm->Modal())
            return;
        poll->stop();
        poll->deleteLater();
        QTimer::singleShot(milliseconds, [closing] {
            if (closing)
                closing();
            HelpForm->Close();
        });
    });
    poll->start();
}

void Wait(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
}

class TipsTest : public testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("vistrel-tips-" + String(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
               std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        setenv("VISTREL_WEB_ADDRESS", kSite, 1);
        // The web engine starts at the first request; as the program does
        // when run as root, without its sandbox, and drawing in software.
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
        setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu", 1);
        setenv("QT_QUICK_BACKEND", "software", 1);
        UseConfigFolder(dir.string());
        if (!AboutForm)
            AboutForm = new TAboutForm(Application);
        if (!HelpForm) {
            HelpForm = new THelpForm(Application);
            HelpForm->CreateHandle();
        }
    }
    void TearDown() override
    {
        if (form)
            Free(form);
        unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(dir);
    }
    void UseConfigFolder(const String& folder) { setenv("XDG_CONFIG_HOME", folder.c_str(), 1); }
    String IniPath() const { return (dir / "Vistrel.ini").string(); }
    void WriteSettings(const String& text)
    {
        std::ofstream(IniPath(), std::ios::binary) << text;
    }
    // The capture window as at start-up: created, then activated once,
    // which loads the next tip's index from the settings file.
    void StartForm()
    {
        form = new TMainForm(Application);
        form->DoCreate();
        form->CreateHandle();
        form->FormActivate(nullptr);
    }
    int StoredCount() const { return TIniFile(IniPath()).ReadInteger("TIP", "COUNT", -12345); }
    // Records when the tip timer fires (ticks run from help are not timer ticks).
    void RecordTicks()
    {
        TNotifyEvent tick = form->TipTimer->OnTimer;
        form->TipTimer->OnTimer = [this, tick](TObject* sender) {
            tickTimes.push_back(clock.elapsed());
            tick(sender);
        };
        clock.start();
    }
    qint64 WaitForTick()
    {
        const size_t before = tickTimes.size();
        QElapsedTimer limit;
        limit.start();
        while (tickTimes.size() == before && limit.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        EXPECT_GT(tickTimes.size(), before) << "no tick came";
        return tickTimes.empty() ? 0 : tickTimes.back();
    }
    // Help, with the web-page window closed by the user after a while;
    // returns, when the handler has, the time of the close.
    qint64 ClickHelp(int openFor)
    {
        qint64 closed = 0;
        CloseHelpFormAfter(openFor, [&] { closed = clock.elapsed(); });
        form->HelpButtonClick(form->HelpButton);
        return closed;
    }

    fs::path dir;
    TMainForm* form = nullptr;
    QElapsedTimer clock;
    std::vector<qint64> tickTimes;
};

TEST_F(TipsTest, TheTipListHoldsTheElevenTipsInOrderAndTheTimerTurnsEveryFiveSeconds)
{
    StartForm();
    ASSERT_EQ(form->HelpListBox->Items.Count(), kTipCount);
    for (int i = 0; i < kTipCount; ++i)
        EXPECT_EQ(form->HelpListBox->Items[i], kTips[i]) << "tip " << i;
    EXPECT_FALSE(form->HelpListBox->Visible());
    EXPECT_EQ(form->TipTimer->Interval(), 5000);
    EXPECT_TRUE(form->TipTimer->Enabled());
}

TEST_F(TipsTest, ATickShowsTheStoredTipAndStoresTheNextOne)
{
    struct Case {
        const char* settings;  // the settings file before start-up, or null for none
        int shown;
        int stored;
    };
    const Case cases[] = {
        {nullptr, 0, 1},
        {"[TIP]\r\nCOUNT=0\r\n", 0, 1},
        {"[TIP]\r\nCOUNT=4\r\n", 4, 5},
        {"[TIP]\r\nCOUNT=10\r\n", 10, 0},
        {"[TIP]\r\nCOUNT=11\r\n", 0, 1},
        {"[TIP]\r\nCOUNT=-1\r\n", 0, 1},
        {"[TIP]\r\nCOUNT=999\r\n", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings ? c.settings : "no settings file");
        fs::remove(IniPath());
        if (c.settings)
            WriteSettings(c.settings);
        StartForm();
        form->TipTimerTimer(form->TipTimer);
        EXPECT_EQ(form->TipLabel->Caption(), TipLine(c.shown));
        EXPECT_EQ(form->NextTip(), c.stored);
        EXPECT_EQ(StoredCount(), c.stored);
        Free(form);
        form = nullptr;
    }
}

TEST_F(TipsTest, ElevenTicksShowEveryTipOnceAndComeBackToTheStart)
{
    WriteSettings("[OPTION]\r\nMEMORY_CHECK=1\r\n[TIP]\r\nCOUNT=7\r\n");
    StartForm();
    for (int tick = 0; tick < kTipCount; ++tick) {
        form->TipTimerTimer(form->TipTimer);
        EXPECT_EQ(form->TipLabel->Caption(), TipLine((7 + tick) % kTipCount));
        EXPECT_EQ(StoredCount(), (8 + tick) % kTipCount);
    }
    EXPECT_EQ(StoredCount(), 7);
    std::ifstream file(IniPath(), std::ios::binary);
    const String text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "[OPTION]\r\nMEMORY_CHECK=1\r\n[TIP]\r\nCOUNT=7\r\n");
}

TEST_F(TipsTest, TheTimerTurnsTheLineAndStoresTheIndex)
{
    StartForm();
    form->TipTimer->SetInterval(200);
    RecordTicks();
    WaitForTick();
    WaitForTick();
    EXPECT_EQ(form->TipLabel->Caption(), TipLine(1));
    EXPECT_EQ(StoredCount(), 2);
}

TEST_F(TipsTest, AFailedWriteLeavesTheNewTipShownAndTheTimerRunning)
{
    // The settings folder lies under a plain file, so no write can succeed.
    std::ofstream(dir / "plain") << "x";
    UseConfigFolder((dir / "plain" / "config").string());
    StartForm();
    const String path = (dir / "plain" / "config" / "Vistrel.ini").string();
    try {
        form->TipTimerTimer(form->TipTimer);
        FAIL() << "the write did not fail";
    } catch (const EIniFileException& error) {
        EXPECT_EQ(error.Message, "Unable to write to " + path);
    }
    EXPECT_EQ(form->TipLabel->Caption(), TipLine(0));
    EXPECT_EQ(form->NextTip(), 1);
    EXPECT_TRUE(form->TipTimer->Enabled());
    // The next tick tries again and goes on with the next tip.
    EXPECT_THROW(form->TipTimerTimer(form->TipTimer), EIniFileException);
    EXPECT_EQ(form->TipLabel->Caption(), TipLine(1));

    // After the help page the same error comes with the line already back.
    form->TipLabelClick(form->TipLabel);
    CloseHelpFormAfter(50);
    EXPECT_THROW(form->HelpButtonClick(form->HelpButton), EIniFileException);
    EXPECT_TRUE(form->TipLabel->Visible());
    EXPECT_TRUE(form->TipTimer->Enabled());
    EXPECT_EQ(form->TipLabel->Caption(), TipLine(2));
}

TEST_F(TipsTest, AClickHidesTheLineAndStopsItsTimer)
{
    StartForm();
    form->TipTimerTimer(form->TipTimer);
    form->TipTimer->SetInterval(100);
    RecordTicks();
    form->TipLabelClick(form->TipLabel);
    EXPECT_FALSE(form->TipLabel->Visible());
    EXPECT_FALSE(form->TipTimer->Enabled());
    Wait(400);
    EXPECT_TRUE(tickTimes.empty());
    EXPECT_EQ(StoredCount(), 1);
}

TEST_F(TipsTest, HelpWhileHiddenShowsTheNextTipAtOnceAndTheNextTickAFullPeriodLater)
{
    const int period = 1000;
    StartForm();
    form->TipTimerTimer(form->TipTimer);
    form->TipTimer->SetInterval(period);
    RecordTicks();
    form->TipLabelClick(form->TipLabel);

    const qint64 closed = ClickHelp(300);
    EXPECT_TRUE(tickTimes.empty());
    EXPECT_TRUE(form->TipLabel->Visible());
    EXPECT_TRUE(form->TipTimer->Enabled());
    EXPECT_EQ(form->TipLabel->Caption(), TipLine(1));
    EXPECT_EQ(StoredCount(), 2);
    EXPECT_FALSE(WidgetOf(HelpForm)->isVisible());

    const qint64 next = WaitForTick();
    // A coarse timer may fire up to 5 % early, and the clock counts whole
    // milliseconds.
    EXPECT_GE(next - closed, period * 90 / 100);
    EXPECT_EQ(form->TipLabel->Caption(), TipLine(2));
}

TEST_F(TipsTest, HelpWhileShownShowsOneMoreTipAndKeepsTheRunningPeriod)
{
    const int period = 1000;
    StartForm();
    form->TipTimer->SetInterval(period);
    RecordTicks();
    // The user closes the window 300 ms after a tick that came while it
    // was shown.
    qint64 closed = 0, lastTick = 0;
    int nextAtClose = -1;
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [&, poll] {
        if (!HelpForm->Modal() || tickTimes.empty())
            return;
        poll->stop();
        poll->deleteLater();
        QTimer::singleShot(300, [&] {
            closed = clock.elapsed();
            lastTick = tickTimes.back();
            nextAtClose = form->NextTip();
            HelpForm->Close();
        });
    });
    poll->start();
    form->HelpButtonClick(form->HelpButton);
    ASSERT_GE(nextAtClose, 0);
    EXPECT_EQ(form->TipLabel->Caption(), TipLine(nextAtClose));
    EXPECT_EQ(form->NextTip(), (nextAtClose + 1) % kTipCount);
    EXPECT_EQ(StoredCount(), form->NextTip());

    // The running period goes on: the next tick follows the last one, not
    // a full period after the close.
    const qint64 next = WaitForTick();
    EXPECT_LT(next - closed, period * 85 / 100);
    EXPECT_LT(next - lastTick, period * 130 / 100);
}

TEST_F(TipsTest, TheLineGoesOnTurningWhileThePageIsShown)
{
    StartForm();
    form->TipTimer->SetInterval(100);
    RecordTicks();
    size_t ticksWhileShown = 0;
    CloseHelpFormAfter(450, [&] { ticksWhileShown = tickTimes.size(); });
    form->SpeedButton3Click(form->SpeedButton3);
    EXPECT_GE(ticksWhileShown, 3u);
    EXPECT_EQ(StoredCount(), static_cast<int>(ticksWhileShown % kTipCount));
}

TEST_F(TipsTest, AboutLeavesTheLineAlone)
{
    StartForm();
    form->TipTimerTimer(form->TipTimer);
    form->TipLabelClick(form->TipLabel);
    CloseHelpFormAfter(50);
    form->SpeedButton3Click(form->SpeedButton3);
    EXPECT_FALSE(form->TipLabel->Visible());
    EXPECT_FALSE(form->TipTimer->Enabled());
    EXPECT_EQ(form->TipLabel->Caption(), TipLine(0));
    EXPECT_EQ(StoredCount(), 1);
}

TEST_F(TipsTest, EachButtonLoadsItsOwnPageUnderTheSitesAddress)
{
    StartForm();
    EXPECT_EQ(HelpForm->Caption(), kSite);
    CloseHelpFormAfter(50);
    form->HelpButtonClick(form->HelpButton);
    EXPECT_EQ(HelpForm->CppWebBrowser->LocationURL(), String(kSite) + "/help.htm");
    CloseHelpFormAfter(50);
    form->SpeedButton3Click(form->SpeedButton3);
    EXPECT_EQ(HelpForm->CppWebBrowser->LocationURL(), String(kSite) + "/about.htm");
    EXPECT_EQ(HelpForm->Caption(), kSite);
}

} // namespace
