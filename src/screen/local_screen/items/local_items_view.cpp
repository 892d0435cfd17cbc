#include "screen/local_screen/items/local_items_view.h"
#include "widget/general/icon_text_button.h"

#include "controller/local_controller/items/local_add_items_controller.h"
#include "controller/local_controller/items/local_view_items_controller.h"
#include "core/class/ui/handling_data_view.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/translate_database.h"
#include "platform/dialogs.h"
#include "platform/translator.h"
#include "widget/general/custom_data_table.h"
#include "widget/general/custom_local_main_layout.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style.h"
#include "widget/items/barcode_print_dialog.h"
#include "widget/items/item_form_sections.h"
#include "widget/items/catalogue_cells.h"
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
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using catalogue_cells::cellText;
using catalogue_cells::iconButton;

bool settingOn(const char *key)
{
    return LocalAddItemsControllerImp::settingOn(key);
}

QLabel *headerText(const char *key)
{
    return cellText(trKey(key));
}

QPushButton *viewButton(const QString &icon, std::function<void()> action)
{
    auto *b = new IconTextButton(kit_icons::icon(icon, kit_style::kAccentBlue, 18), trKey("64"));
    b->setCursor(Qt::PointingHandCursor);
    b->setFlat(true);
    QObject::connect(b, &QPushButton::clicked, b, std::move(action));
    return b;
}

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
    m_add = new IconTextButton;
    m_add->setStyleSheet(toolStyle(kit_style::kAccentBlue));
    connect(m_add, &QPushButton::clicked, this, [this] { m_controller->goToAddItem(); });
    m_export = new IconTextButton;
    connect(m_export, &QPushButton::clicked, this, [this] { m_form->exportItemsToExcel(); });
    m_import = new IconTextButton;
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

    {
        const QSignalBlocker block(m_category);
        m_category->clear();
        m_category->setPlaceholderText(QStringLiteral("▦ ") + trKey("93"));
        m_category->addItem(trKey("97"), QVariant());
        int current = -1;
        for (const auto &entry : m_controller->categoryEntries()) {
            m_category->addItem(entry.name, entry.id);
            if (m_controller->selectedCategoryId == entry.id)
                current = m_category->count() - 1;
        }
        m_category->setCurrentIndex(current);
    }

    const bool images = settingOn("show_images"), units = settingOn("use_units"),
               addons = settingOn("use_additions"), barcode = settingOn("use_barcode");
    QList<QWidget *> headers{headerText("45"), headerText("65"), headerText("66")};
    if (images)
        headers << headerText("63");
    if (units)
        headers << headerText("150");
    if (addons)
        headers << headerText("445");
    headers << headerText("94");
    if (barcode)
        headers << headerText("166");
    headers << headerText("32") << headerText("34");

    QList<QList<QWidget *>> rows;
    for (const ItemsModel &item : m_controller->shownItems) {
        QList<QWidget *> row{cellText(item.itemsId), cellText(item.itemsNameAr.value_or(QString())),
                             cellText(item.itemsNameEn.value_or(QString()))};
        if (images) {
            const QString path = item.itemsImage.value_or(QString());
            row << centredCell(viewButton(QStringLiteral("image"),
                                      [this, path] { ItemFormSections::showImageDialog(this, "372", path); }));
        }
        if (units)
            row << centredCell(viewButton(QStringLiteral("notes"), [this, item] { showUnits(item); }));
        if (addons)
            row << centredCell(viewButton(QStringLiteral("notes"), [this, item] { showAddons(item); }));
        row << cellText(translateDatabase(item.categoriesNameAr.value_or(QString()),
                                          item.categoriesNameEn.value_or(QString())));
        if (barcode) {
            auto *cell = new QWidget;
            auto *h = new QHBoxLayout(cell);
            h->setContentsMargins(0, 0, 0, 0);
            auto *code = new QLabel(item.itemsBarcode.value_or(QString()));
            QFont mono(QStringLiteral("Courier"), 13, QFont::DemiBold);
            mono.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
            code->setFont(mono);
            h->addWidget(code);
            const QString codeText = item.itemsBarcode.value_or(QString()), nameAr = item.itemsNameAr.value_or(QString()),
                          nameEn = item.itemsNameEn.value_or(QString()), id = item.itemsId;
            h->addWidget(iconButton(QStringLiteral("print"), kit_style::kAccentBlue, trKey("1873"),
                                    [this, codeText, nameAr, nameEn, id] {
                                        BarcodePrintDialog::open(m_controller, codeText, nameAr, nameEn, id, this);
                                    }));
            row << cell;
        }
        row << centredCell(iconButton(QStringLiteral("edit"), kit_style::kAccentBlue, trKey("32"),
                                  [this, item] { m_controller->goToEditItem(item); }));
        const QString id = item.itemsId;
        row << centredCell(iconButton(QStringLiteral("delete"), kit_style::kRed, trKey("34"),
                                  [this, id] { confirmDelete(id); }));
        rows << row;
    }
    m_table->setRows({});
    m_table->setHeaders(headers);
    m_table->setRows(rows);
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
