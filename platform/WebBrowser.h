// The web-browser control: an embedded web engine filling its area.
#pragma once

#include "Controls.h"

class QWebEngineView;

// The type of an optional argument left out: an empty tag that holds no
// value, so EmptyParam is the only thing a caller can pass. Navigate's
// optional arguments can only be left out, and Navigate ignores them: pages
// load with no flags, into the control itself, without post data and
// without extra headers.
struct TEmptyParam {};
inline constexpr TEmptyParam EmptyParam{};

class TCppWebBrowser : public TWinControl {
public:
    explicit TCppWebBrowser(TComponent* owner);

    // Starts loading the page at URL into the control and returns at once;
    // loading, drawing and error pages belong to the engine.
    void Navigate(const String& URL, TEmptyParam Flags = EmptyParam, TEmptyParam TargetFrameName = EmptyParam,
                  TEmptyParam PostData = EmptyParam, TEmptyParam Headers = EmptyParam);

    // The address of the last request; empty until the first.
    const String& LocationURL() const { return location_; }

private:
    QWebEngineView* View();

    QWebEngineView* view_ = nullptr;
    String location_;
};
