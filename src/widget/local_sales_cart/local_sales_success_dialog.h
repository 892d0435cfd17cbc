#pragma once

#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"

#include <QPointer>
#include <QWidget>

class OverlayLayer;
class QLabel;
class QPushButton;

// The dialog after a sale has been stored: the company, the invoice number, the total and
// the payment, a print button (or the mark that it printed; a failed print shows its
// note and offers the print again), Home and New Invoice.
class LocalSalesSuccessDialog : public QWidget {
    Q_OBJECT
public:
    static LocalSalesSuccessDialog *open(LocalSalesCartController *cart, const SavedSaleNotice &notice,
                                         QWidget *context = nullptr);

    bool isOpen() const;
    void close();

    QString title() const;
    QPushButton *printButton() const { return m_print; }
    QPushButton *homeButton() const { return m_home; }
    QPushButton *newInvoiceButton() const { return m_newInvoice; }
    QLabel *noteLabel() const { return m_note; }
    QString paymentText() const;
    QString companyName() const;
    bool showsPlaceholderLogo() const { return m_placeholderLogo; }

    // The circular logo: the file of the record's "logo" when it can be read, else a
    // grey circle with a building.
    static QPixmap _buildCompanyLogo(const Json &companyInfo, bool *placeholder = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    LocalSalesSuccessDialog(LocalSalesCartController *cart, const SavedSaleNotice &notice);
    void print();

    QPointer<LocalSalesCartController> m_cart;
    SavedSaleNotice m_notice;
    QPointer<OverlayLayer> m_layer;
    QLabel *m_title = nullptr;
    QLabel *m_company = nullptr;
    QLabel *m_payment = nullptr;
    QLabel *m_note = nullptr;
    QPushButton *m_print = nullptr;
    QPushButton *m_home = nullptr;
    QPushButton *m_newInvoice = nullptr;
    bool m_placeholderLogo = true;
};

// Makes the success dialog the one a saved sale shows (once per process).
void installSaleSuccessDialog();
