// Panels, images, bevels and timers.
#pragma once

#include "Controls.h"

class QTimer;

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

class TPanel : public TWinControl {
public:
    explicit TPanel(TComponent* owner);
    String Caption;
    TBevelCut BevelOuter = bvRaised;
    bool SetProperty(const String& name, const TResourceValue& value) override;
    void Paint(QPainter& painter) override;
};

class TImage : public TControl {
public:
    explicit TImage(TComponent* owner);
    TPicture Picture;
    bool Stretch = false;
    bool Center = false;
    bool SetProperty(const String& name, const TResourceValue& value) override;
    void Paint(QPainter& painter) override;
};

enum TBevelShape { bsBox, bsFrame };
enum TBevelStyle { bsLowered, bsRaised };

// An etched box or frame drawn around other controls.
class TBevel : public TControl {
public:
    explicit TBevel(TComponent* owner);
    TBevelShape Shape = bsBox;
    TBevelStyle Style = bsLowered;
    bool SetProperty(const String& name, const TResourceValue& value) override;
    void Paint(QPainter& painter) override;
};

// A timer on the GUI thread. A tick never starts while the previous tick's
// handler is still running (a modal box inside it, say): such ticks are
// dropped, not queued.
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;
    int Interval() const { return interval_; }
    void SetInterval(int milliseconds);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    TNotifyEvent OnTimer;
    bool SetProperty(const String& name, const TResourceValue& value) override;
    bool SetEvent(const String& name, const TEventHandler& handler) override;
    void Loaded() override;

private:
    void Update();
    void Tick();
    int interval_ = 1000;
    bool enabled_ = true;
    bool inTick_ = false;
    bool loaded_ = true;
    QTimer* timer_;
};
