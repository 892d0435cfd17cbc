/*
 * Builds the item add, edit and list pages of Online mode. The add and edit pages bind a
 * controller, make a form through the shared itemForm helper and place it with form_page::fill.
 * Submitting the form calls back into the controller, and reading again asks it for the
 * categories. The list page reuses the local items view and gives it two controllers.
 */
#include "screen/online_screen/online_items/online_items_screens.h"

#include "controller/local_controller/items/local_add_items_controller.h"
#include "controller/online_controller/online_items_controller/online_items_add_controller.h"
#include "controller/online_controller/online_items_controller/online_items_edit_controller.h"
#include "controller/online_controller/online_items_controller/online_items_view_controller.h"
#include "widget/general/handling_data_view.h"
#include "core/functions/custom_default_dialogs.h"
#include "widget/general/branch_filter_widget.h"
#include "widget/general/branch_selector_widget.h"
#include "platform/dialogs.h"
#include "platform/translator.h"
#include "screen/local_screen/items/item_form_rows.h"
#include "widget/general/custom_data_table.h"
#include "widget/general/custom_online_form_screen.h"
#include "widget/general/main_layout_frame.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style.h"
#include "widget/items/catalogue_page.h"
#include "widget/items/items_table.h"
#include "widget/items/item_form_sections.h"
#include "widget/items/qt_catalogue_window.h"
#include "widget/general/form_page.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// A template lets the add and edit controllers share this code by member name alone: each must
// have formKey, the two names, the two descriptions and statusRequest. The submit callback is
// taken by value and moved on into the form.
template <class Form>
CustomOnlineFormScreen *itemForm(Form *c, const QString &button, const QString &title, std::function<void()> submit,
                                 QWidget *sections, bool confirm)
{
    // The controller is dereferenced straight away, so it must be bound before the form is made.
    return new CustomOnlineFormScreen(button, c->formKey,
                                      onlineItemFormRows(c->nameAr, c->nameEn, c->descriptionAr, c->descriptionEn, *c),
                                      std::move(submit), title, c->statusRequest, sections, confirm);
}

} // namespace

OnlineItemsAdd::OnlineItemsAdd(QWidget *parent) : Page(parent)
{
    QtCatalogueWindow::ensureInstalled();
    m_controller = bindController(std::make_unique<OnlineItemsAddControllerImp>());
    OnlineItemsAddControllerImp *c = m_controller;
    // The last argument is the confirm flag: adding passes false, editing passes true. The button
    // and title go in as keys, not as translated text.
    m_form = itemForm(c, QStringLiteral("30"), QStringLiteral("48"), [c] { c->addItems(); },
                      new ItemFormSections(ItemFormAccess::of(c)), false);
    m_form->setReadAgain([c] { c->getCategorise(); });
    form_page::fill(this, m_form, c);
}

// Follows the same steps as the add page, but the arguments go to the controller and a branch
// selector joins the form.
OnlineItemsEdit::OnlineItemsEdit(const QVariantMap &arguments, QWidget *parent) : Page(parent)
{
    QtCatalogueWindow::ensureInstalled();
    m_controller = bindController(std::make_unique<OnlineItemsEditControllerImp>(arguments));
    OnlineItemsEditControllerImp *c = m_controller;
    // itemForm accepts a single sections widget, so the branch selector and the item sections are
    // stacked in one block, with the selector on top.
    auto *block = new QWidget;
    auto *v = new QVBoxLayout(block);
    v->setContentsMargins(0, 0, 0, 0);
    // Shown to administrators only: the item keeps its branch unless one moves it.
    v->addWidget(new BranchSelectorWidget(
        *c, *c, [c] { return c->branchShown(); }, [c](const std::optional<QString> &id) { c->chooseBranch(id); },
        trKey("95")));
    v->addWidget(new ItemFormSections(ItemFormAccess::of(c)));
    m_form = itemForm(c, QStringLiteral("32"), QStringLiteral("49"), [c] { c->editItems(); }, block, true);
    m_form->setReadAgain([c] { c->getCategorise(); });
    form_page::fill(this, m_form, c);
}

OnlineItemsView::OnlineItemsView(QWidget *parent) : LocalItemsView(Unbuilt{}, parent)
{
    // The list needs an add-item controller besides its own, so that one is bound first and passed
    // to build() as the form.
    auto *form = bindController(std::make_unique<OnlineItemsAddControllerImp>());
    build(bindController(std::make_unique<OnlineItemsViewControllerImp>()), form, onlineLook());
}
