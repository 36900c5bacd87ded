#include "CSpin.h"

#include "StdCtrls.h"
#include "qt/QtGlue.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <limits>

// The edit part: owns the two buttons at its right end, steps on the arrow
// keys, reports leaving, and refuses cut and paste in every form (keys,
// middle-button paste, drops; it has no context menu).
class SpinLineEdit : public QLineEdit {
public:
    explicit SpinLineEdit(TCSpinEdit* spin) : spin_(spin)
    {
        setAcceptDrops(false);
        // The standard menu's Cut and Paste cannot be refused one by one.
        setContextMenuPolicy(Qt::NoContextMenu);
        up_ = NewButton(Qt::UpArrow, +1);
        down_ = NewButton(Qt::DownArrow, -1);
        setTextMargins(0, 0, ButtonWidth, 0);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLineEdit::resizeEvent(event);
        const int upHeight = height() / 2;
        up_->setGeometry(width() - ButtonWidth - 1, 1, ButtonWidth, upHeight - 1);
        down_->setGeometry(width() - ButtonWidth - 1, upHeight, ButtonWidth, height() - upHeight - 1);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Paste))
            return event->accept();
        if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
            spin_->StepBy(event->key() == Qt::Key_Up ? 1 : -1);
            return event->accept();
        }
        QLineEdit::keyPressEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QLineEdit::focusOutEvent(event);
        // The window losing activation (a dialog hidden, another program
        // raised) is no move of the focus to another control.
        if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
            spin_->FocusLeft();
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::MiddleButton)
            QLineEdit::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::MiddleButton)
            QLineEdit::mouseReleaseEvent(event);
    }

private:
    static constexpr int ButtonWidth = 15;

    QToolButton* NewButton(Qt::ArrowType arrow, int direction)
    {
        auto* button = new QToolButton(this);
        button->setArrowType(arrow);
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(true);
        button->setCursor(Qt::ArrowCursor);
        QObject::connect(button, &QToolButton::clicked, [this, direction] { spin_->StepBy(direction); });
        return button;
    }

    TCSpinEdit* spin_;
    QToolButton* up_;
    QToolButton* down_;
};

TCSpinEdit::TCSpinEdit(TComponent* owner) : TWinControl(owner), editor_(new SpinLineEdit(this))
{
    HostWidget(widget_, editor_);
    TabStop = true;
    editor_->setText("0");
}

QLineEdit* EditorOf(const TCSpinEdit* edit)
{
    return edit->editor_;
}

String TCSpinEdit::Text() const
{
    return editor_->text().toStdString();
}

void TCSpinEdit::SetText(const String& text)
{
    editor_->setText(QString::fromStdString(text));
}

int TCSpinEdit::Value()
{
    int32_t value;
    if (TryStrToInt(Text(), value))
        return value;
    SetText(std::to_string(MinValue));
    return MinValue;
}

void TCSpinEdit::SetValue(int value)
{
    if (MinValue != MaxValue) {
        if (value < MinValue)
            value = MinValue;
        else if (value > MaxValue)
            value = MaxValue;
    }
    SetText(std::to_string(value));
}

void TCSpinEdit::StepBy(int direction)
{
    // Without a range a step could pass the integer's limits: it stops there.
    SetValue(ClampToInt32(int64_t(Value()) + int64_t(direction) * Increment));
}

void TCSpinEdit::FocusLeft()
{
    const int value = Value();
    if (MinValue != MaxValue && (value < MinValue || value > MaxValue))
        SetValue(value);
}
