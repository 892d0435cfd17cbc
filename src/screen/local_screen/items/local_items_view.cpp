#include "screen/local_screen/items/local_items_view.h"

#include "controller/local_controller/items/local_add_items_controller.h"
#include "controller/local_controller/items/local_view_items_controller.h"
#include "core/class/ui/handling_data_view.h"
#include "core/functions/custom_default_dialogs.h"
#include "platform/dialogs.h"
#include "platform/translator.h"
#include "widget/general/custom_data_table.h"
#include "widget/general/custom_local_main_layout.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style.h"
#include "widget/items/item_form_sections.h"
#include "widget/items/items_table.h"
#include "widget/items/qt_catalogue_window.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString toolStyle(const QColor &colour)
{
    return QStringLiteral("QPushButton { background: %1; color: white; border-radius: 8px; padding: 8px 12px; "
                          "font-weight: bold; } QPushButton:disabled { background: #9E9E9E; }")
        .arg(colour.name());
}

// The units and add-ons dialogs: a title, a rule and one entry per line.
void listDialog(QWidget *parent, const QString &title, const QStringList &entries)
{
    auto *dialog = new QDialog(parent ? parent->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    dialog->setFixedWidth(300);
    auto *v = new QVBoxLayout(dialog);
    auto *heading = new QLabel(title);
    heading->setFont(kit_style::font(13, QFont::Bold));
    v->addWidget(heading);
    auto *rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    v->addWidget(rule);
    auto *list = new QListWidget;
    list->addItems(entries);
    list->setMaximumHeight(200);
    v->addWidget(list);
    auto *close = new QPushButton(trKey("152"));
    close->setStyleSheet(QStringLiteral("QPushButton { background: #E53935; color: white; border-radius: 8px; padding: 6px; }"));
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    v->addWidget(close);
    dialog->open();
}

} // namespace

LocalItemsView::LocalItemsView(QWidget *parent) : Page(parent)
{
    QtCatalogueWindow::ensureInstalled();
    m_form = bindController(std::make_unique<LocalAddItemsControllerImp>());
    m_controller = bindController(std::make_unique<LocalViewItemsControllerImp>());

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    auto *tools = new QHBoxLayout;
    m_search = new QLineEdit;
    m_search->setClearButtonEnabled(true);
    m_search->addAction(kit_icons::icon(QStringLiteral("search"), kit_style::kSlate), QLineEdit::LeadingPosition);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) { m_controller->search(text); });
    m_add = new QPushButton;
    m_add->setStyleSheet(toolStyle(kit_style::kAccentBlue));
    connect(m_add, &QPushButton::clicked, this, [this] { m_controller->goToAddItem(); });
    m_export = new QPushButton;
    connect(m_export, &QPushButton::clicked, this, [this] { m_form->exportItemsToExcel(); });
    m_import = new QPushButton;
    connect(m_import, &QPushButton::clicked, this, [this] { m_form->importItemsFromExcel(); });
    tools->addWidget(m_search, 5);
    tools->addWidget(m_add, 2);
    tools->addWidget(m_export, 2);
    tools->addWidget(m_import, 2);
    column->addLayout(tools);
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
    m_more->setStyleSheet(toolStyle(kit_style::kAccentBlue));
    m_more->setMinimumWidth(200);
    connect(m_more, &QPushButton::clicked, this, [this] { m_controller->showMore(); });
    column->addWidget(m_more, 0, Qt::AlignHCenter);
    column->addStretch(1);

    auto *scroll = new QScrollArea;
    scroll->setWidget(content);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    m_overlay = new HandlingDataView(m_controller->statusRequest, scroll);
    m_frame = new CustomLocalMainLayout(m_overlay, FrameOptions{true, trKey("13"), {}, nullptr});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);

    connect(m_controller, &Controller::updated, this, &LocalItemsView::rebuild);
    connect(m_form, &LocalAddItemsControllerImp::exportStateChanged, this, &LocalItemsView::refreshExport);
    connect(m_form, &LocalAddItemsControllerImp::importStateChanged, this, &LocalItemsView::refreshImport);
    retranslate();
}

void LocalItemsView::retranslate()
{
    m_frame->setTitle(trKey("13"));
    m_search->setPlaceholderText(trKey("60"));
    m_search->setAccessibleName(trKey("60"));
    m_add->setText(trKey("48"));
    m_add->setIcon(kit_icons::icon(QStringLiteral("add"), Qt::white));
    m_category->setAccessibleName(trKey("93"));
    refreshExport();
    refreshImport();
    rebuild();
}

void LocalItemsView::refreshExport()
{
    const bool busy = m_form->isExporting();
    m_export->setEnabled(!busy);
    m_export->setText(busy ? m_form->exportProgress() : trKey("1932"));
    m_export->setAccessibleName(m_export->text());
    m_export->setIcon(busy ? QIcon() : kit_icons::icon(QStringLiteral("arrow_drop_down"), Qt::white));
    m_export->setStyleSheet(toolStyle(QColor(0x43, 0xA0, 0x47)));
}

void LocalItemsView::refreshImport()
{
    const bool busy = m_form->isImporting();
    m_import->setEnabled(!busy);
    m_import->setText(busy ? m_form->importProgress() : trKey("1928"));
    m_import->setAccessibleName(m_import->text());
    m_import->setIcon(busy ? QIcon() : kit_icons::icon(QStringLiteral("add"), Qt::white));
    m_import->setStyleSheet(toolStyle(kit_style::kAccentBlue));
    m_importBar->setVisible(busy);
    m_importBar->setValue(int(m_form->importFraction() * 1000));
    m_importBar->setAccessibleName(busy ? m_form->importProgress() : trKey("1928"));
}

void LocalItemsView::rebuild()
{
    m_overlay->setStatusRequest(m_controller->statusRequest);
    items_table::fillCategoryFilter(m_category, m_controller->categoryEntries(), m_controller->selectedCategoryId);

    const int listed = int(m_controller->shownItems.size());
    const int shown = std::min(listed, m_controller->shownRows);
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
    if (item.units.empty()) {
        CustomDefaultDialogs::warning(trKey("105"), trKey("153"));
        return;
    }
    QStringList entries;
    for (const ItemUnit &u : item.units)
        entries << u.unitNameAr + QStringLiteral(" / ") + u.unitNameEn + QStringLiteral("\n") + trKey("132")
                + u.unitPrice + QStringLiteral("    ") + trKey("264") + u.quantity;
    listDialog(this, trKey("151"), entries);
}

void LocalItemsView::showAddons(const ItemsModel &item)
{
    if (item.addons.empty()) {
        CustomDefaultDialogs::success(trKey("445"), trKey("451"));
        return;
    }
    QStringList entries;
    for (const ItemAddons &a : item.addons)
        entries << a.addonsNameAr + QStringLiteral(" / ") + a.addonsNameEn + QStringLiteral("\n") + trKey("132")
                + a.addonsPrice;
    listDialog(this, trKey("450"), entries);
}

void LocalItemsView::confirmDelete(const QString &id)
{
    Dialogs *dialogs = Dialogs::current();
    if (!dialogs || !dialogs->confirm(trKey("14"), trKey("15"), trKey("16"), trKey("17")))
        return;
    // The success message follows the delete, and only when it happened.
    if (m_controller->deleteItem(id))
        CustomDefaultDialogs::success(trKey("24"), trKey("25"));
}

void LocalItemsView::shownAgain()
{
    m_controller->getData();
}
