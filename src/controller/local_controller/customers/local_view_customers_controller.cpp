#include "controller/local_controller/customers/local_view_customers_controller.h"

#include "core/services/sqlite_service.h"
#include "platform/console.h"

#include <QCoro/QCoroFuture>
#include <QPointer>

#include <exception>
#include <optional>

LocalViewCustomersControllerImp::LocalViewCustomersControllerImp() = default;

void LocalViewCustomersControllerImp::onInit()
{
    getData();
}

QCoro::Task<void> LocalViewCustomersControllerImp::getData()
{
    m_allCustomers.clear();
    m_statusRequest = StatusRequest::loading;
    update();
    auto reading = SqliteService::run([]() -> std::optional<SqlRows> {
        try {
            return LocalCustomersData().getData();
        } catch (const std::exception &e) {
            console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
            return std::nullopt;
        }
    });
    // The screen may close while the rows are read: then nothing is left to fill.
    QPointer<LocalViewCustomersControllerImp> self(this);
    std::optional<SqlRows> rows = co_await reading;
    if (!self)
        co_return;
    if (!rows) {
        m_statusRequest = StatusRequest::serverFailure;
        m_filteredCustomers.clear();
        update();
        co_return;
    }
    m_statusRequest = StatusRequest::success;
    m_allCustomers.clear();
    for (const SqlRow &row : *rows) {
        try {
            m_allCustomers.push_back(CustomersModel::fromJson(row));
        } catch (const std::exception &e) {
            console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
        }
    }
    m_filteredCustomers = m_allCustomers;
    update();
}

void LocalViewCustomersControllerImp::search(const QString &text)
{
    if (text.isEmpty()) {
        m_filteredCustomers = m_allCustomers;
    } else {
        const QString wanted = text.toLower();
        m_filteredCustomers.clear();
        for (const CustomersModel &customer : m_allCustomers) {
            if (customer.name.value_or(QString()).toLower().contains(wanted)
                || customer.id.value_or(QString()).toLower().contains(wanted))
                m_filteredCustomers.push_back(customer);
        }
    }
    update();
}
