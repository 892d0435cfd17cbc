/*
 * Keeps a drop-down in step with the units of an item form controller found in the registry. A
 * pick goes out through the activated handler, which stores the name in the controller, tells the
 * callback and asks the controller to update. The controller's updated signal comes back in
 * through refresh, which rebuilds the list. Without a controller the box stays empty.
 */
#include "widget/sales_invoice/local/custom_local_sales_chose_units.h"

#include "controller/local_controller/items/local_add_items_controller.h"
#include "core/functions/translate_database.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "widget/general/kit_style_cart.h"

CustomLocalSalesChoseUnits::CustomLocalSalesChoseUnits(std::function<void(const QString &)> onChanged, QWidget *parent)
    : QComboBox(parent), m_onChanged(std::move(onChanged)),
      m_form(Registry::instance().find<LocalAddItemsControllerImp>())
{
    setMinimumHeight(36);
    setStyleSheet(kit_style::unitComboSheet());
    if (m_form)
        connect(m_form, &Controller::updated, this, &CustomLocalSalesChoseUnits::refresh);
    // activated fires for the user's picks, not for setCurrentIndex, so refresh can set the index
    // without writing back to the controller.
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (!m_form || index < 0)
            return;
        const QString name = itemText(index);
        m_form->selectedUnit = name;
        if (m_onChanged)
            m_onChanged(name);
        m_form->update();
    });
    refresh();
}

void CustomLocalSalesChoseUnits::refresh()
{
    // A refresh that arrives while the list is being filled is dropped, so the entries are not
    // added twice.
    if (m_filling)
        return;
    m_filling = true;
    clear();
    setPlaceholderText(trKey("216"));
    setAccessibleName(trKey("216"));
    if (m_form) {
        bool found = false;
        for (const ItemUnit &unit : m_form->itemUnits) {
            const QString name = translateDatabase(unit.unitNameAr, unit.unitNameEn);
            addItem(name);
            found = found || (m_form->selectedUnit && *m_form->selectedUnit == name);
        }
        // A chosen unit that no unit is named by in this language is no choice.
        if (m_form->selectedUnit && !found)
            m_form->selectedUnit.reset();
        setCurrentIndex(m_form->selectedUnit ? findText(*m_form->selectedUnit) : -1);
    } else {
        setCurrentIndex(-1);
    }
    m_filling = false;
}
