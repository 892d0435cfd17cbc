#pragma once

#include <QString>

#include <memory>

class LocalPartyData;

// What tells the customer side from the supplier side of the shared party screens: its
// routes, texts and data source. Everything else the two sides do alike.
struct PartySide {
    enum class Kind { Customer, Supplier };
    Kind kind;
    const char *viewRoute;       // "/localCustomersView"
    const char *addRoute;
    const char *editRoute;
    const char *modelArgument;   // "customersModel" / "supplierModel"
    const char *partyKey;        // "customer_id" / "supplier_id" in a payment
    const char *titleKey;        // list frame title
    const char *addKey;          // add button and add form title
    const char *editKey;         // edit form title
    const char *noUnpaidKey;     // no open credit invoice
    const char *paymentTitleKey;
    const char *printTitleKey;   // printed list title
    const char *printCountKey;   // printed count
    const char *printFileKey;    // shared file name
    const char *printConfirmKey; // print confirmation message

    bool isCustomer() const { return kind == Kind::Customer; }
    std::unique_ptr<LocalPartyData> data() const;

    static const PartySide &customers();
    static const PartySide &suppliers();
    // The same screens over the business server.
    static const PartySide &onlineCustomers();
    static const PartySide &onlineSuppliers();
};

// Balances on screen and paper: two decimals, Western digits; a positive balance is an
// open debt (the customer owes the shop, the shop owes the supplier).
namespace party_balance {
double of(const QString &balanceText);
QString text(double balance);
// The label of a customer's balance: "316" (debit) above 0, "315" (credit) below, none at 0;
// the same words the balance filter offers.
QString labelKey(double balance);
} // namespace party_balance
