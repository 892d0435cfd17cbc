// The catalogue workbook of the item form controller: export and import.
#include "controller/local_controller/items/local_add_items_controller.h"

#include "controller/local_controller/items/catalogue_window.h"
#include "controller/local_controller/items/local_view_items_controller.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/services/my_services.h"
#include "core/functions/upload_files.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/registry.h"
#include "platform/spreadsheet.h"
#include "platform/translator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QSaveFile>

#include <QCoroTimer>

#include <chrono>
#include <stdexcept>

namespace {

QString counted(const char *key, qint64 count, qint64 total)
{
    return trKey(key) + QStringLiteral(" (%1/%2)").arg(count).arg(total);
}

QString q(const std::string &text)
{
    return QString::fromStdString(text);
}

std::string s(const QString &text)
{
    return text.toStdString();
}

xlsx::Cell header(const char *name, const QColor &fill)
{
    return xlsx::Cell::text(QString::fromLatin1(name), xlsx::CellStyle{true, QColor(0xFF, 0xFF, 0xFF), fill});
}

// A reading failure the user is told about: its text is the message.
struct WorkbookError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

QString bilingual(const QString &arabic, const QString &english)
{
    const MyServices *services = MyServices::find();
    return !services || services->lang() == QLatin1String("ar") ? arabic : english;
}

// The records of one sheet: rows 1 on, keyed by the column names, a row whose first
// cell is blank dropped. The sheet must be present and at least as wide as the names.
std::vector<std::vector<QString>> sheetRecords(const xlsx::Workbook &book, const char *name, int columns)
{
    const QString sheetName = QString::fromLatin1(name);
    const xlsx::Sheet *sheet = book.sheet(sheetName);
    if (!sheet)
        throw WorkbookError(s(bilingual(QStringLiteral("لا توجد ورقة \"%1\" في الملف").arg(sheetName),
                                        QStringLiteral("The file has no sheet \"%1\"").arg(sheetName))));
    if (sheet->rowCount() > 0 && sheet->columnCount() < columns)
        throw WorkbookError(s(bilingual(QStringLiteral("الورقة \"%1\" أقل من %2 أعمدة").arg(sheetName).arg(columns),
                                        QStringLiteral("The sheet \"%1\" has fewer than %2 columns")
                                            .arg(sheetName)
                                            .arg(columns))));
    std::vector<std::vector<QString>> records;
    for (int row = 1; row < sheet->rowCount(); ++row) {
        std::vector<QString> cells;
        for (int column = 0; column < columns; ++column)
            cells.push_back(sheet->cell(row, column).toText().trimmed());
        if (cells[0].isEmpty())
            continue;
        records.push_back(std::move(cells));
    }
    return records;
}

} // namespace

void LocalAddItemsControllerImp::setExporting(bool on, const QString &progress)
{
    m_isExporting = on;
    m_exportProgress = progress;
    Q_EMIT exportStateChanged();
}

void LocalAddItemsControllerImp::setImporting(bool on, const QString &progress)
{
    m_isImporting = on;
    m_importProgress = progress;
    Q_EMIT importStateChanged();
}

QCoro::Task<> LocalAddItemsControllerImp::exportItemsToExcel()
{
    QPointer<LocalAddItemsControllerImp> self(this);
    setExporting(true, trKey("1950"));
    console::line(QStringLiteral("📊 بدء تصدير البيانات إلى Excel..."));
    try {
        setExporting(true, trKey("1951"));
        co_await QCoro::sleepFor(std::chrono::milliseconds(300));
        if (!self)
            co_return;
        std::vector<CategoriesModel> categories;
        for (const SqlRow &row : m_categories.getData())
            categories.push_back(CategoriesModel::fromJson(row));
        console::line(QStringLiteral("✅ تم جلب %1 فئة").arg(categories.size()));

        setExporting(true, trKey("1952"));
        co_await QCoro::sleepFor(std::chrono::milliseconds(300));
        if (!self)
            co_return;
        std::vector<ItemsModel> items;
        for (const SqlRow &row : m_items.getData())
            items.push_back(ItemsModel::fromJson(row));
        console::line(QStringLiteral("✅ تم جلب %1 صنف").arg(items.size()));

        setExporting(true, trKey("1953"));
        co_await QCoro::sleepFor(std::chrono::milliseconds(300));
        if (!self)
            co_return;
        xlsx::Workbook book;

        setExporting(true, trKey("1954"));
        xlsx::Sheet &categorySheet = book.addSheet(QStringLiteral("categories"));
        const QColor indigo(0x4F, 0x46, 0xE5);
        categorySheet.appendRow({header("name_ar", indigo), header("name_en", indigo)});
        for (size_t i = 0; i < categories.size(); ++i) {
            categorySheet.appendRow({xlsx::Cell::text(categories[i].nameAr.value_or(QString())),
                                     xlsx::Cell::text(categories[i].nameEn.value_or(QString()))});
            if (i % 10 == 0) {
                setExporting(true, counted("1954", qint64(i) + 1, qint64(categories.size())));
                co_await QCoro::sleepFor(std::chrono::milliseconds(10));
                if (!self)
                    co_return;
            }
        }
        console::line(QStringLiteral("✅ تم كتابة %1 فئة في Sheet").arg(categories.size()));

        setExporting(true, trKey("1955"));
        QHash<QString, QString> categoryNames;
        for (const CategoriesModel &c : categories)
            categoryNames.insert(c.id, c.nameAr.value_or(QString()));
        xlsx::Sheet &itemSheet = book.addSheet(QStringLiteral("items"));
        const QColor green(0x10, 0xB9, 0x81);
        itemSheet.appendRow({header("name_ar", green), header("name_en", green), header("description_ar", green),
                             header("description_en", green), header("image", green),
                             header("category_name_ar", green), header("barcode", green)});
        for (size_t i = 0; i < items.size(); ++i) {
            const ItemsModel &item = items[i];
            itemSheet.appendRow({xlsx::Cell::text(item.itemsNameAr.value_or(QString())),
                                 xlsx::Cell::text(item.itemsNameEn.value_or(QString())),
                                 xlsx::Cell::text(item.itemsDescriptionAr.value_or(QString())),
                                 xlsx::Cell::text(item.itemsDescriptionEn.value_or(QString())),
                                 xlsx::Cell::text(item.itemsImage.value_or(QString())),
                                 xlsx::Cell::text(categoryNames.value(item.categoriesId)),
                                 xlsx::Cell::text(item.itemsBarcode.value_or(QString()))});
            if (i % 10 == 0) {
                setExporting(true, counted("1955", qint64(i) + 1, qint64(items.size())));
                co_await QCoro::sleepFor(std::chrono::milliseconds(10));
                if (!self)
                    co_return;
            }
        }
        console::line(QStringLiteral("✅ تم كتابة %1 صنف في Sheet").arg(items.size()));

        setExporting(true, trKey("1956"));
        xlsx::Sheet &unitSheet = book.addSheet(QStringLiteral("items_units"));
        const QColor amber(0xF5, 0x9E, 0x0B);
        unitSheet.appendRow({header("item_name_ar", amber), header("unit_name_ar", amber),
                             header("unit_name_en", amber), header("unit_price", amber), header("quantity", amber)});
        qint64 unitCount = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            for (const ItemUnit &unit : items[i].units) {
                bool ok = false;
                double price = unit.unitPrice.toDouble(&ok);
                if (!ok)
                    price = 0;
                qint64 quantity = unit.quantity.toLongLong(&ok);
                if (!ok)
                    quantity = 0;
                unitSheet.appendRow({xlsx::Cell::text(items[i].itemsNameAr.value_or(QString())),
                                     xlsx::Cell::text(unit.unitNameAr), xlsx::Cell::text(unit.unitNameEn),
                                     xlsx::Cell::decimal(price), xlsx::Cell::integer(quantity)});
                ++unitCount;
            }
            if (i % 10 == 0) {
                setExporting(true, counted("1956", qint64(i) + 1, qint64(items.size())));
                co_await QCoro::sleepFor(std::chrono::milliseconds(10));
                if (!self)
                    co_return;
            }
        }
        console::line(QStringLiteral("✅ تم كتابة %1 وحدة في Sheet").arg(unitCount));

        setExporting(true, trKey("1957"));
        co_await QCoro::sleepFor(std::chrono::milliseconds(300));
        if (!self)
            co_return;
        const QString fileName =
            QStringLiteral("items_export_%1.xlsx").arg(Clock::current().now().toMSecsSinceEpoch());
        std::optional<QString> chosen = catalogue_window::chooseSaveFile(trKey("1958"), fileName, QStringLiteral("xlsx"));
        if (!self)
            co_return;
        if (!chosen) {
            setExporting(false, QString());
            co_return;
        }
        QString path = *chosen;
        if (!path.endsWith(QLatin1String(".xlsx")))
            path += QStringLiteral(".xlsx");
        QString error;
        const std::optional<QByteArray> bytes = xlsx::write(book, &error);
        if (!bytes)
            throw std::runtime_error(s(error));
        QDir().mkpath(QFileInfo(path).absolutePath());
        // Written beside the final name and moved there only when complete: a failure
        // leaves no half file (and an older file of that name untouched).
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit())
            throw std::runtime_error(s(file.errorString()));
        console::line(QStringLiteral("✅ تم حفظ الملف في: ") + path);

        setExporting(true, trKey("1959"));
        co_await QCoro::sleepFor(std::chrono::milliseconds(500));
        if (!self)
            co_return;
        setExporting(false, QString());
        CustomDefaultDialogs::success(trKey("1960"),
                                      trKey("1961") + QStringLiteral("\n• %1 ").arg(categories.size()) + trKey("1962")
                                          + QStringLiteral("\n• %1 ").arg(items.size()) + trKey("1948")
                                          + QStringLiteral("\n• %1 ").arg(unitCount) + trKey("1963")
                                          + QStringLiteral("\n\n📁 ") + trKey("1964") + QStringLiteral("\n")
                                          + path);
    } catch (const std::exception &e) {
        const QString message = QString::fromUtf8(e.what());
        console::line(QStringLiteral("❌ خطأ أثناء التصدير: ") + message);
        console::line(QStringLiteral("📍 Stack Trace: ") + console::currentStack());
        if (self)
            setExporting(false, QString());
        CustomDefaultDialogs::error(trKey("105"), trKey("1965") + QStringLiteral("\n") + message);
    }
}

QCoro::Task<> LocalAddItemsControllerImp::importItemsFromExcel()
{
    QPointer<LocalAddItemsControllerImp> self(this);
    setImporting(true, trKey("1933"));
    const std::optional<QString> chosen = FileChooser::current()
        ? FileChooser::current()->chooseFile({QStringLiteral("xlsx"), QStringLiteral("xls")})
        : std::nullopt;
    if (!chosen) {
        setImporting(false, QString());
        co_return;
    }
    std::vector<Json> categories, items, units;
    try {
        setImporting(true, trKey("1934"));
        co_await QCoro::sleepFor(std::chrono::milliseconds(300));
        if (!self)
            co_return;
        QFile file(*chosen);
        if (!file.open(QIODevice::ReadOnly))
            throw WorkbookError(s(file.errorString()));
        QString error;
        const std::optional<xlsx::Workbook> book = xlsx::read(file.readAll(), &error);
        if (!book)
            throw WorkbookError(s(error));
        console::line(QStringLiteral("📊 بدء استيراد البيانات من Excel..."));

        // Every sheet is read before anything is added, so a bad sheet adds nothing.
        setImporting(true, trKey("1935"));
        for (const auto &r : sheetRecords(*book, "categories", 2))
            categories.push_back(Json{{"name_ar", s(r[0])}, {"name_en", s(r[1])}});
        console::line(QStringLiteral("✅ تم قراءة %1 فئة").arg(categories.size()));

        setImporting(true, trKey("1937"));
        co_await QCoro::sleepFor(std::chrono::milliseconds(300));
        if (!self)
            co_return;
        const auto itemRecords = sheetRecords(*book, "items", 7);
        QSet<QString> barcodes;
        for (const auto &r : itemRecords)
            barcodes.insert(r[6]);
        for (const auto &r : itemRecords) {
            QString barcode = r[6];
            // An empty cell gets a fresh code that neither the file nor the catalogue carries.
            if (barcode.isEmpty()) {
                barcode = uniqueBarcode(barcodes);
                barcodes.insert(barcode);
            }
            items.push_back(Json{{"name_ar", s(r[0])},
                                 {"name_en", s(r[1])},
                                 {"description_ar", s(r[2])},
                                 {"description_en", s(r[3])},
                                 {"image", s(r[4])},
                                 {"category_name_ar", s(r[5])},
                                 {"barcode", s(barcode)}});
        }
        console::line(QStringLiteral("✅ تم قراءة %1 صنف").arg(items.size()));

        setImporting(true, trKey("1939"));
        co_await QCoro::sleepFor(std::chrono::milliseconds(300));
        if (!self)
            co_return;
        for (const auto &r : sheetRecords(*book, "items_units", 5)) {
            bool ok = false;
            double price = r[3].toDouble(&ok);
            if (!ok)
                price = 0;
            qint64 quantity = r[4].toLongLong(&ok);
            if (!ok)
                quantity = 0;
            units.push_back(Json{{"item_name_ar", s(r[0])},
                                 {"unit_name_ar", s(r[1])},
                                 {"unit_name_en", s(r[2])},
                                 {"unit_price", price},
                                 {"quantity", quantity}});
        }
        console::line(QStringLiteral("✅ تم قراءة %1 وحدة").arg(units.size()));
    } catch (const std::exception &e) {
        const QString message = QString::fromUtf8(e.what());
        console::line(QStringLiteral("❌ خطأ أثناء استيراد الملف: ") + message);
        console::line(QStringLiteral("📍 Stack Trace: ") + console::currentStack());
        if (self)
            setImporting(false, QString());
        CustomDefaultDialogs::error(trKey("105"), trKey("1941") + QStringLiteral("\n") + message);
        co_return;
    }
    co_await _importToSQLiteWithProgress(std::move(categories), std::move(items), std::move(units));
}

QCoro::Task<> LocalAddItemsControllerImp::_importToSQLiteWithProgress(std::vector<Json> categories,
                                                                      std::vector<Json> items,
                                                                      std::vector<Json> units)
{
    QPointer<LocalAddItemsControllerImp> self(this);
    try {
        console::line(QStringLiteral("\n🔄 بدء الاستيراد إلى قاعدة البيانات..."));
        console::line(QStringLiteral("\n📁 إضافة الفئات..."));
        QHash<QString, QString> categoryIds;
        qint64 categoriesAdded = 0;
        setImporting(true, counted("1942", 0, qint64(categories.size())));
        for (size_t j = 0; j < categories.size(); ++j) {
            const QString name = q(categories[j].value("name_ar", std::string()));
            if (!name.isEmpty()) {
                try {
                    const qint64 id = m_categories.addData(
                        Json{{"name_ar", s(name)}, {"name_en", categories[j].value("name_en", std::string())}});
                    if (id > 0) {
                        categoryIds.insert(name, QString::number(id));
                        ++categoriesAdded;
                        setImporting(true, counted("1942", categoriesAdded, qint64(categories.size())));
                        console::line(QStringLiteral("✅ تمت إضافة الفئة: %1 (ID: %2)").arg(name).arg(id));
                    }
                } catch (const std::exception &e) {
                    console::line(QStringLiteral("❌ خطأ في إضافة الفئة %1: %2").arg(name, QString::fromUtf8(e.what())));
                }
            }
            if (j % 5 == 0) {
                co_await QCoro::sleepFor(std::chrono::milliseconds(50));
                if (!self)
                    co_return;
            }
        }
        console::line(QStringLiteral("\n📊 ملخص الفئات: تم إضافة %1 من %2").arg(categoriesAdded).arg(categories.size()));
        console::line(QStringLiteral("\n📦 إضافة الأصناف..."));
        setImporting(true, counted("1943", 0, qint64(items.size())));

        qint64 itemsAdded = 0, skipped = 0;
        for (size_t i = 0; i < items.size(); ++i) {
            const Json &record = items[i];
            const QString name = q(record.value("name_ar", std::string()));
            if (name.isEmpty()) {
                ++skipped;
                continue;
            }
            const QString categoryName = q(record.value("category_name_ar", std::string()));
            const auto category = categoryIds.constFind(categoryName);
            if (category == categoryIds.constEnd()) {
                // Not filed under some other category: the item is left out and counted.
                console::line(QStringLiteral("⚠️ الفئة '%1' غير موجودة للصنف: %2").arg(categoryName, name));
                ++skipped;
            } else {
                Json itemUnits = Json::array();
                for (const Json &unit : units)
                    if (unit.value("item_name_ar", std::string()) == s(name))
                        itemUnits.push_back(Json{{"unit_name_ar", unit["unit_name_ar"]},
                                                 {"unit_name_en", unit["unit_name_en"]},
                                                 {"unit_price", unit["unit_price"]}});
                try {
                    const qint64 id = m_items.addData(Json{{"name_ar", s(name)},
                                                           {"name_en", record["name_en"]},
                                                           {"description_ar", record["description_ar"]},
                                                           {"description_en", record["description_en"]},
                                                           {"image", record["image"]},
                                                           {"barcode", record["barcode"]},
                                                           {"categories_id", s(*category)}},
                                                      itemUnits, Json::array());
                    if (id > 0) {
                        ++itemsAdded;
                        setImporting(true, counted("1943", itemsAdded, qint64(items.size())));
                        console::line(QStringLiteral("✅ تمت إضافة الصنف: %1 (ID: %2)").arg(name).arg(id));
                    } else {
                        ++skipped;
                    }
                } catch (const std::exception &e) {
                    ++skipped;
                    console::line(QStringLiteral("❌ خطأ في إضافة الصنف %1: %2").arg(name, QString::fromUtf8(e.what())));
                }
            }
            if (i % 5 == 0) {
                co_await QCoro::sleepFor(std::chrono::milliseconds(50));
                if (!self)
                    co_return;
            }
        }
        console::line(QStringLiteral("\n📊 ملخص الأصناف: تم إضافة %1 من %2").arg(itemsAdded).arg(items.size()));
        setImporting(true, trKey("1944"));
        co_await QCoro::sleepFor(std::chrono::milliseconds(500));
        if (!self)
            co_return;
        setImporting(false, QString());

        QString summary = trKey("1930") + QStringLiteral("\n• %1 ").arg(categoriesAdded) + trKey("1945")
            + QStringLiteral(" %1").arg(categories.size()) + QStringLiteral("\n• %1 ").arg(itemsAdded) + trKey("1946")
            + QStringLiteral(" %1").arg(items.size()) + QStringLiteral("\n");
        if (skipped > 0)
            summary += QStringLiteral("⚠️ ") + trKey("1947") + QStringLiteral(" %1 ").arg(skipped) + trKey("1948");
        CustomDefaultDialogs::success(trKey("1929"), summary);
        update();
        if (auto *list = Registry::instance().find<LocalViewItemsControllerImp>())
            list->getData();
    } catch (const std::exception &e) {
        const QString message = QString::fromUtf8(e.what());
        console::line(QStringLiteral("❌ خطأ عام في الاستيراد: ") + message);
        if (self)
            setImporting(false, QString());
        CustomDefaultDialogs::error(trKey("105"), trKey("1949") + QStringLiteral("\n") + message);
    }
}
