/*
 * Implements the standard controls. The label, list box and group box keep their state in fields
 * and draw it in Paint, while the edit and check box host a Qt widget that fills their own widget
 * and keep their state in it. Each SetProperty takes the resource properties it knows, accepts a
 * few without storing them, and passes the rest to its base class, whose answer it returns.
 */
#include "StdCtrls.h"

#include "qt/QtGlue.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

TLabel::TLabel(TComponent* owner) : TControl(owner) {}

void TLabel::SetCaption(const String& caption)
{
    // An unchanged caption returns early, so there is no resize and no repaint.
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
    QFontMetrics metrics(ToQFont(EffectiveFont()));
    const QString text = QString::fromStdString(caption_);
    // Fits the label to its caption as one line in the effective font, keeping its position: the
    // width is the text's advance and the height the font's line height, so an empty caption gives
    // width 0.
    SetBounds(left_, top_, metrics.horizontalAdvance(text), metrics.height());
}

void TLabel::Loaded()
{
    TControl::Loaded();
    // Caption and AutoSize are loaded as plain field stores, so the size is fitted once here, from
    // the final caption, font and AutoSize.
    AdjustSize();
}

bool TLabel::SetProperty(const String& name, const TResourceValue& value)
{
    // Layout, WordWrap and Alignment are accepted and dropped; Paint always draws one line at the
    // top left.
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
    // A transparent label paints only its text, leaving whatever is behind it.
    if (!Transparent)
        painter.fillRect(QRect(0, 0, width_, height_), ToQColor(Color));
    painter.setFont(ToQFont(EffectiveFont()));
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
    // A value that is not a list throws; a list replaces any items already there. ItemHeight is
    // accepted and ignored, since Paint spaces the items by the font's height.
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
    painter.setFont(ToQFont(EffectiveFont()));
    painter.setPen(Qt::black);
    QFontMetrics metrics(painter.font());
    // Items go down one font line height apart, each with its baseline at y plus the ascent, 2
    // pixels from the left edge.
    int y = 0;
    for (const String& item : Items.Items()) {
        painter.drawText(2, y + metrics.ascent(), QString::fromStdString(item));
        y += metrics.height();
    }
}

// Makes hosted fill host exactly: the layout is parented to host and has no margins and no
// spacing, and adding the widget to it reparents that widget to host.
void HostWidget(QWidget* host, QWidget* hosted)
{
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(hosted);
}

// --- TEdit -----------------------------------------------------------------

TEdit::TEdit(TComponent* owner) : TWinControl(owner), editor_(new QLineEdit)
{
    // The QLineEdit is made without a parent; hosting it in widget_ gives it one.
    HostWidget(widget_, editor_);
    TabStop = true;
}

QLineEdit* EditorOf(const TEdit* edit)
{
    // Gives other code the hosted QLineEdit itself; the edit's text lives only there.
    return edit->editor_;
}

String TEdit::Text() const
{
    // Qt's text is converted to the layer's UTF-8 String.
    return editor_->text().toStdString();
}

void TEdit::SetText(const String& text)
{
    editor_->setText(QString::fromStdString(text));
}

bool TEdit::SetProperty(const String& name, const TResourceValue& value)
{
    if (name == "Text")
        SetText(value.AsText(name));
    else
        return TWinControl::SetProperty(name, value);
    return true;
}

// --- TCheckBox -------------------------------------------------------------

TCheckBox::TCheckBox(TComponent* owner) : TWinControl(owner), box_(new QCheckBox)
{
    HostWidget(widget_, box_);
    TabStop = true;
}

QCheckBox* BoxOf(const TCheckBox* box)
{
    // Gives other code the hosted QCheckBox itself.
    return box->box_;
}

String TCheckBox::Caption() const
{
    return box_->text().toStdString();
}

void TCheckBox::SetCaption(const String& caption)
{
    // Caption and checked state are held only by the QCheckBox, so both are read back from it.
    box_->setText(QString::fromStdString(caption));
}

bool TCheckBox::Checked() const
{
    return box_->isChecked();
}

void TCheckBox::SetChecked(bool checked)
{
    box_->setChecked(checked);
}

bool TCheckBox::SetProperty(const String& name, const TResourceValue& value)
{
    if (name == "Caption")
        SetCaption(value.AsText(name));
    else if (name == "Checked")
        SetChecked(value.AsBool(name));
    else
        return TWinControl::SetProperty(name, value);
    return true;
}

// --- TGroupBox -------------------------------------------------------------

TGroupBox::TGroupBox(TComponent* owner) : TWinControl(owner) {}

bool TGroupBox::SetProperty(const String& name, const TResourceValue& value)
{
    // Caption is stored as a field with no repaint; Paint draws it.
    if (name == "Caption")
        Caption = value.AsText(name);
    else
        return TWinControl::SetProperty(name, value);
    return true;
}

void TGroupBox::Paint(QPainter& painter)
{
    painter.fillRect(QRect(0, 0, width_, height_), ToQColor(Color));
    const QFont font = ToQFont(EffectiveFont());
    const QFontMetrics metrics(font);
    const QString caption = QString::fromStdString(Caption);
    // An etched frame whose top line runs through the middle of the caption.
    const int frameTop = metrics.height() / 2;
    // The white rectangle lies one pixel right of and below the grey one, which gives the etched
    // look; each is width_ - 2 wide, so together they reach the last column and row.
    const QColor light(255, 255, 255), dark(160, 160, 160);
    painter.setPen(light);
    painter.drawRect(1, frameTop + 1, width_ - 2, height_ - frameTop - 2);
    painter.setPen(dark);
    painter.drawRect(0, frameTop, width_ - 2, height_ - frameTop - 2);
    if (caption.isEmpty())
        return;
    // The caption starts 8 pixels in, and filling its area with the background colour hides the
    // frame line behind the text.
    const QRect captionArea(8, 0, metrics.horizontalAdvance(caption), metrics.height());
    painter.fillRect(captionArea, ToQColor(Color));
    painter.setFont(font);
    painter.setPen(ToQColor(EffectiveFont().Color));
    painter.drawText(captionArea, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption);
}
