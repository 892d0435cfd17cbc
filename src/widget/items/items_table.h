#pragma once

#include "controller/local_controller/items/item_labels.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class CustomDataTable;
class LocalViewItemsControllerImp;
class QColor;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QObject;
class QPushButton;
class QWidget;
struct ItemsModel;

// The catalogue's item table and category filter, one layout for the Local and the Online
// lists; what differs between them comes in as options.
namespace items_table {

struct Options {
    // The screen the row dialogs open over.
    QWidget *owner = nullptr;
    // The branch column after the category: administrators of the Online catalogue only.
    bool branchColumn = false;
    // Where the item's picture comes from: a stored file or the server.
    std::function<void(const ItemsModel &)> showPicture;
    std::function<void(const ItemsModel &)> showUnits;
    std::function<void(const ItemsModel &)> showAddons;
    std::function<void(const ItemsModel &)> edit;
    std::function<void(const ItemsModel &)> remove;
    // Read when a label is asked for, so the printer in use then is the one that prints.
    std::function<ItemLabels()> labels;
    // False while the item's delete is on its way; every row can be deleted when unset.
    std::function<bool(const QString &id)> removable;
};

// Headers by the catalogue settings, then a row for each of the first `count` items.
void fill(CustomDataTable *table, const std::vector<ItemsModel> &items, std::size_t count, const Options &options);

// The style of the list's tool buttons (add, workbook, show more) in the given colour.
QString toolStyle(const QColor &colour);
// The workbook buttons: their progress and disabled while busy, else their names.
void showExportState(QPushButton *button, bool busy, const QString &progress);
void showImportState(QPushButton *button, bool busy, const QString &progress);

// The row over the list: the search field, add, and the two workbook buttons, stretched
// 5:2:2:2. The Local list has icon-and-text buttons and export before import.
struct ToolRow {
    QHBoxLayout *layout = nullptr;
    QLineEdit *search = nullptr;
    QPushButton *add = nullptr;
    QPushButton *exportButton = nullptr;
    QPushButton *importButton = nullptr;
};
struct ToolActions {
    std::function<void(const QString &)> search;
    std::function<void()> add;
    std::function<void()> exportItems;
    std::function<void()> importItems;
};
ToolRow toolRow(QObject *context, ToolActions actions, bool iconTextButtons, bool exportFirst);
// The row's texts and icons and the category filter's name, in the current language.
void retranslateTools(const ToolRow &row, QComboBox *category);

// Deletes the item; the success message follows, only when it happened and the list is
// still there.
void deleteAndTell(LocalViewItemsControllerImp *list, const QString &id, const QString &image);

// An item's units in the list dialog, or the warning that it has none.
void showUnits(QWidget *parent, const ItemsModel &item, bool rule);

// The units and add-ons dialogs' lines: both names, then the price (and a unit's quantity).
QStringList unitLines(const ItemsModel &item);
QStringList addonLines(const ItemsModel &item);
// A title, a rule under it when asked, one entry per line and Close.
void listDialog(QWidget *parent, const QString &title, const QStringList &entries, bool rule);

// "All" first, then the categories; the chosen one is current, none when nothing is chosen.
struct FilterEntry {
    QString id;
    QString name;
};
void fillCategoryFilter(QComboBox *box, const std::vector<FilterEntry> &entries,
                        const std::optional<QString> &selected);

template <class Entries>
void fillCategoryFilter(QComboBox *box, const Entries &entries, const std::optional<QString> &selected)
{
    std::vector<FilterEntry> plain;
    plain.reserve(entries.size());
    for (const auto &entry : entries)
        plain.push_back({entry.id, entry.name});
    fillCategoryFilter(box, plain, selected);
}

} // namespace items_table
