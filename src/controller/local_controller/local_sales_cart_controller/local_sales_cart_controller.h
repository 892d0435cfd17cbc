#pragma once

#include "controller/form_controls.h"
#include "controller/local_controller/local_sales_cart_controller/local_sales_print_run.h"
#include "controller/local_controller/local_sales_cart_controller/sales_cart_backend.h"
#include "core/class/server_write.h"
#include "core/functions/invoice_totals.h"
#include "core/services/sqlite_service.h"
#include "data/model/cart_items_model.h"
#include "data/model/customers_model.h"
#include "platform/controller.h"
#include "platform/json.h"
#include "zatca_settings/zatca_database.h"
#include "zatca_settings/zatca_invoice_service.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

class LocalPartyListController;
class MyServices;
struct PartySide;

// Everything of one sale that its receipt prints: taken from the live cart, or kept for a
// sale already saved (the cart is cleared right after a save, yet the success dialog can
// still print it). Amounts are typed texts, read the same way the cart reads them.
struct SaleSnapshot {
    std::vector<CartItemsModel> lines;
    std::optional<CustomersModel> customer;
    QString customerName;
    QString additionalNumber;       // the "delivery_number"
    QString paymentMethod;          // "cash" or "deferred"
    QString paymentChoice;          // "network_payment", "cash_payment" or "exchange_payment"
    bool taxEnabled = true;
    QString taxPercentText;
    QString discountPercentText;
    bool roundDown = false;
    QString receivedAmountText;
    QString cashAmountText;
    QString exchangeAmountText;
    QString exchangeInvoiceId;
    // Once stored: the opening of the station's file it is in (Local), its e-invoice's only file.
    std::optional<quint64> storedIn;

    double totalAmount() const;
    double taxPercent() const;      // the typed percent, 0 when it does not read
    double taxAmount() const;
    double discountPercent() const; // the applied percent: 0 outside 0..100
    double discountAmount() const;
    double finalAmount() const;
    double exchangeAmount() const;
    double receivedAmount() const;  // the received text plus the exchange credit
    double networkAmount() const;
    // The cash part of a card sale: asked for only while the card amount is above 0 and
    // below the net; otherwise its field is hidden and it counts as empty.
    bool cashAsked() const;
    double cashAmount() const;
    // A card sale whose card amount is empty or 0: the card pays the net in full.
    bool cardWithoutAmount() const;
    double remainingAmount() const; // change due when ≥ 0, still required when < 0
    // A card sale whose card amount is above the net: a card gives no change.
    bool cardAboveNet() const;
    // Why the payment as typed cannot be saved, empty when it adds up: the cash (and the
    // credit of a return) of a cash or exchange sale, and the card and cash of a card sale
    // whose card amount is typed, cover the net, the card never more than the net. A card
    // sale with no card amount is paid by card in full.
    QString paymentRefusal() const;

    // The sale's amounts to the cent, as charged, stored, printed and e-invoiced.
    InvoiceTotals totals() const;
};

// What the success dialog of a saved sale shows.
struct SavedSaleNotice {
    QString invoiceNumber;
    bool printed = false;           // the receipt came out, or its PDF was shared
    QString savedTo;                // where its PDF was saved instead of printed
    QString printError;             // why it did not, when a print was asked for
    QString paymentMethod;
    QString paymentChoice;
    double finalAmount = 0;
    QString eInvoice;               // what became of the e-invoice, when e-invoicing is on
    bool eInvoiceRejected = false;  // the authority refused it
};

// Shows the success dialog of a saved sale. The window installs the real one; without
// one the notice only reaches the console.
class SaleSuccessPresenter {
public:
    virtual ~SaleSuccessPresenter() = default;
    virtual void show(class LocalSalesCartController *cart, const SavedSaleNotice &notice) = 0;

    static SaleSuccessPresenter *current();
    static void install(SaleSuccessPresenter *presenter);
};

namespace sale_numbers {
// The shortest text of a decimal, a whole number keeping one decimal place (50.0).
QString shortestText(double value);
} // namespace sale_numbers

namespace sale_messages {
// What a person is told when a sale could not be saved: the cause alone, without the
// "could not create" lead and the error's class name the stored message carries, and in
// the screen's language where the cause is one the system knows.
QString failureReason(const QString &stored);
} // namespace sale_messages

// The sale being rung up on a sales screen: its lines, customer, additional number, cash
// or credit choice, tax and discount inputs, the amounts of the payment dialog and every
// total. The mode's backend stores the sale and answers what the screen reads besides the
// cart. The screen registers one under this type (the Online screen registers its leaf,
// built over the server's backend); the cart views, the line dialogs, the bottom bar and
// the payment dialog find it in the registry and rebuild on updated().
class LocalSalesCartController : public Controller {
    Q_OBJECT
public:
    // Over the station's database.
    LocalSalesCartController();
    explicit LocalSalesCartController(std::unique_ptr<SalesCartBackend> backend);
    ~LocalSalesCartController() override;

    void onInit() override;
    void onClose() override;

    // --- lines ------------------------------------------------------------------------
    const std::vector<CartItemsModel> &cartItems() const { return m_cartItems; }
    // In-place edits of a line (the edit-line dialog, the fixed-price quantity); call
    // update() afterwards. nullptr outside the list.
    CartItemsModel *lineAt(int index);
    int lineCount() const { return static_cast<int>(m_cartItems.size()); }

    // Adds a line, or merges into the first line of the same item id, unit and add-ons
    // (names and quantities; prices are not compared): the quantity grows, price, unit and
    // add-ons are replaced, and the add-ons total grows by the new one (each add charged
    // its add-ons).
    void addToCart(const ItemsModel &item, qint64 quantity, const OptText &unit, double price,
                   std::vector<InvoiceAddonsModel> selectedAddons = {}, double addonsTotal = 0);
    // Removes the line at that position only; nothing outside the list.
    void removeFromCart(int lineIndex);
    // Sets the quantity of one line (fixed-price entry); nothing outside the list.
    void setLineQuantity(int index, qint64 quantity);
    // The most one line counts: a longer figure is a slip (a code typed into the quantity).
    static constexpr qint64 kMaxLineQuantity = 999999;
    struct QuantityRefusal {
        QString title;
        QString message;
        bool refused() const { return !message.isEmpty(); }
    };
    // Why the line at `index` cannot hold the typed quantity (digits): more than
    // kMaxLineQuantity, or, while negative stock is not allowed, more than its unit has in
    // stock as the item record carries it. Nothing refused when it can.
    QuantityRefusal lineQuantityRefusal(int index, const QString &digits) const;
    // The same for a quantity of the unit (named as shown) going beside `alongside` of it
    // already in the cart, the stock read from `units`.
    QuantityRefusal quantityRefusal(const std::vector<ItemUnit> &units, const QString &unit, const QString &digits,
                                    qint64 alongside = 0) const;
    // Ends the sale in progress; cash or credit, tax and rounding stay for the next one.
    void clearCart();
    // The sale in progress as the cashier left it: lines, customer, additional number,
    // choices and typed amounts. A sales screen that closes while a sale is under way
    // holds it, and the next one opened resumes it.
    struct HeldSale {
        std::vector<CartItemsModel> lines;
        std::optional<CustomersModel> customer;
        QString customerName, deliveryNumber, paymentMethod, paymentChoice;
        QString discountPercent, taxPercent, exchangeAmount, receivedAmount, exchangeInvoiceId, cashAmount;
        QString exchangeFoundFor;
        bool roundDown = false, taxEnabled = true, outcomeUnknown = false;
    };
    HeldSale hold() const;
    void resume(const HeldSale &sale);
    // Nothing was put in: no line, no customer, no additional number.
    bool holdsNothing() const;

    // The cart's Delete All: the lines go; the customer, the additional number and the
    // payment inputs stay for the lines scanned next. A cart emptied by any way is a new
    // sale: a sale whose outcome was unknown no longer locks it.
    void removeAllLines();

    // --- customer and additional number -------------------------------------------------
    const std::optional<CustomersModel> &selectedCustomer() const { return m_selectedCustomer; }
    void selectCustomer(const CustomersModel &customer);
    TextController *customerNameController() const { return m_customerName; }
    TextController *deliveryNumberController() const { return m_deliveryNumber; }

    // --- payment choice ---------------------------------------------------------------
    QString selectedPaymentMethod() const { return m_paymentMethod; }   // "cash" | "deferred"
    void setSelectedPaymentMethod(const QString &method);
    QString selectedNetworkOrCashPayment() const { return m_paymentChoice; }
    void setSelectedNetworkOrCashPayment(const QString &choice);

    // --- tax and discount inputs --------------------------------------------------------
    TextController *discountPercentController() const { return m_discountPercent; }
    TextController *taxPercentController() const { return m_taxPercent; }
    bool roundDown() const { return m_roundDown; }
    void setRoundDown(bool on);
    bool taxEnabled() const { return m_taxEnabled; }
    void setTaxEnabled(bool on);

    // --- payment amounts --------------------------------------------------------------
    TextController *exchangeAmountController() const { return m_exchangeAmount; }
    TextController *receivedAmountController() const { return m_receivedAmount; }
    TextController *exchangeInvoiceIdController() const { return m_exchangeInvoiceId; }
    TextController *cashAmountController() const { return m_cashAmount; }

    // --- totals, computed afresh from the lines and texts ---------------------------------
    double totalAmount() const;
    double taxAmount() const;
    double discountPercent() const;
    double discountAmount() const;
    double finalAmount() const;
    double exchangeAmount() const;
    double receivedAmount() const;
    double networkAmount() const;
    double cashAmount() const;
    double remainingAmount() const;
    bool cardAboveNet() const { return snapshot().cardAboveNet(); }
    bool cashAsked() const { return snapshot().cashAsked(); }
    QString paymentRefusal() const { return snapshot().paymentRefusal(); }
    // The sale's amounts to the cent (the four above), as charged, stored, printed and
    // e-invoiced: the VAT after the discount, the discount before VAT.
    InvoiceTotals totals() const;

    // --- exchange credit from a sales return ----------------------------------------------
    QCoro::Task<void> searchExchangeInvoice(QString returnNumber);
    // Credits the return's amount, or tells why there is none. A later lookup, or the
    // screen closing, makes an answer still on its way stale.
    QCoro::Task<void> fetchExchangeInvoiceAmount(QString returnNumber);
    void clearReceivedAmount();
    void clearExchange();

    // --- saving -----------------------------------------------------------------------
    bool isSaving() const { return m_isSaving; }
    // The last save got no answer: the sale may be stored, so it is not sent again.
    bool outcomeUnknown() const { return m_outcomeUnknown; }
    // What the cashier is told on pressing Save again then.
    static QString unknownOutcomeText();
    // A discount typed outside 0..100 counts as none and is refused on saving, in these words.
    bool discountInRange() const;
    static QString discountRangeText();
    // A card amount above the net is refused on saving, in these words: a card pays at
    // most the net and gives no change.
    static QString cardAboveNetText();
    // Whether the typed VAT rate may be charged: only one that the e-invoice states exactly
    // and the authority accepts, from 0 to 100 in hundredths, e-invoicing on or off.
    bool taxRateAccepted() const;
    static QString taxRateText();
    // The payment dialog's Save: stores the sale, reports it to e-invoicing, shows the
    // success dialog (which offers the print) and clears the cart.
    QCoro::Task<void> saveInvoice();
    // Save and Print: as saveInvoice, printing the receipt before the report. A print
    // that fails leaves the sale stored and is shown on the success dialog with a way
    // to print again.
    QCoro::Task<void> saveAndPrintInvoice();
    // One map per line, as saved and as reported to e-invoicing.
    Json lineMaps() const;
    static Json lineMaps(const std::vector<CartItemsModel> &lines);
    // The VAT rate the sale's e-invoice states: the typed percent while the tax is on.
    static double eInvoicePercent(const SaleSnapshot &sale);

    // --- printing ---------------------------------------------------------------------
    // Prints the receipt of the sale saved under the number. Reads the sale through
    // saleToPrint(invoiceNumber) at the moment of the call. Errors reach the caller.
    QCoro::Task<sale_print::Delivery> printInvoice(QString invoiceNumber);
    // The sale the receipt of that invoice number prints: the copy kept when it was
    // saved in this session (the cart may be cleared or hold the next sale by then),
    // else the live cart.
    SaleSnapshot saleToPrint(const QString &invoiceNumber) const;
    // The live cart as a snapshot.
    SaleSnapshot snapshot() const;
    // The success dialog's print button: prints a saved sale again; answers the error
    // text, empty when the receipt came out.
    QCoro::Task<QString> printSavedSale(QString invoiceNumber);

    // The company of the success dialog and the e-invoice seller ("name_ar", "name_en",
    // "logo"); an empty object when none.
    // After a sale, the one read with it on the database worker.
    Json companyInfo() { return m_storedCompany ? *m_storedCompany : m_backend->companyInfo(); }

    // Where the success dialog's Home button leads.
    QString homeRoute() const { return m_backend->homeRoute(); }
    // The customers of the mode's screens: the customer picker's list (the customers
    // screen's own when it is open) and the add screen it opens.
    LocalPartyListController *customersList() { return m_backend->customersList(); }
    const PartySide &customerSide() const { return m_backend->customerSide(); }
    // Answers whether the station may sell (Online: it has a branch); tells the screen
    // when it may not.
    bool checkBranchAvailability();

    ZatcaInvoiceService &zatcaInvoiceService() { return *m_zatcaInvoiceService; }
    MyServices *myServices() const { return m_services; }

Q_SIGNALS:
    void savingChanged(bool saving);
    // No branch is set for this station (Online): the screen says so and leaves for the
    // home screen.
    void branchMissing();

protected:
    SalesCartBackend &backend() const { return *m_backend; }
    // The user's id the sale is written with; throws without one.
    QString signedInUserId() const;

private:
    // A lookup found the return's credit: it stands only while the return number field
    // still holds that number.
    void creditExchange(const QString &returnNumber, double amount);
    QCoro::Task<void> save(bool print);
    // Answers what the cashier is told of the e-invoice (nothing while e-invoicing is off).
    // `issued`: the time the store keeps for the sale.
    QCoro::Task<Json> _sendToZatcaIfEnabled(QString invoiceNumber, SaleSnapshot sale, std::optional<QDateTime> issued);
    // The e-invoice of a sale stored after the sales screen went: signed (or the one signed
    // for its print sent) on the service the save holds, under the settings' seller name.
    static QCoro::Task<> reportLeftSale(std::shared_ptr<ZatcaInvoiceService> service, QString invoiceNumber,
                                        SaleSnapshot sale, std::optional<QDateTime> issued);
    // Signs the sale's e-invoice before it is printed, while e-invoicing is active.
    QCoro::Task<void> signForPrint(QString invoiceNumber, SaleSnapshot sale, std::optional<QDateTime> issued);
    static ZatcaInvoiceService::Customer zatcaCustomer(const SaleSnapshot &sale);
    static ZatcaInvoiceService::Facts zatcaFacts(const SaleSnapshot &sale, const std::optional<QDateTime> &issued);
    // The cashier's line on the e-invoice of a saved sale, in the interface language.
    static QString eInvoiceText(const Json &result);
    void setSaving(bool saving);
    void keepSavedSale(const QString &invoiceNumber, SaleSnapshot sale);
    static bool _compareAddons(std::vector<InvoiceAddonsModel> &lineAddons, std::vector<InvoiceAddonsModel> &newAddons);

    std::vector<CartItemsModel> m_cartItems;
    std::optional<CustomersModel> m_selectedCustomer;
    TextController *m_customerName = nullptr;
    TextController *m_deliveryNumber = nullptr;
    bool m_isSaving = false;
    QString m_paymentMethod = QStringLiteral("cash");
    QString m_paymentChoice = QStringLiteral("network_payment");
    TextController *m_discountPercent = nullptr;
    bool m_roundDown = false;
    bool m_taxEnabled = true;
    TextController *m_taxPercent = nullptr;
    TextController *m_exchangeAmount = nullptr;
    TextController *m_receivedAmount = nullptr;
    TextController *m_exchangeInvoiceId = nullptr;
    TextController *m_cashAmount = nullptr;
    // The return number whose credit the exchange amount holds; empty when it holds none.
    QString m_exchangeFoundFor;
    MyServices *m_services = nullptr;
    std::unique_ptr<SalesCartBackend> m_backend;
    RequestTokens m_exchangeTokens;
    // Shared with the save under way: a sale stored after the screen went still gets its
    // e-invoice.
    std::shared_ptr<ZatcaInvoiceService> m_zatcaInvoiceService = std::make_shared<ZatcaInvoiceService>();
    // Sales saved in this session, newest last, for printing them again.
    std::deque<std::pair<QString, SaleSnapshot>> m_savedSales;
    // The sale as rung up, by which one of unknown outcome is known again.
    Json heldRecord() const;
    // A sale whose store gave no answer: it is not sent again until the cart is cleared.
    bool m_outcomeUnknown = false;
    // The QR of each kept sale's signed e-invoice, by invoice number.
    QHash<QString, QString> m_signedQrs;
    std::optional<Json> m_storedCompany;
};
