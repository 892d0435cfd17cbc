#include "screen/online_screen/online_categories/online_categories_screens.h"

#include "controller/local_controller/categories/local_view_categories_controller.h"
#include "controller/online_controller/online_categories_controller/online_categories_controllers.h"
#include "widget/general/handling_data_view.h"
#include "core/functions/custom_default_dialogs.h"
#include "platform/dialogs.h"
#include "platform/translator.h"
#include "screen/local_screen/categories/local_categories_screens.h"
#include "screen/local_screen/items/item_form_rows.h"
#include "widget/category/local_category_printer_sitting.h"
#include "widget/general/custom_online_form_screen.h"
#include "widget/general/custom_online_main_layout.h"
#include "widget/general/custom_table_view_screen.h"
#include "widget/items/catalogue_page.h"
#include "widget/items/qt_catalogue_window.h"
#include "widget/general/form_page.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

OnlineCategoriesView::OnlineCategoriesView(QWidget *parent) : Page(parent)
{
    QtCatalogueWindow::ensureInstalled();
    m_controller = bindController(std::make_unique<OnlineCategoriesViewControllerImp>());
    m_view = CategoriesTableFrame(
        this, &MainLayoutFrame::online, [this](const QString &text) { m_controller->search(text); },
        [this] { m_controller->goToAddCategories(); }, m_controller->statusRequest);
    connect(m_controller, &Controller::updated, this, &OnlineCategoriesView::rebuild);
    rebuild();
}

void OnlineCategoriesView::retranslate()
{
    m_view.retranslate();
    rebuild();
}

void OnlineCategoriesView::rebuild()
{
    m_view.fill(m_controller->statusRequest, m_controller->shownCategories,
                      {[this](const CategoriesModel &c) { m_controller->goToEditCategories(c); },
                       [this](const QString &id) { confirmDelete(id); },
                       [this](const CategoriesModel &c) { openPrinterSettings(c); }});
}

void OnlineCategoriesView::confirmDelete(const QString &id)
{
    Dialogs *dialogs = Dialogs::current();
    if (!dialogs || !dialogs->confirm(trKey("14"), trKey("15"), trKey("16"), trKey("17")))
        return;
    m_controller->deleteCategories(id);
}

namespace {

QCoro::Task<> savePrinter(QPointer<OnlineCategoriesViewControllerImp> controller, CategoriesModel category)
{
    if (!controller)
        co_return;
    QCoro::Task<bool> saving = controller->updateCategoryPrinter(category);
    if (co_await std::move(saving))
        CustomDefaultDialogs::success(trKey("24"), trKey("1514"));
    else
        CustomDefaultDialogs::error(trKey("105"), trKey("1515"));
}

} // namespace

void OnlineCategoriesView::openPrinterSettings(const CategoriesModel &category)
{
    QPointer<OnlineCategoriesViewControllerImp> c(m_controller);
    LocalCategoryPrinterSitting::open(category, [c](const CategoriesModel &m) { savePrinter(c, m); }, this);
}

OnlineCategoriesAdd::OnlineCategoriesAdd(QWidget *parent) : Page(parent)
{
    QtCatalogueWindow::ensureInstalled();
    m_controller = bindController(std::make_unique<OnlineCategoriesAddControllerImp>());
    OnlineCategoriesAddControllerImp *c = m_controller;
    m_form = new CustomOnlineFormScreen(QStringLiteral("30"), c->formKey,
                                        onlineFormRows(categoryFormRows(c->nameAr, c->nameEn, *c)),
                                        [c] { c->addCategories(); }, QStringLiteral("38"), c->statusRequest, nullptr,
                                        false);
    form_page::fill(this, m_form, c);
}

OnlineCategoriesEdit::OnlineCategoriesEdit(const QVariantMap &arguments, QWidget *parent) : Page(parent)
{
    QtCatalogueWindow::ensureInstalled();
    m_controller = bindController(std::make_unique<OnlineCategoriesEditControllerImp>(arguments));
    OnlineCategoriesEditControllerImp *c = m_controller;
    m_form = new CustomOnlineFormScreen(QStringLiteral("32"), c->formKey,
                                        onlineFormRows(categoryFormRows(c->nameAr, c->nameEn, *c)),
                                        [c] { c->editCategories(); }, QStringLiteral("43"), c->statusRequest, nullptr,
                                        true);
    form_page::fill(this, m_form, c);
}
