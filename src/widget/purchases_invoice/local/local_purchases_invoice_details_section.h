#pragma once

#include "data/model/purchase_invoice_detail_model.h"
#include "platform/json.h"
#include "widget/general/invoice_lines_section.h"
#include "widget/sales_invoice/local/invoice_dialog_card.h"

#include <functional>
#include <optional>

class LocalPurchasesInvoiceViewController;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// The lines of the invoice shown on the purchase invoices screen.
class LocalPurchasesInvoiceDetailsSection : public InvoiceLinesSection {
    Q_OBJECT
public:
    explicit LocalPurchasesInvoiceDetailsSection(LocalPurchasesInvoiceViewController *controller,
                                                 QWidget *parent = nullptr);

protected:
    std::vector<InvoiceLineView> lines() const override;
    bool locked() const override;
    void addLine() override;
    void editLine(int row) override;
    void deleteLine(int row) override;

private:
    LocalPurchasesInvoiceViewController *m_controller;
    mutable std::vector<PurchaseInvoiceDetailModel> m_shown;   // the lines the table shows
};

// Composes one new line for the shown purchase: a catalogue item found by part of its
// name in the current language, one of its units, the quantity and the unit cost. It
// stores nothing: Save Item hands the line map over ("items_id", "items_name",
// "quantity" and "unit_price" as typed, "unit" or null).
class LocalCustomAddPurchaseLineDialog : public InvoiceDialogCard {
    Q_OBJECT
public:
    using OnSave = std::function<void(const Json &line)>;

    explicit LocalCustomAddPurchaseLineDialog(OnSave onSave, QWidget *parent = nullptr);

    // The list is read elsewhere (the database worker or the server): Save waits while it
    // loads; none shows that it could not be read.
    void setLoadingProducts();
    void setProducts(std::optional<Json> products);
    bool loadingProducts() const { return m_loading; }
    // The items whose name in the current language contains the text, any letter case;
    // none for an empty text.
    Json suggestions(const QString &text) const;
    void chooseItem(const Json &item);

    // Validates; when the form passes, hands the line map over and closes.
    bool submitForm();
    // The messages of the two number fields for their texts; empty when valid. The
    // quantity is a whole number of at least 1 and the cost a number above 0.
    static QString quantityMessage(const QString &text);
    static QString costMessage(const QString &text);

    QLineEdit *searchField() const { return m_search; }
    QListWidget *suggestionList() const { return m_suggestions; }
    QComboBox *unitBox() const { return m_unit; }
    QLineEdit *quantityField() const { return m_quantity; }
    QLineEdit *costField() const { return m_cost; }
    QPushButton *saveButton() const { return m_save; }
    QString itemError() const;
    QString quantityError() const;
    QString costError() const;

private:
    QString nameOf(const Json &item) const;
    void showSuggestions();
    void setError(QLabel *label, const QString &text);

    OnSave m_onSave;
    Json m_products = Json::array();
    std::optional<Json> m_chosenItem;
    bool m_loading = false;
    bool m_picking = false;
    QLineEdit *m_search;
    QListWidget *m_suggestions;
    QLabel *m_itemError;
    QComboBox *m_unit;
    QLineEdit *m_quantity;
    QLineEdit *m_cost;
    QLabel *m_quantityError;
    QLabel *m_costError;
    QPushButton *m_save;
    QPushButton *m_cancel;
};
