// JPEG image object: encodes a bitmap through libjpeg.
#pragma once

#include "Bitmap.h"

class TJPEGImage : public TObject {
public:
    int CompressionQuality = 75;
};
