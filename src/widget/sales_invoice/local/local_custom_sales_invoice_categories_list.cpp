#include "widget/sales_invoice/local/local_custom_sales_invoice_categories_list.h"

#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_add_controller.h"
#include "core/functions/translate_database.h"
#include "platform/registry.h"

LocalCustomSalesInvoiceCategoriesList::LocalCustomSalesInvoiceCategoriesList(CategoriesModel category, int index,
                                                                             QWidget *parent)
    : QPushButton(parent), m_category(std::move(category)), m_index(index)
{
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(30);
    connect(this, &QPushButton::clicked, this, [this] {
        if (auto *c = Registry::instance().find<LocalSalesInvoiceAddControllerImp>())
            c->changeCategories(m_index, m_category.id);
    });
    refresh();
}

void LocalCustomSalesInvoiceCategoriesList::refresh()
{
    const auto *c = Registry::instance().find<LocalSalesInvoiceAddControllerImp>();
    m_selected = c && c->selectedCategoryIndex() == m_index;
    const QString name = translateDatabase(m_category.nameAr.value_or(QString()), m_category.nameEn.value_or(QString()));
    setText(name);
    setAccessibleName(name);
    setStyleSheet(m_selected
                      ? QStringLiteral("QPushButton { background: rgba(52,152,219,26); border: 1.5px solid #3498DB;"
                                       " border-radius: 8px; color: #3498DB; font-weight: bold; font-size: 14px;"
                                       " padding: 2px 12px; }")
                      : QStringLiteral("QPushButton { background: transparent; border: 1px solid transparent;"
                                       " border-radius: 8px; color: #424242; font-size: 14px; padding: 2px 12px; }"
                                       "QPushButton:hover { background: #F1F5F9; }"));
}

QString LocalCustomSalesInvoiceCategoriesList::allChipStyle(bool selected)
{
    return selected ? QStringLiteral("QPushButton { background: #3498DB; color: white; font-weight: bold;"
                                     " font-size: 11pt; border: 1px solid #3498DB; border-radius: 12px;"
                                     " padding: 2px 12px; }")
                    : QStringLiteral("QPushButton { background: #F5F5F5; color: #616161; font-weight: 500;"
                                     " font-size: 11pt; border: 1px solid #BDBDBD; border-radius: 12px;"
                                     " padding: 2px 12px; }");
}
