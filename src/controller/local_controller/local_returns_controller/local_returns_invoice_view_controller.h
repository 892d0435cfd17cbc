#pragma once

#include "controller/local_controller/local_returns_controller/return_document.h"
#include "core/class/page_window.h"
#include "core/class/server_write.h"
#include "core/class/unknown_writes.h"
#include "core/functions/return_totals.h"
#include "platform/controller.h"
#include "platform/json.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Where a side keeps its returns: the local database or the server. Each call answers the
// reply map, or the status of a request that failed.
class ReturnsHistoryBackend {
public:
    virtual ~ReturnsHistoryBackend() = default;

    // Runs `then` once the store may be asked (Online: the user and the branches known).
    virtual void whenReady(std::function<void()> then) = 0;
    // The store narrows and pages the list itself (the query of
    // local_returns::getReturnsPage); otherwise `list` gives every return at once.
    virtual bool pagesInStore() const = 0;
    virtual QCoro::Task<RequestResult> list() = 0;
    virtual QCoro::Task<RequestResult> page(Json query) = 0;
    virtual QCoro::Task<RequestResult> details(QString returnId) = 0;
    // The company of the prints.
    virtual QCoro::Task<document_company::Header> company() = 0;

    // The invoice a stored return was made against and what the returns before it took,
    // where the store keeps several returns of one invoice; none where the return's
    // details tell it all, or when they cannot be read.
    struct ReturnedFrom {
        return_totals::Sale sale;
        return_totals::Taken earlier;
    };
    virtual QCoro::Task<std::optional<ReturnedFrom>> returnedFrom(Json header);
};

// The returns in the station's database, read on the database worker; with `page`, the
// list is read a page at a time.
class LocalReturnsHistoryBackend : public ReturnsHistoryBackend {
public:
    LocalReturnsHistoryBackend(std::function<Json()> list, std::function<Json(const QString &)> details,
                               std::function<Json(const Json &)> page = nullptr);

    void whenReady(std::function<void()> then) override { then(); }
    bool pagesInStore() const override { return bool(m_page); }
    QCoro::Task<RequestResult> list() override;
    QCoro::Task<RequestResult> page(Json query) override;
    QCoro::Task<RequestResult> details(QString returnId) override;
    QCoro::Task<document_company::Header> company() override;

private:
    std::function<Json()> m_list;
    std::function<Json(const QString &)> m_details;
    std::function<Json(const Json &)> m_page;
};

// The history of sales or purchase returns: every return with its returned invoice, the
// three statistics, the period, refund-method and invoice-number filters, one return's
// details and reprint, and the printed list. The two sides differ only in `purchase`, the
// two modes only in their backend.
class LocalReturnsInvoiceViewController : public Controller {
    Q_OBJECT
public:
    static constexpr int kPageSize = 50;

    LocalReturnsInvoiceViewController(bool purchase, std::unique_ptr<ReturnsHistoryBackend> backend);

    void onInit() override;

    QCoro::Task<> getData();
    QCoro::Task<> refreshData() { return getData(); }
    QCoro::Task<> applyFilters();
    QCoro::Task<> clearFilters();
    // The next page, when more returns match than were read.
    QCoro::Task<> showMore();
    bool hasMore() const { return qint64(m_filteredReturns.size()) < m_matchCount; }
    // Changes whenever the shown rows are replaced rather than extended by a page.
    int listGeneration() const { return m_listGeneration; }
    // The returns the filters keep in all, and their amount.
    qint64 matchCount() const { return m_matchCount; }
    double matchAmount() const { return m_matchAmount; }
    // Whether any return is stored at all, whatever the filters.
    bool hasAnyReturn() const { return m_anyReturn; }
    void _calculateStatistics();

    // Loads one return into shownReturn / shownReturnLines; answers whether it loaded.
    QCoro::Task<bool> getReturnDetails(QString returnId);
    // Reprints the shown return; answers whether it went out (failures are reported).
    QCoro::Task<bool> _handlePrintReturnDetails();
    // The list of the filtered returns by the print settings. Failures reach the caller.
    QCoro::Task<> printFilteredResults();

    // The reprint of a stored return (header with its invoice, and its lines).
    ReturnDocumentData reprintData(const Json &header, const Json &lines) const;
    pdf::Document listDocument(bool thermal) const;
    pdf::Document listDocument(bool thermal, const document_company::Header &header) const;
    QString listFileName(qint64 msecs) const;

    bool purchase() const { return m_purchase; }
    bool isBusy() const { return m_isBusy; }
    // The last read of the list failed: no list of returns to show, not a shop without any.
    bool readFailed() const { return m_readFailed; }
    const std::vector<Json> &allReturns() const { return m_allReturns; }
    // The pages read near where the list is scrolled, of all it came to; or every return
    // the filters keep when the list is held whole.
    const PageWindow<Json> &filteredReturns() const { return m_filteredReturns; }
    // The return as the list shows it; one whose page was dropped is read again (the
    // list is told when it is in) and is none meanwhile.
    const Json *returnAt(int row);
    int returnsCount() const { return m_returnsCount; }
    double returnsAmount() const { return m_returnsAmount; }
    int returnsToday() const { return m_returnsToday; }
    QString dateFilter() const { return m_dateFilter; }
    QString refundFilter() const { return m_refundFilter; }
    QString searchText() const { return m_searchText; }
    void setDateFilter(const QString &value) { m_dateFilter = value; }
    void setRefundFilter(const QString &value) { m_refundFilter = value; }
    void setSearchText(const QString &value) { m_searchText = value; }
    bool hasActiveFilters() const;
    bool isPrintingList() const { return m_isPrintingList; }
    void setPrintingList(bool printing);
    bool isPrintingDetails() const { return m_isPrintingDetails; }
    const Json &shownReturn() const { return m_shownReturn; }
    const Json &shownReturnLines() const { return m_shownReturnLines; }

    // A stored number (a number or its text); unreadable: 0.
    static double numberOf(const Json &row, const char *key);
    static QString textOf(const Json &row, const char *key);
    // A row as the return it lists is named while its outcome is unknown (its invoice and
    // net); none when the row cannot tell them.
    static std::optional<QString> heldNameOf(const Json &row);
    // "dd/MM/yyyy" of a stored time; empty: key 457; unreadable: its first word.
    static QString printDate(const Json &value);

protected:
    // For a mode whose backend needs the controller made first.
    void setBackend(std::unique_ptr<ReturnsHistoryBackend> backend) { m_backend = std::move(backend); }

private:
    QCoro::Task<document_company::Header> company() const;
    bool paged() const { return m_backend->pagesInStore(); }
    // The held rows were replaced: their count and amount, and a new list generation.
    void heldRowsChanged();
    QDateTime periodStart() const;
    Json pageQuery(int limit, int offset, bool statistics) const;
    QCoro::Task<> readFirstPage();
    QCoro::Task<> readPageAgain(int page);
    pdf::Document listDocument(bool thermal, const document_company::Header &header, const std::vector<Json> &rows) const;

    bool m_purchase = false;
    std::unique_ptr<ReturnsHistoryBackend> m_backend;
    RequestTokens m_loads;
    bool m_isBusy = false;
    bool m_readFailed = false;
    std::vector<Json> m_allReturns;
    PageWindow<Json> m_filteredReturns{kPageSize};
    int m_returnsCount = 0;
    double m_returnsAmount = 0;
    int m_returnsToday = 0;
    qint64 m_matchCount = 0;
    double m_matchAmount = 0;
    bool m_anyReturn = false;
    int m_listGeneration = 0;
    int m_pageGeneration = 0;
    bool m_readingMore = false;
    QString m_dateFilter = QStringLiteral("all");
    QString m_refundFilter = QStringLiteral("all");
    QString m_searchText;
    bool m_isPrintingList = false;
    bool m_isPrintingDetails = false;
    Json m_shownReturn;
    Json m_shownReturnLines = Json::array();
    unknown_writes::ListRead m_heldReturns{{QString::fromLatin1(m_purchase ? unknown_writes::kPurchaseReturn
                                                                           : unknown_writes::kSalesReturn)}};
};
