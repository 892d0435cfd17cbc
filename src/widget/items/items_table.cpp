/*
 * Builds the catalogue list's table, tool row, category filter and small dialogs, and keeps no
 * state of its own between calls. fill() decides the columns once, then hands the table a function
 * that makes each row from copied data, with the caller's Options supplying what the buttons do.
 * toolRow() creates its buttons without texts, so retranslateTools() and the two workbook state
 * functions must follow it, and run again when the language changes.
 */
#include "widget/items/items_table.h"

#include "controller/local_controller/items/local_add_items_controller.h"
#include "controller/local_controller/items/local_view_items_controller.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/translate_database.h"
#include "data/model/items_model.h"
#include "platform/translator.h"
#include "widget/general/custom_data_table.h"
#include "widget/general/icon_text_button.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_items.h"
#include "widget/items/barcode_print_dialog.h"
#include "widget/items/catalogue_cells.h"

#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace items_table {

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

// Takes the plain icon action and adds a text and its own icon size; the edit and delete cells use
// the action as it comes.
CellPart viewButton(const QString &icon, std::function<void()> action)
{
    CellPart view = table_cells::action(icon, kit_style::kAccentBlue, trKey("64"), std::move(action));
    view.iconSize = 18;
    view.text = trKey("64");
    return view;
}

// The print callback runs long after this call, so it captures copies of the strings, the owner
// and the labels function rather than references to the item or the options. The labels are asked
// for at the click; without a labels function an empty ItemLabels is passed on.
TableCell barcodeCell(const ItemsModel &item, const Options &options)
{
    QFont mono(QStringLiteral("Courier"), 13, QFont::DemiBold);
    mono.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    const QString codeText = item.itemsBarcode.value_or(QString()), nameAr = item.itemsNameAr.value_or(QString()),
                  nameEn = item.itemsNameEn.value_or(QString()), id = item.itemsId;
    QWidget *owner = options.owner;
    auto labels = options.labels;
    return TableCell{{table_cells::textPart(codeText, {}, mono),
                      table_cells::action(QStringLiteral("print"), kit_style::kAccentBlue, trKey("1873"),
                                          [labels, owner, codeText, nameAr, nameEn, id] {
                                              BarcodePrintDialog::open(labels ? labels() : ItemLabels{}, codeText, nameAr,
                                                                       nameEn, id, owner);
                                          })}};
}

} // namespace

void fill(CustomDataTable *table, const std::vector<ItemsModel> &items, std::size_t count, const Options &options)
{
    // Read once and captured by value below, so that rows built later have the same columns as
    // these headers even if a setting changes before the next fill.
    const bool images = settingOn("show_images"), units = settingOn("use_units"),
               addons = settingOn("use_additions"), barcode = settingOn("use_barcode");
    // The order here must match the order of the cells in the row function below, condition by
    // condition. With only pictures and barcodes on and no branch column, both sides give eight:
    // three for id and names, then picture, category, barcode, edit and delete.
    QList<QWidget *> headers{headerText("45"), headerText("65"), headerText("66")};
    if (images)
        headers << headerText("63");
    if (units)
        headers << headerText("150");
    if (addons)
        headers << headerText("445");
    headers << headerText("94");
    if (options.branchColumn)
        headers << headerText("95");
    if (barcode)
        headers << headerText("166");
    headers << headerText("32") << headerText("34");

    // Each button runs the screen's action on the row's own copy of the item, one copy
    // shared by the row's buttons.
    auto act = [](const std::function<void(const ItemsModel &)> &action, const std::shared_ptr<const ItemsModel> &item) {
        // An action left unset in the options gives a button that does nothing when pressed.
        return [action, item] {
            if (action)
                action(*item);
        };
    };

    // The old rows go before the headers change, because their cells were made for the previous
    // set of columns.
    table->setRows({});
    table->setHeaders(headers);
    // The table draws the rows in view from their data.
    auto shown = std::make_shared<const std::vector<ItemsModel>>(items.begin(), items.begin() + std::ptrdiff_t(std::min(count, items.size())));
    // The row function holds everything by value, so it can run after fill() has returned and the
    // caller's list has changed. The count is capped by the list: asking for 50 of 30 items gives
    // 30 rows.
    table->setRowCells(int(shown->size()), [shown, options, images, units, addons, barcode, act](int i) {
        // The buttons' callbacks share ownership of this copy, so the item lives as long as one of
        // them does.
        const auto shared = std::make_shared<const ItemsModel>((*shown)[size_t(i)]);
        const ItemsModel &item = *shared;
        TableRow row{table_cells::text(item.itemsId), table_cells::text(item.itemsNameAr.value_or(QString())),
                     table_cells::text(item.itemsNameEn.value_or(QString()))};
        if (images)
            row << table_cells::actions({viewButton(QStringLiteral("image"), act(options.showPicture, shared))});
        if (units)
            row << table_cells::actions({viewButton(QStringLiteral("notes"), act(options.showUnits, shared))});
        if (addons)
            row << table_cells::actions({viewButton(QStringLiteral("notes"), act(options.showAddons, shared))});
        row << table_cells::text(translateDatabase(item.categoriesNameAr.value_or(QString()),
                                                   item.categoriesNameEn.value_or(QString())));
        if (options.branchColumn)
            row << table_cells::text(translateDatabase(item.branchesNameAr.value_or(QString()),
                                                       item.branchesNameEn.value_or(QString())));
        if (barcode)
            row << barcodeCell(item, options);
        // Whether the item can be removed is asked while the row is built, not at the click, so
        // the delete button's state changes only when its row is built again.
        row << table_cells::actions({table_cells::action(QStringLiteral("edit"), kit_style::kAccentBlue, trKey("32"),
                                                         act(options.edit, shared))})
            << table_cells::actions({table_cells::action(QStringLiteral("delete"), kit_style::kRed, trKey("34"),
                                                         act(options.remove, shared),
                                                         !options.removable || options.removable(item.itemsId))});
        return row;
    });
}

// The colour goes in as its "#rrggbb" name, so the export button's 0x43, 0xA0, 0x47 becomes
// "#43a047". A disabled button is the same grey whatever colour was passed.
QString toolStyle(const QColor &colour)
{
    return QStringLiteral("QPushButton { background: %1; color: white; border-radius: 8px; padding: 8px 12px; "
                          "font-weight: bold; } QPushButton:disabled { background: #9E9E9E; }")
        .arg(colour.name());
}

// The progress text is used only while busy. The idle name is translated on each call, so calling
// this again with the current state also brings the button into a new language.
void showExportState(QPushButton *button, bool busy, const QString &progress)
{
    button->setEnabled(!busy);
    button->setText(busy ? progress : trKey("1932"));
    // Read back from the button, so it has to come after setText() or it would announce the
    // previous state.
    button->setAccessibleName(button->text());
    button->setIcon(busy ? QIcon() : kit_icons::icon(QStringLiteral("arrow_drop_down"), Qt::white));
    button->setStyleSheet(toolStyle(QColor(0x43, 0xA0, 0x47)));
}

// Works as showExportState() does, with the import button's own name, icon and colour.
void showImportState(QPushButton *button, bool busy, const QString &progress)
{
    button->setEnabled(!busy);
    button->setText(busy ? progress : trKey("1928"));
    button->setAccessibleName(button->text());
    button->setIcon(busy ? QIcon() : kit_icons::icon(QStringLiteral("add"), Qt::white));
    button->setStyleSheet(toolStyle(kit_style::kAccentBlue));
}

// Each unit becomes one entry of two lines. Names A and B, price 5 and quantity 12 give "A / B",
// then the price label with 5, four spaces, and the quantity label with 12.
QStringList unitLines(const ItemsModel &item)
{
    QStringList entries;
    for (const ItemUnit &u : item.units)
        entries << u.unitNameAr + QStringLiteral(" / ") + u.unitNameEn + QStringLiteral("\n") + trKey("132")
                + u.unitPrice + QStringLiteral("    ") + trKey("264") + u.quantity;
    return entries;
}

QStringList addonLines(const ItemsModel &item)
{
    QStringList entries;
    for (const ItemAddons &a : item.addons)
        entries << a.addonsNameAr + QStringLiteral(" / ") + a.addonsNameEn + QStringLiteral("\n") + trKey("132")
                + a.addonsPrice;
    return entries;
}

// The connections end when the context is destroyed. The actions are connected without a check for
// empty ones, so all four must be set. The layout comes back without a parent: the caller has to
// install it in a widget, which then becomes the parent of the field and the buttons.
ToolRow toolRow(QObject *context, ToolActions actions, bool iconTextButtons, bool exportFirst)
{
    const auto button = [iconTextButtons]() -> QPushButton * {
        return iconTextButtons ? new IconTextButton : new QPushButton;
    };
    ToolRow row;
    row.layout = new QHBoxLayout;
    row.search = new QLineEdit;
    row.search->setClearButtonEnabled(true);
    row.search->addAction(kit_icons::icon(QStringLiteral("search"), kit_style::kSlate), QLineEdit::LeadingPosition);
    // textChanged also fires when code sets the text or the clear button empties it, so the search
    // action runs then as well as on typing.
    QObject::connect(row.search, &QLineEdit::textChanged, context, std::move(actions.search));
    row.add = button();
    row.add->setStyleSheet(toolStyle(kit_style::kAccentBlue));
    QObject::connect(row.add, &QPushButton::clicked, context, std::move(actions.add));
    // Fills the ToolRow member it is given, so the branches below differ only in which button is
    // created first.
    const auto workbook = [&](QPushButton *&into, std::function<void()> run) {
        into = button();
        QObject::connect(into, &QPushButton::clicked, context, std::move(run));
    };
    if (exportFirst) {
        workbook(row.exportButton, std::move(actions.exportItems));
        workbook(row.importButton, std::move(actions.importItems));
    } else {
        workbook(row.importButton, std::move(actions.importItems));
        workbook(row.exportButton, std::move(actions.exportItems));
    }
    row.layout->addWidget(row.search, 5);
    row.layout->addWidget(row.add, 2);
    row.layout->addWidget(exportFirst ? row.exportButton : row.importButton, 2);
    row.layout->addWidget(exportFirst ? row.importButton : row.exportButton, 2);
    return row;
}

// The workbook buttons are left alone because their text depends on whether they are busy, which
// only the caller knows. The filter's entries are translated by fillCategoryFilter().
void retranslateTools(const ToolRow &row, QComboBox *category)
{
    row.search->setPlaceholderText(trKey("60"));
    row.search->setAccessibleName(trKey("60"));
    row.add->setText(trKey("48"));
    row.add->setIcon(kit_icons::icon(QStringLiteral("add"), Qt::white));
    category->setAccessibleName(trKey("93"));
}

void deleteAndTell(LocalViewItemsControllerImp *list, const QString &id, const QString &image)
{
    // The lambda object is gone once this statement ends, while the coroutine may still be
    // waiting. It therefore captures nothing and takes its values as parameters, which are kept in
    // the coroutine's own frame.
    [](QPointer<LocalViewItemsControllerImp> list, QString id, QString image) -> QCoro::Task<> {
        QCoro::Task<bool> deleting = list->deleteItem(id, image);
        // The pointer is tested after the wait, since the controller may be destroyed during it
        // and the QPointer is then null.
        if (co_await std::move(deleting) && list)
            CustomDefaultDialogs::success(trKey("24"), trKey("25"));
    }(list, id, image);
}

void showUnits(QWidget *parent, const ItemsModel &item, bool rule)
{
    if (item.units.empty()) {
        CustomDefaultDialogs::warning(trKey("105"), trKey("153"));
        return;
    }
    listDialog(parent, trKey("151"), unitLines(item), rule);
}

void listDialog(QWidget *parent, const QString &title, const QStringList &entries, bool rule)
{
    // Opened without blocking, and deleted by itself on closing, so the caller neither waits for
    // it nor owns it.
    auto *dialog = new QDialog(parent ? parent->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(title);
    dialog->setFixedWidth(300);
    auto *v = new QVBoxLayout(dialog);
    auto *heading = new QLabel(title);
    heading->setFont(kit_style::font(13, QFont::Bold));
    v->addWidget(heading);
    if (rule) {
        auto *line = new QFrame;
        line->setFrameShape(QFrame::HLine);
        v->addWidget(line);
    }
    auto *list = new QListWidget;
    list->addItems(entries);
    // Longer lists scroll inside this height instead of stretching the dialog.
    list->setMaximumHeight(200);
    v->addWidget(list);
    auto *close = new QPushButton(trKey("152"));
    close->setStyleSheet(kit_style::listCloseButtonSheet());
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::accept);
    v->addWidget(close);
    dialog->open();
}

void fillCategoryFilter(QComboBox *box, const std::vector<FilterEntry> &entries,
                        const std::optional<QString> &selected)
{
    // Clearing and refilling would otherwise signal index changes as if the user had picked a
    // category. The block lasts to the end of the function and so covers the final
    // setCurrentIndex() too.
    const QSignalBlocker block(box);
    box->clear();
    box->setPlaceholderText(QStringLiteral("▦ ") + trKey("93"));
    // The invalid QVariant tells this entry apart from the categories, which carry their id.
    box->addItem(trKey("97"), QVariant());
    // Stays -1, which shows the placeholder, when nothing is selected or the selected id is no
    // longer among the entries. With the second of three categories selected it becomes 2, as
    // "All" holds index 0.
    int current = -1;
    for (const auto &entry : entries) {
        box->addItem(entry.name, entry.id);
        if (selected == entry.id)
            current = box->count() - 1;
    }
    box->setCurrentIndex(current);
}

} // namespace items_table
