#include "controller/local_controller/local_invoices_browser/local_invoices_browser.h"

#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "data/model/purchase_invoice_model.h"
#include "data/model/sales_invoice_model.h"
#include "platform/console.h"

#include <QCoroFuture>
#include <QCoroTimer>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <exception>
#include <limits>
#include <memory>
#include <stdexcept>

namespace {

constexpr qint64 kDaySecs = 24LL * 60 * 60;
// Rows read when the screen opens, then per later read of older invoices.
constexpr int kFirstPage = 200;
constexpr int kLaterPage = 10000;

// An invoice's creation as kept beside it: none or unreadable, or read to a date that is
// no instant (judged from its text, as the filters always did).
constexpr qint64 kNoDate = std::numeric_limits<qint64>::min();
constexpr qint64 kOddDate = kNoDate + 1;

template <class Invoice>
qint64 createdMsOf(const Invoice &invoice)
{
    if (!invoice.createdAt)
        return kNoDate;
    const OptDateTime created = field::parseDateTime(*invoice.createdAt);
    if (!created)
        return kNoDate;
    return created->isValid() ? created->toMSecsSinceEpoch() : kOddDate;
}

template <class Invoice>
std::vector<qint64> createdMsOf(const std::vector<Invoice> &invoices)
{
    std::vector<qint64> created;
    created.reserve(invoices.size());
    for (const Invoice &invoice : invoices)
        created.push_back(createdMsOf(invoice));
    return created;
}

} // namespace

LocalInvoicesBrowser::LocalInvoicesBrowser() : m_myServices(MyServices::find()) {}

void LocalInvoicesBrowser::setPartyName(const QString &name)
{
    m_partyName = name.isEmpty() ? std::nullopt : std::optional<QString>(name);
}

void LocalInvoicesBrowser::setPrintingInvoice(bool printing)
{
    m_isPrintingInvoice = printing;
    update();
}

void LocalInvoicesBrowser::setPrintingList(bool printing)
{
    m_isPrintingList = printing;
    update();
}

namespace {

// What the database worker answers for the first load of a list.
template <class Invoice>
struct FirstLoad {
    std::optional<std::vector<Invoice>> page;
    std::vector<qint64> created;
    std::optional<Invoice> newest;
    std::optional<QString> pageError;
    std::optional<QString> newestError;
};

} // namespace

template <class Invoice>
QCoro::Task<> InvoicesBrowserOf<Invoice>::getData()
{
    QPointer<InvoicesBrowserOf<Invoice>> alive(this);
    // A newer load, or a closed screen, drops the answers of this one.
    const quint64 load = ++m_loadGeneration;
    m_statusRequest = StatusRequest::loading;
    update();
    try {
        // The newest invoices and the newest one in full first, so the card shows at
        // once; the older ones follow a page at a time. All off the interface thread.
        const FirstPageReader readPage = firstPageReader();
        const InvoiceReader readOne = invoiceReader();
        // Handed over by pointer: a future hands its result out by copy.
        QFuture<std::shared_ptr<FirstLoad<Invoice>>> reading = SqliteService::run([readPage, readOne] {
            auto answer = std::make_shared<FirstLoad<Invoice>>();
            try {
                answer->page = readPage(kFirstPage);
                if (answer->page)
                    answer->created = createdMsOf(*answer->page);
            } catch (const std::exception &e) {
                answer->pageError = QString::fromUtf8(e.what());
                return answer;
            }
            if (answer->page && !answer->page->empty() && answer->page->front().id) {
                try {
                    answer->newest = readOne(*answer->page->front().id);
                } catch (const std::exception &e) {
                    answer->newestError = QString::fromUtf8(e.what());
                }
            }
            return answer;
        });
        std::shared_ptr<FirstLoad<Invoice>> first = co_await reading;
        if (!alive || load != m_loadGeneration)
            co_return;
        if (first->pageError)
            throw std::runtime_error(first->pageError->toStdString());
        m_statusRequest = StatusRequest::success;
        if (!first->page) {
            m_statusRequest = StatusRequest::empty;
        } else {
            const bool more = first->page->size() >= std::size_t(kFirstPage);
            m_allInvoices = std::move(*first->page);
            m_allCreated = std::move(first->created);
            m_filteredInvoices = m_allInvoices;
            m_listRule = ListRule::all;
            // The newest invoice goes on the card over any step taken meanwhile.
            dropCardReads();
            if (!m_filteredInvoices.empty()) {
                m_currentIndex = 0;
                const qint64 newestId = m_filteredInvoices.front().id.value_or(0);
                try {
                    if (first->newestError)
                        throw std::runtime_error(first->newestError->toStdString());
                    takeInvoice(std::move(first->newest));
                } catch (const std::exception &e) {
                    console::line(QStringLiteral("❌ %1 %2: ").arg(listName()).arg(newestId) + QString::fromUtf8(e.what()));
                }
            }
            if (more && alive && load == m_loadGeneration) {
                update();
                QCoro::Task<> rest = loadOlderInvoices(load);
                co_await rest;
            }
        }
    } catch (const std::exception &e) {
        if (!alive)
            co_return;
        console::line(QStringLiteral("❌ ") + listName() + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        m_statusRequest = StatusRequest::serverFailure;
    }
    if (alive && load == m_loadGeneration)
        update();
}

namespace {

// A later page of the list with its invoices' creation times, both read on the worker.
template <class Invoice>
struct Page {
    std::vector<Invoice> invoices;
    std::vector<qint64> created;
};

} // namespace

template <class Invoice>
QCoro::Task<> InvoicesBrowserOf<Invoice>::loadOlderInvoices(quint64 load)
{
    QPointer<InvoicesBrowserOf<Invoice>> alive(this);
    const PageReader read = pageReader();
    qint64 before = m_allInvoices.empty() ? 0 : m_allInvoices.back().id.value_or(0);
    while (before > 1) {
        // Each page is its own short read, so the interface's own reads are never kept
        // waiting long behind the list.
        QFuture<std::shared_ptr<Page<Invoice>>> reading = SqliteService::run([read, before] {
            auto page = std::make_shared<Page<Invoice>>();
            page->invoices = read(before, kLaterPage);
            page->created = createdMsOf(page->invoices);
            return page;
        });
        std::shared_ptr<Page<Invoice>> page = co_await reading;
        if (!alive || load != m_loadGeneration)
            co_return;
        if (page->invoices.empty())
            break;
        before = page->invoices.back().id.value_or(0);
        const bool last = page->invoices.size() < std::size_t(kLaterPage);
        appendInvoices(std::move(page->invoices), page->created);
        if (last)
            break;
    }
}

template <class Invoice>
void InvoicesBrowserOf<Invoice>::appendInvoices(std::vector<Invoice> &&invoices, const std::vector<qint64> &created)
{
    const DateBounds bounds = dateBounds();
    const std::optional<qint64> number = searchedNumber();
    for (std::size_t i = 0; i < invoices.size(); ++i) {
        if (passesListRuleAt(invoices[i], created[i], bounds, number))
            m_filteredInvoices.push_back(invoices[i]);
        m_allInvoices.push_back(std::move(invoices[i]));
        m_allCreated.push_back(created[i]);
    }
}

template <class Invoice>
std::optional<qint64> InvoicesBrowserOf<Invoice>::searchedNumber() const
{
    // Only the number's own plain writing finds it ("07" finds nothing).
    bool ok = false;
    const qint64 number = m_numberFilter.toLongLong(&ok);
    if (!ok || QString::number(number) != m_numberFilter)
        return std::nullopt;
    return number;
}

template <class Invoice>
bool InvoicesBrowserOf<Invoice>::passesListRuleAt(const Invoice &invoice, qint64 created, const DateBounds &bounds,
                                                  std::optional<qint64> number) const
{
    switch (m_listRule) {
    case ListRule::filters:
        return passesFiltersAt(invoice, created, bounds);
    case ListRule::number:
        return number && invoice.id == *number;
    case ListRule::all:
        break;
    }
    return true;
}

template <class Invoice>
void InvoicesBrowserOf<Invoice>::setAllInvoices(std::vector<Invoice> invoices)
{
    m_allCreated = createdMsOf(invoices);
    m_allInvoices = std::move(invoices);
}

template <class Invoice>
void InvoicesBrowserOf<Invoice>::rebuildFiltered()
{
    if (m_listRule == ListRule::all) {
        m_filteredInvoices = m_allInvoices;
        return;
    }
    // A side that set its list without the times has them read now.
    if (m_allCreated.size() != m_allInvoices.size())
        m_allCreated = createdMsOf(m_allInvoices);
    const DateBounds bounds = dateBounds();
    const std::optional<qint64> number = searchedNumber();
    // Positions first, so only the invoices kept are copied.
    std::vector<std::size_t> kept;
    kept.reserve(m_allInvoices.size());
    for (std::size_t i = 0; i < m_allInvoices.size(); ++i)
        if (passesListRuleAt(m_allInvoices[i], m_allCreated[i], bounds, number))
            kept.push_back(i);
    if (m_listRule == ListRule::filters) {
        const auto newer = [this](std::size_t a, std::size_t b) {
            return m_allInvoices[a].id.value_or(0) > m_allInvoices[b].id.value_or(0);
        };
        // The list is read newest first, so it is nearly always in order already.
        if (!std::is_sorted(kept.begin(), kept.end(), newer))
            std::stable_sort(kept.begin(), kept.end(), newer);
    }
    // Over the old list's rows where there are some: a year's list is not allocated and
    // copied afresh at each change.
    const std::size_t reused = std::min(kept.size(), m_filteredInvoices.size());
    m_filteredInvoices.resize(reused);
    for (std::size_t row = 0; row < reused; ++row)
        m_filteredInvoices[row] = m_allInvoices[kept[row]];
    m_filteredInvoices.reserve(kept.size());
    for (std::size_t row = reused; row < kept.size(); ++row)
        m_filteredInvoices.push_back(m_allInvoices[kept[row]]);
}

namespace {

// What the database worker answers for one invoice of the card.
template <class Invoice>
struct CardRead {
    std::optional<Invoice> invoice;
    std::optional<QString> error;
};

} // namespace

template <class Invoice>
QCoro::Task<> InvoicesBrowserOf<Invoice>::loadInvoiceDetails(qint64 invoiceId)
{
    QPointer<InvoicesBrowserOf<Invoice>> alive(this);
    const quint64 read = ++m_cardGeneration;
    m_readingInvoice = true;
    const InvoiceReader readOne = invoiceReader();
    QFuture<std::shared_ptr<CardRead<Invoice>>> reading = SqliteService::run([readOne, invoiceId] {
        auto answer = std::make_shared<CardRead<Invoice>>();
        try {
            answer->invoice = readOne(invoiceId);
        } catch (const std::exception &e) {
            answer->error = QString::fromUtf8(e.what());
        }
        return answer;
    });
    std::shared_ptr<CardRead<Invoice>> answer = co_await reading;
    // A closed screen, a later step or a new list: this answer is no longer wanted.
    if (!alive || read != m_cardGeneration)
        co_return;
    m_readingInvoice = false;
    if (answer->error)
        console::line(QStringLiteral("❌ %1 %2: ").arg(listName()).arg(invoiceId) + *answer->error);
    else
        takeInvoice(std::move(answer->invoice));
    update();
}

template <class Invoice>
void InvoicesBrowserOf<Invoice>::dropCardReads()
{
    ++m_cardGeneration;
    m_readingInvoice = false;
}

template <class Invoice>
void InvoicesBrowserOf<Invoice>::takeInvoice(std::optional<Invoice> invoice)
{
    if (!invoice)
        return;
    m_editLocked = lockOf(*invoice);
    storeAt(*invoice);
    m_currentInvoice = std::move(invoice);
}

template <class Invoice>
void InvoicesBrowserOf<Invoice>::storeAt(const Invoice &invoice)
{
    // Only over the same invoice: the list may have moved on since it was read.
    if (m_currentIndex >= 0 && m_currentIndex < static_cast<int>(m_filteredInvoices.size())
        && m_filteredInvoices[m_currentIndex].id == invoice.id)
        m_filteredInvoices[m_currentIndex] = invoice;
}

// The date filters as instants: the first one let in and the first one past the To day.
template <class Invoice>
struct InvoicesBrowserOf<Invoice>::DateBounds {
    // Both bounds are instants; otherwise each date is judged as a date-time.
    bool exact = true;
    std::optional<qint64> from;
    std::optional<qint64> toEnd;
};

template <class Invoice>
typename InvoicesBrowserOf<Invoice>::DateBounds InvoicesBrowserOf<Invoice>::dateBounds() const
{
    DateBounds bounds;
    if (m_fromDate) {
        bounds.exact = m_fromDate->isValid();
        bounds.from = m_fromDate->toMSecsSinceEpoch() + (fromDayIncluded() ? 0 : 1);
    }
    if (m_toDate) {
        const QDateTime end = m_toDate->addSecs(kDaySecs);
        bounds.exact = bounds.exact && end.isValid();
        bounds.toEnd = end.toMSecsSinceEpoch();
    }
    return bounds;
}

template <class Invoice>
bool InvoicesBrowserOf<Invoice>::passesFilters(const Invoice &invoice) const
{
    return passesFiltersAt(invoice, createdMsOf(invoice), dateBounds());
}

template <class Invoice>
bool InvoicesBrowserOf<Invoice>::passesFiltersAt(const Invoice &invoice, qint64 created, const DateBounds &bounds) const
{
    if (bounds.exact && created != kOddDate) {
        if (bounds.from && (created == kNoDate || created < *bounds.from))
            return false;
        if (bounds.toEnd && (created == kNoDate || created >= *bounds.toEnd))
            return false;
    } else {
        const OptDateTime at = invoice.createdAt ? field::parseDateTime(*invoice.createdAt) : std::nullopt;
        if (m_fromDate && !(at && (fromDayIncluded() ? *at >= *m_fromDate : *at > *m_fromDate)))
            return false;
        if (m_toDate && !(at && *at < m_toDate->addSecs(kDaySecs)))
            return false;
    }
    if (m_partyName && partyOf(invoice) != *m_partyName)
        return false;
    if (m_paymentMethod && !(invoice.selectedPaymentMethod && *invoice.selectedPaymentMethod == *m_paymentMethod))
        return false;
    return passesSideFilter(invoice);
}

template <class Invoice>
QCoro::Task<> InvoicesBrowserOf<Invoice>::showFirstOrNothing()
{
    m_currentIndex = 0;
    if (!m_filteredInvoices.empty() && m_filteredInvoices.front().id) {
        co_await loadInvoiceDetails(*m_filteredInvoices.front().id);
    } else if (m_filteredInvoices.empty()) {
        dropCardReads();
        m_currentInvoice.reset();
    }
}

template <class Invoice>
QCoro::Task<> InvoicesBrowserOf<Invoice>::applyFilters()
{
    QPointer<InvoicesBrowserOf<Invoice>> alive(this);
    m_isFiltering = true;
    update();
    co_await QCoro::sleepFor(std::chrono::milliseconds(500));
    if (!alive)
        co_return;

    m_filtersActive = m_fromDate || m_toDate || m_partyName || m_paymentMethod || sideFilterActive();
    m_listRule = ListRule::filters;
    rebuildFiltered();
    co_await showFirstOrNothing();
    if (!alive)
        co_return;
    m_isFiltering = false;
    update();
}

template <class Invoice>
QCoro::Task<> InvoicesBrowserOf<Invoice>::filterByInvoiceNumber(QString text)
{
    m_listRule = text.isEmpty() ? ListRule::all : ListRule::number;
    m_numberFilter = text;
    rebuildFiltered();
    co_await showFirstOrNothing();
    update();
}

template <class Invoice>
void InvoicesBrowserOf<Invoice>::clearAllFilters()
{
    m_fromDate.reset();
    m_toDate.reset();
    m_partyName.reset();
    m_paymentMethod.reset();
    clearSideFilter();
    m_filtersActive = false;
    update();
}

template <class Invoice>
QCoro::Task<> InvoicesBrowserOf<Invoice>::nextInvoice()
{
    if (m_currentIndex > 0 && m_currentIndex <= static_cast<int>(m_filteredInvoices.size())) {
        --m_currentIndex;
        if (const OptWhole id = m_filteredInvoices[m_currentIndex].id)
            co_await loadInvoiceDetails(*id);
    }
}

template <class Invoice>
QCoro::Task<> InvoicesBrowserOf<Invoice>::previousInvoice()
{
    if (m_currentIndex < static_cast<int>(m_filteredInvoices.size()) - 1) {
        ++m_currentIndex;
        if (const OptWhole id = m_filteredInvoices[m_currentIndex].id)
            co_await loadInvoiceDetails(*id);
    }
}

template <class Invoice>
QCoro::Task<> InvoicesBrowserOf<Invoice>::toFirstInvoice()
{
    if (m_filteredInvoices.empty())
        co_return;
    m_currentIndex = static_cast<int>(m_filteredInvoices.size()) - 1;
    if (const OptWhole id = m_filteredInvoices[m_currentIndex].id)
        co_await loadInvoiceDetails(*id);
}

template <class Invoice>
QCoro::Task<> InvoicesBrowserOf<Invoice>::toLastInvoice()
{
    if (m_filteredInvoices.empty())
        co_return;
    m_currentIndex = 0;
    if (const OptWhole id = m_filteredInvoices.front().id)
        co_await loadInvoiceDetails(*id);
}

template <class Invoice>
void InvoicesBrowserOf<Invoice>::showMore()
{
    m_shownRows += 5;
    const int listed = static_cast<int>(m_filteredInvoices.size());
    if (m_shownRows >= listed)
        m_shownRows = listed;
    update();
}

template <class Invoice>
QCoro::Task<> InvoicesBrowserOf<Invoice>::showDetails(qint64 invoiceId)
{
    clearAllFilters();
    m_invoiceSearchText = QString::number(invoiceId);
    // Awaited tasks are named first: GCC 12 mishandles temporaries inside co_await.
    QCoro::Task<> search = filterByInvoiceNumber(m_invoiceSearchText);
    co_await search;
}

template <class Invoice>
void InvoicesBrowserOf<Invoice>::goToAddInvoice()
{
    if (m_navigator)
        m_navigator(addRoute());
}

template <class Invoice>
QCoro::Task<> InvoicesBrowserOf<Invoice>::printInvoice()
{
    if (m_isPrintingInvoice || !m_currentInvoice)
        co_return;
    QPointer<InvoicesBrowserOf<Invoice>> alive(this);
    setPrintingInvoice(true);
    QCoro::Task<bool> printing = reprint(*m_currentInvoice);
    co_await printing;
    if (alive)
        setPrintingInvoice(false);
}

template <class Invoice>
void InvoicesBrowserOf<Invoice>::storeShown()
{
    if (m_currentInvoice)
        storeAt(*m_currentInvoice);
}

template <class Invoice>
InvoiceListRow InvoicesBrowserOf<Invoice>::listRow(int index) const
{
    const Invoice &invoice = m_filteredInvoices.at(std::size_t(index));
    return {invoice.id.value_or(0), partyOf(invoice), extraOf(invoice), invoice.createdAt,
            invoice.finalAmount.value_or(0), invoice.selectedPaymentMethod.value_or(QString())};
}

template <class Invoice>
std::optional<InvoiceCardData> InvoicesBrowserOf<Invoice>::shownCard() const
{
    if (!m_currentInvoice)
        return std::nullopt;
    const Invoice &invoice = *m_currentInvoice;
    InvoiceCardData card;
    card.id = invoice.id.value_or(0);
    card.createdAt = invoice.createdAt;
    card.party = partyOf(invoice);
    card.paymentMethod = invoice.selectedPaymentMethod.value_or(QString());
    for (const auto &payment : invoice.payments)
        card.payments.push_back({payment.paidAmount.value_or(0), payment.paymentMethod.value_or(QString()),
                                 payment.paymentDate.value_or(QString())});
    card.totalAmount = invoice.totalAmount.value_or(0);
    card.taxAmount = invoice.taxAmount.value_or(0);
    card.discountAmount = invoice.discountAmount.value_or(0);
    card.finalAmount = invoice.finalAmount.value_or(0);
    return card;
}

template class InvoicesBrowserOf<SalesInvoiceModel>;
template class InvoicesBrowserOf<PurchaseInvoiceModel>;
