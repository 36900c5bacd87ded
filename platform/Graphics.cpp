/*
 * Maps resource font, colour and picture values onto Qt objects, and gives each canvas a
 * device-context handle. TFont::SetProperty fills a TFont from resource values, with
 * ColorFromValue turning colour names or numbers into a TColor. ToQFont and ToQColor then build
 * the QFont and QColor used for drawing. TPicture holds a shared RGB32 image that it reads through
 * ImageOf, and TCanvas keeps a registered device context for as long as it lives.
 */
#include "Graphics.h"

#include "Handles.h"
#include "qt/QtGlue.h"

#include <QFile>
#include <algorithm>
#include <cstdlib>

bool TFont::SetProperty(const String& subName, const TResourceValue& value)
{
    // "Font." plus the sub-name is the property name handed to each value reader.
    const String property = "Font." + subName;
    if (subName == "Name")
        Name = value.AsText(property);
    else if (subName == "Height")
        Height = value.AsInt(property);
    else if (subName == "Charset")
        Charset = value.kind == TResourceValue::Integer
                      ? value.AsInt(property)
                      : value.AsNamed<int>(property, {{"DEFAULT_CHARSET", DEFAULT_CHARSET},
                                                      {"ANSI_CHARSET", ANSI_CHARSET},
                                                      {"HANGEUL_CHARSET", HANGEUL_CHARSET}});
    else if (subName == "Color")
        Color = ColorFromValue(value, property);
    else if (subName == "Style")
        Bold = value.kind == TResourceValue::Set &&
               std::find(value.items.begin(), value.items.end(), "fsBold") != value.items.end();
    else
        return false;
    return true;
}

QFont ToQFont(const TFont& from)
{
    QFont font(QString::fromStdString(SubstituteFontFamily(from.Name)));
    // The height's sign is dropped, so the default -11 gives 11 pixels, and a zero height falls
    // back to 11 too.
    font.setPixelSize(std::abs(from.Height) > 0 ? std::abs(from.Height) : 11);
    font.setBold(from.Bold);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

String SubstituteFontFamily(const String& windowsName)
{
    if (windowsName == "돋움")
        return "NanumGothic";
    if (windowsName == "바탕")
        return "NanumMyeongjo";
    // Any name but the two above gets this one family.
    return "DejaVu Sans";
}

QColor ToQColor(TColor color)
{
    if (color == clBtnFace)
        return QColor(240, 240, 240);
    if (color == clWindowText)
        return QColor(0, 0, 0);
    // The colour is 0x00BBGGRR: 0x0000FF gives red 255, green 0, blue 0.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

TColor ColorFromValue(const TResourceValue& value, const String& property)
{
    if (value.kind == TResourceValue::Integer)
        return value.AsInt(property);
    return value.AsNamed<TColor>(property, {{"clBlack", clBlack}, {"clWhite", clWhite}, {"clGray", clGray},
                                            {"clSilver", clSilver}, {"clRed", clRed},
                                            {"clWindowText", clWindowText}, {"clBtnFace", clBtnFace}});
}

void TPicture::LoadFromResource(const String& path)
{
    const QString resource = ":/" + QString::fromStdString(path);
    QImage image;
    // A missing resource and one Qt cannot decode both raise, and any earlier image stays in
    // place.
    if (!QFile::exists(resource) || !image.load(resource))
        throw EResourceError("Picture " + path + " is missing from the resources");
    image_ = std::make_shared<const QImage>(image.convertToFormat(QImage::Format_RGB32));
}

const QImage& ImageOf(const TPicture& picture)
{
    // A picture with no image reads as a null QImage, so Empty is true and its size is 0 by 0.
    static const QImage none;
    return picture.image_ ? *picture.image_ : none;
}

bool TPicture::Empty() const
{
    return ImageOf(*this).isNull();
}

int TPicture::Width() const
{
    return ImageOf(*this).width();
}

int TPicture::Height() const
{
    return ImageOf(*this).height();
}

TCanvas::TCanvas(TBitmap* bitmap)
{
    TDeviceContext context;
    context.kind = TDeviceContext::Bitmap;
    context.bitmap = bitmap;
    // The handle stays registered until the destructor, and copying is deleted, so it is
    // unregistered exactly once.
    handle_ = RegisterDC(context);
}

TCanvas::TCanvas(QPainter* painter)
{
    TDeviceContext context;
    context.kind = TDeviceContext::Painter;
    context.painter = painter;
    handle_ = RegisterDC(context);
}

TCanvas::~TCanvas()
{
    UnregisterDC(handle_);
}
