/*
 * Keeps the category list in step with the store behind it, and does that store's work for the
 * shop's database. The backend functions run their reads and writes as jobs on the database worker
 * and hand back an answer; the controller changes its rows after the await. A list that was read,
 * a delete and a printer change end in showRows(), while a typed search goes straight to
 * applySearch(). The screen may close during an await, so the awaiting controller functions hold
 * the backend themselves and test a QPointer before touching members again.
 */
#include "controller/local_controller/categories/local_view_categories_controller.h"

#include "core/class/local_write.h"
#include "core/functions/outcome_unknown.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/categories_data/local_categories_data.h"
#include "platform/catalogue_window.h"
#include "platform/console.h"
#include "platform/registry.h"
#include "platform/translator.h"

#include <QCoroFuture>
#include <QFuture>
#include <QPointer>

#include <algorithm>
#include <memory>

QCoro::Task<CategoriesAnswer> LocalCategoriesBackend::load()
{
    // Read on the database worker; handed over by pointer (a future hands out copies).
    QFuture<std::shared_ptr<CategoriesAnswer>> reading = SqliteService::run([] {
        auto answer = std::make_shared<CategoriesAnswer>();
        // A list that could not be read is a failed read, not a shop without categories.
        if (catalogue_form::readInto(answer->categories, [] { return LocalCategoriesData().getData(); })) {
            answer->status = StatusRequest::success;
        } else {
            // Both fields are needed: getData() shows the status, and this value makes it stop
            // before the rows are used.
            answer->how = catalogue_form::ListReply::failed;
            answer->status = StatusRequest::serverFailure;
        }
        return answer;
    });
    std::shared_ptr<CategoriesAnswer> answer = co_await reading;
    // The worker is done with the object by now, so the rows are moved out instead of copied.
    co_return std::move(*answer);
}

QCoro::Task<WriteResult> LocalCategoriesBackend::remove(QString id)
{
    // The id travels as text and is a number in the database; text that is not a number becomes 0.
    QFuture<WriteResult> removing = SqliteService::run([id = id.toLongLong()] {
        return local_write::judge([id] { return LocalCategoriesData().deleteData(id); }, local_write::databaseWords);
    });
    // Only a refused verdict gets its text replaced below; other results keep what judge() gave
    // them.
    WriteResult result = co_await removing;
    // A category already gone is told as a failure.
    if (result.verdict == WriteVerdict::refused)
        result.told = trKey("8");
    co_return result;
}

QCoro::Task<WriteResult> LocalCategoriesBackend::storePrinter(CategoriesModel category)
{
    QFuture<bool> storing = SqliteService::run([category] {
        try {
            // A category without a printer type is stored as "network", and the flag goes in as 1
            // or 0.
            const Json answer = LocalCategoriesData().updatePrinterSettings(
                category.id.toLongLong(), category.enablePrinting ? 1 : 0, category.printerIp, category.printerMacAddress,
                category.printerName, category.printerType.value_or(QStringLiteral("network")));
            // An answer without a status falls back to an empty text, so it counts as a failure
            // too.
            if (answer.value("status", "") != "success") {
                console::line(QStringLiteral("❌ فشل التحديث: ")
                              + QString::fromStdString(answer.value("message", std::string())));
                return false;
            }
            // The job answers just true or false: a std::exception is logged and becomes false, so
            // it does not come out of the await below.
            return true;
        } catch (const std::exception &e) {
            console::line(QStringLiteral("❌ خطأ أثناء تحديث إعدادات الطابعة محليًا: ") + QString::fromUtf8(e.what()));
            return false;
        }
    });
    WriteResult result;
    if (co_await storing)
        result.verdict = WriteVerdict::done;
    else
        result.told = trKey("1515");
    co_return result;
}

QCoro::Task<WriteResult> LocalCategoriesBackend::store(bool add, CategoryEntry entry)
{
    // Captured by copy, because the job runs on another thread and must not depend on this
    // function's variables.
    QFuture<WriteResult> storing = SqliteService::run([add, entry] {
        return local_write::judge(
            [&] {
                LocalCategoriesData data;
                // A new category is sent without an id; an edit adds it as a number.
                return add ? data.addData(Json{{"name_ar", entry.nameAr.toStdString()}, {"name_en", entry.nameEn.toStdString()}})
                           : data.editData(Json{{"id", entry.id.toLongLong()},
                                                {"name_ar", entry.nameAr.toStdString()},
                                                {"name_en", entry.nameEn.toStdString()}});
            },
            local_write::databaseWords);
    });
    co_return co_await storing;
}

StatusRequest LocalCategoriesBackend::stateAfter(const WriteResult &result) const
{
    return result.done() ? StatusRequest::loading : result.status();
}

void LocalCategoriesBackend::leaveUnchanged()
{
    catalogue_window::returnTo(QStringLiteral("/localCategoriesView"));
}

QCoro::Task<> LocalCategoriesBackend::openSavedList()
{
    catalogue_window::returnTo(QStringLiteral("/localCategoriesView"));
    // The list shows the saved category: the open list's controller, or a new one.
    Registry::instance().putNew<LocalViewCategoriesControllerImp>()->getData();
    // The read started above is not awaited, so this task ends without waiting for the list to be
    // filled.
    co_return;
}

LocalViewCategoriesControllerImp::LocalViewCategoriesControllerImp(std::shared_ptr<CategoriesBackend> backend)
    : m_backend(backend ? std::move(backend) : std::make_shared<LocalCategoriesBackend>())
{
}

void LocalViewCategoriesControllerImp::onInit()
{
    getData();
}

QCoro::Task<> LocalViewCategoriesControllerImp::getData()
{
    if (!m_backend->mayLoad())
        co_return;
    // This copy keeps the backend alive through the await even if the controller is destroyed
    // meanwhile.
    const std::shared_ptr<CategoriesBackend> store = m_backend;
    // If a second load starts while the first still waits, the first finds its token outdated when
    // it resumes and drops its answer, so an old list cannot overwrite a newer one.
    const quint64 token = m_loads.next();
    QPointer<LocalViewCategoriesControllerImp> self(this);
    allCategories.clear();
    statusRequest = StatusRequest::loading;
    update();
    QCoro::Task<CategoriesAnswer> loading = store->load();
    CategoriesAnswer answer = co_await loading;
    // The pointer has to be tested first, since m_loads belongs to the controller.
    if (!self || !m_loads.isCurrent(token))
        co_return;
    statusRequest = answer.status;
    switch (answer.how) {
    case catalogue_form::ListReply::failed:
        update();
        co_return;
    case catalogue_form::ListReply::read:
        // The user sees here whether a category of unknown outcome was stored; a list that
        // could not be read whole tells nothing.
        if (answer.status == StatusRequest::success)
            m_heldRead.read(answer.categories, [](const CategoriesModel &row) {
                return QStringList{row.nameAr.value_or(QString()), row.nameEn.value_or(QString())};
            });
        // Moved only after the held names were compared with these rows, as the move takes them
        // out of the answer.
        allCategories = std::move(answer.categories);
        showRows();
        co_return;
    case catalogue_form::ListReply::notListed:
        // allCategories was emptied before the load, so only the rows on screen are left to clear.
        shownCategories.clear();
        update();
        co_return;
    }
}

void LocalViewCategoriesControllerImp::applySearch()
{
    shownCategories.clear();
    // Both sides are lowered, so "TEA" finds "Green Tea". Ids match by part as well: "2" keeps 2,
    // 12 and 20. A missing name counts as empty text.
    const QString needle = m_search.toLower();
    for (const CategoriesModel &c : allCategories)
        if (needle.isEmpty() || c.nameAr.value_or(QString()).toLower().contains(needle)
            || c.nameEn.value_or(QString()).toLower().contains(needle) || c.id.toLower().contains(needle))
            shownCategories.push_back(c);
    update();
}

void LocalViewCategoriesControllerImp::showRows()
{
    // With the local backend this is false: after "tea" was searched, deleting one category brings
    // all the others back on screen.
    if (m_backend->keepsSearch()) {
        applySearch();
        return;
    }
    shownCategories = allCategories;
    update();
}

void LocalViewCategoriesControllerImp::search(const QString &text)
{
    m_search = text;
    applySearch();
}

QCoro::Task<bool> LocalViewCategoriesControllerImp::deleteCategories(QString id)
{
    // A second request for an id still being deleted ends here without a message; the first one
    // reports the outcome.
    if (m_deleting.contains(id))
        co_return false;
    const std::shared_ptr<CategoriesBackend> store = m_backend;
    QPointer<LocalViewCategoriesControllerImp> self(this);
    m_deleting.append(id);
    QCoro::Task<WriteResult> removing = store->remove(id);
    const WriteResult result = co_await removing;
    // With the list gone there are no rows to update, but the caller still learns what the store
    // did.
    if (!self)
        co_return result.done();
    // Released on failure as well, otherwise the same category could not be deleted on a later
    // try.
    m_deleting.removeAll(id);
    if (!result.done()) {
        outcome_unknown::tellNotDone(result);
        co_return false;
    }
    // The row is dropped from memory, so the list need not be read again.
    std::erase_if(allCategories, [&](const CategoriesModel &c) { return c.id == id; });
    showRows();
    co_return true;
}

void LocalViewCategoriesControllerImp::goToAddCategories()
{
    // The prefix "/local" gives "/localCategoriesAdd".
    catalogue_window::push(m_backend->routePrefix() + QStringLiteral("CategoriesAdd"));
}

void LocalViewCategoriesControllerImp::goToEditCategories(const CategoriesModel &category)
{
    // The edit form looks the category up under this exact key.
    catalogue_window::push(m_backend->routePrefix() + QStringLiteral("CategoriesEdit"),
                           QVariantMap{{QStringLiteral("categoriesModel"), QVariant::fromValue(category)}});
}

QCoro::Task<bool> LocalViewCategoriesControllerImp::updateCategoryPrinter(CategoriesModel category)
{
    const std::shared_ptr<CategoriesBackend> store = m_backend;
    QPointer<LocalViewCategoriesControllerImp> self(this);
    QCoro::Task<WriteResult> storing = store->storePrinter(category);
    const WriteResult result = co_await std::move(storing);
    // Handled before the pointer test because it uses no member: a failed save is told even when
    // the list is gone.
    if (!result.done()) {
        outcome_unknown::tellNotDone(result);
        co_return false;
    }
    if (!self)
        co_return true;
    bool found = false;
    for (CategoriesModel &c : allCategories)
        if (c.id == category.id) {
            c = category;
            found = true;
        }
    // The row can be missing, for instance while a reload has emptied the list; then nothing needs
    // redrawing.
    if (found)
        showRows();
    co_return true;
}
