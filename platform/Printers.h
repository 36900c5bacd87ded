// The printer object, printer device capabilities and escapes.
#pragma once

#include "Gdi.h"
#include "System.h"

class QPainter;
class QPrinter;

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

private:
    // The QPrinter, made on the default printer (or the first one) at first
    // use. Raises EPrinter "There is no default printer currently selected"
    // when no printer is installed.
    QPrinter* Device();
    friend QPrinter* DeviceOf(TPrinter* printer);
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
