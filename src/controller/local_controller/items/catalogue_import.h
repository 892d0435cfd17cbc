#pragma once

#include "platform/spreadsheet.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <optional>
#include <stdexcept>
#include <vector>

// Reading, checking and adding a catalogue workbook ("categories", "items",
// "items_units"). Both halves run off the interface thread; neither touches a widget.
namespace catalogue_import {

// How much a file may ask for. The defaults bound an import to a few hundred megabytes
// whatever the file holds; tests pass small ones.
struct Limits {
    qint64 maxFileBytes = 200LL * 1024 * 1024;
    xlsx::ReadLimits read;
};

// Why a row of the items sheet was left out.
enum class Skip {
    NameLength,          // an Arabic or English name longer than the item form takes
    DescriptionLength,   // a description longer than the item form takes
    BarcodeLength,
    UnitNameLength,      // one of its units' names
    Price,               // one of its units' prices: negative, not finite or too large
    Quantity,            // one of its units' quantities: not a number, negative or too large
    Picture,             // a picture path that is not a readable picture file
    Category,            // its category is not on the categories sheet
    Existing,            // an item of the catalogue carries its barcode
    Refused,             // the database refused it
};
inline constexpr int kSkipKinds = 10;

// The translation key of a reason, and every key of this module's own texts.
QString skipKey(Skip reason);
QStringList textKeys();

// The item form's limits.
inline constexpr int kMaxTextLength = 50;
inline constexpr double kMaxPrice = 1e9;
inline constexpr qint64 kMaxQuantity = 1'000'000'000;

struct Category {
    QString nameAr, nameEn;
};

struct Unit {
    QString nameAr, nameEn;
    double price = 0;
    double quantity = 0;   // the unit's stock, decimals and all (a weighed unit); 0 for an empty cell
};

struct Item {
    int row = 0;   // the row of the items sheet, from 1 as a spreadsheet numbers it
    QString nameAr, nameEn, descriptionAr, descriptionEn, image, categoryNameAr, barcode;
    std::vector<Unit> units;
    std::optional<Skip> problem;   // found while reading: the item is not added
};

struct Records {
    std::vector<Category> categories;
    std::vector<Item> items;
    qint64 units = 0;   // unit rows read
};

// A file that is refused as a whole. It is raised off the interface thread, so it
// carries what the message is made of; message() makes it in the current language.
struct Refused : std::runtime_error {
    explicit Refused(const QString &detail, QString key = {}, QHash<QString, QString> args = {}, QString arabic = {})
        : std::runtime_error(detail.toStdString()), key(std::move(key)), args(std::move(args)), arabic(std::move(arabic))
    {
    }
    QString key;                    // a translation key with {name} fields, or empty
    QHash<QString, QString> args;   // the fields' values
    QString arabic;                 // else an Arabic text beside the English what()
    QString message() const;
};

// Reads and checks a workbook file. Throws Refused when the file cannot be read or goes
// beyond the limits, before anything is written. Safe off the interface thread.
Records readFile(const QString &path, const Limits &limits = {});
Records read(const QByteArray &bytes, const Limits &limits = {});

// How far an import has come; written by the adding thread, read by the interface.
struct Progress {
    std::atomic<qint64> done{0};
    std::atomic<qint64> total{0};
};

struct Outcome {
    qint64 categoriesAdded = 0;
    qint64 categories = 0;
    qint64 itemsAdded = 0;
    qint64 items = 0;
    std::array<qint64, kSkipKinds> skipped{};
    qint64 skippedTotal() const;
};

// Adds the records to the Local database: a category whose Arabic name is already in
// the catalogue is used, not added again, and an item whose barcode is already there is
// skipped, so running the same file again finishes an interrupted import instead of
// doubling it. An item without a barcode gets a fresh EAN-13 code. Database errors
// other than a refused row propagate.
Outcome add(Records records, Progress *progress = nullptr);

} // namespace catalogue_import
