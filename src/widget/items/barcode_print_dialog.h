#pragma once

#include "controller/local_controller/items/item_labels.h"

#include <QDialog>

class LocalViewItemsControllerImp;
class QLineEdit;
class QPushButton;

// The label options: the item, the number of copies (1 to 100, starting from
// "number_of_copies") and Print, which closes the dialog and prints that many labels.
class BarcodePrintDialog : public QDialog {
    Q_OBJECT
public:
    BarcodePrintDialog(LocalViewItemsControllerImp *controller, QString barcode, QString nameAr, QString nameEn,
                       QString id, QWidget *parent = nullptr);
    BarcodePrintDialog(ItemLabels labels, QString barcode, QString nameAr, QString nameEn, QString id,
                       QWidget *parent = nullptr);

    QLineEdit *copiesField() const { return m_copies; }
    void stepUp();
    void stepDown();
    // Refuses a count outside 1 to 100 with a warning and stays open.
    void print();

    // printBarcodeWithOptions: opens the dialog over the parent's window.
    static BarcodePrintDialog *open(LocalViewItemsControllerImp *controller, const QString &barcode,
                                    const QString &nameAr, const QString &nameEn, const QString &id,
                                    QWidget *parent);
    static BarcodePrintDialog *open(ItemLabels labels, const QString &barcode, const QString &nameAr,
                                    const QString &nameEn, const QString &id, QWidget *parent);

private:
    // Runs on after the dialog has closed.
    static QCoro::Task<> printLabels(ItemLabels labels, QString barcode, QString nameAr, QString nameEn, QString id,
                                     int copies);

    ItemLabels m_labels;
    QString m_barcode, m_nameAr, m_nameEn, m_id;
    QLineEdit *m_copies;
};
