/*
 * Prints one two-page document through the Qt print path and reads the result back as a PDF, so
 * page sizes and text are checked without a real printer. invoiceAndReceipt() builds the document
 * the tests share: an A4 flow, then a roll page. The tests give the static printOn() a QPrinter
 * that writes a PDF, or use a service object for the printer list, the named printer and the
 * dialog. A failed print is expected as PrintError, a cancelled dialog as false.
 */
#include "platform/pdf_document.h"
#include "platform/ui/qt_print_service.h"
#include "support/document_tools.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

namespace {

pdf::Document invoiceAndReceipt()
{
    pdf::Document doc;
    doc.addFlow({.format = pdf::PageFormat::a4(50), .body = {pdf::text(QStringLiteral("فاتورة ضريبية")),
                                                              pdf::text(QStringLiteral("Sales Invoice"))}});
    doc.addPage({.format = pdf::PageFormat::roll(72), .body = {pdf::text(QStringLiteral("نسخة الكاشير"))}});
    return doc;
}

TEST(QtPrintService, PaintsEachPageWithItsOwnSizeOnAPrinter)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    QtPrintService::printOn(printer, invoiceAndReceipt());

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    const QList<QSizeF> sizes = doctools::pdfPageSizes(pdf);
    ASSERT_EQ(sizes.size(), 2);
    // Sizes are in points: A4 is 595 x 842, and the 72 mm roll is 72 / 25.4 * 72 = 204.1 wide,
    // hence the tolerance.
    EXPECT_EQ(sizes[0], QSizeF(595, 842));
    EXPECT_NEAR(sizes[1].width(), 204, 1);
    EXPECT_LT(sizes[1].height(), 100);
    EXPECT_TRUE(doctools::pdfText(pdf, 1).contains(QStringLiteral("فاتورة ضريبية")));
    EXPECT_TRUE(doctools::pdfText(pdf, 1).contains(QStringLiteral("Sales Invoice")));
    EXPECT_TRUE(doctools::pdfText(pdf, 2).contains(QStringLiteral("نسخة الكاشير")));
}

TEST(QtPrintService, UnknownPrinterAndBrokenDocumentsFail)
{
    QtPrintService service;
    for (const PrinterInfo &p : service.printers())
        EXPECT_FALSE(p.name.isEmpty());
    EXPECT_THROW(service.printDirect(QStringLiteral("no such printer"), invoiceAndReceipt(), QStringLiteral("Document")),
                 PrintError);

    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("x.pdf")));
    pdf::Document broken;
    // "@" is outside Code 39's basic character set, so this symbol cannot be drawn.
    broken.addPage({.body = {pdf::symbol(barcode::Symbology::Code39, QStringLiteral("@"), 100, 40)}});
    EXPECT_THROW(QtPrintService::printOn(printer, broken), PrintError);
}

TEST(QtPrintService, CancelledDialogPrintsNothing)
{
    QWidget parent;
    QtPrintService service(&parent);
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget *dialog = QApplication::activeModalWidget())
            dialog->close();
    });
    // Started before the call, which blocks in the dialog's loop; it repeats because the first
    // ticks may find no dialog yet.
    closer.start(50);
    EXPECT_FALSE(service.printWithDialog(invoiceAndReceipt(), pdf::PageFormat::roll(50), QStringLiteral("Document")));
}

} // namespace
