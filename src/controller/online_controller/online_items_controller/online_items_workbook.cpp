// The catalogue workbook over the server: export from and import into it.
#include "controller/online_controller/online_items_controller/online_items_add_controller.h"

#include "controller/local_controller/items/catalogue_workbook.h"
#include "controller/online_controller/online_items_controller/online_items_view_controller.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/upload_files.h"
#include "core/services/my_services.h"
#include "data/data_source/remote/categories_data/online_categories_data.h"
#include "data/data_source/remote/items_data/items_data.h"
#include "core/class/crud.h"
#include "platform/console.h"
#include "platform/registry.h"
#include "platform/translator.h"

#include <QCoroFuture>
#include <QCoroTimer>
#include <QHash>
#include <QtConcurrent/QtConcurrentRun>

#include <chrono>
#include <cmath>
#include <stdexcept>

namespace {


// The list under "data" of a load, read as models; throws when the load failed.
template <class Model>
std::vector<Model> listOf(const RequestResult &result, const char *what)
{
    // Has to come first: the reply is dereferenced below, which needs a result that did not fail.
    if (const std::optional<StatusRequest> failure = statusOf(result))
        throw std::runtime_error(std::string(what) + ": " + toString(*failure).toStdString());
    const Json &reply = *replyOf(result);
    std::vector<Model> out;
    // "empty" is a valid answer with no rows. It is tested before the checks below, which would
    // throw for a reply without a "data" list.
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
    // The reply itself is searched before its "data", and "id" before "categories_id". Text and
    // whole numbers both count: {"data": {"categories_id": 12}} gives "12", while an empty text is
    // passed over and the search goes on.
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

// Both stay null without a Crud; readCategories and add test for that before they send anything.
OnlineWorkbookBackend::OnlineWorkbookBackend()
{
    if (Crud *crud = Crud::find()) {
        m_items = std::make_unique<OnlineItemsData>(*crud);
        m_categories = std::make_unique<OnlineCategoriesData>(*crud);
    }
}

OnlineWorkbookBackend::~OnlineWorkbookBackend() = default;

// Reads the branch scope as it stands at the call, so the branches must be initialized before.
// Both paths see to it: readCategories waits for them ahead of readItems, and add does so itself.
Json OnlineWorkbookBackend::itemsForm(const BranchesMixinBase &branches)
{
    MyServices *services = branches.myServices;
    Json form{{"user_type", (services ? services->store().string(QStringLiteral("userType"), QStringLiteral("user"))
                                      : QStringLiteral("user"))
                                .toStdString()}};
    const std::optional<Json> scope = branches.listScope().fields();
    if (!branches.canViewAllBranches() && scope && scope->contains("branch_id"))
        form["branch_id"] = (*scope)["branch_id"];
    return form;
}

// No value means that the export ends here, either because the user was told and stop was run, or
// because the owner is gone. A failed load is different: listOf throws, and the exception reaches
// whoever awaits this task.
QCoro::Task<std::optional<std::vector<CategoriesModel>>>
OnlineWorkbookBackend::readCategories(BranchesMixinBase &branches, QPointer<QObject> owner, std::function<void()> stop)
{
    const std::optional<QString> branch = online_item_form::stationBranch();
    if (!branch) {
        CustomDefaultDialogs::error(trKey("105"), trKey("1351"));
        stop();
        co_return std::nullopt;
    }
    // The items the user may see, never every branch's by accident.
    co_await branches.ensureBranchesInitialized();
    if (!owner)
        co_return std::nullopt;
    const std::optional<Json> scope = branches.listScope().fields();
    if (!scope || !m_items || !m_categories) {
        CustomDefaultDialogs::error(trKey("105"), trKey("1351"));
        stop();
        co_return std::nullopt;
    }
    // Categories are asked for the station's branch, whereas the items follow the user's own scope
    // through itemsForm.
    QCoro::Task<RequestResult> categoryLoad = m_categories->getData(Json{{"branch_id", branch->toStdString()}});
    const RequestResult categoryReply = co_await categoryLoad;
    if (!owner)
        co_return std::nullopt;
    co_return listOf<CategoriesModel>(categoryReply, "categories");
}

// m_items is used without a test, so readCategories has to run first; it returns no list when the
// server access is missing. A failed load throws here too.
QCoro::Task<std::optional<std::vector<ItemsModel>>> OnlineWorkbookBackend::readItems(BranchesMixinBase &branches,
                                                                                     QPointer<QObject> owner)
{
    QCoro::Task<RequestResult> itemLoad = m_items->getData(itemsForm(branches));
    const RequestResult itemReply = co_await itemLoad;
    if (!owner)
        co_return std::nullopt;
    co_return listOf<ItemsModel>(itemReply, "items");
}

QCoro::Task<WorkbookAdded> OnlineWorkbookBackend::add(catalogue_import::Records records, WorkbookAdding adding)
{
    // The reference stays valid over every wait, because adding is taken by value and lives as
    // long as the coroutine. The owner is tested after the waits, before the barcodes, branches or
    // progress callback that the caller handed in are used again.
    const QPointer<QObject> &self = adding.owner;
    // The answer for an owner that went away during a wait: no counts, no message, only the flag.
    const WorkbookAdded gone{{}, {}, true};
    QSet<QString> &knownBarcodes = *adding.knownBarcodes;
    catalogue_import::Outcome outcome;
    outcome.categories = qint64(records.categories.size());
    outcome.items = qint64(records.items.size());
    // Failures that end the whole import are thrown and become the message below. A single refused
    // category or item is not thrown; it is logged and the loop goes on.
    try {
        const std::optional<QString> branch = online_item_form::stationBranch();
        if (!branch)
            throw std::runtime_error(trKey("1351").toStdString());
        if (!m_items || !m_categories)
            throw std::runtime_error("no server");
        const std::string branchId = branch->toStdString();

        // What the server holds already: a category of the same Arabic name is used and an
        // item whose barcode is there is skipped, so a second run adds nothing twice.
        QHash<QString, QString> categoryIds;
        // Adds only names not yet in the map, so of two server categories with the same trimmed
        // name the first is used. It writes to the map of the enclosing coroutine and is awaited
        // at once where it is called.
        auto loadCategoryIds = [&]() -> QCoro::Task<bool> {
            QCoro::Task<RequestResult> load = m_categories->getData(Json{{"branch_id", branchId}});
            const RequestResult reply = co_await load;
            for (const CategoriesModel &c : listOf<CategoriesModel>(reply, "categories"))
                if (c.nameAr && !categoryIds.contains(c.nameAr->trimmed()))
                    categoryIds.insert(c.nameAr->trimmed(), c.id);
            co_return true;
        };
        co_await loadCategoryIds();
        if (!self)
            co_return gone;
        co_await adding.branches->ensureBranchesInitialized();
        if (!self)
            co_return gone;
        QCoro::Task<RequestResult> itemLoad = m_items->getData(itemsForm(*adding.branches));
        const RequestResult itemReply = co_await itemLoad;
        if (!self)
            co_return gone;
        // Done before the first item is posted, since the skip test further down relies on this
        // set.
        for (const ItemsModel &item : listOf<ItemsModel>(itemReply, "items"))
            if (item.itemsBarcode && !item.itemsBarcode->isEmpty())
                knownBarcodes.insert(*item.itemsBarcode);

        adding.step(catalogue_workbook::counted("1942", 0, outcome.categories), std::nullopt);
        // Set when a category is, or may be, on the server but its id is not known here.
        bool missingIds = false;
        for (size_t j = 0; j < records.categories.size(); ++j) {
            const catalogue_import::Category &category = records.categories[j];
            // The map also grows within this loop, so a name that occurs twice in the workbook is
            // posted once, provided the first post succeeded.
            if (category.nameAr.isEmpty() || categoryIds.contains(category.nameAr))
                continue;
            QCoro::Task<RequestOutcome> add = m_categories->submitAdd(
                Json{{"namear", category.nameAr.toStdString()}, {"nameen", category.nameEn.toStdString()},
                     {"branch_id", branchId}});
            const RequestOutcome sent = co_await add;
            const WriteResult result = judgeByBody(sent);
            if (!self)
                co_return gone;
            if (result.done()) {
                const QString id = createdId(result.reply);
                // Inserted even when the id is empty: the name then still blocks a second post,
                // and the id is filled in after the loop.
                categoryIds.insert(category.nameAr, id);
                missingIds = missingIds || id.isEmpty();
                ++outcome.categoriesAdded;
                adding.step(catalogue_workbook::counted("1942", outcome.categoriesAdded, outcome.categories),
                            std::nullopt);
            } else {
                console::line(QStringLiteral("❌ خطأ في إضافة الفئة ") + category.nameAr + QStringLiteral(": ")
                              + result.userText());
                // With an unknown verdict the category may have been stored all the same. Reading
                // the list again settles it; if the name is not there, its items are skipped.
                if (result.verdict == WriteVerdict::unknown)
                    missingIds = true;
            }
        }
        // A reply without the new id: the ids are read back from the server by name.
        if (missingIds) {
            QHash<QString, QString> added = categoryIds;
            // Emptied because loadCategoryIds leaves names alone that are already present,
            // including those with an empty id.
            categoryIds.clear();
            co_await loadCategoryIds();
            if (!self)
                co_return gone;
            // Ids received directly win over those read back. With A at "7" and B at "" before,
            // and the server listing B as "9", the result is A at "7" and B at "9"; the empty
            // value is not copied back.
            for (auto it = added.cbegin(); it != added.cend(); ++it)
                if (!it.value().isEmpty())
                    categoryIds.insert(it.key(), it.value());
        }

        adding.step(catalogue_workbook::counted("1943", 0, outcome.items), std::nullopt);
        for (const catalogue_import::Item &item : records.items) {
            // The first problem found is the one counted: a fault noted while reading the workbook
            // comes before a missing category, and that before a known barcode. Each skipped item
            // thus adds one to exactly one counter.
            std::optional<catalogue_import::Skip> problem = item.problem;
            // Gives an empty text both for an unknown name and for a category whose id never came,
            // so the test below covers the two.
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
            // Drawn only once the item is sure to be sent, so skipped items use up no barcode.
            if (barcode.isEmpty())
                barcode = adding.drawBarcode();
            Json units = Json::array();
            for (const catalogue_import::Unit &u : item.units) {
                // A whole quantity goes as the whole number it always went as.
                const bool whole = u.quantity == std::trunc(u.quantity);
                // A quantity of 2.0 is sent as 2 and one of 2.5 stays 2.5.
                units.push_back(Json{{"unit_name_ar", u.nameAr.toStdString()},
                                     {"unit_name_en", u.nameEn.toStdString()},
                                     {"unit_price", u.price},
                                     {"quantity", whole ? Json(qint64(u.quantity)) : Json(u.quantity)}});
            }
            // Units go as JSON written into a text field, and the addons as the text of an empty
            // list.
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
                co_return gone;
            if (result.done()) {
                ++outcome.itemsAdded;
                // Makes a later row with the same barcode count as existing, and covers barcodes
                // drawn here as well.
                knownBarcodes.insert(barcode);
                adding.step(catalogue_workbook::counted("1943", outcome.itemsAdded, outcome.items), std::nullopt);
            } else {
                // Covers every post that is not confirmed as done, so an item with an unknown
                // verdict is counted here too.
                ++outcome.skipped[size_t(catalogue_import::Skip::Refused)];
                console::line(QStringLiteral("❌ خطأ في إضافة الصنف ") + item.nameAr + QStringLiteral(": ")
                              + result.userText());
            }
        }
    } catch (const std::exception &e) {
        // Gives the message without the counts. What was posted before the failure stays on the
        // server; a new run finds those categories by name and those items by barcode.
        co_return WorkbookAdded{{}, QString::fromUtf8(e.what()), false};
    }
    co_return WorkbookAdded{outcome, {}, false};
}

// Does nothing when no list is registered.
QCoro::Task<> OnlineWorkbookBackend::reloadList()
{
    if (auto *list = Registry::instance().find<OnlineItemsViewControllerImp>())
        co_await list->getData();
}
