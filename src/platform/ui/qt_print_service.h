#pragma once

#include "platform/print_service.h"

#include <QPointer>
#include <QWidget>

class QPrinter;

// The system's printers through Qt PrintSupport (CUPS on Linux). Documents are painted
// straight onto the printer, page by page with their own sizes.
class QtPrintService : public PrintService {
public:
    explicit QtPrintService(QWidget *dialogParent = nullptr);

    QList<PrinterInfo> printers() override;
    void printDirect(const QString &printerName, const pdf::Document &document, const QString &jobName) override;
    bool printWithDialog(const pdf::Document &document, const pdf::PageFormat &format, const QString &jobName) override;
    QString sharePdf(const QByteArray &pdf, const QString &fileName) override;
    QString lastDialogPrinter() const override { return m_lastDialogPrinter; }

    // Paints the document on a prepared printer (also a PDF-file printer). Throws PrintError.
    static void printOn(QPrinter &printer, const pdf::Document &document);

private:
    QPointer<QWidget> m_parent;
    QString m_lastDialogPrinter;
};
