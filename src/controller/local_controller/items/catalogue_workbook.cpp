// The catalogue workbook: the sheets "categories", "items" and "items_units", written the
// same way for the Local and the Online catalogue.
#include "controller/local_controller/items/catalogue_workbook.h"

#include "platform/catalogue_window.h"
#include "core/functions/built_in_text.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/upload_files.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/spreadsheet.h"
#include "platform/translator.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <QCoroFuture>
#include <QCoroTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <chrono>
#include <cmath>
#include <stdexcept>

namespace {

// The text becomes UTF-8, and the handler in exportCatalogue turns what() back with fromUtf8, so
// an Arabic error text survives the trip through the exception.
std::string s(const QString &text)
{
    return text.toStdString();
}

// The name is read as Latin-1, so a heading must stay within that character set; the column names
// used below are plain ASCII.
xlsx::Cell header(const char *name, const QColor &fill)
{
    return xlsx::Cell::text(QString::fromLatin1(name), xlsx::CellStyle{true, QColor(0xFF, 0xFF, 0xFF), fill});
}

} // namespace

namespace catalogue_workbook {

// The arguments are taken by value because the coroutine goes on using them after it has suspended
// and its caller has moved on. The three sheets are built in memory first, and no file is touched
// until a path has been chosen. After each pause `alive` is asked before `progress` is called
// again, since the screen can be closed while the coroutine sleeps.
QCoro::Task<> writeAndSave(std::vector<CategoriesModel> categories, std::vector<ItemsModel> items,
                           std::function<void(bool, const QString &)> progress, std::function<bool()> alive)
{
    progress(true, trKey("1953"));
    co_await QCoro::sleepFor(std::chrono::milliseconds(300));
    if (!alive())
        co_return;
    xlsx::Workbook book;

    progress(true, trKey("1954"));
    xlsx::Sheet &categorySheet = book.addSheet(QStringLiteral("categories"));
    const QColor indigo(0x4F, 0x46, 0xE5);
    categorySheet.appendRow({header("name_ar", indigo), header("name_en", indigo)});
    for (size_t i = 0; i < categories.size(); ++i) {
        categorySheet.appendRow({xlsx::Cell::text(categories[i].nameAr.value_or(QString())),
                                 xlsx::Cell::text(categories[i].nameEn.value_or(QString()))});
        // The count is shown for the first row and then every tenth: 25 categories give (1/25),
        // (11/25) and (21/25). The pause hands control back to the event loop so the text can be
        // painted. It also costs time: 1000 rows make 100 pauses of 10 ms, at least a second in
        // all. An empty list skips the loop and leaves a sheet with its heading row alone.
        if (i % 10 == 0) {
            progress(true, counted("1954", qint64(i) + 1, qint64(categories.size())));
            co_await QCoro::sleepFor(std::chrono::milliseconds(10));
            if (!alive())
                co_return;
        }
    }
    console::line(QStringLiteral("✅ تم كتابة %1 فئة في Sheet").arg(categories.size()));

    progress(true, trKey("1955"));
    // The sheets carry no ids: an item names its category by the Arabic name, so ids are turned
    // into names here. If an id came twice, the later category's name would stand.
    QHash<QString, QString> categoryNames;
    for (const CategoriesModel &c : categories)
        categoryNames.insert(c.id, c.nameAr.value_or(QString()));
    xlsx::Sheet &itemSheet = book.addSheet(QStringLiteral("items"));
    const QColor green(0x10, 0xB9, 0x81);
    // The order of these headings is the order of the cells appended for each item below. A column
    // added, moved or removed here has to change there as well.
    itemSheet.appendRow({header("name_ar", green), header("name_en", green), header("description_ar", green),
                         header("description_en", green), header("image", green),
                         header("category_name_ar", green), header("barcode", green)});
    for (size_t i = 0; i < items.size(); ++i) {
        const ItemsModel &item = items[i];
        // A missing optional text becomes an empty cell, so the later cells keep their columns. An
        // item whose category id is not in the map gets an empty category name, because value()
        // answers an empty string for an unknown key.
        itemSheet.appendRow({xlsx::Cell::text(item.itemsNameAr.value_or(QString())),
                             xlsx::Cell::text(item.itemsNameEn.value_or(QString())),
                             xlsx::Cell::text(item.itemsDescriptionAr.value_or(QString())),
                             xlsx::Cell::text(item.itemsDescriptionEn.value_or(QString())),
                             xlsx::Cell::text(item.itemsImage.value_or(QString())),
                             xlsx::Cell::text(categoryNames.value(item.categoriesId)),
                             xlsx::Cell::text(item.itemsBarcode.value_or(QString()))});
        if (i % 10 == 0) {
            progress(true, counted("1955", qint64(i) + 1, qint64(items.size())));
            co_await QCoro::sleepFor(std::chrono::milliseconds(10));
            if (!alive())
                co_return;
        }
    }
    console::line(QStringLiteral("✅ تم كتابة %1 صنف في Sheet").arg(items.size()));

    progress(true, trKey("1956"));
    xlsx::Sheet &unitSheet = book.addSheet(QStringLiteral("items_units"));
    const QColor amber(0xF5, 0x9E, 0x0B);
    unitSheet.appendRow({header("item_name_ar", amber), header("unit_name_ar", amber),
                         header("unit_name_en", amber), header("unit_price", amber), header("quantity", amber)});
    // This counts unit rows, not items, for the console line and the closing message.
    qint64 unitCount = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        // Each unit is a row of its own, tied to its item by the item's Arabic name in the first
        // column. An item without units adds no row to this sheet, though it still stands on the
        // items sheet.
        for (const ItemUnit &unit : items[i].units) {
            bool ok = false;
            // A price that does not convert is written as 0, so the unit keeps its row instead of
            // being dropped or ending the export.
            double price = unit.unitPrice.toDouble(&ok);
            if (!ok)
                price = 0;
            // A unit sold by weight keeps its fraction (35.5 Kg), as the stock does.
            double quantity = unit.quantity.toDouble(&ok);
            if (!ok || !std::isfinite(quantity))
                quantity = 0;
            // A whole quantity is written as an integer cell: 12.0 equals its floor and becomes
            // 12, while 35.5 has the floor 35 and stays a decimal. The bound of 1e15 keeps the
            // cast to qint64 in range, and below it a double holds each whole number exactly.
            const bool whole = std::floor(quantity) == quantity && std::abs(quantity) < 1e15;
            unitSheet.appendRow({xlsx::Cell::text(items[i].itemsNameAr.value_or(QString())),
                                 xlsx::Cell::text(unit.unitNameAr), xlsx::Cell::text(unit.unitNameEn),
                                 xlsx::Cell::decimal(price),
                                 whole ? xlsx::Cell::integer(qint64(quantity)) : xlsx::Cell::decimal(quantity)});
            ++unitCount;
        }
        if (i % 10 == 0) {
            progress(true, counted("1956", qint64(i) + 1, qint64(items.size())));
            co_await QCoro::sleepFor(std::chrono::milliseconds(10));
            if (!alive())
                co_return;
        }
    }
    console::line(QStringLiteral("✅ تم كتابة %1 وحدة في Sheet").arg(unitCount));

    progress(true, trKey("1957"));
    co_await QCoro::sleepFor(std::chrono::milliseconds(300));
    if (!alive())
        co_return;
    // The time in milliseconds gives successive exports different suggested names, so one does not
    // propose to replace the last.
    const QString fileName =
        QStringLiteral("items_export_%1.xlsx").arg(Clock::current().now().toMSecsSinceEpoch());
    std::optional<QString> chosen = catalogue_window::chooseSaveFile(trKey("1958"), fileName, QStringLiteral("xlsx"));
    // The screen may have gone while the dialog was open, so this is asked before the answer is
    // used, whether a path was chosen or not.
    if (!alive())
        co_return;
    if (!chosen) {
        progress(false, QString());
        co_return;
    }
    QString path = *chosen;
    // A name typed without the ending gets it: "stock" becomes "stock.xlsx".
    if (!path.endsWith(QLatin1String(".xlsx")))
        path += QStringLiteral(".xlsx");
    QString error;
    // The workbook is turned into bytes before the target is opened, so a failure here leaves the
    // disk as it was.
    const std::optional<QByteArray> bytes = xlsx::write(book, &error);
    if (!bytes)
        throw std::runtime_error(s(error));
    // The result of mkpath is not looked at: if the folder could not be made, opening the file
    // below fails and that error is reported.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // Written beside the final name and moved there only when complete: a failure
    // leaves no half file (and an older file of that name untouched).
    QSaveFile file(path);
    // The order matters, as each step runs only if the one before succeeded. A write that took
    // fewer bytes than given counts as a failure, so commit() never puts a shortened file under
    // the final name.
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit())
        throw std::runtime_error(s(file.errorString()));
    console::line(QStringLiteral("✅ تم حفظ الملف في: ") + path);

    progress(true, trKey("1959"));
    co_await QCoro::sleepFor(std::chrono::milliseconds(500));
    // The file is already saved at this point; a screen closed during the pause loses only the
    // closing message.
    if (!alive())
        co_return;
    progress(false, QString());
    CustomDefaultDialogs::success(trKey("1960"),
                                  trKey("1961") + QStringLiteral("\n• %1 ").arg(categories.size()) + trKey("1962")
                                      + QStringLiteral("\n• %1 ").arg(items.size()) + trKey("584")
                                      + QStringLiteral("\n• %1 ").arg(unitCount) + trKey("1963")
                                      + QStringLiteral("\n\n📁 ") + trKey("1964") + QStringLiteral("\n")
                                      + path);
}

// This overload is no coroutine itself: it wraps the owner in two callbacks and returns the other
// overload's task. A QPointer turns null when its object is destroyed, so from then on `progress`
// does nothing and `alive` answers false.
QCoro::Task<> writeAndSave(std::vector<CategoriesModel> categories, std::vector<ItemsModel> items,
                           QPointer<QObject> owner, std::function<void(bool, const QString &)> show)
{
    std::function<void(bool, const QString &)> progress = [owner, show = std::move(show)](bool on, const QString &text) {
        if (owner)
            show(on, text);
    };
    std::function<bool()> alive = [owner] { return !owner.isNull(); };
    return writeAndSave(std::move(categories), std::move(items), std::move(progress), std::move(alive));
}

QCoro::Task<Reading> readFile(QString path, catalogue_import::Limits limits)
{
    struct Outcome {
        std::optional<catalogue_import::Records> records;
        std::optional<catalogue_import::Refused> refused;
        QString error;
    };
    // Path and limits are moved into the worker's lambda, so the thread shares no data with this
    // coroutine. Whatever is thrown is caught on the worker and comes back as a value. Refused
    // must be caught before std::exception, from which it derives; otherwise its key and arguments
    // would be lost and only the what() text kept.
    QFuture<Outcome> reading = QtConcurrent::run([path = std::move(path), limits = std::move(limits)] {
        Outcome out;
        try {
            out.records = catalogue_import::readFile(path, limits);
        } catch (const catalogue_import::Refused &e) {
            out.refused = e;
        } catch (const std::exception &e) {
            out.error = QString::fromUtf8(e.what());
        } catch (...) {
            out.error = QStringLiteral("unknown error");
        }
        return out;
    });
    Outcome read = co_await std::move(reading);
    if (read.refused) {
        // The console gets the detail of what(), while the caller gets the translated message.
        console::line(QStringLiteral("❌ ") + QString::fromUtf8(read.refused->what()));
        read.error = read.refused->message();
    } else if (!read.records) {
        // An error of the reading itself speaks in its own words: those go to the console,
        // the screen says it in its language.
        console::line(QStringLiteral("❌ ") + read.error);
        read.error = builtInText("تعذر قراءة الملف", "The file could not be read");
    }
    // Either the records are there and the error is empty, or the records are missing and the
    // error holds a text for the screen.
    co_return Reading{std::move(read.records), std::move(read.error)};
}

QCoro::Task<> exportCatalogue(QPointer<QObject> owner, std::function<void(bool, const QString &)> show,
                              std::function<QCoro::Task<std::optional<std::vector<CategoriesModel>>>()> readCategories,
                              std::function<QCoro::Task<std::optional<std::vector<ItemsModel>>>()> readItems,
                              QString startLine)
{
    show(true, trKey("1950"));
    if (!startLine.isEmpty())
        console::line(startLine);
    // An exception inside one of the awaited tasks is rethrown at its co_await, so this one
    // handler covers both reads and the whole of writeAndSave.
    try {
        show(true, trKey("1951"));
        co_await QCoro::sleepFor(std::chrono::milliseconds(300));
        if (!owner)
            co_return;
        QCoro::Task<std::optional<std::vector<CategoriesModel>>> categoryRead = readCategories();
        std::optional<std::vector<CategoriesModel>> categories = co_await std::move(categoryRead);
        // Only a missing value ends the export here. An empty list is a valid answer and goes on
        // to a sheet with nothing but its headings.
        if (!categories)
            co_return;

        show(true, trKey("1952"));
        co_await QCoro::sleepFor(std::chrono::milliseconds(300));
        if (!owner)
            co_return;
        QCoro::Task<std::optional<std::vector<ItemsModel>>> itemRead = readItems();
        std::optional<std::vector<ItemsModel>> items = co_await std::move(itemRead);
        if (!items)
            co_return;
        // Named first: GCC 12 mishandles temporaries inside a co_await expression.
        QCoro::Task<> writing = writeAndSave(std::move(*categories), std::move(*items), owner, show);
        co_await std::move(writing);
    } catch (const std::exception &e) {
        // The form may be gone when the failure arrives, so `stop` checks the owner before it
        // touches the progress. Capturing by reference is enough because reportFailure calls
        // `stop` before it returns.
        reportFailure(QStringLiteral("❌ خطأ أثناء التصدير: "), "1965", QString::fromUtf8(e.what()), [&] {
            if (owner)
                show(false, QString());
        });
    }
}

QCoro::Task<std::optional<catalogue_import::Records>> chooseAndRead(catalogue_import::Limits limits,
                                                                    QPointer<QObject> owner,
                                                                    std::function<void(bool, const QString &)> show,
                                                                    QString startLine)
{
    show(true, trKey("1933"));
    // Without a current file chooser the result is the same as a closed dialog: progress goes off
    // and nothing is returned.
    const std::optional<QString> chosen = FileChooser::current()
        ? FileChooser::current()->chooseFile({QStringLiteral("xlsx"), QStringLiteral("xls")})
        : std::nullopt;
    if (!chosen) {
        show(false, QString());
        co_return std::nullopt;
    }
    show(true, trKey("1934"));
    if (!startLine.isEmpty())
        console::line(startLine);
    // The namespace is spelled out because `limits` belongs to catalogue_import, so
    // argument-dependent lookup would also find catalogue_import::readFile and make the plain call
    // ambiguous.
    QCoro::Task<Reading> reading = catalogue_workbook::readFile(*chosen, limits);
    Reading read = co_await std::move(reading);
    // This comes before the result is looked at: `show` belongs to the owner, so once that is gone
    // even a refusal is not reported.
    if (!owner)
        co_return std::nullopt;
    if (!read.records) {
        reportFailure(QStringLiteral("❌ خطأ أثناء استيراد الملف: "), "1941", read.error,
                      [show] { show(false, QString()); });
        co_return std::nullopt;
    }
    // The records are a member of `read`, which co_return would copy unless told to move.
    co_return std::move(read.records);
}

QString counted(const char *key, qint64 count, qint64 total)
{
    // Both numbers are filled into the suffix before it is joined to the translation, so a percent
    // sign in the translated text is left alone. For 11 of 25 the suffix is " (11/25)".
    return trKey(key) + QStringLiteral(" (%1/%2)").arg(count).arg(total);
}

void showImported(const catalogue_import::Outcome &outcome, const std::function<void(bool, const QString &)> &show)
{
    show(true, trKey("1944"));
    show(false, QString());
    // Each pair reads as added, then total: 2 new categories out of 5 put 2 before the text of
    // "1945" and 5 after it.
    QString summary = trKey("1930") + QStringLiteral("\n• %1 ").arg(outcome.categoriesAdded) + trKey("1945")
        + QStringLiteral(" %1").arg(outcome.categories) + QStringLiteral("\n• %1 ").arg(outcome.itemsAdded)
        + trKey("1946") + QStringLiteral(" %1").arg(outcome.items) + QStringLiteral("\n");
    if (outcome.skippedTotal() > 0) {
        summary += QStringLiteral("⚠️ ") + trKey("1947") + QStringLiteral(" %1 ").arg(outcome.skippedTotal())
            + trKey("584");   // items, whatever the reason they were left out
        // The index is also the value of Skip, so the enum has to run from 0 without gaps and
        // kSkipKinds has to match its length. With skipped[1] at 3, the line carries the text for
        // DescriptionLength and ": 3"; kinds with a count of zero get no line.
        for (int k = 0; k < catalogue_import::kSkipKinds; ++k)
            if (outcome.skipped[size_t(k)] > 0)
                summary += QStringLiteral("\n  – ") + trKey(catalogue_import::skipKey(catalogue_import::Skip(k)))
                    + QStringLiteral(": %1").arg(outcome.skipped[size_t(k)]);
    }
    CustomDefaultDialogs::success(trKey("1929"), summary);
}

void reportFailure(const QString &consoleText, const char *messageKey, const QString &detail,
                   const std::function<void()> &stop)
{
    console::line(consoleText + detail);
    console::line(QStringLiteral("📍 Stack Trace: ") + console::currentStack());
    // The progress is turned off before the error dialog opens, so the form does not still look
    // busy behind it.
    stop();
    CustomDefaultDialogs::error(trKey("105"), trKey(messageKey) + QStringLiteral("\n") + detail);
}

} // namespace catalogue_workbook
