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

template <class Form>
CustomOnlineFormScreen *itemForm(Form *c, const QString &button, const QString &title, std::function<void()> submit,
                                 QWidget *sections, bool confirm)
{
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
    m_form = itemForm(c, QStringLiteral("30"), QStringLiteral("48"), [c] { c->addItems(); },
                      new ItemFormSections(ItemFormAccess::of(c)), false);
    form_page::fill(this, m_form, c);
}

OnlineItemsEdit::OnlineItemsEdit(const QVariantMap &arguments, QWidget *parent) : Page(parent)
{
    QtCatalogueWindow::ensureInstalled();
    m_controller = bindController(std::make_unique<OnlineItemsEditControllerImp>(arguments));
    OnlineItemsEditControllerImp *c = m_controller;
    auto *block = new QWidget;
    auto *v = new QVBoxLayout(block);
    v->setContentsMargins(0, 0, 0, 0);
    // Shown to administrators only: the item keeps its branch unless one moves it.
    v->addWidget(new BranchSelectorWidget(
        *c, *c, [c] { return c->branchShown(); }, [c](const std::optional<QString> &id) { c->chooseBranch(id); },
        trKey("95")));
    v->addWidget(new ItemFormSections(ItemFormAccess::of(c)));
    m_form = itemForm(c, QStringLiteral("32"), QStringLiteral("49"), [c] { c->editItems(); }, block, true);
    form_page::fill(this, m_form, c);
}

OnlineItemsView::OnlineItemsView(QWidget *parent) : Page(parent)
{
    QtCatalogueWindow::ensureInstalled();
    m_form = bindController(std::make_unique<OnlineItemsAddControllerImp>());
    m_controller = bindController(std::make_unique<OnlineItemsViewControllerImp>());
    OnlineItemsViewControllerImp *c = m_controller;

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(10);

    m_tools = items_table::toolRow(this,
                                   {[c](const QString &text) { c->search(text); }, [c] { c->goToAddItem(); },
                                    [this] { m_form->exportItemsToExcel(); }, [this] { m_form->importItemsFromExcel(); }},
                                   false, false);
    column->addLayout(m_tools.layout);

    auto *filters = new QHBoxLayout;
    m_category = new QComboBox;
    connect(m_category, &QComboBox::activated, this, [this](int index) {
        const QVariant value = m_category->itemData(index);
        m_controller->selectCategory(value.isNull() ? std::nullopt : std::optional<QString>(value.toString()));
    });
    filters->addWidget(m_category, 1);
    m_branchFilter = new BranchFilterWidget(
        *c, *c, [c] { return std::optional<QString>(c->currentBranchFilter); },
        [c](const QString &value) { c->applyBranchFilter(value); });
    filters->addWidget(m_branchFilter, 1);
    m_clear = new QPushButton;
    m_clear->setFixedSize(50, 50);
    connect(m_clear, &QPushButton::clicked, this, [c] { c->clearFilters(); });
    filters->addWidget(m_clear);
    column->addLayout(filters);

    m_table = new CustomDataTable({}, {});
    column->addWidget(m_table);
    column->addStretch(1);

    m_frame = catalogue_page::frame(&MainLayoutFrame::online, this, content, m_controller->statusRequest, trKey("13"), m_overlay);

    connect(m_controller, &Controller::updated, this, &OnlineItemsView::rebuild);
    connect(m_form, &OnlineItemsAddControllerImp::exportStateChanged, this, &OnlineItemsView::refreshExport);
    connect(m_form, &OnlineItemsAddControllerImp::importStateChanged, this, &OnlineItemsView::refreshImport);
    retranslate();
}

void OnlineItemsView::retranslate()
{
    m_frame->setTitle(trKey("13"));
    items_table::retranslateTools(m_tools, m_category);
    m_clear->setIcon(kit_icons::icon(QStringLiteral("cancel"), kit_style::kRed, 22));
    m_clear->setToolTip(trKey("318"));
    m_clear->setAccessibleName(trKey("318"));
    refreshExport();
    refreshImport();
    rebuild();
}

void OnlineItemsView::refreshExport()
{
    items_table::showExportState(m_tools.exportButton, m_form->isExporting(), m_form->exportProgress());
}

void OnlineItemsView::refreshImport()
{
    items_table::showImportState(m_tools.importButton, m_form->isImporting(), m_form->importProgress());
}

void OnlineItemsView::rebuild()
{
    m_overlay->setStatusRequest(m_controller->statusRequest);
    items_table::fillCategoryFilter(m_category, m_controller->categoryEntries(), m_controller->selectedCategoryId);

    items_table::Options options;
    options.owner = this;
    options.branchColumn = m_controller->canViewAllBranches();
    options.showPicture = [this](const ItemsModel &item) {
        ItemFormSections::showServerImageDialog(this, "372", OnlineItemsBackend::imageUrl(item));
    };
    options.showUnits = [this](const ItemsModel &item) { showUnits(item); };
    options.showAddons = [this](const ItemsModel &item) { showAddons(item); };
    options.edit = [this](const ItemsModel &item) { m_controller->goToEditItem(item); };
    options.remove = [this](const ItemsModel &item) { confirmDelete(item.itemsId, item.itemsImage.value_or(QString())); };
    options.labels = [this] { return ItemLabels{m_controller->services, m_controller->printer}; };
    // A delete on its way: the row waits for the server's word.
    options.removable = [this](const QString &id) { return !m_controller->isDeleting(id); };
    items_table::fill(m_table, m_controller->shownItems, m_controller->shownItems.size(), options);
}

void OnlineItemsView::showUnits(const ItemsModel &item)
{
    items_table::showUnits(this, item, false);
}

void OnlineItemsView::showAddons(const ItemsModel &item)
{
    if (item.addons.empty()) {
        CustomDefaultDialogs::warning(trKey("445"), trKey("451"));
        return;
    }
    items_table::listDialog(this, trKey("450"), items_table::addonLines(item), false);
}

void OnlineItemsView::confirmDelete(const QString &id, const QString &image)
{
    Dialogs *dialogs = Dialogs::current();
    if (!dialogs || !dialogs->confirm(trKey("14"), trKey("15"), trKey("16"), trKey("17")))
        return;
    items_table::deleteAndTell(m_controller, id, image);
}
