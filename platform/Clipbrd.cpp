#include "Clipbrd.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

namespace {
QImage ImageOf(const TBitmap* bitmap)
{
    if (bitmap->Width() == 0 || bitmap->Height() == 0)
        return QImage();
    const QImage view(bitmap->ScanLine(0), bitmap->Width(), bitmap->Height(),
                      static_cast<qsizetype>(bitmap->RowBytes()), QImage::Format_BGR888);
    return view.convertToFormat(QImage::Format_RGB32);
}
} // namespace

TClipboard* Clipboard()
{
    static TClipboard clipboard;
    return &clipboard;
}

void TClipboard::Assign(const TBitmap* bitmap)
{
    QClipboard* clipboard = qGuiApp ? QGuiApplication::clipboard() : nullptr;
    if (!clipboard)
        throw EClipboardException("Cannot open clipboard");
    clipboard->setImage(ImageOf(bitmap), QClipboard::Clipboard);
    // On X11 the selection can be refused; only there does Qt track ownership.
    if (QGuiApplication::platformName() == "xcb" && !clipboard->ownsClipboard())
        throw EClipboardException("Cannot open clipboard");
}
