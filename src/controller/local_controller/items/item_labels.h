#pragma once

#include "platform/pdf_document.h"

#include <QCoroTask>
#include <QString>

class MyServices;
class ThermalPrinterChannel;

// Barcode labels of an item, the same for the Local and the Online catalogue: a PDF of
// 58 mm pages or text lines on the Bluetooth printer, by the printing settings. The copy
// count travels as an argument; the stored "number_of_copies" is only the options
// dialog's starting value, so a failed print leaves the receipts' count alone.
struct ItemLabels {
    MyServices *services = nullptr;
    ThermalPrinterChannel *printer = nullptr;   // the process's channel when none

    static constexpr int kMaxLabelCopies = 100;
    // The copies field read as a whole number; a text that is not one counts as 1.
    static int readCopies(const QString &text);
    // The message key refusing a copy count ("1877", "1878"); empty when accepted.
    static QString copiesRefusal(int copies);
    // "number_of_copies", 1 when unset.
    int savedCopies() const;
    // One 58 mm page per copy: rules, the item number, the name, the Code 128 symbol and
    // the code as text, and "Copy i From n" from two copies on.
    static pdf::Document barcodeLabels(const QString &barcode, const QString &name, const QString &id, int copies);

    // The values are copied: the labels may outlive the screen that asked for them.
    QCoro::Task<> printBarcode(QString barcode, QString nameAr, QString nameEn, QString id, int copies) const;
    QCoro::Task<> _printBarcodeThermalPDF(QString barcode, QString nameAr, QString nameEn, QString id, int copies,
                                          bool autoPrint) const;
    QCoro::Task<> _printBarcodeThermalBluetooth(QString barcode, QString nameAr, QString nameEn, QString id,
                                                int copies) const;
};
