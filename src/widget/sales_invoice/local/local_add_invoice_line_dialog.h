#pragma once

#include "platform/json.h"
#include "widget/sales_invoice/local/invoice_dialog_card.h"

#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

class LocalSalesInvoiceViewControllerImp;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

// Composes one new line for the shown saved invoice: an item found by part of its name,
// its unit, the quantity (and the price of an item without units) and add-ons with
// quantities of their own. It stores nothing: Save Item hands the line map over.
class LocalCustomAddInvoiceItemDialog : public InvoiceDialogCard {
    Q_OBJECT
public:
    using OnSave = std::function<void(const Json &line)>;

    explicit LocalCustomAddInvoiceItemDialog(OnSave onSave, QWidget *parent = nullptr);
    // Over the invoices screen's controller: the catalogue of the shown invoice's store.
    LocalCustomAddInvoiceItemDialog(LocalSalesInvoiceViewControllerImp *invoices, OnSave onSave,
                                    QWidget *parent = nullptr);

    // Reads the catalogue (every item with its units and add-ons).
    void loadProducts();

    // The items whose name in the current language contains the text, any letter case;
    // none for an empty text.
    Json suggestions(const QString &text) const;
    void chooseItem(const Json &item);
    void chooseUnit(const QString &name);
    void toggleAddon(const Json &addon, bool ticked);
    void updateAddonQuantity(const QString &name, int quantity);
    void increaseAddon(const QString &name);
    void decreaseAddon(const QString &name);   // never below 1

    double itemTotal() const;
    double grandTotal() const { return itemTotal() + m_addonsTotal; }
    double addonsTotal() const { return m_addonsTotal; }
    bool isLoading() const { return m_loading; }
    const Json &products() const { return m_products; }
    QStringList unitNames() const { return m_unitNames; }
    std::optional<QString> chosenUnit() const { return m_chosenUnit; }
    std::optional<int> addonQuantity(const QString &name) const;

    // Validates; when the form passes, hands the line map over and closes.
    bool submitForm();

    QLineEdit *searchField() const { return m_search; }
    QListWidget *suggestionList() const { return m_suggestions; }
    QComboBox *unitBox() const { return m_unit; }
    QLineEdit *quantityField() const { return m_quantity; }
    QLineEdit *priceField() const { return m_price; }
    QPushButton *saveButton() const { return m_save; }
    QPushButton *cancelButton() const { return m_cancel; }
    QToolButton *addonsHeader() const { return m_addonsHeader; }
    QWidget *addonsSection() const { return m_addonsSection; }
    QWidget *totalsSection() const { return m_totals; }
    // The shown error of a field ("item", "quantity" or "price"); empty when none.
    QString errorOf(const QString &field) const;
    // The texts of the totals block, in order (hidden lines left out).
    QStringList totalsTexts() const;

protected:
    // The catalogue read elsewhere (the server); nothing when it could not be read.
    void startLoading();
    void productsLoaded(std::optional<Json> products);

private:
    struct ChosenAddon {
        QString name;
        int quantity = 1;
        double price = 0;
        Json addonId;
    };

    QString nameOf(const Json &item) const;
    ChosenAddon *chosen(const QString &name);
    const ChosenAddon *chosen(const QString &name) const;
    void showSuggestions();
    void buildAddons();
    void updateTotals();
    void fit();
    void setError(QLabel *label, const QString &text);

    OnSave m_onSave;
    Json m_products = Json::array();
    QStringList m_unitNames;
    std::optional<Json> m_chosenItem;
    std::optional<QString> m_chosenUnit;
    bool m_loading = false;
    QPointer<LocalSalesInvoiceViewControllerImp> m_invoices;
    bool m_overInvoices = false;
    Json m_offeredAddons;   // null: the item offers none
    std::vector<ChosenAddon> m_chosenAddons;
    double m_addonsTotal = 0;
    bool m_picking = false;

    class QScrollArea *m_scroll;
    QWidget *m_content;
    QLineEdit *m_search;
    QListWidget *m_suggestions;
    QLabel *m_itemError;
    QWidget *m_unitRow;
    QComboBox *m_unit;
    QLineEdit *m_quantity;
    QLineEdit *m_price;
    QLabel *m_quantityError;
    QLabel *m_priceError;
    QWidget *m_addonsSection;
    QToolButton *m_addonsHeader;
    QWidget *m_addonsList;
    QWidget *m_totals;
    QLabel *m_itemTotalLabel;
    QLabel *m_addonsTotalLabel;
    QLabel *m_grandTotalLabel;
    QPushButton *m_save;
    QPushButton *m_cancel;
};
