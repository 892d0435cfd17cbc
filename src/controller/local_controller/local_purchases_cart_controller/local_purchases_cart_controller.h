#pragma once

#include "controller/form_controls.h"
#include "controller/local_controller/local_purchases_cart_controller/purchase_invoice_document.h"
#include "controller/local_controller/local_purchases_cart_controller/purchases_cart_backend.h"
#include "data/functions/document_company.h"
#include "data/model/cart_items_model.h"
#include "data/model/supplier_model.h"
#include "platform/controller.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

class LocalPartyListController;
class MyServices;
struct PartySide;

// Everything of one purchase that its invoice prints: the live cart, or the copy kept
// of a purchase already saved (the cart is emptied right after the save).
struct PurchaseSnapshot {
    std::vector<CartItemsModel> lines;
    std::optional<SupplierModel> supplier;
    QString paymentMethod = QStringLiteral("cash");   // "cash" or "deferred"
    bool taxEnabled = true;
    QString taxPercentText;
    QString discountPercentText;
    bool roundDown = false;                           // "Change Discount"

    double totalAmount() const;
    double taxPercent() const;        // the applied percent: 0 outside 0..100 or unreadable
    double taxAmount() const;
    double discountPercent() const;   // the applied percent: 0 outside 0..100 or unreadable
    // The discount as stored: with "Change Discount" it carries the fraction the net was
    // rounded down by, so total + tax − discount is the net on paper and in the record.
    double discountAmount() const;
    double finalAmount() const;
};

// What the saved-invoice dialog shows.
struct SavedPurchaseNotice {
    QString invoiceNumber;
    QString paymentMethod;
    double finalAmount = 0;
    bool printed = false;
    QString printError;   // why a print that was asked for did not come out
    document_company::Header company;   // the shop the dialog names, read with the save
};

// Shows the saved-invoice dialog. The window installs the real one; without one the
// notice only reaches the console.
class PurchaseSuccessPresenter {
public:
    virtual ~PurchaseSuccessPresenter() = default;
    virtual void show(class LocalPurchasesCartController *cart, const SavedPurchaseNotice &notice) = 0;

    static PurchaseSuccessPresenter *current();
    static void install(PurchaseSuccessPresenter *presenter);
};

// The purchase being entered on the Local purchase screen: its lines, supplier, cash or
// credit choice, tax and discount inputs and totals, and its saving. The mode's backend
// stores the purchase and answers what the screen reads besides the cart. The screen
// registers one (the Online screen its leaf over the server's backend, under this type);
// the cart views, the line dialogs and the bottom bar find it in the registry and rebuild
// on updated().
class LocalPurchasesCartController : public Controller {
    Q_OBJECT
public:
    // Over the station's database.
    LocalPurchasesCartController();
    explicit LocalPurchasesCartController(std::unique_ptr<PurchasesCartBackend> backend);
    ~LocalPurchasesCartController() override;

    void onInit() override;

    // --- lines --------------------------------------------------------------------------
    const std::vector<CartItemsModel> &cartItems() const { return m_cartItems; }
    int lineCount() const { return static_cast<int>(m_cartItems.size()); }
    CartItemsModel *lineAt(int index);
    // Adds a line, or merges into the line of the same item and unit: the quantity grows
    // and the cost is replaced. The same item in another unit is a line of its own.
    void addToCart(const ItemsModel &item, qint64 quantity, const OptText &unit, double price);
    // Replaces one line's quantity and cost (the edit-line dialog).
    void editLine(int index, qint64 quantity, double price);
    // Removes every line of the item.
    void removeFromCart(const QString &itemId);
    // Removes one line.
    void removeLine(int index);
    // Drops the lines and the supplier; payment, tax and discount settings stay.
    void clearCart();

    // --- supplier ---------------------------------------------------------------------
    const std::optional<SupplierModel> &selectedSupplier() const { return m_supplier; }
    void selectSupplier(const SupplierModel &supplier);
    TextController *supplierNameController() const { return m_supplierName; }

    // --- payment, tax and discount ------------------------------------------------------
    QString selectedPaymentMethod() const { return m_paymentMethod; }
    void setSelectedPaymentMethod(const QString &method);
    bool isTaxEnabled() const { return m_taxEnabled; }
    // On: the tax text becomes "15"; off: "0".
    void setTaxEnabled(bool on);
    bool isChangeDiscount() const { return m_roundDown; }
    void setChangeDiscount(bool on);
    TextController *taxController() const { return m_taxPercent; }
    TextController *discountController() const { return m_discountPercent; }

    // --- totals, from the lines and texts ---------------------------------------------------
    double totalAmount() const { return snapshot().totalAmount(); }
    double taxAmount() const { return snapshot().taxAmount(); }
    double discountPercent() const { return snapshot().discountPercent(); }
    double discountAmount() const { return snapshot().discountAmount(); }
    double finalAmount() const { return snapshot().finalAmount(); }
    PurchaseSnapshot snapshot() const;

    // --- saving -------------------------------------------------------------------------
    bool isSaving() const { return m_isSaving; }
    // The last save got no answer: the purchase may be stored, so it is not sent again
    // until the lines are cleared.
    bool outcomeUnknown() const { return m_outcomeUnknown; }
    // What the user is told on pressing Save again then.
    static QString unknownOutcomeText();
    // One transaction; once it has committed the cart is emptied and the saved-invoice
    // dialog shows, whether or not the print came out, so nothing is saved twice.
    QCoro::Task<void> saveInvoice();
    QCoro::Task<void> saveAndPrintInvoice();

    // --- printing -----------------------------------------------------------------------
    // Prints the purchase saved under the number: the kept copy when it was saved here,
    // else the live cart. Errors reach the caller.
    QCoro::Task<void> printInvoice(QString invoiceNumber);
    PurchaseSnapshot purchaseToPrint(const QString &invoiceNumber) const;
    // The dialog's print button; answers the error text, empty when it printed.
    QCoro::Task<QString> printSavedPurchase(QString invoiceNumber);

    // The company of the saved-invoice dialog.
    QCoro::Task<document_company::Header> dialogCompany() const { return m_backend->dialogCompany(); }
    // Where the saved-invoice dialog's Home leads.
    QString homeRoute() const { return m_backend->homeRoute(); }
    // The suppliers of the mode's screens: the supplier picker's list (the suppliers
    // screen's own when it is open) and the add screen it opens.
    LocalPartyListController *suppliersList() { return m_backend->suppliersList(); }
    const PartySide &supplierSide() const { return m_backend->supplierSide(); }
    // Answers whether the station may buy (Online: it has a branch); tells the screen
    // when it may not.
    bool checkBranchAvailability();

Q_SIGNALS:
    void savingChanged(bool saving);
    // No branch is set for this station (Online): the screen says so and leaves for the
    // home screen.
    void branchMissing();

protected:
    PurchasesCartBackend &backend() const { return *m_backend; }
    // The signed-in user's id; empty when none.
    QString userId() const;

private:
    QCoro::Task<void> save(bool print);
    void setSaving(bool saving);

    std::vector<CartItemsModel> m_cartItems;
    std::optional<SupplierModel> m_supplier;
    TextController *m_supplierName;
    bool m_isSaving = false;
    bool m_outcomeUnknown = false;
    QString m_paymentMethod = QStringLiteral("cash");
    TextController *m_discountPercent;
    bool m_roundDown = false;
    bool m_taxEnabled = true;
    TextController *m_taxPercent;
    MyServices *m_services = nullptr;
    std::unique_ptr<PurchasesCartBackend> m_backend;
    // Purchases saved on this screen, newest last, for the dialog's print button.
    std::deque<std::pair<QString, PurchaseSnapshot>> m_saved;
    // Their stored times, for the QR code.
    std::deque<std::pair<QString, QDateTime>> m_savedTimes;
};

namespace purchase_numbers {
// Whether the typed text is a percent from 0 to 100.
bool percentReads(const QString &text);
// A percent that counts: the typed number within 0..100, else 0.
double appliedPercent(const QString &text);
} // namespace purchase_numbers
