#include "StdCtrls.h"

#include <QFontMetrics>
#include <QPainter>

TLabel::TLabel(TComponent* owner) : TControl(owner) {}

void TLabel::SetCaption(const String& caption)
{
    if (caption == caption_)
        return;
    caption_ = caption;
    AdjustSize();
    Invalidate();
}

void TLabel::AdjustSize()
{
    if (!AutoSize)
        return;
    QFontMetrics metrics(EffectiveFont().ToQFont());
    const QString text = QString::fromStdString(caption_);
    SetBounds(left_, top_, metrics.horizontalAdvance(text), metrics.height());
}

void TLabel::Loaded()
{
    TControl::Loaded();
    AdjustSize();
}

bool TLabel::SetProperty(const String& name, const TResourceValue& value)
{
    if (name == "Caption")
        caption_ = value.AsText(name);
    else if (name == "AutoSize")
        AutoSize = value.AsBool(name);
    else if (name == "Transparent")
        Transparent = value.AsBool(name);
    else if (name == "Layout" || name == "WordWrap" || name == "Alignment")
        return true;
    else
        return TControl::SetProperty(name, value);
    return true;
}

void TLabel::Paint(QPainter& painter)
{
    if (!Transparent)
        painter.fillRect(QRect(0, 0, width_, height_), ToQColor(Color));
    painter.setFont(EffectiveFont().ToQFont());
    painter.setPen(ToQColor(EffectiveFont().Color));
    painter.drawText(QRect(0, 0, width_, height_), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     QString::fromStdString(caption_));
}

TListBox::TListBox(TComponent* owner) : TWinControl(owner)
{
    Color = clWhite;
}

bool TListBox::SetProperty(const String& name, const TResourceValue& value)
{
    if (name == "Items.Strings") {
        if (value.kind != TResourceValue::List)
            throw EResourceError("Items.Strings expects a list of texts");
        Items.Clear();
        for (const String& item : value.items)
            Items.Add(item);
    } else if (name == "ItemHeight")
        return true;
    else
        return TWinControl::SetProperty(name, value);
    return true;
}

void TListBox::Paint(QPainter& painter)
{
    painter.fillRect(QRect(0, 0, width_, height_), ToQColor(Color));
    painter.setFont(EffectiveFont().ToQFont());
    painter.setPen(Qt::black);
    QFontMetrics metrics(painter.font());
    int y = 0;
    for (const String& item : Items.Items()) {
        painter.drawText(2, y + metrics.ascent(), QString::fromStdString(item));
        y += metrics.height();
    }
}
