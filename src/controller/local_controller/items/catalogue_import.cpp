/*
 * Imports a catalogue workbook in two steps: reading it into records, then writing those to the
 * database. read(), which readFile() calls after its size check, throws Refused when the workbook
 * as a whole cannot be used, while a fault in one item is only noted in that item's `problem`.
 * add() takes the records, settles the categories first because items need their ids, and then
 * writes the items in batches. An item ends either as added or under one Skip reason in the
 * Outcome, so one bad row does not stop the rest.
 */
#include "controller/local_controller/items/catalogue_import.h"

#include "core/services/my_services.h"
#include "data/data_source/local/items_data/local_catalogue_import_data.h"
#include "platform/console.h"
#include "platform/translator.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QSet>

#include <cmath>
#include <random>

namespace catalogue_import {
namespace {

// Items written per transaction: large enough that the disk is not waited on per item,
// small enough that an interruption loses little and the interface hears often.
constexpr int kItemsPerBatch = 500;

// Indexed by the number of a Skip value, so the order here has to follow that enum. A reason added
// there needs its key at the same place.
const char *const kSkipKeys[kSkipKinds] = {
    "import_skip_name_length", "import_skip_description_length", "import_skip_barcode_length",
    "import_skip_unit_name_length", "import_skip_price", "import_skip_quantity", "import_skip_picture",
    "import_skip_category", "import_skip_existing", "import_skip_refused",
};

std::string s(const QString &text)
{
    return text.toStdString();
}

QString megabytes(qint64 bytes)
{
    // Three significant digits, without trailing zeros: 5242880 bytes give "5" and 1572864 give
    // "1.5".
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'g', 3);
}

// The records of one sheet: rows 1 on, the given number of cells as trimmed text each,
// a row whose first cell is blank dropped. The sheet must be present and at least as
// wide as the names.
std::vector<std::vector<QString>> sheetRecords(const xlsx::Workbook &book, const char *name, int columns)
{
    const QString sheetName = QString::fromLatin1(name);
    const xlsx::Sheet *sheet = book.sheet(sheetName);
    if (!sheet)
        throw Refused(QStringLiteral("The file has no sheet \"%1\"").arg(sheetName), {}, {},
                      QStringLiteral("لا توجد ورقة \"%1\" في الملف").arg(sheetName));
    // The width is checked only when the sheet has rows, so an entirely empty sheet passes and
    // gives no records.
    if (sheet->rowCount() > 0 && sheet->columnCount() < columns)
        throw Refused(QStringLiteral("The sheet \"%1\" has fewer than %2 columns").arg(sheetName).arg(columns), {}, {},
                      QStringLiteral("الورقة \"%1\" أقل من %2 أعمدة").arg(sheetName).arg(columns));
    std::vector<std::vector<QString>> records;
    // Row 0 holds the column headings and is not read.
    for (int row = 1; row < sheet->rowCount(); ++row) {
        std::vector<QString> cells;
        // One place more than the columns, for the row number appended below. It lands at index
        // `columns`, which is why read() finds an item's row at r[7].
        cells.reserve(size_t(columns) + 1);
        for (int column = 0; column < columns; ++column)
            cells.push_back(sheet->cell(row, column).toText().trimmed());
        if (cells[0].isEmpty())
            continue;
        cells.push_back(QString::number(row + 1));   // the row as the spreadsheet numbers it
        records.push_back(std::move(cells));
    }
    return records;
}

// Faults with a key are told through the translator, with the size, sheet or cell filled in. The
// others carry a ready Arabic text beside the reader's message.
Refused refusal(const xlsx::ReadError &error, const Limits &limits)
{
    switch (error.fault) {
    case xlsx::ReadFault::PartTooLarge:
        return Refused(error.message, QStringLiteral("import_part_too_large"),
                       {{QStringLiteral("size"), megabytes(limits.read.maxPartBytes)}});
    case xlsx::ReadFault::FarCell:
        return Refused(error.message, QStringLiteral("import_far_cell"),
                       {{QStringLiteral("sheet"), error.sheet}, {QStringLiteral("cell"), error.cell}});
    case xlsx::ReadFault::TooManyCells:
        return Refused(error.message, QStringLiteral("import_too_many_cells"), {{QStringLiteral("sheet"), error.sheet}});
    case xlsx::ReadFault::NotWorkbook:
    case xlsx::ReadFault::None:
        break;
    }
    return Refused(error.message, {}, {}, QStringLiteral("الملف ليس مصنفًا بصيغة XLSX يمكن قراءته"));
}

bool tooLong(const QString &text)
{
    // Counts UTF-16 units, as QString does; a text of exactly kMaxTextLength is still accepted.
    return text.size() > kMaxTextLength;
}

// A picture path the item form would take: a readable file that decodes as a picture.
bool readablePicture(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return false;
    // canRead() does not load the whole image, which keeps the check cheap when many items name a
    // picture.
    QImageReader reader(path);
    return reader.canRead();
}

// A unit together with the first reason it cannot be stored. read() passes that reason on to the
// item, as an item is skipped whole and not unit by unit.
struct UnitRow {
    Unit unit;
    std::optional<Skip> problem;
};

// The cells are the item's Arabic name, the unit's two names, price and quantity. Only one problem
// is kept, looked for in the order names, price, quantity. A price that is no number is not a
// problem, but "-1" is.
UnitRow unitOf(const std::vector<QString> &r)
{
    UnitRow out;
    out.unit.nameAr = r[1];
    out.unit.nameEn = r[2];
    bool ok = false;
    const double price = r[3].toDouble(&ok);
    out.unit.price = ok ? price : 0;   // not a number (a decimal comma too): 0
    // The quantity goes into the stock as it is written, decimals and all; one the stock
    // cannot hold is refused rather than taken as 0. An empty cell brings no stock.
    bool quantityRead = true;
    double quantity = 0;
    if (!r[4].isEmpty())
        quantity = r[4].toDouble(&quantityRead);
    const bool quantityKept = quantityRead && std::isfinite(quantity) && quantity >= 0 && quantity <= double(kMaxQuantity);
    out.unit.quantity = quantityKept ? quantity : 0;
    if (tooLong(r[1]) || tooLong(r[2]))
        out.problem = Skip::UnitNameLength;
    else if (ok && (!std::isfinite(price) || price < 0 || price > kMaxPrice))
        out.problem = Skip::Price;
    else if (!quantityKept)
        out.problem = Skip::Quantity;
    return out;
}

// Draws an EAN-13 code: twelve random digits, weighted 1 and 3 in turn, and a check digit that
// brings the sum to a multiple of 10. For 123456789012 the sum is 92, so the check digit is 8. It
// may repeat a code in use; add() draws again then.
QString drawBarcode(std::mt19937 &generator)
{
    std::uniform_int_distribution<int> digit(0, 9);
    QString code;
    int sum = 0;
    for (int i = 0; i < 12; ++i) {
        const int d = digit(generator);
        code += QChar(u'0' + d);
        sum += d * (i % 2 == 0 ? 1 : 3);
    }
    // The outer remainder turns 10 into 0 when the sum already ends in 0.
    code += QChar(u'0' + (10 - sum % 10) % 10);
    return code;
}

} // namespace

QString skipKey(Skip reason)
{
    return QString::fromLatin1(kSkipKeys[int(reason)]);
}

QStringList textKeys()
{
    // These four are the keys readFile() and refusal() give to Refused; a new one there belongs in
    // this list too.
    QStringList keys{QStringLiteral("import_file_too_large"), QStringLiteral("import_part_too_large"),
                     QStringLiteral("import_far_cell"), QStringLiteral("import_too_many_cells")};
    for (const char *key : kSkipKeys)
        keys << QString::fromLatin1(key);
    return keys;
}

QString Refused::message() const
{
    // A key comes first, its placeholders filled from `args`: "{size}" becomes "5" for a 5 MB
    // limit. Without a key, the Arabic text is used unless the screen is in English, and what() is
    // the last resort.
    if (!key.isEmpty()) {
        QString text = trKey(key);
        for (auto it = args.constBegin(); it != args.constEnd(); ++it)
            text.replace(QLatin1Char('{') + it.key() + QLatin1Char('}'), it.value());
        return text;
    }
    // The screen's language, which the translator holds from the first screen on.
    if (!arabic.isEmpty() && Translator::instance().language() != QLatin1String("en"))
        return arabic;
    return QString::fromUtf8(what());
}

qint64 Outcome::skippedTotal() const
{
    qint64 total = 0;
    for (const qint64 n : skipped)
        total += n;
    return total;
}

Records readFile(const QString &path, const Limits &limits)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Refused(file.errorString(), {}, {}, QStringLiteral("تعذر فتح الملف %1").arg(QFileInfo(path).fileName()));
    // Checked before readAll(), so a file over the limit is never loaded into memory.
    if (file.size() > limits.maxFileBytes)
        throw Refused(file.fileName(), QStringLiteral("import_file_too_large"),
                      {{QStringLiteral("size"), megabytes(limits.maxFileBytes)}});
    return read(file.readAll(), limits);
}

Records read(const QByteArray &bytes, const Limits &limits)
{
    xlsx::ReadError error;
    std::optional<xlsx::Workbook> book = xlsx::read(bytes, nullptr, limits.read, &error);
    if (!book)
        throw refusal(error, limits);

    Records records;
    for (const auto &r : sheetRecords(*book, "categories", 2))
        records.categories.push_back(Category{r[0], r[1]});

    const auto itemRows = sheetRecords(*book, "items", 7);
    // One pass over the units: each item then finds its own by name.
    QHash<QString, std::vector<UnitRow>> unitsByItem;
    // Units are joined by the item's Arabic name, so items sharing a name each get all of them. A
    // unit that names no item in the sheet is counted in records.units but goes nowhere else.
    for (const auto &r : sheetRecords(*book, "items_units", 5)) {
        unitsByItem[r[0]].push_back(unitOf(r));
        ++records.units;
    }
    // sheetRecords() copied the cells into its own texts, so nothing below depends on the
    // workbook.
    book.reset();   // the cells are no longer needed

    records.items.reserve(itemRows.size());
    for (const auto &r : itemRows) {
        Item item;
        item.row = r[7].toInt();
        item.nameAr = r[0];
        item.nameEn = r[1];
        item.descriptionAr = r[2];
        item.descriptionEn = r[3];
        item.image = r[4];
        item.categoryNameAr = r[5];
        item.barcode = r[6];
        // The first problem found stands, and later checks do not replace it: an item with too
        // long a name and a bad unit price is counted under NameLength.
        if (tooLong(item.nameAr) || tooLong(item.nameEn))
            item.problem = Skip::NameLength;
        else if (tooLong(item.descriptionAr) || tooLong(item.descriptionEn))
            item.problem = Skip::DescriptionLength;
        else if (tooLong(item.barcode))
            item.problem = Skip::BarcodeLength;
        const auto units = unitsByItem.constFind(item.nameAr);
        if (units != unitsByItem.constEnd()) {
            for (const UnitRow &u : *units) {
                if (u.problem && !item.problem)
                    item.problem = u.problem;
                item.units.push_back(u.unit);
            }
        }
        // Last, because it goes to the disk: an item already marked, or without a picture, costs
        // no file access.
        if (!item.problem && !item.image.isEmpty() && !readablePicture(item.image))
            item.problem = Skip::Picture;
        records.items.push_back(std::move(item));
    }
    return records;
}

Outcome add(Records records, Progress *progress)
{
    Outcome out;
    out.categories = qint64(records.categories.size());
    out.items = qint64(records.items.size());
    if (progress) {
        progress->total = out.items;
        progress->done = 0;
    }
    LocalCatalogueImportData data;
    console::line(QStringLiteral("\n🔄 بدء الاستيراد إلى قاعدة البيانات..."));
    console::line(QStringLiteral("\n📁 إضافة الفئات..."));

    // The categories of the sheet, by Arabic name: those already in the catalogue are used.
    const QHash<QString, qint64> existing = data.categoryIds();
    // Holds just the sheet's own categories. An item naming a category that is in the catalogue
    // but not in this sheet finds no id and is skipped.
    QHash<QString, qint64> categoryIds;
    data.begin();
    for (const Category &category : records.categories) {
        if (category.nameAr.isEmpty())
            continue;
        // A category already in the catalogue is used as it stands: its English name is not
        // overwritten, and it does not count as added.
        if (const auto it = existing.constFind(category.nameAr); it != existing.constEnd()) {
            categoryIds.insert(category.nameAr, *it);
            continue;
        }
        // A refused category does not end the import. It gets no id, so its items are later
        // counted under Skip::Category.
        try {
            const qint64 id = data.addCategory(category.nameAr, category.nameEn);
            categoryIds.insert(category.nameAr, id);
            ++out.categoriesAdded;
            console::line(QStringLiteral("✅ تمت إضافة الفئة: %1 (ID: %2)").arg(category.nameAr).arg(id));
        } catch (const DatabaseError &e) {
            console::line(QStringLiteral("❌ خطأ في إضافة الفئة %1: %2").arg(category.nameAr, QString::fromUtf8(e.what())));
        }
    }
    // Committed before the first item batch, so the categories stay even if writing the items is
    // interrupted.
    data.commit();
    console::line(QStringLiteral("\n📊 ملخص الفئات: تم إضافة %1 من %2").arg(out.categoriesAdded).arg(out.categories));
    console::line(QStringLiteral("\n📦 إضافة الأصناف..."));

    // Starts with the codes in the catalogue and grows with each item added, so a second row with
    // the same barcode is skipped as Existing.
    QSet<QString> barcodes = data.barcodes();
    std::mt19937 generator{std::random_device{}()};
    const auto skip = [&out](const Item &item, Skip reason) {
        ++out.skipped[size_t(reason)];
        console::line(QStringLiteral("⚠️ الصف %1 (%2): %3").arg(item.row).arg(item.nameAr, skipKey(reason)));
    };
    for (size_t start = 0; start < records.items.size(); start += kItemsPerBatch) {
        // With 1200 items the batches are 0 to 499, 500 to 999 and 1000 to 1199; the minimum cuts
        // the last one short.
        const size_t end = std::min(records.items.size(), start + kItemsPerBatch);
        data.begin();
        for (size_t i = start; i < end; ++i) {
            Item &item = records.items[i];
            const auto category = categoryIds.constFind(item.categoryNameAr);
            // A problem found while reading goes before the category and barcode checks, so an
            // item is counted under one reason only.
            if (item.problem) {
                skip(item, *item.problem);
            } else if (category == categoryIds.constEnd()) {
                // Not filed under some other category: the item is left out and counted.
                console::line(QStringLiteral("⚠️ الفئة '%1' غير موجودة للصنف: %2").arg(item.categoryNameAr, item.nameAr));
                ++out.skipped[size_t(Skip::Category)];
            } else if (!item.barcode.isEmpty() && barcodes.contains(item.barcode)) {
                skip(item, Skip::Existing);
            } else {
                QString barcode = item.barcode;
                // Runs only for an item without a barcode, as a given one in use was skipped
                // above. It draws until a code is free.
                while (barcode.isEmpty() || barcodes.contains(barcode))
                    barcode = drawBarcode(generator);
                std::vector<LocalCatalogueImportData::Unit> units;
                units.reserve(item.units.size());
                for (const Unit &u : item.units)
                    units.push_back({u.nameAr, u.nameEn, u.price, u.quantity});
                // Caught per item, so one that the database refuses is counted and the batch goes
                // on with the next.
                try {
                    const qint64 id = data.addItem(Json{{"name_ar", s(item.nameAr)},
                                                        {"name_en", s(item.nameEn)},
                                                        {"description_ar", s(item.descriptionAr)},
                                                        {"description_en", s(item.descriptionEn)},
                                                        {"image", s(item.image)},
                                                        {"barcode", s(barcode)},
                                                        {"categories_id", *category}},
                                                   units);
                    // Entered only after the item was stored, so a refused item does not block its
                    // code for a later row.
                    barcodes.insert(barcode);
                    ++out.itemsAdded;
                    console::line(QStringLiteral("✅ تمت إضافة الصنف: %1 (ID: %2)").arg(item.nameAr).arg(id));
                } catch (const DatabaseError &e) {
                    ++out.skipped[size_t(Skip::Refused)];
                    console::line(QStringLiteral("❌ خطأ في إضافة الصنف %1: %2").arg(item.nameAr, QString::fromUtf8(e.what())));
                }
            }
        }
        data.commit();
        // Moved on after the commit, so `done` covers finished batches only. It counts skipped
        // items too and therefore reaches `total` at the end.
        if (progress)
            progress->done = qint64(end);
    }
    console::line(QStringLiteral("\n📊 ملخص الأصناف: تم إضافة %1 من %2").arg(out.itemsAdded).arg(out.items));
    return out;
}

} // namespace catalogue_import
