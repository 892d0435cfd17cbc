#pragma once

#include "controller/local_controller/items/item_labels.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class CustomDataTable;
class QComboBox;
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
