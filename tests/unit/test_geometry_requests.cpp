// Which of the window manager's geometry notices are its own moves and
// sizes, and which are late reports of what the program has since replaced.
#include "GeometryRequests.h"

#include <gtest/gtest.h>

namespace {

TEST(GeometryNotices, JudgedAgainstWhatWasAsked)
{
    const TPoint a{640, 480}, b{37, 480}, c{37, 117}, d{300, 200};
    struct Case {
        std::vector<TPoint> asked;  // held before, then the requests
        TPoint reported;
        NoticeVerdict verdict;
    } cases[] = {
        {{}, a, NoticeVerdict::New},               // nothing asked: the window manager's
        {{a, b}, b, NoticeVerdict::Current},       // the answer to the request
        {{a, b}, a, NoticeVerdict::Stale},         // what the window held before
        {{a, b, c}, b, NoticeVerdict::Stale},      // an earlier request's answer
        {{a, b, c}, c, NoticeVerdict::Current},
        {{a, b, c}, d, NoticeVerdict::New},        // the window manager chose otherwise
        {{a, b, a}, a, NoticeVerdict::Stale},      // back to a: the first a answers first
        {{a, b, a}, b, NoticeVerdict::Stale},
    };
    for (const Case& c : cases)
        EXPECT_EQ(JudgeNotice(c.asked, c.reported), c.verdict)
            << c.asked.size() << " asked, reported " << c.reported.x << "x" << c.reported.y;
}

TEST(GeometryNotices, LateAnswersToABurstOfStepsAreNotTaken)
{
    // 150 one-pixel narrowings, each answered late and twice, as Qt reports.
    RequestHistory sizes;
    for (int step = 0; step < 150; ++step)
        sizes.Asked(TPoint{640 - step, 480}, TPoint{639 - step, 480});
    for (int step = 0; step < 149; ++step) {
        EXPECT_EQ(sizes.Report(TPoint{639 - step, 480}), NoticeVerdict::Stale);
        EXPECT_EQ(sizes.Report(TPoint{639 - step, 480}), NoticeVerdict::Stale);
    }
    EXPECT_TRUE(sizes.Pending());
    EXPECT_EQ(sizes.Report(TPoint{490, 480}), NoticeVerdict::Current);
    EXPECT_FALSE(sizes.Pending());
    // Answered, the next notice is the window manager's own.
    EXPECT_EQ(sizes.Report(TPoint{490, 480}), NoticeVerdict::New);
}

TEST(GeometryNotices, AStepBackBeforeAGrowthIsNeverTakenForTheWindowManagers)
{
    // Widening from 820: first one pixel back to 819, then 820 at the new width.
    RequestHistory places, sizes;
    places.Asked(TPoint{820, 100}, TPoint{819, 100});
    places.Asked(TPoint{819, 100}, TPoint{820, 100});
    sizes.Asked(TPoint{640, 480}, TPoint{641, 480});
    RequestHistory placesAnsweredOnce = places, sizesAnsweredOnce = sizes;
    EXPECT_EQ(places.Report(TPoint{819, 100}), NoticeVerdict::Stale);
    EXPECT_EQ(sizes.Report(TPoint{640, 480}), NoticeVerdict::Stale);
    EXPECT_EQ(places.Report(TPoint{820, 100}), NoticeVerdict::Current);
    EXPECT_EQ(sizes.Report(TPoint{641, 480}), NoticeVerdict::Current);
    // Both answers in one notice: the place is taken for the first 820, not new.
    EXPECT_EQ(placesAnsweredOnce.Report(TPoint{820, 100}), NoticeVerdict::Stale);
    EXPECT_EQ(sizesAnsweredOnce.Report(TPoint{641, 480}), NoticeVerdict::Current);
}

TEST(GeometryNotices, AStaleReportOnlyForgetsWhatCameBeforeIt)
{
    RequestHistory positions;
    positions.Asked(TPoint{0, 0}, TPoint{10, 0});
    positions.Asked(TPoint{10, 0}, TPoint{20, 0});
    EXPECT_EQ(positions.Report(TPoint{10, 0}), NoticeVerdict::Stale);
    // (0, 0) is gone: reported now, it is the window manager's.
    EXPECT_EQ(positions.Report(TPoint{0, 0}), NoticeVerdict::New);
    EXPECT_FALSE(positions.Pending());
}

TEST(GeometryNotices, ADroppedRequestIsForgotten)
{
    RequestHistory sizes;
    sizes.Asked(TPoint{640, 480}, TPoint{800, 600});
    EXPECT_EQ(sizes.Report(TPoint{640, 480}), NoticeVerdict::Stale);
    sizes.Forget();
    // The window manager kept the old size: its report is taken now.
    EXPECT_EQ(sizes.Report(TPoint{640, 480}), NoticeVerdict::New);
}

TEST(GeometryNotices, AskingForWhatIsHeldAsksNothing)
{
    RequestHistory sizes;
    sizes.Asked(TPoint{640, 480}, TPoint{640, 480});
    EXPECT_FALSE(sizes.Pending());
}

} // namespace
