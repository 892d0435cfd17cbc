#pragma once

#include "core/class/status_request.h"
#include "data/data_source/local/customers_data/local_customers_data.h"
#include "data/model/customers_model.h"
#include "platform/controller.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <vector>

// The list of Local customers: every customer as loaded, and the customers shown after a
// search.
class LocalViewCustomersController : public Controller {
    Q_OBJECT
public:
    using Controller::Controller;

    virtual QCoro::Task<void> getData() = 0;
    virtual void search(const QString &text) = 0;
};

class LocalViewCustomersControllerImp : public LocalViewCustomersController {
    Q_OBJECT
public:
    LocalViewCustomersControllerImp();

    // Loads the list when registered.
    void onInit() override;

    // Every row of "customers" in table order; the shown list becomes all of them.
    QCoro::Task<void> getData() override;
    // Empty text: every customer; otherwise those whose name or id contains the text,
    // ignoring case, in list order. The text is not kept.
    void search(const QString &text) override;

    StatusRequest statusRequest() const { return m_statusRequest; }
    const std::vector<CustomersModel> &allCustomers() const { return m_allCustomers; }
    const std::vector<CustomersModel> &filteredCustomers() const { return m_filteredCustomers; }

private:
    StatusRequest m_statusRequest = StatusRequest::none;
    std::vector<CustomersModel> m_allCustomers;
    std::vector<CustomersModel> m_filteredCustomers;
    LocalCustomersData m_customersData;
};
