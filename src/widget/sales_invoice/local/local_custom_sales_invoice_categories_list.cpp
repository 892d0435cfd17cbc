/*
 * Shows one category as a button that reports its position and id to the add controller when
 * clicked. The click does not mark the chip itself: the mark is read back from the controller in
 * refresh, which has to be called again after the choice changes.
 */
#include "widget/sales_invoice/local/local_custom_sales_invoice_categories_list.h"

#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_add_controller.h"
#include "core/functions/translate_database.h"
#include "platform/registry.h"
#include "widget/general/kit_style_cart.h"

LocalCustomSalesInvoiceCategoriesList::LocalCustomSalesInvoiceCategoriesList(CategoriesModel category, int index,
                                                                             QWidget *parent)
    : QPushButton(parent), m_category(std::move(category)), m_index(index)
{
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(30);
    // The controller is looked up at each click, so the chip keeps no pointer to it, and without
    // one a click does nothing.
    connect(this, &QPushButton::clicked, this, [this] {
        if (auto *c = Registry::instance().find<LocalSalesInvoiceAddControllerImp>())
            c->changeCategories(m_index, m_category.id);
    });
    refresh();
}

void LocalCustomSalesInvoiceCategoriesList::refresh()
{
    const auto *c = Registry::instance().find<LocalSalesInvoiceAddControllerImp>();
    // Without a controller no chip is marked.
    m_selected = c && c->selectedCategoryIndex() == m_index;
    const QString name = translateDatabase(m_category.nameAr.value_or(QString()), m_category.nameEn.value_or(QString()));
    setText(name);
    setAccessibleName(name);
    setStyleSheet(kit_style::categoryChipSheet(m_selected));
}

QString LocalCustomSalesInvoiceCategoriesList::allChipStyle(bool selected)
{
    return kit_style::allCategoriesChipSheet(selected);
}
