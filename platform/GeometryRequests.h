// The window's geometry as the program asked for it, against the window
// manager's notices: a notice that reports a position or a size the
// program has replaced since is old news, not the window manager's move.
// Also the wait until the X server holds the window where it was asked.
#pragma once

#include "Types.h"

#include <functional>
#include <vector>

class QWidget;

enum class NoticeVerdict {
    Current,  // what the program asked for last: nothing to take
    Stale,    // what the window held before a later request: ignore it
    New,      // neither: the window manager moved or sized the window
};

// Judges a reported value (a position, or a size as x = width, y = height)
// against `asked`: the value the window held before the requests not yet
// confirmed, then those requests, oldest first. With nothing asked every
// report is new. A value asked twice is judged by its first request, so
// that the answer to the first is never taken for the answer to the last.
NoticeVerdict JudgeNotice(const std::vector<TPoint>& asked, TPoint reported);

// The requests of one value (position or size) that the window manager has
// not answered yet.
class RequestHistory {
public:
    // The program replaced `before` by `wanted`.
    void Asked(TPoint before, TPoint wanted);
    // Judges a report and forgets the requests it shows answered.
    NoticeVerdict Report(TPoint reported);
    bool Pending() const { return !asked_.empty(); }
    // For a request the window manager dropped without an answer.
    void Forget() { asked_.clear(); }

private:
    std::vector<TPoint> asked_;
};

// The place and size requests of one top-level window that the window
// manager has not answered yet (sizes as x = width, y = height).
class GeometryRequests {
public:
    // `dropped` runs once the window manager has let the last request of the
    // shown window go unanswered for a while; the requests are forgotten then.
    GeometryRequests(QWidget* window, std::function<void()> dropped);
    // The program moved the shown window from `place` to `newPlace` and sized
    // it from `size` to `newSize`.
    void Asked(TPoint place, TPoint size, TPoint newPlace, TPoint newSize);
    // Which of a notice's place and size are the window manager's own.
    struct NewInNotice {
        bool place;
        bool size;
    };
    NewInNotice Report(TPoint place, TPoint size);
    bool Pending() const { return places_.Pending() || sizes_.Pending(); }
    // Waits, a bounded time, until the X server holds the window at a place
    // and size: after a step the window may still stand where it was.
    // Returns at once when nothing is pending.
    void WaitUntilAt(TPoint place, TPoint size) const;

private:
    void CheckUnanswered();

    QWidget* window_;
    std::function<void()> dropped_;
    RequestHistory places_;
    RequestHistory sizes_;
    int count_ = 0;
};
