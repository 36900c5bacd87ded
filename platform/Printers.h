// The printer object, printer device capabilities and escapes, and the
// device-independent image of a bitmap that is stretched onto a page.
#pragma once

#include "Gdi.h"
#include "System.h"

class QPainter;
class QPrinter;
class TBitmap;

// GetDeviceCaps indexes.
constexpr int HORZRES = 8;       // width of the printable area, device pixels
constexpr int LOGPIXELSX = 88;   // dots per inch across
constexpr int LOGPIXELSY = 90;   // dots per inch down

// Escape codes; both answer a TPoint in device pixels.
constexpr int GETPHYSPAGESIZE = 12;    // paper width and height
constexpr int GETPRINTINGOFFSET = 13;  // printable area's corner from the paper's

// The one printer of the process, over one QPrinter on CUPS. The printer
// and the settings chosen in the print dialogs stay current until the
// program ends. Pages are addressed in device pixels from the printable
// area's top-left corner.
class TPrinter {
public:
    TPrinter();
    ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    // The document name of the next job.
    String Title;
    // The printer's device context: capabilities and escapes at any time,
    // drawing while a document is open. Raises when there is no printer.
    HDC Handle();
    // Width of the printable area in device pixels.
    int PageWidth();
    // Opens a job named Title and its first page; raises "Printing in
    // progress" while a job is open.
    void BeginDoc();
    // Ends the page and the job, which goes to the printer.
    void EndDoc();
    bool Printing() const { return painter_ != nullptr; }

    // The QPrinter, made on the default printer (or the first one) at first
    // use. Raises EPrinter "There is no default printer currently selected"
    // when no printer is installed.
    QPrinter* Device();

private:
    friend int GetDeviceCaps(HDC dc, int index);
    friend int Escape(HDC dc, int escape, int inputSize, const void* input, void* output);
    QPrinter* printer_ = nullptr;
    QPainter* painter_ = nullptr;
    HDC handle_;
};

TPrinter* Printer();

// LOGPIXELSX, LOGPIXELSY or HORZRES of a printer or painting context; 0 for
// other contexts and indexes.
int GetDeviceCaps(HDC dc, int index);
// GETPRINTINGOFFSET or GETPHYSPAGESIZE of the printer's context, written to
// output as a TPoint; returns 1, or 0 (output untouched) for other contexts
// and codes. The input is not used.
int Escape(HDC dc, int escape, int inputSize, const void* input, void* output);

// A device-independent image: the header block is a BITMAPINFOHEADER (then
// the colour table, which 24-bit images have none of), the pixel block the
// rows bottom-up when the height is positive, each padded to 4 bytes.
#pragma pack(push, 1)
struct BITMAPINFOHEADER {
    uint32_t biSize;
    int32_t biWidth;
    int32_t biHeight;
    uint16_t biPlanes;
    uint16_t biBitCount;
    uint32_t biCompression;
    uint32_t biSizeImage;
    int32_t biXPelsPerMeter;
    int32_t biYPelsPerMeter;
    uint32_t biClrUsed;
    uint32_t biClrImportant;
};
struct RGBQUAD {
    uint8_t rgbBlue, rgbGreen, rgbRed, rgbReserved;
};
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};
#pragma pack(pop)
constexpr uint32_t BI_RGB = 0;

// The byte sizes of the two blocks of the bitmap's image.
void GetDIBSizes(const TBitmap& bitmap, unsigned& infoHeaderSize, unsigned& imageSize);
// Fills blocks of at least those sizes with the whole bitmap, 24 bits per
// pixel, bottom-up.
bool GetDIB(const TBitmap& bitmap, void* bitmapInfo, void* bits);

// Draws the source rectangle of a 24-bit image into the destination
// rectangle of a painting context (the printer's while a document is open)
// by pixel replication, with no smoothing and no lossy compression. A
// negative extent runs from its origin backwards, the origin included, so
// opposite signs mirror; a zero extent draws nothing. Source coordinates
// count from the image's top row. Returns the number of source rows used,
// 0 when nothing was drawn.
int StretchDIBits(HDC dc, int x, int y, int width, int height, int sourceX, int sourceY, int sourceWidth,
                  int sourceHeight, const void* bits, const BITMAPINFO* info, unsigned usage, uint32_t rop);
