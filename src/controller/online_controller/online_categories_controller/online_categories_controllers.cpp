#include "controller/online_controller/online_categories_controller/online_categories_controllers.h"

#include "controller/local_controller/categories/local_view_categories_controller.h"
#include "controller/local_controller/items/catalogue_form.h"
#include "platform/catalogue_window.h"
#include "controller/online_controller/online_items_controller/online_item_form.h"
#include "core/class/crud.h"
#include "core/functions/custom_default_dialogs.h"
#include "data/data_source/remote/categories_data/online_categories_data.h"
#include "platform/console.h"
#include "platform/registry.h"
#include "platform/translator.h"

#include <QCoroTimer>
#include <QPointer>

#include <chrono>

namespace {

std::unique_ptr<OnlineCategoriesData> dataSource()
{
    Crud *crud = Crud::find();
    return crud ? std::make_unique<OnlineCategoriesData>(*crud) : nullptr;
}

std::string utf8(const QString &text)
{
    return text.toStdString();
}

} // namespace

OnlineCategoriesViewControllerImp::OnlineCategoriesViewControllerImp() : m_data(dataSource()) {}
OnlineCategoriesViewControllerImp::~OnlineCategoriesViewControllerImp() = default;

void OnlineCategoriesViewControllerImp::onInit()
{
    getData();
}

QCoro::Task<> OnlineCategoriesViewControllerImp::getData()
{
    const std::optional<QString> branch = online_item_form::stationBranch();
    if (!branch) {
        CustomDefaultDialogs::error(trKey("105"), trKey("1351"));
        co_return;
    }
    if (!m_data)
        co_return;
    const quint64 token = m_loads.next();
    QPointer<OnlineCategoriesViewControllerImp> self(this);
    allCategories.clear();
    statusRequest = StatusRequest::loading;
    update();
    QCoro::Task<RequestResult> request = m_data->getData(Json{{"branch_id", utf8(*branch)}});
    const RequestResult result = co_await request;
    if (!self || !m_loads.isCurrent(token))
        co_return;
    switch (catalogue_form::readListReply(result, allCategories, statusRequest)) {
    case catalogue_form::ListReply::failed:
        update();
        co_return;
    case catalogue_form::ListReply::read:
        applySearch();
        co_return;
    case catalogue_form::ListReply::notListed:
        shownCategories.clear();
        update();
        co_return;
    }
}

void OnlineCategoriesViewControllerImp::applySearch()
{
    shownCategories.clear();
    const QString needle = m_search.toLower();
    for (const CategoriesModel &c : allCategories)
        if (needle.isEmpty() || c.nameAr.value_or(QString()).toLower().contains(needle)
            || c.nameEn.value_or(QString()).toLower().contains(needle) || c.id.toLower().contains(needle))
            shownCategories.push_back(c);
    update();
}

void OnlineCategoriesViewControllerImp::search(const QString &text)
{
    m_search = text;
    applySearch();
}

QCoro::Task<bool> OnlineCategoriesViewControllerImp::deleteCategories(QString id)
{
    if (!m_data || m_deleting.contains(id))
        co_return false;
    QPointer<OnlineCategoriesViewControllerImp> self(this);
    m_deleting.append(id);
    QCoro::Task<RequestOutcome> request = m_data->submitDelete(Json{{"id", utf8(id)}});
    const RequestOutcome outcome = co_await request;
    const WriteResult result = judgeByBody(outcome);
    if (!self)
        co_return result.done();
    m_deleting.removeAll(id);
    if (!result.done()) {
        CustomDefaultDialogs::error(trKey("105"), result.userText());
        co_return false;
    }
    std::erase_if(allCategories, [&](const CategoriesModel &c) { return c.id == id; });
    applySearch();
    CustomDefaultDialogs::success(trKey("24"), trKey("25"));
    co_return true;
}

void OnlineCategoriesViewControllerImp::goToAddCategories()
{
    catalogue_window::push(QStringLiteral("/onlineCategoriesAdd"));
}

void OnlineCategoriesViewControllerImp::goToEditCategories(const CategoriesModel &category)
{
    catalogue_window::push(QStringLiteral("/onlineCategoriesEdit"),
                           {{QStringLiteral("categoriesModel"), QVariant::fromValue(category)}});
}

QCoro::Task<bool> OnlineCategoriesViewControllerImp::updateCategoryPrinter(CategoriesModel category)
{
    // No branch is invented: without the station's branch nothing is saved.
    const std::optional<QString> branch = online_item_form::stationBranch();
    if (!branch || !m_data) {
        CustomDefaultDialogs::error(trKey("105"), trKey("1351"));
        co_return false;
    }
    QPointer<OnlineCategoriesViewControllerImp> self(this);
    QCoro::Task<RequestOutcome> request = m_data->submitPrinterSettings(
        Json{{"id", utf8(category.id)},
             {"printer_ip", utf8(category.printerIp.value_or(QString()))},
             {"printer_name", utf8(category.printerName.value_or(QString()))},
             {"printer_mac_address", utf8(category.printerMacAddress.value_or(QString()))},
             {"printer_type", utf8(category.printerType.value_or(QStringLiteral("network")))},
             {"enable_printing", category.enablePrinting ? "1" : "0"},
             {"branch_id", utf8(*branch)}});
    const RequestOutcome outcome = co_await request;
    const WriteResult result = judgeByBody(outcome);
    if (!result.done()) {
        console::line(QStringLiteral("Error updating category printer: ") + result.userText());
        co_return false;
    }
    if (!self)
        co_return true;
    for (CategoriesModel &c : allCategories)
        if (c.id == category.id)
            c = category;
    applySearch();
    co_return true;
}

OnlineCategoriesFormBase::OnlineCategoriesFormBase() : m_data(dataSource()) {}
OnlineCategoriesFormBase::~OnlineCategoriesFormBase() = default;

void OnlineCategoriesFormBase::makeFields(const QString &ar, const QString &en)
{
    nameAr = new TextController(ar, this);
    nameEn = new TextController(en, this);
    formKey = new FormKey(this);
    initializeFocusNodes();
    requestInitialFocus(focus1);
}

QCoro::Task<bool> OnlineCategoriesFormBase::send(bool edit, Json fields)
{
    if (!m_data)
        co_return false;
    QPointer<OnlineCategoriesFormBase> self(this);
    statusRequest = StatusRequest::loading;
    update();
    QCoro::Task<RequestOutcome> request = edit ? m_data->submitEdit(std::move(fields)) : m_data->submitAdd(std::move(fields));
    const RequestOutcome outcome = co_await request;
    if (!self)
        co_return false;
    const WriteResult result = judgeByBody(outcome);
    if (!result.done()) {
        online_item_form::showNotSaved(*this, statusRequest, result);
        co_return false;
    }
    statusRequest = StatusRequest::success;
    update();
    co_return true;
}

namespace {

QCoro::Task<> openReloadedCategories()
{
    catalogue_window::clearAllAndOpen(QStringLiteral("/onlineCategoriesView"));
    if (auto *list = Registry::instance().find<OnlineCategoriesViewControllerImp>())
        co_await list->getData();
    else
        Registry::instance().putNew<OnlineCategoriesViewControllerImp>();
}

} // namespace

void OnlineCategoriesAddControllerImp::onInit()
{
    online_item_form::checkBranchAvailability();
    makeFields({}, {});
}

QCoro::Task<> OnlineCategoriesAddControllerImp::addCategories()
{
    const std::optional<QString> branch = online_item_form::stationBranch();
    if (!branch) {
        CustomDefaultDialogs::error(trKey("105"), trKey("1351"));
        co_return;
    }
    if (!formKey || !formKey->validate())
        co_return;
    QCoro::Task<bool> sending =
        send(false, Json{{"namear", utf8(nameAr->text())}, {"nameen", utf8(nameEn->text())}, {"branch_id", utf8(*branch)}});
    if (!co_await std::move(sending))
        co_return;
    catalogue_window::showSuccessMessage(trKey("24"), trKey("25"));
    co_await QCoro::sleepFor(std::chrono::milliseconds(1000));
    catalogue_window::closeDialog();
    co_await openReloadedCategories();
}

OnlineCategoriesEditControllerImp::OnlineCategoriesEditControllerImp(QVariantMap arguments)
    : m_arguments(std::move(arguments))
{
}

void OnlineCategoriesEditControllerImp::onInit()
{
    const QVariant value = m_arguments.value(QStringLiteral("categoriesModel"));
    if (value.canConvert<CategoriesModel>())
        categoriesModel = value.value<CategoriesModel>();
    makeFields(categoriesModel.nameAr.value_or(QString()), categoriesModel.nameEn.value_or(QString()));
}

QCoro::Task<> OnlineCategoriesEditControllerImp::editCategories()
{
    if (!formKey || !formKey->validate())
        co_return;
    if (nameAr->text() == categoriesModel.nameAr.value_or(QString())
        && nameEn->text() == categoriesModel.nameEn.value_or(QString())) {
        catalogue_window::replace(QStringLiteral("/onlineCategoriesView"));
        CustomDefaultDialogs::warning(trKey("24"), trKey("35"));
        co_return;
    }
    QCoro::Task<bool> sending = send(
        true, Json{{"namear", utf8(nameAr->text())}, {"nameen", utf8(nameEn->text())}, {"id", utf8(categoriesModel.id)}});
    if (!co_await std::move(sending))
        co_return;
    co_await openReloadedCategories();
    CustomDefaultDialogs::success(trKey("24"), trKey("25"));
}
