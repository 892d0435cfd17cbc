#include "controller/online_controller/online_sales_controller/online_sales_invoice_add_controller.h"

#include "controller/local_controller/items/local_add_items_controller.h"
#include "controller/online_controller/online_items_controller/online_items_add_controller.h"
#include "platform/registry.h"
#include "core/services/my_services.h"
#include "data/data_source/remote/items_data/items_data.h"
#include "data/data_source/remote/sales_invoice_data/online_sales_invoice_data.h"
#include "platform/console.h"

#include <QPointer>

namespace {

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

} // namespace

OnlineSalesInvoiceAddControllerImp::OnlineSalesInvoiceAddControllerImp(Crud *crud)
    : m_crud(crud ? crud : Crud::find())
{
}

OnlineSalesInvoiceAddControllerImp::~OnlineSalesInvoiceAddControllerImp() = default;

void OnlineSalesInvoiceAddControllerImp::onInit()
{
    loadCatalogue();
}

QCoro::Task<> OnlineSalesInvoiceAddControllerImp::loadCatalogue()
{
    QPointer<OnlineSalesInvoiceAddControllerImp> self(this);
    auto initializing = ensureBranchesInitialized();
    co_await initializing;
    if (!self)
        co_return;
    getCategories();
    showAllItems();
}

std::optional<Json> OnlineSalesInvoiceAddControllerImp::requestBody(const std::optional<QString> &categoryId) const
{
    const std::optional<Json> scope = listScope().fields();
    if (!scope)
        return std::nullopt;
    Json body = Json::object();
    const QString userType = m_myServices ? m_myServices->store().string(QStringLiteral("userType")) : QString();
    body["user_type"] = (userType.isEmpty() ? QStringLiteral("user") : userType).toStdString();
    if (categoryId)
        body["id"] = categoryId->toStdString();
    for (auto it = scope->begin(); it != scope->end(); ++it)
        body[it.key()] = it.value();
    return body;
}

void OnlineSalesInvoiceAddControllerImp::getCategories()
{
    loadCategories();
}

void OnlineSalesInvoiceAddControllerImp::showAllItems()
{
    loadAllItems();
}

void OnlineSalesInvoiceAddControllerImp::getItems(const QString &categoryId)
{
    loadItems(categoryId);
}

QCoro::Task<> OnlineSalesInvoiceAddControllerImp::loadCategories()
{
    m_statusRequest = StatusRequest::loading;
    update();
    const std::optional<Json> body = requestBody();
    if (!body || !m_crud) {
        m_statusRequest = StatusRequest::failure;
        update();
        co_return;
    }
    QPointer<OnlineSalesInvoiceAddControllerImp> self(this);
    OnlineSalesInvoiceData data(*m_crud);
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

QCoro::Task<> OnlineSalesInvoiceAddControllerImp::loadAllItems()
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
    QPointer<OnlineSalesInvoiceAddControllerImp> self(this);
    OnlineSalesInvoiceData data(*m_crud);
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
            m_barcodeIndex.clear();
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
                rebuildBarcodeIndex();
                filterData();
            }
        }
    }
    update();
}

QCoro::Task<> OnlineSalesInvoiceAddControllerImp::loadItems(QString categoryId)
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
    QPointer<OnlineSalesInvoiceAddControllerImp> self(this);
    OnlineSalesInvoiceData data(*m_crud);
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

void OnlineSalesInvoiceAddControllerImp::showAddItemDialog(QWidget *parent)
{
    Registry::instance().putNew<OnlineItemsAddControllerImp>()->clearAddItemsForm();
    if (SalesLineDialogPresenter *presenter = SalesLineDialogPresenter::current())
        presenter->openAddItemDialog(parent);
}

QCoro::Task<> OnlineSalesInvoiceAddControllerImp::loadLineChoices(LocalAddItemsControllerImp *form, QString itemId)
{
    form->itemUnits.clear();
    form->itemAddons.clear();
    if (!m_crud)
        co_return;
    QPointer<LocalAddItemsControllerImp> target(form);
    OnlineItemsData items(*m_crud);
    auto units = items.getUnitsForItem(itemId);
    const Json unitsReply = co_await units;
    auto addons = items.getAddonsForItem(itemId);
    const Json addonsReply = co_await addons;
    if (!target)
        co_return;
    // A failed load leaves the list empty: the dialog opens without that section.
    target->itemUnits = rowsOf<ItemUnit>(unitsReply);
    target->itemAddons = rowsOf<ItemAddons>(addonsReply);
}
