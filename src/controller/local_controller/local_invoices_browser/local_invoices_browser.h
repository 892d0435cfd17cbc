#pragma once

#include "controller/local_controller/local_invoices_browser/invoice_list_print.h"
#include "core/class/status_request.h"
#include "core/class/unknown_writes.h"
#include "core/class/write_result.h"
#include "data/data_source/local/invoice_list_sql.h"
#include "data/model/read_rules.h"
#include "platform/controller.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

class MyServices;

// One invoice as a row of the filtered table of an invoices screen.
struct InvoiceListRow {
    qint64 id = 0;
    QString party;        // customer or supplier name, empty when none
    QString extra;        // a further column of the side (the sale's delivery number)
    OptText createdAt;
    double finalAmount = 0;
    QString paymentMethod;   // as stored: "cash" or "deferred"
    QString paymentChoice;   // a sale's "cash_payment", "network_payment" or "exchange_payment"; none for a purchase
};

struct InvoicePaymentRow {
    double amount = 0;
    QString method;
    QString date;
};

// The invoice card: what both sides show of the invoice on screen.
struct InvoiceCardData {
    qint64 id = 0;
    OptText createdAt;
    QString party;
    QString paymentMethod;
    QString paymentChoice;   // as in InvoiceListRow
    std::vector<InvoicePaymentRow> payments;
    double totalAmount = 0;
    double taxAmount = 0;
    double discountAmount = 0;
    double finalAmount = 0;
};

// The saved invoices of one side shown one at a time, newest first: the stepping, the
// number search, the four filters, the table rows and the print guards. The screen works
// on this in both modes; the store of the mode supplies the reads and the changes.
class LocalInvoicesBrowser : public Controller {
    Q_OBJECT
public:
    // Opens a route on top of the current one; the screen supplies it.
    using Navigator = std::function<void(const QString &route)>;

    // Loads the newest invoices and the newest one into the card, read on the database
    // worker (the status stays loading until the first page and the card are in). A list
    // read from the file keeps that page and its count, and reads further pages only as
    // they are asked for (a step past them, "Show More", the oldest); a list handed over
    // whole keeps it all.
    virtual QCoro::Task<> getData() = 0;
    // Loads one invoice with its lines and payments into the card, read on the database
    // worker; sets the edit lock. The card keeps the invoice shown until the read is in;
    // a later step drops the answer of an earlier one.
    virtual QCoro::Task<> loadInvoiceDetails(qint64 invoiceId) = 0;
    // Rebuilds the filtered list from the four filters, half a second after the change.
    virtual QCoro::Task<> applyFilters() = 0;
    // Rebuilds the filtered list from a typed invoice number (empty: every invoice).
    virtual QCoro::Task<> filterByInvoiceNumber(QString text) = 0;
    virtual void clearAllFilters() = 0;
    virtual QCoro::Task<> nextInvoice() = 0;       // one newer
    virtual QCoro::Task<> previousInvoice() = 0;   // one older
    virtual QCoro::Task<> toFirstInvoice() = 0;    // the oldest of the filtered list
    virtual QCoro::Task<> toLastInvoice() = 0;     // the newest
    virtual QCoro::Task<> showMore() = 0;          // five more table rows, never more than the list
    // "Details" of a table row: the filters go, the number is searched.
    virtual QCoro::Task<> showDetails(qint64 invoiceId) = 0;
    virtual void goToAddInvoice() = 0;
    virtual QCoro::Task<> printFilteredInvoices() = 0;
    virtual QCoro::Task<> printInvoice() = 0;

    virtual int filteredCount() const = 0;
    virtual InvoiceListRow listRow(int index) const = 0;
    virtual std::optional<InvoiceCardData> shownCard() const = 0;

    // The four filters; each setter only stores (the screen then calls applyFilters).
    std::optional<QDateTime> fromDate() const { return m_fromDate; }
    std::optional<QDateTime> toDate() const { return m_toDate; }
    std::optional<QString> partyName() const { return m_partyName; }
    std::optional<QString> paymentMethod() const { return m_paymentMethod; }
    void setFromDate(std::optional<QDateTime> date) { m_fromDate = std::move(date); }
    void setToDate(std::optional<QDateTime> date) { m_toDate = std::move(date); }
    // An empty text clears the filter.
    void setPartyName(const QString &name);
    void setPaymentMethod(std::optional<QString> method) { m_paymentMethod = std::move(method); }

    QString invoiceSearchText() const { return m_invoiceSearchText; }
    void setInvoiceSearchText(const QString &text) { m_invoiceSearchText = text; }

    StatusRequest statusRequest() const { return m_statusRequest; }
    int currentIndex() const { return m_currentIndex; }
    bool editLocked() const { return m_editLocked; }
    // An invoice asked for by a step is still being read.
    bool readingInvoice() const { return m_readingInvoice; }
    bool filtersActive() const { return m_filtersActive; }
    int shownRows() const { return m_shownRows; }
    bool isFiltering() const { return m_isFiltering; }
    bool isPrintingInvoice() const { return m_isPrintingInvoice; }
    bool isPrintingList() const { return m_isPrintingList; }
    void setPrintingInvoice(bool printing);
    void setPrintingList(bool printing);

    MyServices *myServices() const { return m_myServices; }
    void setNavigator(Navigator navigator) { m_navigator = std::move(navigator); }

protected:
    LocalInvoicesBrowser();

    enum class ListRule { all, filters, number };

    MyServices *m_myServices = nullptr;
    StatusRequest m_statusRequest = StatusRequest::none;
    int m_currentIndex = 0;
    bool m_editLocked = false;
    std::optional<QDateTime> m_fromDate;
    std::optional<QDateTime> m_toDate;
    std::optional<QString> m_partyName;
    std::optional<QString> m_paymentMethod;
    bool m_filtersActive = false;
    ListRule m_listRule = ListRule::all;
    QString m_numberFilter;
    quint64 m_loadGeneration = 0;
    // Counts the card's reads: only the newest answer is taken.
    quint64 m_cardGeneration = 0;
    bool m_readingInvoice = false;
    int m_shownRows = 10;
    bool m_isFiltering = false;
    QString m_invoiceSearchText;
    bool m_isPrintingInvoice = false;
    bool m_isPrintingList = false;
    Navigator m_navigator;
};

// A side's list read found the list cannot be read: the screen says the read failed.
struct InvoiceListUnreadable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What a store answered for one invoice of the card: the invoice in full (none: no
// invoice has the id), or why it could not be read.
template <class Invoice>
struct InvoiceRead {
    std::optional<Invoice> invoice;
    std::optional<QString> error;
};

// What a store answered for its whole list.
template <class Invoice>
struct WholeInvoiceList {
    // Anything but success keeps the list as it was, unless it is dropped.
    StatusRequest status = StatusRequest::success;
    std::vector<Invoice> invoices;
    // The list shown goes too (a user who may list nothing sees nothing).
    bool dropShown = false;
};

// Where the invoices of a side are kept: the shop's file, read a page at a time with the
// filters in the statement, or the business server, which hands over the whole list of the
// user's scope for the browser to narrow. The stepping, the filters and the card are the
// browser's in both.
template <class Invoice>
class InvoicesBackendOf {
public:
    // A page of the filtered list and its whole count, read on the database worker;
    // failures throw (InvoiceListUnreadable: the list cannot be read at all).
    using ListReader = std::vector<Invoice> (*)(const InvoiceListFilter &filter, const InvoiceListPage &at);
    using ListCounter = qint64 (*)(const InvoiceListFilter &filter);
    // One invoice in full (none: no invoice has the id), read on the database worker.
    using InvoiceReader = std::optional<Invoice> (*)(qint64 invoiceId);
    // Plain functions: a screen closed meanwhile leaves them nothing to call.
    struct FileReads {
        ListReader list;
        ListCounter count;
        InvoiceReader one;
    };

    virtual ~InvoicesBackendOf() = default;

    // The reads of a list kept in the shop's file; none where the store hands its whole
    // list over (loadAll).
    virtual std::optional<FileReads> fileReads() const = 0;
    // The whole list of the user's scope, for a store whose list is not in the file.
    virtual QCoro::Task<WholeInvoiceList<Invoice>> loadAll() = 0;
    // One invoice with its lines and payments, off the interface thread or from the server.
    virtual QCoro::Task<InvoiceRead<Invoice>> readInvoice(qint64 invoiceId) = 0;

    // Runs `then` once the store may be asked (the server: once the user and the
    // branches are known).
    virtual void whenReady(std::function<void()> then) { then(); }
    // The screen asked for its first list: whatever else the store reads for it.
    virtual void opened() {}

    // Whether the invoice's lines are closed to changes; judged from the read invoice on
    // the interface thread, without reading the store.
    virtual bool lockOf(const Invoice &invoice) const = 0;
    virtual QString addRoute() const = 0;
    // The name of the list in console lines ("Sales invoices").
    virtual QString listName() const = 0;
    // Whether the From day's first instant is let in (else only what comes after it).
    virtual bool fromDayIncluded() const { return false; }
    // Prints the invoice again; reports its own failures.
    virtual QCoro::Task<bool> reprint(Invoice invoice) = 0;
    // Prints the filtered list's sheet with the store's company header.
    virtual QCoro::Task<> printList(LocalInvoicesBrowser *screen, invoice_list_print::Sheet sheet, QString fileName) = 0;
};

// The browsing written once over a side's invoice record (sales or purchases) and the
// store of its mode; the side answers the party and its further column.
template <class Invoice>
class InvoicesBrowserOf : public LocalInvoicesBrowser {
public:
    using Backend = InvoicesBackendOf<Invoice>;

    // The search cleared, then the first list once the store may be asked.
    void onInit() override;

    QCoro::Task<> getData() override;
    QCoro::Task<> loadInvoiceDetails(qint64 invoiceId) override;
    QCoro::Task<> applyFilters() override;
    QCoro::Task<> filterByInvoiceNumber(QString text) override;
    void clearAllFilters() override;
    QCoro::Task<> nextInvoice() override;
    QCoro::Task<> previousInvoice() override;
    QCoro::Task<> toFirstInvoice() override;
    QCoro::Task<> toLastInvoice() override;
    QCoro::Task<> showMore() override;
    QCoro::Task<> showDetails(qint64 invoiceId) override;
    void goToAddInvoice() override;
    QCoro::Task<> printInvoice() override;

    int filteredCount() const override
    {
        return inFile() ? static_cast<int>(m_filteredTotal) : static_cast<int>(m_filteredInvoices.size());
    }
    InvoiceListRow listRow(int index) const override;
    std::optional<InvoiceCardData> shownCard() const override;

    // A list handed over whole: every invoice. A list read from the file keeps none.
    const std::vector<Invoice> &allInvoices() const { return m_allInvoices; }
    // The filtered list; for a list read from the file, its newest rows read so far.
    const std::vector<Invoice> &filteredInvoices() const { return m_filteredInvoices; }
    // The whole filtered list, for its print: read from the file on the database worker
    // when the list is read from it.
    QCoro::Task<std::vector<Invoice>> wholeFilteredList();
    const std::optional<Invoice> &currentInvoice() const { return m_currentInvoice; }

    // "all" or the one branch whose invoices pass (a server's list; the shop's file has
    // no branches, so its filter stays "all").
    QString branchFilterValue() const { return m_branchFilter; }

protected:
    // The store of the mode the side was made for.
    virtual Backend &store() const = 0;
    virtual QString partyOf(const Invoice &invoice) const = 0;
    virtual QString extraOf(const Invoice &) const { return {}; }
    // A list handed over again keeps the list rule in force (the purchases list keeps
    // its filters over a reload); otherwise it shows every invoice.
    virtual bool keepsListRuleOnReload() const { return false; }
    // The list is in the shop's file and read from it a page at a time.
    bool inFile() const { return store().fileReads().has_value(); }
    QString listName() const { return store().listName(); }
    // Sets the branch filter; an empty value is "all".
    void setBranchFilter(const QString &branchId);

    bool passesFilters(const Invoice &invoice) const;
    // Loads the first invoice of the filtered list, or clears the card when it is empty.
    QCoro::Task<> showFirstOrNothing();
    // The shown invoice back into the filtered list after a change of its lines.
    void storeShown();
    // The shown invoice's lines may be changed: it is read and within its 24 hours.
    bool linesOpen() const { return !m_editLocked && m_currentInvoice && m_currentInvoice->id; }
    // Sends one change of the lines of `invoiceId` (`record`: what it sends) and answers
    // whether the store made it. A failure is told in the store's words (`unexplained` for
    // a refusal without a reason); an answer that was lost is never sent again: the
    // invoice is read again instead, when it is still shown, and until a read of it does
    // not show the change, the same change goes again only when the user answers that it
    // was not saved.
    QCoro::Task<bool> writeLines(std::optional<qint64> invoiceId, Json record,
                                 std::function<QCoro::Task<WriteResult>()> send, QString unexplained = {});
    // The invoice read again as the store has it, when it is still the one shown.
    QCoro::Task<> reloadIfShown(std::optional<qint64> invoiceId);

    // Every invoice of the list replaced (a side that reads its list itself), each one's
    // date read here once; the filtered list is left to the caller.
    void setAllInvoices(std::vector<Invoice> invoices);
    // The filtered list rebuilt from every invoice by the list rule in force (newest
    // first under the filters).
    void rebuildFiltered();

    std::vector<Invoice> m_allInvoices;
    std::vector<Invoice> m_filteredInvoices;
    std::optional<Invoice> m_currentInvoice;
    QString m_branchFilter = QStringLiteral("all");
    // A change of the lines is on its way to the store.
    bool m_writingLine = false;

private:
    // The kind a sale or a purchase of unknown outcome is held under.
    static QString heldKind();
    // The list's first read lets go the held sales or purchases its rows do not show.
    unknown_writes::ListRead m_heldInvoices{{heldKind()}};
    // How a held sale or purchase would be named were it this row.
    QStringList heldNamesOf(const Invoice &invoice) const;
    // The count of the filtered list read from the file.
    qint64 m_filteredTotal = 0;
    // The last read of the list found it cannot be read.
    bool m_listUnreadable = false;
    // Counts the steps that read a neighbour: only the newest one moves the card.
    quint64 m_stepGeneration = 0;
    // The filter of the list rule in force, as the file is read by it.
    InvoiceListFilter listFilter() const;
    // Reads the filtered list's count and first page (and, asked, its first invoice onto
    // the card) from the file; false when a newer read or a closed screen overtook it.
    QCoro::Task<bool> readList(bool withCard);
    // The next page of the filtered list after the rows read so far.
    QCoro::Task<bool> readNextPage();
    // The invoice next to `id` in the filtered list (older or newer), read from the file.
    QCoro::Task<std::optional<qint64>> neighbourOf(qint64 id, bool older);
    // Moves the card to position `index` of the filtered list, to the invoice `id`.
    QCoro::Task<> stepTo(int index, qint64 id);
    // The id of the invoice at the card's position.
    std::optional<qint64> shownId() const;
    // Beside m_allInvoices, each invoice's creation in milliseconds since the epoch, read
    // once when the invoice came in, so a filter change parses no date.
    std::vector<qint64> m_allCreated;
    struct DateBounds;
    DateBounds dateBounds() const;
    bool passesFiltersAt(const Invoice &invoice, qint64 created, const DateBounds &bounds) const;
    // The list rule for one invoice of a page just read.
    bool passesListRuleAt(const Invoice &invoice, qint64 created, const DateBounds &bounds, std::optional<qint64> number) const;
    std::optional<qint64> searchedNumber() const;
    // A read invoice onto the card, with its edit lock.
    void takeInvoice(std::optional<Invoice> invoice);
    // Whatever card read is still out is answered too late to be shown.
    void dropCardReads();
    // The invoice into the filtered list where the card stands, when it is that invoice.
    void storeAt(const Invoice &invoice);
};
