/*
 * Keeps one printer object for the whole process. It registers a painter device context at
 * construction and makes its QPrinter, on the default or else the first installed printer, only at
 * first use. BeginDoc opens a QPainter on that QPrinter and stores it in the context, so drawing
 * through the handle reaches the page, and EndDoc ends it and clears it again. GetDeviceCaps and
 * Escape answer from the QPrinter for the printer's handle; GetDeviceCaps answers other contexts
 * from their open painter.
 */
#include "Printers.h"

#include "Handles.h"
#include "qt/QtGlue.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cstring>

namespace {
TPrinter* thePrinter = nullptr;
} // namespace

// --- the printer object ----------------------------------------------------

TPrinter::TPrinter()
{
    // The handle exists before any QPrinter, so it can be handed out early; its painter is set
    // only while a document is open.
    TDeviceContext context;
    context.kind = TDeviceContext::Painter;
    handle_ = RegisterDC(context);
}

TPrinter::~TPrinter()
{
    // An open job is ended first, so its page reaches the printer before the context and the
    // QPrinter go.
    if (painter_)
        EndDoc();
    UnregisterDC(handle_);
    delete printer_;
}

TPrinter* Printer()
{
    // Made once and kept to the very end: the QPrinter must not be torn
    // down after the Qt application by static destruction.
    if (!thePrinter)
        thePrinter = new TPrinter();
    return thePrinter;
}

QPrinter* TPrinter::Device()
{
    if (printer_)
        return printer_;
    QPrinterInfo chosen = QPrinterInfo::defaultPrinter();
    if (chosen.isNull()) {
        const QList<QPrinterInfo> installed = QPrinterInfo::availablePrinters();
        if (installed.isEmpty())
            throw EPrinter("There is no default printer currently selected");
        chosen = installed.front();
    }
    printer_ = new QPrinter(chosen, QPrinter::HighResolution);
    return printer_;
}

QPrinter* DeviceOf(TPrinter* printer)
{
    return printer->Device();
}

HDC TPrinter::Handle()
{
    // Called for its raise alone: the handle is returned only once a QPrinter exists.
    Device();
    return handle_;
}

int TPrinter::PageWidth()
{
    return GetDeviceCaps(Handle(), HORZRES);
}

void TPrinter::BeginDoc()
{
    if (painter_)
        throw EPrinter("Printing in progress");
    QPrinter* device = Device();
    device->setDocName(QString::fromStdString(Title));
    auto* painter = new QPainter();
    // On failure painter_ stays null, so Printing() stays false and BeginDoc may be tried again.
    if (!painter->begin(device)) {
        delete painter;
        throw EPrinter("The print job could not be started on " + device->printerName().toStdString());
    }
    painter_ = painter;
    DCOf(handle_)->painter = painter_;
}

void TPrinter::EndDoc()
{
    if (!painter_)
        return;
    // Ending the painter ends the page and hands the job to CUPS.
    painter_->end();
    delete painter_;
    painter_ = nullptr;
    DCOf(handle_)->painter = nullptr;
}

// --- capabilities and escapes ---------------------------------------------

int GetDeviceCaps(HDC dc, int index)
{
    const QPaintDevice* device = nullptr;
    // Before Device has run, printer_ is null and every index answers 0.
    if (thePrinter && dc == thePrinter->handle_)
        device = thePrinter->printer_;
    else if (const TDeviceContext* context = DCOf(dc); context && context->painter)
        device = context->painter->device();
    if (!device)
        return 0;
    switch (index) {
    case LOGPIXELSX:
        return device->logicalDpiX();
    case LOGPIXELSY:
        return device->logicalDpiY();
    case HORZRES:
        return device->width();
    default:
        return 0;
    }
}

int Escape(HDC dc, int escape, int, const void*, void* output)
{
    if (!thePrinter || dc != thePrinter->handle_ || !thePrinter->printer_ || !output)
        return 0;
    const QPrinter& printer = *thePrinter->printer_;
    const QPageLayout layout = printer.pageLayout();
    TPoint answer;
    if (escape == GETPRINTINGOFFSET) {
        // Margins in device pixels: at 600 dpi a quarter-inch left and top margin gives (150,
        // 150).
        const QPoint corner = layout.paintRectPixels(printer.resolution()).topLeft();
        answer = TPoint{corner.x(), corner.y()};
    } else if (escape == GETPHYSPAGESIZE) {
        const QSize paper = layout.fullRectPixels(printer.resolution()).size();
        answer = TPoint{paper.width(), paper.height()};
    } else
        return 0;
    // output must have room for a whole TPoint.
    std::memcpy(output, &answer, sizeof answer);
    return 1;
}
