#include "controller/online_controller/online_purchases_invoice_controller/online_purchases_invoice_add_controller.h"

#include "core/services/my_services.h"
#include "data/data_source/remote/items_data/items_data.h"
#include "data/data_source/remote/purchases_invoice_data/online_purchases_invoice_data.h"
#include "platform/console.h"

#include <QPointer>

OnlinePurchasesInvoiceAddControllerImp::OnlinePurchasesInvoiceAddControllerImp(Crud *crud)
    : m_crud(crud ? crud : Crud::find())
{
}

OnlinePurchasesInvoiceAddControllerImp::~OnlinePurchasesInvoiceAddControllerImp() = default;

void OnlinePurchasesInvoiceAddControllerImp::onInit()
{
    loadCatalogue();
}

QCoro::Task<> OnlinePurchasesInvoiceAddControllerImp::loadCatalogue()
{
    QPointer<OnlinePurchasesInvoiceAddControllerImp> self(this);
    // Nothing is listed before the user's branch is known: no scope leak.
    auto initializing = ensureBranchesInitialized();
    co_await initializing;
    if (!self)
        co_return;
    getCategories();
    showAllItems();
}

std::optional<Json> OnlinePurchasesInvoiceAddControllerImp::requestBody(const std::optional<QString> &categoryId) const
{
    const std::optional<Json> scope = listScope().fields();
    if (!scope)
        return std::nullopt;
    Json body = Json::object();
    MyServices *services = MyServices::find();
    const QString userType = services ? services->store().string(QStringLiteral("userType")) : QString();
    body["user_type"] = (userType.isEmpty() ? QStringLiteral("user") : userType).toStdString();
    if (categoryId)
        body["id"] = categoryId->toStdString();
    for (auto it = scope->begin(); it != scope->end(); ++it)
        body[it.key()] = it.value();
    return body;
}

void OnlinePurchasesInvoiceAddControllerImp::getCategories()
{
    loadCategories();
}

void OnlinePurchasesInvoiceAddControllerImp::showAllItems()
{
    loadAllItems();
}

void OnlinePurchasesInvoiceAddControllerImp::getItems(const QString &categoryId)
{
    loadItems(categoryId);
}

QCoro::Task<> OnlinePurchasesInvoiceAddControllerImp::loadCategories()
{
    m_statusRequest = StatusRequest::loading;
    update();
    const std::optional<Json> body = requestBody();
    if (!body || !m_crud) {
        m_statusRequest = StatusRequest::failure;
        update();
        co_return;
    }
    QPointer<OnlinePurchasesInvoiceAddControllerImp> self(this);
    OnlinePurchasesInvoiceData data(*m_crud);
    auto reading = data.getCategoriesData(*body);
    const RequestResult result = co_await reading;
    if (!self)
        co_return;
    if (const std::optional<StatusRequest> failure = statusOf(result)) {
        m_statusRequest = *failure;
    } else {
        const Json &reply = *replyOf(result);
        m_statusRequest = StatusRequest::failure;
        if (reply.value("status", Json()) == "success") {
            // {"categories": {"data": [...]}}; a plain list under "categories" reads too.
            const Json &categories = reply.value("categories", Json());
            const Json &list = categories.is_object() ? categories.value("data", Json()) : categories;
            if (list.is_array()) {
                m_categories = Json::array();
                for (const Json &row : list)
                    m_categories.push_back(row);
                m_statusRequest = StatusRequest::success;
            }
        }
    }
    update();
}

QCoro::Task<> OnlinePurchasesInvoiceAddControllerImp::loadAllItems()
{
    m_selectedCategoryIndex.reset();
    m_selectedCategoryId.reset();
    m_statusRequest = StatusRequest::loading;
    update();
    const std::optional<Json> body = requestBody();
    if (!body || !m_crud) {
        m_statusRequest = StatusRequest::failure;
        update();
        co_return;
    }
    const quint64 token = m_itemTokens.next();
    QPointer<OnlinePurchasesInvoiceAddControllerImp> self(this);
    OnlinePurchasesInvoiceData data(*m_crud);
    auto reading = data.getAllItemsData(*body);
    const RequestResult result = co_await reading;
    if (!self || !m_itemTokens.isCurrent(token))
        co_return;
    if (const std::optional<StatusRequest> failure = statusOf(result)) {
        m_statusRequest = *failure;
    } else {
        const Json &reply = *replyOf(result);
        m_statusRequest = StatusRequest::failure;
        if (reply.value("status", Json()) == "success") {
            m_allItems.clear();
            m_shownItems.clear();
            const Json &list = reply.value("data", Json());
            if (list.is_array()) {
                try {
                    m_allItems.reserve(list.size());
                    for (const Json &row : list)
                        m_allItems.push_back(ItemsModel::fromJson(row));
                    m_statusRequest = StatusRequest::success;
                } catch (const std::exception &) {
                    m_allItems.clear();
                    m_statusRequest = StatusRequest::serverFailure;
                }
                filterData();
            }
            rebuildBarcodeIndex();
        }
    }
    update();
}

QCoro::Task<> OnlinePurchasesInvoiceAddControllerImp::loadItems(QString categoryId)
{
    m_shownItems.clear();
    m_statusRequest = StatusRequest::loading;
    update();
    const std::optional<Json> body = requestBody(categoryId);
    if (!body || !m_crud) {
        m_statusRequest = StatusRequest::failure;
        update();
        co_return;
    }
    const quint64 token = m_itemTokens.next();
    QPointer<OnlinePurchasesInvoiceAddControllerImp> self(this);
    OnlinePurchasesInvoiceData data(*m_crud);
    auto reading = data.getItemsData(*body);
    const RequestResult result = co_await reading;
    if (!self || !m_itemTokens.isCurrent(token))
        co_return;
    if (const std::optional<StatusRequest> failure = statusOf(result)) {
        m_statusRequest = *failure;
    } else {
        const Json &reply = *replyOf(result);
        m_statusRequest = StatusRequest::failure;
        if (reply.value("status", Json()) == "success") {
            try {
                const Json &list = reply.value("data", Json());
                if (list.is_array()) {
                    for (const Json &row : list)
                        m_shownItems.push_back(ItemsModel::fromJson(row));
                } else {
                    m_shownItems.push_back(ItemsModel::fromJson(list));
                }
                m_statusRequest = StatusRequest::success;
            } catch (const std::exception &) {
                m_shownItems.clear();
                m_statusRequest = StatusRequest::serverFailure;
            }
        }
    }
    update();
}

void OnlinePurchasesInvoiceAddControllerImp::showAddToCartDialog(QWidget *parent, const ItemsModel &item)
{
    setBarcodeListenerActive(false);
    openWithUnits(parent, item);
}

QCoro::Task<> OnlinePurchasesInvoiceAddControllerImp::openWithUnits(QWidget *parent, ItemsModel item)
{
    // The screen owns this controller: while it lives, so does the screen the dialog opens on.
    QPointer<OnlinePurchasesInvoiceAddControllerImp> self(this);
    std::vector<ItemUnit> units;
    if (m_crud) {
        OnlineItemsData items(*m_crud);
        auto reading = items.getUnitsForItem(item.itemsId);
        const Json reply = co_await reading;
        // A failed load leaves the list empty: the dialog opens without the unit choice.
        if (reply.value("status", Json()) == Json("success") && reply.value("data", Json()).is_array()) {
            try {
                for (const Json &row : reply["data"])
                    units.push_back(ItemUnit::fromJson(row));
            } catch (const std::exception &e) {
                console::line(QStringLiteral("⚠️ ") + QString::fromUtf8(e.what()));
                units.clear();
            }
        }
    }
    if (!self)
        co_return;
    openAddToCart(parent, item, units);
}
