/*
 * Builds the item edit page: the arguments go to the edit controller, whose text controllers,
 * focus nodes and status then feed the same rows and sections as the add form. Submitting calls
 * editItems().
 */
#include "screen/local_screen/items/local_items_edit.h"

#include "controller/local_controller/items/local_edit_items_controller.h"
#include "screen/local_screen/items/item_form_rows.h"
#include "widget/general/custom_local_form_screen.h"
#include "widget/items/item_form_sections.h"
#include "widget/items/qt_catalogue_window.h"
#include "widget/general/form_page.h"

#include <QVBoxLayout>

LocalItemsEdit::LocalItemsEdit(const QVariantMap &arguments, QWidget *parent) : Page(parent)
{
    QtCatalogueWindow::ensureInstalled();
    // The arguments are used only here; everything the form shows is reached through the
    // controller, so it must be bound before the form is built.
    m_controller = bindController(std::make_unique<LocalEditItemsControllerImp>(arguments));
    LocalEditItemsControllerImp *c = m_controller;
    m_form = new CustomLocalFormScreen(QStringLiteral("32"), c->formKey,
                                       itemFormRows(c->nameAr, c->nameEn, c->descriptionAr, c->descriptionEn, *c),
                                       [c] { c->editItems(); }, QStringLiteral("49"), c->statusRequest,
                                       new ItemFormSections(ItemFormAccess::of(c)), true);
    form_page::fill(this, m_form, c);
}
