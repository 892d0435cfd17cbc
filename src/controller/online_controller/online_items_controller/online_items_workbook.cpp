// The catalogue workbook of the Online item form: export from and import into the server.
#include "controller/online_controller/online_items_controller/online_items_add_controller.h"

#include "controller/local_controller/items/catalogue_workbook.h"
#include "controller/online_controller/online_items_controller/online_items_view_controller.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/upload_files.h"
#include "core/services/my_services.h"
#include "data/data_source/remote/categories_data/online_categories_data.h"
#include "data/data_source/remote/items_data/items_data.h"
#include "platform/console.h"
#include "platform/registry.h"
#include "platform/translator.h"

#include <QCoroFuture>
#include <QCoroTimer>
#include <QHash>
#include <QtConcurrent/QtConcurrentRun>

#include <chrono>
#include <stdexcept>

namespace {


// The list under "data" of a load, read as models; throws when the load failed.
template <class Model>
std::vector<Model> listOf(const RequestResult &result, const char *what)
{
    if (const std::optional<StatusRequest> failure = statusOf(result))
        throw std::runtime_error(std::string(what) + ": " + toString(*failure).toStdString());
    const Json &reply = *replyOf(result);
    std::vector<Model> out;
    if (reply.value("status", Json()) == Json("empty"))
        return out;
    if (!isSuccessReply(result) || !reply.contains("data") || !reply["data"].is_array())
        throw std::runtime_error(std::string(what) + ": " + reply.dump());
    for (const Json &row : reply["data"])
        out.push_back(Model::fromJson(row));
    return out;
}

// The id a create reply carries ("id", or "id" inside "data"); empty when none.
QString createdId(const Json &reply)
{
    for (const Json *holder : {&reply, reply.contains("data") ? &reply["data"] : nullptr}) {
        if (!holder || !holder->is_object())
            continue;
        for (const char *key : {"id", "categories_id"}) {
            const auto it = holder->find(key);
            if (it == holder->end())
                continue;
            if (it->is_string() && !it->get<std::string>().empty())
                return QString::fromStdString(it->get<std::string>());
            if (it->is_number_integer())
                return QString::number(it->get<qint64>());
        }
    }
    return {};
}

} // namespace

Json OnlineItemsAddControllerImp::itemsForm() const
{
    Json form{{"user_type", (myServices ? myServices->store().string(QStringLiteral("userType"), QStringLiteral("user"))
                                        : QStringLiteral("user"))
                                .toStdString()}};
    const std::optional<Json> scope = listScope().fields();
    if (!canViewAllBranches() && scope && scope->contains("branch_id"))
        form["branch_id"] = (*scope)["branch_id"];
    return form;
}

QCoro::Task<> OnlineItemsAddControllerImp::exportItemsToExcel()
{
    QPointer<OnlineItemsAddControllerImp> self(this);
    QCoro::Task<> exporting = catalogue_workbook::exportCatalogue(
        QPointer<QObject>(self), [this](bool on, const QString &text) { setExporting(on, text); },
        [this, self]() -> QCoro::Task<std::optional<std::vector<CategoriesModel>>> {
            const std::optional<QString> branch = online_item_form::stationBranch();
            if (!branch) {
                CustomDefaultDialogs::error(trKey("105"), trKey("1351"));
                setExporting(false, QString());
                co_return std::nullopt;
            }
            // The items the user may see, never every branch's by accident.
            co_await ensureBranchesInitialized();
            if (!self)
                co_return std::nullopt;
            const std::optional<Json> scope = listScope().fields();
            if (!scope || !m_items || !m_categoriesData) {
                CustomDefaultDialogs::error(trKey("105"), trKey("1351"));
                setExporting(false, QString());
                co_return std::nullopt;
            }
            QCoro::Task<RequestResult> categoryLoad =
                m_categoriesData->getData(Json{{"branch_id", branch->toStdString()}});
            const RequestResult categoryReply = co_await categoryLoad;
            if (!self)
                co_return std::nullopt;
            co_return listOf<CategoriesModel>(categoryReply, "categories");
        },
        [this, self]() -> QCoro::Task<std::optional<std::vector<ItemsModel>>> {
            QCoro::Task<RequestResult> itemLoad = m_items->getData(itemsForm());
            const RequestResult itemReply = co_await itemLoad;
            if (!self)
                co_return std::nullopt;
            co_return listOf<ItemsModel>(itemReply, "items");
        });
    co_await std::move(exporting);
}

QCoro::Task<> OnlineItemsAddControllerImp::importItemsFromExcel()
{
    QPointer<OnlineItemsAddControllerImp> self(this);
    // Read and checked whole, off the interface thread, before anything is sent.
    QCoro::Task<std::optional<catalogue_import::Records>> reading = catalogue_workbook::chooseAndRead(
        importLimits, QPointer<QObject>(self), [this](bool on, const QString &text) { setImporting(on, text); });
    std::optional<catalogue_import::Records> records = co_await std::move(reading);
    if (!records)
        co_return;
    co_await _importToSQLiteWithProgress(std::move(*records));
}

QCoro::Task<> OnlineItemsAddControllerImp::_importToSQLiteWithProgress(catalogue_import::Records records)
{
    QPointer<OnlineItemsAddControllerImp> self(this);
    catalogue_import::Outcome outcome;
    outcome.categories = qint64(records.categories.size());
    outcome.items = qint64(records.items.size());
    try {
        const std::optional<QString> branch = online_item_form::stationBranch();
        if (!branch)
            throw std::runtime_error(trKey("1351").toStdString());
        if (!m_items || !m_categoriesData)
            throw std::runtime_error("no server");
        const std::string branchId = branch->toStdString();

        // What the server holds already: a category of the same Arabic name is used and an
        // item whose barcode is there is skipped, so a second run adds nothing twice.
        QHash<QString, QString> categoryIds;
        auto loadCategoryIds = [&]() -> QCoro::Task<bool> {
            QCoro::Task<RequestResult> load = m_categoriesData->getData(Json{{"branch_id", branchId}});
            const RequestResult reply = co_await load;
            for (const CategoriesModel &c : listOf<CategoriesModel>(reply, "categories"))
                if (c.nameAr && !categoryIds.contains(c.nameAr->trimmed()))
                    categoryIds.insert(c.nameAr->trimmed(), c.id);
            co_return true;
        };
        co_await loadCategoryIds();
        if (!self)
            co_return;
        co_await ensureBranchesInitialized();
        if (!self)
            co_return;
        QCoro::Task<RequestResult> itemLoad = m_items->getData(itemsForm());
        const RequestResult itemReply = co_await itemLoad;
        if (!self)
            co_return;
        for (const ItemsModel &item : listOf<ItemsModel>(itemReply, "items"))
            if (item.itemsBarcode && !item.itemsBarcode->isEmpty())
                knownBarcodes.insert(*item.itemsBarcode);

        setImporting(true, catalogue_workbook::counted("1942", 0, outcome.categories));
        bool missingIds = false;
        for (size_t j = 0; j < records.categories.size(); ++j) {
            const catalogue_import::Category &category = records.categories[j];
            if (category.nameAr.isEmpty() || categoryIds.contains(category.nameAr))
                continue;
            QCoro::Task<RequestOutcome> add = m_categoriesData->submitAdd(
                Json{{"namear", category.nameAr.toStdString()}, {"nameen", category.nameEn.toStdString()},
                     {"branch_id", branchId}});
            const RequestOutcome sent = co_await add;
            const WriteResult result = judgeByBody(sent);
            if (!self)
                co_return;
            if (result.done()) {
                const QString id = createdId(result.reply);
                categoryIds.insert(category.nameAr, id);
                missingIds = missingIds || id.isEmpty();
                ++outcome.categoriesAdded;
                setImporting(true, catalogue_workbook::counted("1942", outcome.categoriesAdded, outcome.categories));
            } else {
                console::line(QStringLiteral("❌ خطأ في إضافة الفئة ") + category.nameAr + QStringLiteral(": ")
                              + result.userText());
                if (result.verdict == WriteVerdict::unknown)
                    missingIds = true;
            }
        }
        // A reply without the new id: the ids are read back from the server by name.
        if (missingIds) {
            QHash<QString, QString> added = categoryIds;
            categoryIds.clear();
            co_await loadCategoryIds();
            if (!self)
                co_return;
            for (auto it = added.cbegin(); it != added.cend(); ++it)
                if (!it.value().isEmpty())
                    categoryIds.insert(it.key(), it.value());
        }

        setImporting(true, catalogue_workbook::counted("1943", 0, outcome.items));
        for (const catalogue_import::Item &item : records.items) {
            std::optional<catalogue_import::Skip> problem = item.problem;
            const QString categoryId = categoryIds.value(item.categoryNameAr);
            if (!problem && categoryId.isEmpty()) {
                console::line(QStringLiteral("⚠️ الفئة '") + item.categoryNameAr + QStringLiteral("' غير موجودة للصنف: ")
                              + item.nameAr);
                problem = catalogue_import::Skip::Category;
            }
            QString barcode = item.barcode;
            if (!problem && !barcode.isEmpty() && knownBarcodes.contains(barcode))
                problem = catalogue_import::Skip::Existing;
            if (problem) {
                ++outcome.skipped[size_t(*problem)];
                continue;
            }
            if (barcode.isEmpty())
                barcode = generateRandomBarcode();
            Json units = Json::array();
            for (const catalogue_import::Unit &u : item.units)
                units.push_back(Json{{"unit_name_ar", u.nameAr.toStdString()},
                                     {"unit_name_en", u.nameEn.toStdString()},
                                     {"unit_price", u.price},
                                     {"quantity", u.quantity}});
            QCoro::Task<RequestOutcome> add = m_items->submitAdd(
                Json{{"namear", item.nameAr.toStdString()},
                     {"nameen", item.nameEn.toStdString()},
                     {"descriptionar", item.descriptionAr.toStdString()},
                     {"descriptionen", item.descriptionEn.toStdString()},
                     {"categoriesid", categoryId.toStdString()},
                     {"branch_id", branchId},
                     {"barcode", barcode.toStdString()},
                     {"units", units.dump()},
                     {"addons", "[]"}});
            const RequestOutcome sent = co_await add;
            const WriteResult result = judgeByBody(sent);
            if (!self)
                co_return;
            if (result.done()) {
                ++outcome.itemsAdded;
                knownBarcodes.insert(barcode);
                setImporting(true, catalogue_workbook::counted("1943", outcome.itemsAdded, outcome.items));
            } else {
                ++outcome.skipped[size_t(catalogue_import::Skip::Refused)];
                console::line(QStringLiteral("❌ خطأ في إضافة الصنف ") + item.nameAr + QStringLiteral(": ")
                              + result.userText());
            }
        }
    } catch (const std::exception &e) {
        const QString message = QString::fromUtf8(e.what());
        console::line(QStringLiteral("❌ خطأ عام في الاستيراد: ") + message);
        if (self)
            setImporting(false, QString());
        CustomDefaultDialogs::error(trKey("105"), trKey("1949") + QStringLiteral("\n") + message);
        co_return;
    }
    catalogue_workbook::showImported(outcome, [this](bool on, const QString &text) { setImporting(on, text); });
    update();
    if (auto *list = Registry::instance().find<OnlineItemsViewControllerImp>())
        co_await list->getData();
}
