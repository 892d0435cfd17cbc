/*
 * Keeps the four fixed descriptions that the party screens work from, customers and suppliers each
 * in a local and an online form, and the rules for reading and labelling balances. The
 * descriptions are function-local constants handed out by reference, so a holder can keep the
 * reference while the program runs. Balance texts become numbers first, and the label is then
 * chosen from the amount in cents.
 */
#include "controller/local_controller/local_party/party_side.h"

#include "core/functions/money.h"
#include "data/data_source/local/customers_data/local_customers_data.h"
#include "data/data_source/local/supplier_data/local_supplier_data.h"

#include <cmath>

// The kind alone picks the class, the routes play no part. A new object is built on each call, and
// the caller owns it.
std::unique_ptr<LocalPartyData> PartySide::data() const
{
    if (isCustomer())
        return std::make_unique<LocalCustomersData>();
    return std::make_unique<LocalSupplierData>();
}

const PartySide &PartySide::customers()
{
    static const PartySide side{Kind::Customer, "/localCustomersView", "/localCustomersAdd", "/localCustomersEdit",
                                "customersModel", "customer_id", "67", "68", "69", "402", "403", "405", "406",
                                "404", "407"};
    return side;
}

const PartySide &PartySide::suppliers()
{
    static const PartySide side{Kind::Supplier, "/localSupplierView", "/localSupplierAdd", "/localSupplierEdit",
                                "supplierModel", "supplier_id", "109", "110", "111", "295", "296", "307", "310",
                                "306", "320"};
    return side;
}

const PartySide &PartySide::onlineCustomers()
{
    static const PartySide side{Kind::Customer, "/onlineCustomersView", "/onlineCustomersAdd", "/onlineCustomersEdit",
                                "customersModel", "customer_id", "67", "68", "69", "402", "403", "405", "406",
                                "404", "407"};
    return side;
}

const PartySide &PartySide::onlineSuppliers()
{
    static const PartySide side{Kind::Supplier, "/onlineSupplierView", "/onlineSupplierAdd", "/onlineSupplierEdit",
                                "supplierModel", "supplier_id", "109", "110", "111", "295", "296", "307", "310",
                                "306", "320"};
    return side;
}

namespace party_balance {

double of(const QString &balanceText)
{
    bool ok = false;
    const double value = balanceText.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

QString text(double balance)
{
    return money_round::text(balance);
}

QString labelKey(double balance)
{
    // The sign is judged on cents, not on the raw double.
    const double cents = money_round::cents(balance);
    if (cents > 0)
        return QStringLiteral("316");
    if (cents < 0)
        return QStringLiteral("315");
    return {};
}

} // namespace party_balance
