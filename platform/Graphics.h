// Fonts, colours and pictures of the controls.
#pragma once

#include "Classes.h"

#include <memory>

class QImage;
class QPainter;
class TBitmap;

enum TFontCharset { DEFAULT_CHARSET = 1, ANSI_CHARSET = 0, HANGEUL_CHARSET = 129 };

class TFont {
public:
    String Name = "MS Sans Serif";
    int Height = -11;             // negative: character height in pixels
    int Charset = DEFAULT_CHARSET;
    TColor Color = clWindowText;
    bool Bold = false;

    // Applies Font.Name, Font.Height, ... Returns false for other names.
    bool SetProperty(const String& subName, const TResourceValue& value);
};

// The Debian font family that stands in for a Windows font name.
String SubstituteFontFamily(const String& windowsName);

// A colour property: 0x00BBGGRR or the name of a colour.
TColor ColorFromValue(const TResourceValue& value, const String& property);

// A drawing surface with a device-context handle: a bitmap's pixels, or a
// window's painter while it paints. The handle lives as long as the canvas.
class TCanvas {
public:
    explicit TCanvas(TBitmap* bitmap);
    explicit TCanvas(QPainter* painter);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;
    uintptr_t Handle() const { return handle_; }

private:
    uintptr_t handle_;
};

// A picture loaded from the program's embedded resources (skins, glyphs).
class TPicture {
public:
    void LoadFromResource(const String& path);
    bool Empty() const;
    int Width() const;
    int Height() const;

private:
    friend const QImage& ImageOf(const TPicture& picture);
    std::shared_ptr<const QImage> image_;
};
