// The clipboard object: the X11 CLIPBOARD selection.
#pragma once

#include "Bitmap.h"

class TClipboard : public TObject {
public:
    // Empties the clipboard and places a copy of the bitmap on it. Raises
    // EClipboardException "Cannot open clipboard" when the program cannot
    // take the clipboard; nothing is placed then.
    void Assign(const TBitmap* bitmap);
};

// The program's one clipboard object.
TClipboard* Clipboard();
