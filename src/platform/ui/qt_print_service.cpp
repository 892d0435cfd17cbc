/*
 * Paints PDF documents onto system printers, either one named by the caller or one picked in a
 * dialog. Both routes prepare a QPrinter and meet in printOn(), which turns a rendering error text
 * into a PrintError. The dialog route also remembers its printer, but only after the painting
 * succeeded.
 */
#include "platform/ui/qt_print_service.h"

#include "platform/pdf_render.h"
#include "platform/ui/page_question.h"

#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

QtPrintService::QtPrintService(QWidget *dialogParent) : m_parent(dialogParent) {}

QList<PrinterInfo> QtPrintService::printers()
{
    QList<PrinterInfo> out;
    for (const QPrinterInfo &info : QPrinterInfo::availablePrinters())
        out.append(PrinterInfo{info.printerName(), info.isDefault()});
    return out;
}

void QtPrintService::printOn(QPrinter &printer, const pdf::Document &document)
{
    // Puts the origin at the paper's corner, so the printer's margins do not shift what is
    // painted.
    printer.setFullPage(true);
    const QString error = pdf::renderTo(document, printer);
    if (!error.isEmpty())
        throw PrintError(error);
}

void QtPrintService::printDirect(const QString &printerName, const pdf::Document &document, const QString &jobName)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
    // An unknown name gives a null info; the throw comes before any job is set up.
    if (info.isNull())
        throw PrintError(QStringLiteral("Printer not found: %1").arg(printerName));
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(jobName);
    printOn(printer, document);
}

bool QtPrintService::printWithDialog(const pdf::Document &document, const pdf::PageFormat &format,
                                     const QString &jobName)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(jobName);
    // A roll has no height of its own; the dialog is offered the width on a long sheet.
    const double height = format.isRoll() ? pdf::mm(297) : format.height;
    // ExactMatch keeps an unusual width from being snapped to a standard size close to it.
    printer.setPageSize(QPageSize(QSizeF(format.width, height), QPageSize::Point, QString(), QPageSize::ExactMatch));
    printer.setPageMargins(format.margins, QPageLayout::Point);
    QPrintDialog dialog(&printer, m_parent);
    dialog.setWindowTitle(jobName);
    // Also rejected when the page under the dialog leaves meanwhile; nothing is printed then and
    // the remembered printer stays.
    if (page_question::exec(&dialog) != QDialog::Accepted)
        return false;
    printOn(printer, document);
    // A print to a file names no printer: the direct route then keeps the system's default.
    m_lastDialogPrinter = printer.outputFormat() == QPrinter::NativeFormat ? printer.printerName() : QString();
    return true;
}

QString QtPrintService::sharePdf(const QByteArray &pdf, const QString &fileName)
{
    return saveAndOpenPdf(pdf, fileName);
}
