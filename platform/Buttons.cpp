#include "Buttons.h"

#include <QPainter>

TSpeedButton::TSpeedButton(TComponent* owner) : TControl(owner) {}

bool TSpeedButton::SetProperty(const String& name, const TResourceValue& value)
{
    if (name == "Caption")
        Caption = value.AsText(name);
    else if (name == "Flat")
        Flat = value.AsBool(name);
    else if (name == "Glyph")
        Glyph.LoadFromResource(value.AsText(name));
    else if (name == "NumGlyphs" || name == "Transparent" || name == "Margin" || name == "Spacing")
        return true;
    else
        return TControl::SetProperty(name, value);
    return true;
}

void TSpeedButton::Paint(QPainter& painter)
{
    const QRect area(0, 0, width_, height_);
    if (!Flat)
        painter.fillRect(area, ToQColor(clBtnFace));
    if (!Flat || hot_ || down_) {
        const QColor light(255, 255, 255), dark(96, 96, 96);
        painter.setPen(down_ ? dark : light);
        painter.drawLine(0, 0, width_ - 1, 0);
        painter.drawLine(0, 0, 0, height_ - 1);
        painter.setPen(down_ ? light : dark);
        painter.drawLine(0, height_ - 1, width_ - 1, height_ - 1);
        painter.drawLine(width_ - 1, 0, width_ - 1, height_ - 1);
    }
    const int shift = down_ ? 1 : 0;
    if (!Glyph.Empty()) {
        // The glyph's bottom-left pixel marks its transparent colour.
        QImage glyph = Glyph.Image().convertToFormat(QImage::Format_ARGB32);
        const QRgb transparent = glyph.pixel(0, glyph.height() - 1);
        for (int y = 0; y < glyph.height(); ++y)
            for (int x = 0; x < glyph.width(); ++x)
                if (glyph.pixel(x, y) == transparent)
                    glyph.setPixel(x, y, qRgba(0, 0, 0, 0));
        painter.drawImage((width_ - glyph.width()) / 2 + shift, (height_ - glyph.height()) / 2 + shift, glyph);
    }
    if (!Caption.empty()) {
        painter.setFont(EffectiveFont().ToQFont());
        painter.setPen(ToQColor(EffectiveFont().Color));
        painter.drawText(area.translated(shift, shift), Qt::AlignCenter, QString::fromStdString(Caption));
    }
}

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y, bool isDouble)
{
    if (button == mbLeft) {
        down_ = true;
        Repaint();
    }
    TControl::MouseDown(button, shift, x, y, isDouble);
}

void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    if (button == mbLeft && down_) {
        down_ = false;
        Repaint();
    }
    TControl::MouseUp(button, shift, x, y);
}

void TSpeedButton::MouseEnter()
{
    hot_ = true;
    Invalidate();
}

void TSpeedButton::MouseLeave()
{
    hot_ = false;
    Invalidate();
}
