// Barcode labels of the items list: a PDF roll document or lines on the Bluetooth printer.
#include "controller/local_controller/items/local_view_items_controller.h"
#include "controller/local_controller/items/item_labels.h"

// The members here hold no label rules of their own. Each one hands its arguments to ItemLabels
// unchanged, so a change to copy limits or label layout is made there and reaches the controller's
// callers through these signatures.
int LocalViewItemsControllerImp::readCopies(const QString &text)
{
    return ItemLabels::readCopies(text);
}

QString LocalViewItemsControllerImp::copiesRefusal(int copies)
{
    return ItemLabels::copiesRefusal(copies);
}

int LocalViewItemsControllerImp::savedCopies() const
{
    // A short-lived ItemLabels is built from the controller's own services and printer for this
    // one call, so nothing is kept between calls.
    return ItemLabels{services, printer}.savedCopies();
}

pdf::Document LocalViewItemsControllerImp::barcodeLabels(const QString &barcode, const QString &name,
                                                         const QString &id, int copies)
{
    return ItemLabels::barcodeLabels(barcode, name, id, copies);
}

QCoro::Task<> LocalViewItemsControllerImp::printBarcode(QString barcode, QString nameAr, QString nameEn, QString id,
                                                        int copies)
{
    // labels lives in the coroutine's frame, so it is still there when the awaited print resumes.
    // The strings are taken by value for the same reason: the caller's may be gone by then.
    const ItemLabels labels{services, printer};
    co_await labels.printBarcode(barcode, nameAr, nameEn, id, copies);
}

QCoro::Task<> LocalViewItemsControllerImp::_printBarcodeThermalPDF(QString barcode, QString nameAr, QString nameEn,
                                                                   QString id, int copies, bool autoPrint)
{
    const ItemLabels labels{services, printer};
    co_await labels._printBarcodeThermalPDF(barcode, nameAr, nameEn, id, copies, autoPrint);
}

QCoro::Task<> LocalViewItemsControllerImp::_printBarcodeThermalBluetooth(QString barcode, QString nameAr,
                                                                         QString nameEn, QString id, int copies)
{
    const ItemLabels labels{services, printer};
    co_await labels._printBarcodeThermalBluetooth(barcode, nameAr, nameEn, id, copies);
}
