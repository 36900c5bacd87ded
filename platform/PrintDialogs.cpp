#include "PrintDialogs.h"

#include "Forms.h"
#include "qt/QtGlue.h"
#include "Printers.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace {
// What the print dialogs can change on the printer.
class TPrinterSettings {
public:
    explicit TPrinterSettings(const QPrinter& printer)
        : name_(printer.printerName()), layout_(printer.pageLayout()), copies_(printer.copyCount()),
          collate_(printer.collateCopies()), colour_(printer.colorMode()), duplex_(printer.duplex()),
          order_(printer.pageOrder())
    {
    }
    void RestoreTo(QPrinter& printer) const
    {
        printer.setPrinterName(name_);
        printer.setPageLayout(layout_);
        printer.setCopyCount(copies_);
        printer.setCollateCopies(collate_);
        printer.setColorMode(colour_);
        printer.setDuplex(duplex_);
        printer.setPageOrder(order_);
    }

private:
    QString name_;
    QPageLayout layout_;
    int copies_;
    bool collate_;
    QPrinter::ColorMode colour_;
    QPrinter::DuplexMode duplex_;
    QPrinter::PageOrder order_;
};

// Qt's print dialog over the printer object's QPrinter: printer, copies
// and (under Properties) paper and orientation; no page range, selection,
// current page or print-to-file choice.
bool RunPrintDialog(const QString& title, const QString& confirmText)
{
    QPrinter* printer = DeviceOf(Printer());
    // Qt applies a printer picked in the list at once, even when the dialog
    // is then cancelled, so a cancel puts the current settings back.
    const TPrinterSettings current(*printer);
    QPrintDialog dialog(printer, DialogParent());
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintCollateCopies);
    dialog.setPrintRange(QAbstractPrintDialog::AllPages);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    if (!confirmText.isEmpty())
        for (QDialogButtonBox* buttons : dialog.findChildren<QDialogButtonBox*>())
            if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
                ok->setText(confirmText);
    if (dialog.exec() == QDialog::Accepted)
        return true;
    current.RestoreTo(*printer);
    return false;
}
} // namespace

bool TPrintDialog::Execute()
{
    return RunPrintDialog(QString(), QString());
}

bool TPrinterSetupDialog::Execute()
{
    return RunPrintDialog(QStringLiteral("Print Setup"), QStringLiteral("OK"));
}
