// The window's geometry as the program asked for it, against the window
// manager's notices: a notice that reports a position or a size the
// program has replaced since is old news, not the window manager's move.
#pragma once

#include "Types.h"

#include <vector>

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
