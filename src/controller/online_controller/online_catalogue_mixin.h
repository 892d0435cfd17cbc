#pragma once

#include "core/class/crud.h"
#include "core/class/server_write.h"
#include "core/services/my_services.h"
#include "controller/shared/branches_mixin.h"
#include "data/model/items_model.h"
#include "platform/console.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <optional>
#include <vector>

namespace online_catalogue {

// The rows of a {"status": "success", "data": [...]} reply; empty on any other reply or on a
// row that does not read (a console line says why).
template <class Model>
std::vector<Model> rowsOf(const Json &reply)
{
    std::vector<Model> rows;
    if (reply.value("status", Json()) != Json("success"))
        return rows;
    const Json &data = reply.value("data", Json());
    if (!data.is_array())
        return rows;
    try {
        for (const Json &row : data)
            rows.push_back(Model::fromJson(row));
    } catch (const std::exception &e) {
        console::line(QStringLiteral("⚠️ ") + QString::fromUtf8(e.what()));
        rows.clear();
    }
    return rows;
}

} // namespace online_catalogue

// The server side of an item picker (Base: the Local picker controller; Data: the screen's
// Online data source): categories and items listed by the signed-in user's branch, and a
// late answer to an item list dropped once a newer one was asked for.
template <class Base, class Data>
class OnlineCatalogueMixin : public BranchesMixin<Base> {
public:
    explicit OnlineCatalogueMixin(Crud *crud) : m_crud(crud ? crud : Crud::find()) {}

    void onInit() override { loadCatalogue(); }
    void getCategories() override { loadCategories(); }
    void showAllItems() override { loadAllItems(); }
    void getItems(const QString &categoryId) override { loadItems(categoryId); }
    bool catalogueIsLocal() const override { return false; }

    QCoro::Task<> loadCatalogue()
    {
        QPointer<QObject> self(this);
        // Nothing is listed before the user's branch is known: no scope leak.
        auto initializing = this->ensureBranchesInitialized();
        co_await initializing;
        if (!self)
            co_return;
        getCategories();
        showAllItems();
    }

    QCoro::Task<> loadCategories()
    {
        const std::optional<Json> reply = co_await fetchList(&Data::getCategoriesData, std::nullopt, false);
        if (!reply)
            co_return;
        this->m_statusRequest = StatusRequest::failure;
        // {"categories": {"data": [...]}}; a plain list under "categories" reads too.
        const Json &categories = reply->value("categories", Json());
        const Json &list = categories.is_object() ? categories.value("data", Json()) : categories;
        if (list.is_array()) {
            this->m_categories = Json::array();
            for (const Json &row : list)
                this->m_categories.push_back(row);
            this->m_statusRequest = StatusRequest::success;
        }
        this->update();
    }

    QCoro::Task<> loadAllItems()
    {
        this->m_selectedCategoryIndex.reset();
        this->m_selectedCategoryId.reset();
        const std::optional<Json> reply = co_await fetchList(&Data::getAllItemsData, std::nullopt, true);
        if (!reply)
            co_return;
        this->m_statusRequest = StatusRequest::failure;
        this->m_allItems.clear();
        this->m_shownItems.clear();
        const Json &list = reply->value("data", Json());
        if (list.is_array()) {
            try {
                this->m_allItems.reserve(list.size());
                for (const Json &row : list)
                    this->m_allItems.push_back(ItemsModel::fromJson(row));
                this->m_statusRequest = StatusRequest::success;
            } catch (const std::exception &) {
                this->m_allItems.clear();
                this->m_statusRequest = StatusRequest::serverFailure;
            }
            this->filterData();
        }
        this->rebuildBarcodeIndex();
        this->update();
    }

    QCoro::Task<> loadItems(QString categoryId)
    {
        this->m_shownItems.clear();
        const std::optional<Json> reply = co_await fetchList(&Data::getItemsData, categoryId, true);
        if (!reply)
            co_return;
        try {
            const Json &list = reply->value("data", Json());
            if (list.is_array()) {
                for (const Json &row : list)
                    this->m_shownItems.push_back(ItemsModel::fromJson(row));
            } else {
                this->m_shownItems.push_back(ItemsModel::fromJson(list));
            }
            this->m_statusRequest = StatusRequest::success;
        } catch (const std::exception &) {
            this->m_shownItems.clear();
            this->m_statusRequest = StatusRequest::serverFailure;
        }
        this->update();
    }

    // The form of the three loads: "user_type", the category "id" when given, and the
    // branch of the list scope (none for an administrator, who has no branch filter here
    // and sells or buys from every branch's items); nothing while nothing may be listed.
    std::optional<Json> requestBody(const std::optional<QString> &categoryId = std::nullopt) const
    {
        branch_scope::ListScope list = this->listScope();
        if (list.kind == branch_scope::ListScope::one && this->canViewAllBranches())
            list = {branch_scope::ListScope::all, {}};
        const std::optional<Json> scope = list.fields();
        if (!scope)
            return std::nullopt;
        Json body = Json::object();
        MyServices *services = userServices();
        const QString userType = services ? services->store().string(QStringLiteral("userType")) : QString();
        body["user_type"] = (userType.isEmpty() ? QStringLiteral("user") : userType).toStdString();
        if (categoryId)
            body["id"] = categoryId->toStdString();
        for (auto it = scope->begin(); it != scope->end(); ++it)
            body[it.key()] = it.value();
        return body;
    }

protected:
    // Where the signed-in user's type is read.
    virtual MyServices *userServices() const { return MyServices::find(); }

    Crud *m_crud = nullptr;

private:
    using Read = QCoro::Task<RequestResult> (Data::*)(Json);

    // Marks the list loading and asks for it; hands back a "success" reply while this
    // controller lives and (for item lists) no newer list was asked for. Any other
    // outcome is shown as the status and gives nothing.
    QCoro::Task<std::optional<Json>> fetchList(Read read, std::optional<QString> categoryId, bool itemList)
    {
        this->m_statusRequest = StatusRequest::loading;
        this->update();
        const std::optional<Json> body = requestBody(categoryId);
        if (!body || !m_crud) {
            this->m_statusRequest = StatusRequest::failure;
            this->update();
            co_return std::nullopt;
        }
        // The full list and a category's items share the shown list.
        const quint64 token = itemList ? m_itemTokens.next() : 0;
        QPointer<QObject> self(this);
        Data data(*m_crud);
        auto reading = (data.*read)(*body);
        const RequestResult result = co_await reading;
        if (!self || (itemList && !m_itemTokens.isCurrent(token)))
            co_return std::nullopt;
        std::optional<StatusRequest> failure = statusOf(result);
        if (!failure && replyOf(result)->value("status", Json()) == "success")
            co_return *replyOf(result);
        this->m_statusRequest = failure.value_or(StatusRequest::failure);
        this->update();
        co_return std::nullopt;
    }

    RequestTokens m_itemTokens;
};
