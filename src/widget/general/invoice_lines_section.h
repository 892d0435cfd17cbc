#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

class InvoiceLinesModel;
class QLabel;
class QPushButton;
class QTableView;

namespace invoice_lines {
// A stored quantity as it stands: 3 as "3", 2.7 as "2.7" (not cut to 2).
QString quantityText(double quantity);
} // namespace invoice_lines

// One line of a saved invoice as the lines table shows it.
struct InvoiceLineView {
    QString name;
    QString unit;
    QString quantity;                 // as shown
    double unitPrice = 0;
    std::optional<double> addonsPrice;   // only where the side has add-ons
    double total = 0;
};

// The lines of the invoice shown on an invoices screen, with their edit, delete and add
// controls. Within 24 hours of the invoice the lines can be changed; afterwards the rows
// are grey and every control warns and opens nothing. The side supplies the lines and
// the dialogs. The table draws its cells and buttons itself: no widget per line.
class InvoiceLinesSection : public QWidget {
    Q_OBJECT
public:
    // Redraws the table from the side's lines and the settings.
    void rebuild();

    QTableView *table() const { return m_table; }
    QPushButton *addItemButton() const { return m_add; }
    // The column's position by its heading key ("188", "197", …), -1 when not shown.
    int columnOf(const QString &headingKey) const;
    // Where the button of a row in the Edit, Delete or Add-ons column is drawn, in the
    // table's viewport; empty when there is none.
    QRect rowButtonRect(int row, const QString &headingKey) const;
    // The words of a row's cell as shown (a button's name for a button).
    QString cellText(int row, const QString &headingKey) const;

protected:
    explicit InvoiceLinesSection(QWidget *parent = nullptr);

    virtual std::vector<InvoiceLineView> lines() const = 0;
    virtual bool locked() const = 0;
    // The add-ons columns, shown with "use_additions".
    virtual bool hasAddons() const { return false; }
    virtual void addLine() = 0;
    virtual void editLine(int row) = 0;
    virtual void deleteLine(int row) = 0;
    virtual void showAddons(int) {}

    // Shows the 24-hour warning when the invoice is locked; answers whether it was.
    bool warnWhenLocked() const;

private:
    QLabel *m_title;
    QPushButton *m_add;
    QTableView *m_table;
    InvoiceLinesModel *m_model;
    QStringList m_columns;
};
