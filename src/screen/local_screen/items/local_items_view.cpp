#include "screen/local_screen/items/local_items_view.h"
#include "widget/general/icon_text_button.h"

#include "controller/local_controller/items/local_add_items_controller.h"
#include "controller/local_controller/items/local_view_items_controller.h"
#include "widget/general/handling_data_view.h"
#include "core/functions/custom_default_dialogs.h"
#include "platform/dialogs.h"
#include "platform/translator.h"
#include "widget/general/custom_data_table.h"
#include "widget/general/main_layout_frame.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style.h"
#include "widget/items/catalogue_page.h"
#include "widget/items/item_form_sections.h"
#include "widget/items/items_table.h"
#include "widget/items/qt_catalogue_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

LocalItemsView::LocalItemsView(QWidget *parent) : Page(parent)
{
    QtCatalogueWindow::ensureInstalled();
    m_form = bindController(std::make_unique<LocalAddItemsControllerImp>());
    m_controller = bindController(std::make_unique<LocalViewItemsControllerImp>());

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    m_tools = items_table::toolRow(this,
                                   {[this](const QString &text) { m_controller->search(text); },
                                    [this] { m_controller->goToAddItem(); }, [this] { m_form->exportItemsToExcel(); },
                                    [this] { m_form->importItemsFromExcel(); }},
                                   true, true);
    column->addLayout(m_tools.layout);
    // How far an import has come; shown only while one runs.
    m_importBar = new QProgressBar;
    m_importBar->setRange(0, 1000);
    m_importBar->setTextVisible(false);
    m_importBar->setFixedHeight(8);
    column->addWidget(m_importBar);

    m_category = new QComboBox;
    connect(m_category, &QComboBox::activated, this, [this](int index) {
        const QVariant value = m_category->itemData(index);
        m_controller->selectCategory(value.isNull() ? std::nullopt : std::optional<QString>(value.toString()));
    });
    column->addWidget(m_category);

    m_table = new CustomDataTable({}, {});
    column->addWidget(m_table);
    m_more = new QPushButton;
    m_more->setStyleSheet(items_table::toolStyle(kit_style::kAccentBlue));
    m_more->setMinimumWidth(200);
    connect(m_more, &QPushButton::clicked, this, [this] { m_controller->showMore(); });
    column->addWidget(m_more, 0, Qt::AlignHCenter);
    column->addStretch(1);

    m_frame = catalogue_page::frame(&MainLayoutFrame::localScreen, this, content, m_controller->statusRequest, trKey("13"), m_overlay);

    connect(m_controller, &Controller::updated, this, &LocalItemsView::rebuild);
    connect(m_form, &LocalAddItemsControllerImp::exportStateChanged, this, &LocalItemsView::refreshExport);
    connect(m_form, &LocalAddItemsControllerImp::importStateChanged, this, &LocalItemsView::refreshImport);
    retranslate();
}

void LocalItemsView::retranslate()
{
    m_frame->setTitle(trKey("13"));
    items_table::retranslateTools(m_tools, m_category);
    refreshExport();
    refreshImport();
    rebuild();
}

void LocalItemsView::refreshExport()
{
    items_table::showExportState(m_tools.exportButton, m_form->isExporting(), m_form->exportProgress());
}

void LocalItemsView::refreshImport()
{
    const bool busy = m_form->isImporting();
    items_table::showImportState(m_tools.importButton, busy, m_form->importProgress());
    m_importBar->setVisible(busy);
    m_importBar->setValue(int(m_form->importFraction() * 1000));
    m_importBar->setAccessibleName(busy ? m_form->importProgress() : trKey("1928"));
}

void LocalItemsView::rebuild()
{
    m_overlay->setStatusRequest(m_controller->statusRequest);
    items_table::fillCategoryFilter(m_category, m_controller->categoryEntries(), m_controller->selectedCategoryId);

    const int listed = int(m_controller->shownItems.size());
    const int shown = m_controller->rowsOnScreen();
    m_more->setText(trKey("294"));
    m_more->setVisible(shown < listed);
    items_table::Options options;
    options.owner = this;
    options.showPicture = [this](const ItemsModel &item) {
        ItemFormSections::showImageDialog(this, "372", item.itemsImage.value_or(QString()));
    };
    options.showUnits = [this](const ItemsModel &item) { showUnits(item); };
    options.showAddons = [this](const ItemsModel &item) { showAddons(item); };
    options.edit = [this](const ItemsModel &item) { m_controller->goToEditItem(item); };
    options.remove = [this](const ItemsModel &item) { confirmDelete(item.itemsId); };
    options.labels = [this] { return ItemLabels{m_controller->services, m_controller->printer}; };
    items_table::fill(m_table, m_controller->shownItems, std::size_t(std::max(shown, 0)), options);
}

void LocalItemsView::showUnits(const ItemsModel &item)
{
    items_table::showUnits(this, item, true);
}

void LocalItemsView::showAddons(const ItemsModel &item)
{
    if (item.addons.empty()) {
        CustomDefaultDialogs::success(trKey("445"), trKey("451"));
        return;
    }
    items_table::listDialog(this, trKey("450"), items_table::addonLines(item), true);
}

void LocalItemsView::confirmDelete(const QString &id)
{
    Dialogs *dialogs = Dialogs::current();
    if (!dialogs || !dialogs->confirm(trKey("14"), trKey("15"), trKey("16"), trKey("17")))
        return;
    items_table::deleteAndTell(m_controller, id, {});
}

void LocalItemsView::shownAgain()
{
    m_controller->getData();
}
