/*
 * Builds the item add page: it binds the add controller, lays the shared item rows and the extra
 * item sections into a Local form screen, and submits through addItems(). The controller comes
 * first because the form takes its key, text controllers, focus nodes and status from it.
 */
#include "screen/local_screen/items/local_items_add.h"

#include "controller/local_controller/items/local_add_items_controller.h"
#include "screen/local_screen/items/item_form_rows.h"
#include "widget/general/custom_local_form_screen.h"
#include "widget/items/item_form_sections.h"
#include "widget/items/qt_catalogue_window.h"
#include "widget/general/form_page.h"

#include <QVBoxLayout>

LocalItemsAdd::LocalItemsAdd(QWidget *parent) : Page(parent)
{
    QtCatalogueWindow::ensureInstalled();
    m_controller = bindController(std::make_unique<LocalAddItemsControllerImp>());
    // The submit callback copies this pointer, so the controller has to live as long as the form
    // can submit.
    LocalAddItemsControllerImp *c = m_controller;
    m_form = new CustomLocalFormScreen(QStringLiteral("30"), c->formKey,
                                       itemFormRows(c->nameAr, c->nameEn, c->descriptionAr, c->descriptionEn, *c),
                                       [c] { c->addItems(); }, QStringLiteral("48"), c->statusRequest,
                                       new ItemFormSections(ItemFormAccess::of(c)), false);
    form_page::fill(this, m_form, c);
}
