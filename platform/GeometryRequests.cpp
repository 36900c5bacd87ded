#include "GeometryRequests.h"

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
