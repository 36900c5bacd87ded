#include "GeometryRequests.h"

#include "backend/X11.h"

#include <QTimer>
#include <QWidget>

#include <algorithm>

NoticeVerdict JudgeNotice(const std::vector<TPoint>& asked, TPoint reported)
{
    const auto first = std::find(asked.begin(), asked.end(), reported);
    if (first == asked.end())
        return NoticeVerdict::New;
    return first + 1 == asked.end() ? NoticeVerdict::Current : NoticeVerdict::Stale;
}

void RequestHistory::Asked(TPoint before, TPoint wanted)
{
    if (before == wanted)
        return;
    if (asked_.empty())
        asked_.push_back(before);
    asked_.push_back(wanted);
}

NoticeVerdict RequestHistory::Report(TPoint reported)
{
    const NoticeVerdict verdict = JudgeNotice(asked_, reported);
    if (verdict == NoticeVerdict::Stale) {
        // Notices come in the order of the requests: those before the one
        // reported will not be reported again.
        asked_.erase(asked_.begin(), std::find(asked_.begin(), asked_.end(), reported));
    } else {
        asked_.clear();
    }
    return verdict;
}

namespace {
// How long a window manager may take to answer a request of the program.
constexpr int UnansweredAfterMs = 1000;

// The native window is never smaller than 1 x 1; its notices say so.
TPoint NativeSize(TPoint size)
{
    return TPoint{std::max(1, size.x), std::max(1, size.y)};
}
} // namespace

GeometryRequests::GeometryRequests(QWidget* window, std::function<void()> dropped)
    : window_(window), dropped_(std::move(dropped))
{
}

void GeometryRequests::Asked(TPoint place, TPoint size, TPoint newPlace, TPoint newSize)
{
    places_.Asked(place, newPlace);
    sizes_.Asked(NativeSize(size), NativeSize(newSize));
    const int request = ++count_;
    QTimer::singleShot(UnansweredAfterMs, window_, [this, request] {
        if (request == count_)
            CheckUnanswered();
    });
}

GeometryRequests::NewInNotice GeometryRequests::Report(TPoint place, TPoint size)
{
    const bool newPlace = places_.Report(place) == NoticeVerdict::New;
    const bool newSize = sizes_.Report(size) == NoticeVerdict::New;
    return NewInNotice{newPlace, newSize};
}

// A window manager may drop a request without a word (openbox while it
// sizes the window itself): once the last request has gone unanswered for a
// while, the window is where the X server has it.
void GeometryRequests::CheckUnanswered()
{
    if (!Pending() || !window_->isVisible())
        return;
    places_.Forget();
    sizes_.Forget();
    dropped_();
}

void GeometryRequests::WaitUntilAt(TPoint place, TPoint size) const
{
    if (!Pending() || !window_->isVisible())
        return;
    const int patienceMs = 500;
    const TPoint nativeSize = NativeSize(size);
    x11::WaitForGeometry(window_, place.x, place.y, nativeSize.x, nativeSize.y, patienceMs);
}
