#pragma once

#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_add_controller.h"
#include "controller/local_controller/items/local_add_items_controller.h"
#include "data/model/items_model.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>
#include <vector>

// What the add-to-cart and edit-line dialogs hold while they are open: the texts the
// cashier types, the active field of the number pad and the chosen add-ons with their
// running total. The unit choices and the chosen unit stay on the catalogue form
// controller, shared with the unit drop-down.
class SalesLineDialogState : public QObject {
    Q_OBJECT
public:
    enum class Kind { addToCart, editLine };
    enum class Field { quantity, price };
    using ChosenAddon = LocalSalesInvoiceAddControllerImp::ChosenAddon;

    SalesLineDialogState(Kind kind, ItemsModel item, QObject *parent = nullptr);

    Kind kind() const { return m_kind; }
    const ItemsModel &item() const { return m_item; }
    // The cart line being edited (edit-line dialog), else -1.
    int lineIndex() const { return m_lineIndex; }
    void setLineIndex(int index) { m_lineIndex = index; }

    QString quantityText() const { return m_quantityText; }
    QString priceText() const { return m_priceText; }
    void setQuantityText(const QString &text);
    void setPriceText(const QString &text);

    bool useCustomKeyboard() const { return m_useCustomKeyboard; }
    void setUseCustomKeyboard(bool on) { m_useCustomKeyboard = on; }
    // Whether "use_fixed_price" is on: the price is shown, not typed.
    static bool fixedPrice();

    Field activeField() const { return m_activeField; }
    void setActiveField(Field field);

    // The catalogue form controller holding the item's units, add-ons and chosen unit.
    void setForm(LocalAddItemsControllerImp *form) { m_form = form; }
    LocalAddItemsControllerImp *form() const { return m_form; }
    // The item's units and add-ons as loaded when the dialog opened.
    const std::vector<ItemUnit> &units() const;
    const std::vector<ItemAddons> &addons() const;
    // The chosen unit's name (shared with the unit drop-down); nothing when none.
    std::optional<QString> selectedUnit() const;
    void setSelectedUnit(const std::optional<QString> &name);

    const std::vector<ChosenAddon> &chosenAddons() const { return m_chosenAddons; }
    void setChosenAddons(std::vector<ChosenAddon> addons, double total);
    double addonsTotal() const { return m_addonsTotal; }

    // The name an add-on row is known by in the current language.
    static QString addonName(const ItemAddons &addon);
    static QString unitName(const ItemUnit &unit);
    const ChosenAddon *chosen(const QString &name) const;
    void tickAddon(const ItemAddons &addon, bool ticked);
    void addonPlus(const QString &name);
    void addonMinus(const QString &name);

    void quantityPlus();
    void quantityMinus();
    // A key of the number pad ("0".."9", ".", "⌫") applied to the active field.
    void padKey(const QString &key);
    // "Next" of the pad: the price becomes the active field.
    void next();
    // The unit drop-down picked a unit: its price replaces the price text.
    void unitChanged(const QString &name);

    // The whole-number reading of a quantity text; nothing when it does not read.
    static std::optional<qint64> readQuantity(const QString &text);
    // A unit's stored price as the price field shows it: as money, no decimal lost.
    static QString shownPrice(const QString &stored);
    // The decimal reading of a price text; 0 when it does not read.
    static double readPrice(const QString &text);
    // The line total shown: quantity × price + add-ons total (the edit dialog reads an
    // unreadable quantity as 1).
    double lineTotal() const;

    // The field an Add refuses as it stands (empty, unreadable or not above 0), if any.
    std::optional<Field> missingField() const;

    // Add (add-to-cart) or Save (edit-line; the dialog closes before the check): checks
    // the texts and writes the line. False when refused (the error was shown).
    bool submit();
    // "Enter" of the number pad: as Add; the edit dialog writes without closing.
    bool padEnter();

Q_SIGNALS:
    void changed();
    // The dialog should close (a successful Add; Save before its own check).
    void closeRequested();

private:
    bool addLine();
    bool writeLine();

    Kind m_kind;
    ItemsModel m_item;
    int m_lineIndex = -1;
    QString m_quantityText;
    QString m_priceText;
    bool m_useCustomKeyboard = true;
    Field m_activeField = Field::quantity;
    QPointer<LocalAddItemsControllerImp> m_form;
    std::vector<ChosenAddon> m_chosenAddons;
    double m_addonsTotal = 0;
};
