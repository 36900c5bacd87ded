/*
 * Copies a bitmap to the system clipboard as an RGB32 image through the one clipboard object that
 * Clipboard() creates on first use. Assign needs a running Qt GUI application and raises
 * EClipboardException when there is none or, under xcb, when the clipboard is not taken.
 */
#include "Clipbrd.h"

#include "qt/BgrImage.h"

#include <QClipboard>
#include <QGuiApplication>
#include <numeric>

namespace {
QImage ImageOf(const TBitmap* bitmap)
{
    // An empty bitmap becomes a null QImage rather than a zero-sized one.
    if (bitmap->Width() == 0 || bitmap->Height() == 0)
        return QImage();
    std::vector<const uint8_t*> rows;
    for (int row = 0; row < bitmap->Height(); ++row)
        rows.push_back(bitmap->ScanLine(row));
    std::vector<int> columns(static_cast<size_t>(bitmap->Width()));
    std::iota(columns.begin(), columns.end(), 0);
    return ImageOfRows(rows, columns).convertToFormat(QImage::Format_RGB32);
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
