/*
 * Shows the item list with its tool row, filters, table and button for more rows. build()
 * assembles the widgets from a look value that carries the differences between the Local and
 * Online screens, and ends in retranslate(), which does the first fill. After that each controller
 * update runs rebuild(), while export and import signals refresh only their own button and the
 * progress bar. User actions go the other way, to the list controller or to the form controller
 * that handles the Excel workbook.
 */
#include "screen/local_screen/items/local_items_view.h"

#include "controller/local_controller/items/local_add_items_controller.h"
#include "controller/local_controller/items/local_view_items_controller.h"
#include "widget/general/handling_data_view.h"
#include "core/functions/custom_default_dialogs.h"
#include "platform/dialogs.h"
#include "platform/translator.h"
#include "core/functions/translate_database.h"
#include "widget/general/ui_texts.h"
#include "widget/general/branch_filter_widget.h"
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
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

LocalItemsView::LocalItemsView(QWidget *parent) : Page(parent)
{
    // The list page needs the form controller too, because export and import run on it.
    auto *form = bindController(std::make_unique<LocalAddItemsControllerImp>());
    build(bindController(std::make_unique<LocalViewItemsControllerImp>()), form, localLook());
}

ItemsListLook LocalItemsView::localLook()
{
    // The values are positional and must follow the member order of ItemsListLook. All three flags
    // are the opposite of those in onlineLook().
    return {&MainLayoutFrame::localScreen, 16, 12, true, true, false};
}

ItemsListLook LocalItemsView::onlineLook()
{
    return {&MainLayoutFrame::online, 10, 10, false, false, true};
}

// Meant to run once per page, since it creates widgets and connections without looking for earlier
// ones. Both controller and form must be non-null, as they are used right here.
void LocalItemsView::build(LocalViewItemsControllerImp *controller, CatalogueWorkbookForm *form,
                           const ItemsListLook &look)
{
    QtCatalogueWindow::ensureInstalled();
    m_controller = controller;
    m_form = form;
    m_look = look;
    LocalViewItemsControllerImp *c = m_controller;

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(look.margin, look.margin, look.margin, look.margin);
    column->setSpacing(look.spacing);

    m_tools = items_table::toolRow(this,
                                   {[c](const QString &text) { c->search(text); }, [c] { c->goToAddItem(); },
                                    [this] { m_form->exportItemsToExcel(); }, [this] { m_form->importItemsFromExcel(); }},
                                   look.iconButtons, look.iconButtons);
    column->addLayout(m_tools.layout);
    if (m_form->countsImportFraction()) {
        // How far an import has come; shown only while one runs.
        m_importBar = new QProgressBar;
        // Counted in thousandths to match refreshImport(), which multiplies the fraction by 1000:
        // 0.375 puts the bar at 375.
        m_importBar->setRange(0, 1000);
        m_importBar->setTextVisible(false);
        m_importBar->setFixedHeight(8);
        column->addWidget(m_importBar);
    }

    m_category = new QComboBox;
    // activated fires only when the user picks an entry, so refilling the box in rebuild() does
    // not come back here as a new selection. An entry with null data stands for no category and is
    // passed as nullopt.
    connect(m_category, &QComboBox::activated, this, [this](int index) {
        const QVariant value = m_category->itemData(index);
        m_controller->selectCategory(value.isNull() ? std::nullopt : std::optional<QString>(value.toString()));
    });
    // Decided once, while building. m_clear is created only in this branch, which is why
    // retranslate() tests it before use.
    if (c->backend().filtersByBranch()) {
        // The branch filter and the clear button beside the categories.
        auto *filters = new QHBoxLayout;
        filters->addWidget(m_category, 1);
        filters->addWidget(new BranchFilterWidget(
                               *c, *c, [c] { return std::optional<QString>(c->currentBranchFilter); },
                               [c](const QString &value) { c->applyBranchFilter(value); }),
                           1);
        m_clear = new QPushButton;
        m_clear->setFixedSize(50, 50);
        connect(m_clear, &QPushButton::clicked, this, [c] { c->clearFilters(); });
        filters->addWidget(m_clear);
        column->addLayout(filters);
    } else {
        column->addWidget(m_category);
    }

    // Starts without content; rebuild() fills it.
    m_table = new CustomDataTable({}, {});
    column->addWidget(m_table);
    m_more = new QPushButton;
    m_more->setStyleSheet(items_table::toolStyle(kit_style::kAccentBlue));
    m_more->setMinimumWidth(200);
    m_more->setVisible(false);
    connect(m_more, &QPushButton::clicked, this, [c] { c->showMore(); });
    column->addWidget(m_more, 0, Qt::AlignHCenter);
    column->addStretch(1);

    // m_overlay is handed to this call and used straight after it, so the read-again callback can
    // only be set once the frame exists.
    m_frame = catalogue_page::frame(look.makeFrame, this, content,
                                    c->statusRequest, trKey("13"), m_overlay);
    m_overlay->setReadAgain([this] { m_controller->getData(); });

    connect(c, &Controller::updated, this, &LocalItemsView::rebuild);
    connect(m_form, &CatalogueWorkbookForm::exportStateChanged, this, &LocalItemsView::refreshExport);
    connect(m_form, &CatalogueWorkbookForm::importStateChanged, this, &LocalItemsView::refreshImport);
    // Has to come last: it reaches the frame, tools, filter, overlay and table, which must all
    // exist by then.
    retranslate();
}

// Sets the title, tool and clear button texts itself and leaves the rest to the two refreshers and
// rebuild(), which set their own texts each time they run.
void LocalItemsView::retranslate()
{
    m_frame->setTitle(trKey("13"));
    items_table::retranslateTools(m_tools, m_category);
    if (m_clear) {
        m_clear->setIcon(kit_icons::icon(QStringLiteral("cancel"), kit_style::kRed, 22));
        m_clear->setToolTip(trKey("318"));
        m_clear->setAccessibleName(trKey("318"));
    }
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
    // The bar exists only if the form counts an import fraction; otherwise the import button alone
    // shows the progress.
    if (!m_importBar)
        return;
    m_importBar->setVisible(busy);
    m_importBar->setValue(int(m_form->importFraction() * 1000));
    m_importBar->setAccessibleName(busy ? m_form->importProgress() : trKey("1928"));
}

// Draws everything from the controller's current state and keeps no copy of the list, so it can
// run after any update.
void LocalItemsView::rebuild()
{
    m_overlay->setStatusRequest(m_controller->statusRequest);
    items_table::fillCategoryFilter(m_category, m_controller->categoryEntries(), m_controller->selectedCategoryId);

    const int listed = int(m_controller->shownItems.size());
    const int shown = m_controller->rowsOnScreen();
    m_more->setText(trKey("294"));
    // With 120 items listed and 50 on screen the button shows; once all 120 are on screen, 50 <
    // 120 becomes 120 < 120 and it hides.
    m_more->setVisible(shown < listed);
    items_table::Options options;
    options.owner = this;
    options.branchColumn = m_controller->canViewAllBranches();
    // The backend decides where a picture comes from: a URL it builds for the item, or the item's
    // own image value, which becomes an empty string when absent.
    if (m_controller->backend().picturesOnServer())
        options.showPicture = [this](const ItemsModel &item) {
            ItemFormSections::showServerImageDialog(this, "372", m_controller->backend().pictureUrl(item));
        };
    else
        options.showPicture = [this](const ItemsModel &item) {
            ItemFormSections::showImageDialog(this, "372", item.itemsImage.value_or(QString()));
        };
    options.showUnits = [this](const ItemsModel &item) { showUnits(item); };
    options.showAddons = [this](const ItemsModel &item) { showAddons(item); };
    // These callbacks run later, on a click in a row, and reach the controller through the page
    // instead of holding state from this redraw.
    options.edit = [this](const ItemsModel &item) { m_controller->goToEditItem(item); };
    options.remove = [this](const ItemsModel &item) { confirmDelete(item.itemsId, item.itemsImage.value_or(QString())); };
    options.labels = [this] { return ItemLabels{m_controller->services, m_controller->printer}; };
    // A delete on its way: the row waits for the store's word.
    options.removable = [this](const QString &id) { return !m_controller->isDeleting(id); };
    // The table gets the full list together with the number of rows to draw, so showing more rows
    // needs only a higher count and another rebuild.
    items_table::fill(m_table, m_controller->shownItems, std::size_t(shown), options);
}

void LocalItemsView::showUnits(const ItemsModel &item)
{
    items_table::showUnits(this, item, m_look.ruledLists);
}

void LocalItemsView::showAddons(const ItemsModel &item)
{
    // An item without addons gets a message instead of an empty list dialog; the look only chooses
    // whether it appears as a warning or as a success.
    if (item.addons.empty()) {
        if (m_look.noAddonsWarns)
            CustomDefaultDialogs::warning(trKey("445"), trKey("451"));
        else
            CustomDefaultDialogs::success(trKey("445"), trKey("451"));
        return;
    }
    items_table::listDialog(this, trKey("450"), items_table::addonLines(item), m_look.ruledLists);
}

// Asks before deleting, and deletes only on a yes. With no current Dialogs object there is nobody
// to ask, so nothing is deleted.
void LocalItemsView::confirmDelete(const QString &id, const QString &image)
{
    Dialogs *dialogs = Dialogs::current();
    QString name;
    // The name serves only the question. If the id is not among the shown items, the name stays
    // empty and the question is still asked.
    for (const ItemsModel &item : m_controller->shownItems)
        if (item.itemsId == id)
            name = translateDatabase(item.itemsNameAr.value_or(QString()), item.itemsNameEn.value_or(QString()));
    if (!dialogs || !dialogs->confirm(trKey("14"), ui_texts::deleteQuestion(name), trKey("16"), trKey("17")))
        return;
    items_table::deleteAndTell(m_controller, id, image);
}

// Reads the data again only for a backend that asks for it; with any other, the list stays as it
// was when the page was left.
void LocalItemsView::shownAgain()
{
    if (m_controller->backend().readsAgainOnReturn())
        m_controller->getData();
}
