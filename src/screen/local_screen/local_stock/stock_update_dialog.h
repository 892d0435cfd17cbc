#pragma once

#include "data/model/stock_model.h"

#include <QDialog>
#include <QPointer>

class LocalStockViewController;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Sets the counted quantity of one stock entry with a reason and notes. The dialog
// closes once the count is stored; a refused count keeps it open with what was typed.
class StockUpdateDialog : public QDialog {
    Q_OBJECT
public:
    // Online, the entry's branch stands in the information box in place of its unit.
    StockUpdateDialog(LocalStockViewController *controller, StockModel entry, QWidget *parent = nullptr,
                      bool showBranch = false);

    QLineEdit *quantityField() const { return m_quantity; }
    QComboBox *reasonChooser() const { return m_reason; }
    QPlainTextEdit *notesField() const { return m_notes; }
    QPushButton *updateButton() const { return m_update; }

    void submit();

private:
    QPointer<LocalStockViewController> m_controller;
    StockModel m_entry;
    QLineEdit *m_quantity = nullptr;
    QComboBox *m_reason = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    QPushButton *m_update = nullptr;
    bool m_busy = false;
};
