#pragma once

#include "data/model/stock_model.h"

#include <QDialog>
#include <QPointer>

class LocalStockViewController;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Moves a quantity of one stock entry's item and unit to another branch. Nothing is sent
// while the quantity or the destination is missing; the dialog closes once the server
// moved the stock, and a refusal keeps it open with what was typed. While a transfer is on
// its way (from any stock screen) its Transfer rests; opened meanwhile, it closes once that
// one was, or may have been, moved.
class StockTransferDialog : public QDialog {
    Q_OBJECT
public:
    StockTransferDialog(LocalStockViewController *controller, StockModel entry, QWidget *parent = nullptr);

    QComboBox *destinationChooser() const { return m_to; }
    QLineEdit *quantityField() const { return m_quantity; }
    QPlainTextEdit *notesField() const { return m_notes; }
    QPushButton *transferButton() const { return m_transfer; }

    void submit();

private:
    void refreshButton();
    // A transfer started or ended.
    void transferMoved();

    QPointer<LocalStockViewController> m_controller;
    StockModel m_entry;
    QComboBox *m_to = nullptr;
    QLineEdit *m_quantity = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    QPushButton *m_transfer = nullptr;
    bool m_busy = false;
};
