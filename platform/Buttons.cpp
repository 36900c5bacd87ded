/*
 * Paints the speed button itself and wraps a Qt push button for the bitmap button. For a
 * TSpeedButton, the mouse handlers set hot_ and down_ and ask for a repaint, and Paint draws the
 * fill, the bevel, the glyph and the caption from those flags and from Flat. A TBitBtn hosts a
 * QPushButton whose clicked signal comes back through Click, which puts the button's ModalResult
 * on its form. SetKind fills in caption, glyph, default and cancel roles and result from the kind.
 * Both SetProperty methods handle their own resource properties and pass any other name to the
 * base class.
 */
#include "Buttons.h"

#include "Forms.h"
#include "StdCtrls.h"
#include "qt/QtGlue.h"

#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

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
    // The bevel appears on a flat button only while hovered or pressed. Pressing swaps the light
    // and dark edges, so the button looks sunk.
    if (!Flat || hot_ || down_) {
        const QColor light(255, 255, 255), dark(96, 96, 96);
        painter.setPen(down_ ? dark : light);
        painter.drawLine(0, 0, width_ - 1, 0);
        painter.drawLine(0, 0, 0, height_ - 1);
        painter.setPen(down_ ? light : dark);
        painter.drawLine(0, height_ - 1, width_ - 1, height_ - 1);
        painter.drawLine(width_ - 1, 0, width_ - 1, height_ - 1);
    }
    // A pressed button moves its glyph and caption one pixel right and down.
    const int shift = down_ ? 1 : 0;
    if (!Glyph.Empty()) {
        // The glyph's bottom-left pixel marks its transparent colour.
        QImage glyph = ImageOf(Glyph).convertToFormat(QImage::Format_ARGB32);
        const QRgb transparent = glyph.pixel(0, glyph.height() - 1);
        for (int y = 0; y < glyph.height(); ++y)
            for (int x = 0; x < glyph.width(); ++x)
                if (glyph.pixel(x, y) == transparent)
                    glyph.setPixel(x, y, qRgba(0, 0, 0, 0));
        // The glyph is centred: a 16x16 glyph on a 23x22 button lands at (3, 3), or at (4, 4)
        // while pressed.
        painter.drawImage((width_ - glyph.width()) / 2 + shift, (height_ - glyph.height()) / 2 + shift, glyph);
    }
    if (!Caption.empty()) {
        painter.setFont(ToQFont(EffectiveFont()));
        painter.setPen(ToQColor(EffectiveFont().Color));
        painter.drawText(area.translated(shift, shift), Qt::AlignCenter, QString::fromStdString(Caption));
    }
}

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y, bool isDouble)
{
    if (button == mbLeft) {
        down_ = true;
        // Repaint rather than Invalidate, so the sunk look shows at once on the press.
        Repaint();
    }
    TControl::MouseDown(button, shift, x, y, isDouble);
}

void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y)
{
    // A release with no press first, such as one that started elsewhere, leaves the button as it
    // is.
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

// --- TBitBtn -----------------------------------------------------------------

namespace {

// The standard glyphs: a green tick for OK, a red cross for Cancel.
QIcon KindGlyph(TBitBtnKind kind)
{
    // Any kind other than bkOK gets the cross; SetKind never calls this for bkCustom.
    QPixmap glyph(16, 16);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing);
    if (kind == bkOK) {
        painter.setPen(QPen(QColor(0, 128, 0), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath tick;
        tick.moveTo(2.5, 8.5);
        tick.lineTo(6.5, 12.5);
        tick.lineTo(13.5, 3.5);
        painter.drawPath(tick);
    } else {
        painter.setPen(QPen(QColor(200, 0, 0), 2.6, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        painter.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    }
    return QIcon(glyph);
}

} // namespace

TBitBtn::TBitBtn(TComponent* owner) : TWinControl(owner), button_(new QPushButton)
{
    HostWidget(widget_, button_);
    TabStop = true;
    // Focus alone then never makes the push button Qt's default button; only SetKind sets that.
    button_->setAutoDefault(false);
    QObject::connect(button_, &QPushButton::clicked, [this] { Click(); });
}

QPushButton* ButtonOf(const TBitBtn* button)
{
    return button->button_;
}

void TBitBtn::SetKind(TBitBtnKind kind)
{
    kind_ = kind;
    // A custom kind changes nothing else: caption, glyph, roles and result stay as they were.
    if (kind == bkCustom)
        return;
    const bool ok = kind == bkOK;
    button_->setText(ok ? "OK" : "Cancel");
    button_->setIcon(KindGlyph(kind));
    Default = ok;
    Cancel = !ok;
    ModalResult = ok ? mrOk : mrCancel;
    button_->setDefault(Default);
}

String TBitBtn::Caption() const
{
    // Read from the push button, so it follows whatever SetKind last wrote.
    return button_->text().toStdString();
}

void TBitBtn::Click()
{
    // mrNone, or a button with no parent form, leaves the form's result alone. The result is set
    // before the base Click runs.
    if (ModalResult != mrNone)
        if (TForm* form = ParentForm())
            form->SetModalResult(ModalResult);
    TControl::Click();
}

bool TBitBtn::SetProperty(const String& name, const TResourceValue& value)
{
    // Only the bkOK and bkCancel names are accepted; bkCustom, or any other name, is a load error
    // raised by AsNamed.
    if (name == "Kind")
        SetKind(value.AsNamed<TBitBtnKind>(name, {{"bkOK", bkOK}, {"bkCancel", bkCancel}}));
    else
        return TWinControl::SetProperty(name, value);
    return true;
}
