#include "PrintDialogs.h"

#include "Forms.h"
#include "Printers.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace {
QWidget* DialogParent()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    TForm* main = Application ? Application->MainForm() : nullptr;
    return main ? main->Widget() : nullptr;
}

// Qt's print dialog over the printer object's QPrinter: printer, copies
// and (under Properties) paper and orientation; no page range, selection,
// current page or print-to-file choice. Settings reach the printer on OK only.
bool RunPrintDialog(const QString& title, const QString& confirmText)
{
    QPrinter* printer = Printer()->Device();
    QPrintDialog dialog(printer, DialogParent());
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize | QAbstractPrintDialog::PrintCollateCopies);
    dialog.setPrintRange(QAbstractPrintDialog::AllPages);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    if (!confirmText.isEmpty())
        for (QDialogButtonBox* buttons : dialog.findChildren<QDialogButtonBox*>())
            if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
                ok->setText(confirmText);
    return dialog.exec() == QDialog::Accepted;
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
