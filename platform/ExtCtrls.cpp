/*
 * Implements panels, images, bevels and timers as a form resource describes them. Each SetProperty
 * stores the names it knows and passes any other name to its base class, whose answer reports
 * whether the name is known. TPanel and TImage also accept a few names and drop them. Each Paint
 * draws over the control's own area, from (0, 0) to (width_, height_). TTimer owns a QTimer, and
 * its setters and Loaded route through Update. Update keeps the QTimer running only while the
 * component is loaded and enabled, has a positive interval and has an OnTimer handler.
 */
#include "ExtCtrls.h"

#include "Forms.h"
#include "qt/QtGlue.h"

#include <QPainter>
#include <QTimer>

TPanel::TPanel(TComponent* owner) : TWinControl(owner) {}

bool TPanel::SetProperty(const String& name, const TResourceValue& value)
{
    // AutoSize, BevelInner and TabOrder are reported as handled but have no effect, so a resource
    // naming them still loads.
    if (name == "Caption")
        Caption = value.AsText(name);
    else if (name == "BevelOuter")
        BevelOuter = value.AsNamed<TBevelCut>(name, {{"bvNone", bvNone}, {"bvLowered", bvLowered},
                                                     {"bvRaised", bvRaised}, {"bvSpace", bvSpace}});
    else if (name == "AutoSize" || name == "BevelInner" || name == "TabOrder")
        return true;
    else
        return TWinControl::SetProperty(name, value);
    return true;
}

void TPanel::Paint(QPainter& painter)
{
    const QRect area(0, 0, width_, height_);
    // The background goes first, the caption second and the bevel lines last, so text never covers
    // an edge.
    painter.fillRect(area, ToQColor(Color));
    if (!Caption.empty()) {
        painter.setPen(ToQColor(EffectiveFont().Color));
        painter.drawText(area, Qt::AlignCenter, QString::fromStdString(Caption));
    }
    // bvNone and bvSpace draw no edge. A raised edge is white on the top and left and grey on the
    // bottom and right, and a lowered one swaps the two colours. width_ - 1 and height_ - 1 are
    // the last pixels inside the area.
    if (BevelOuter == bvRaised || BevelOuter == bvLowered) {
        const QColor light(255, 255, 255), dark(128, 128, 128);
        painter.setPen(BevelOuter == bvRaised ? light : dark);
        painter.drawLine(0, 0, width_ - 1, 0);
        painter.drawLine(0, 0, 0, height_ - 1);
        painter.setPen(BevelOuter == bvRaised ? dark : light);
        painter.drawLine(0, height_ - 1, width_ - 1, height_ - 1);
        painter.drawLine(width_ - 1, 0, width_ - 1, height_ - 1);
    }
}

TImage::TImage(TComponent* owner) : TControl(owner) {}

bool TImage::SetProperty(const String& name, const TResourceValue& value)
{
    if (name == "Picture")
        Picture.LoadFromResource(value.AsText(name));
    else if (name == "Stretch")
        Stretch = value.AsBool(name);
    else if (name == "Center")
        Center = value.AsBool(name);
    else if (name == "Transparent" || name == "AutoSize")
        return true;
    else
        return TControl::SetProperty(name, value);
    return true;
}

void TImage::Paint(QPainter& painter)
{
    // An empty picture leaves the area unpainted, with no background fill.
    if (Picture.Empty())
        return;
    if (Stretch) {
        // Pixel replication, as the skins are meant to be seen.
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter.drawImage(QRect(0, 0, width_, height_), ImageOf(Picture));
    } else if (Center) {
        // Centring halves the spare room: a 100-wide control and a 40-wide picture give x = 30. A
        // picture larger than the control gets a negative offset and is cropped on both sides.
        painter.drawImage((width_ - Picture.Width()) / 2, (height_ - Picture.Height()) / 2, ImageOf(Picture));
    } else {
        painter.drawImage(0, 0, ImageOf(Picture));
    }
}

TBevel::TBevel(TComponent* owner) : TControl(owner) {}

bool TBevel::SetProperty(const String& name, const TResourceValue& value)
{
    if (name == "Shape")
        Shape = value.AsNamed<TBevelShape>(name, {{"bsBox", bsBox}, {"bsFrame", bsFrame}});
    else if (name == "Style")
        Style = value.AsNamed<TBevelStyle>(name, {{"bsLowered", bsLowered}, {"bsRaised", bsRaised}});
    else
        return TControl::SetProperty(name, value);
    return true;
}

void TBevel::Paint(QPainter& painter)
{
    const QColor light(255, 255, 255), dark(160, 160, 160);
    // Lowered means dark on the top and left and light on the bottom and right; raised is the
    // reverse.
    const QColor& first = Style == bsLowered ? dark : light;
    const QColor& second = Style == bsLowered ? light : dark;
    if (Shape == bsFrame) {
        // Two rectangles one pixel apart: an etched line all around.
        painter.setPen(second);
        painter.drawRect(1, 1, width_ - 2, height_ - 2);
        painter.setPen(first);
        painter.drawRect(0, 0, width_ - 2, height_ - 2);
        return;
    }
    // The box is the same four-line pattern the panel uses for its bevel.
    painter.setPen(first);
    painter.drawLine(0, 0, width_ - 1, 0);
    painter.drawLine(0, 0, 0, height_ - 1);
    painter.setPen(second);
    painter.drawLine(0, height_ - 1, width_ - 1, height_ - 1);
    painter.drawLine(width_ - 1, 0, width_ - 1, height_ - 1);
}

// The QTimer has no Qt parent. The destructor deletes it, which also removes the connection, so
// the lambda holding this cannot fire after the component is gone.
TTimer::TTimer(TComponent* owner) : TComponent(owner), timer_(new QTimer)
{
    QObject::connect(timer_, &QTimer::timeout, [this] { Tick(); });
}

TTimer::~TTimer()
{
    delete timer_;
}

void TTimer::SetInterval(int milliseconds)
{
    // An unchanged value returns at once, because Update would otherwise restart the countdown.
    if (milliseconds == interval_)
        return;
    interval_ = milliseconds;
    Update();
}

void TTimer::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    Update();
}

void TTimer::Update()
{
    // While loaded_ is false only the fields change; Loaded later applies them all at once.
    if (!loaded_)
        return;
    // Stopping first means a new interval counts from zero. With no handler there is nothing to
    // call, so the timer stays stopped.
    timer_->stop();
    if (enabled_ && interval_ > 0 && OnTimer)
        timer_->start(interval_);
}

void TTimer::Tick()
{
    // inTick_ drops a timeout that arrives while a handler is still running. enabled_ and OnTimer
    // are checked again because they may have changed since the timer was started.
    if (inTick_ || !enabled_ || !OnTimer)
        return;
    inTick_ = true;
    SafeCall([&] { OnTimer(this); });
    inTick_ = false;
}

bool TTimer::SetProperty(const String& name, const TResourceValue& value)
{
    // These set the fields without calling Update; Loaded is what turns them into a running timer.
    if (name == "Interval")
        interval_ = value.AsInt(name);
    else if (name == "Enabled")
        enabled_ = value.AsBool(name);
    else
        return TComponent::SetProperty(name, value);
    return true;
}

bool TTimer::SetEvent(const String& name, const TEventHandler& handler)
{
    if (name != "OnTimer")
        return TComponent::SetEvent(name, handler);
    AssignEvent(OnTimer, name, handler);
    return true;
}

void TTimer::Loaded()
{
    // Applies the interval, enabled state and handler that the resource set.
    loaded_ = true;
    Update();
}
