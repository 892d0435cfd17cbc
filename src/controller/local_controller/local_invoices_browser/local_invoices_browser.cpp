/*
 * Keeps the invoice list, its filters and the invoice on the card for the sales and the purchase
 * screens, from one template made for both. The store either hands over its whole list, which is
 * narrowed here into m_filteredInvoices, or has its rows in the file, where the database worker
 * filters them and answers in pages. Rows run from the newest number to the oldest, and
 * m_currentIndex is the place of the shown invoice among them. Waits are guarded by a QPointer for
 * a closed screen and by three counters, for list loads, steps and card reads: an answer whose
 * counter has moved on is dropped. Line changes pass through writeLines, which remembers those of
 * unknown outcome until a read of the invoice settles them.
 */
#include "controller/local_controller/local_invoices_browser/local_invoices_browser.h"

#include "controller/shared/held_invoice_name.h"
#include "core/class/local_write.h"
#include "core/class/unknown_writes.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/money.h"
#include "core/functions/outcome_unknown.h"
#include "core/services/database_fault.h"
#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "data/model/purchase_invoice_model.h"
#include "data/model/sales_invoice_model.h"
#include "platform/console.h"
#include "platform/translator.h"

#include <QCoroFuture>
#include <QCoroTimer>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <exception>
#include <limits>
#include <memory>
#include <stdexcept>
#include <type_traits>

namespace {

// The kind of a line change of unknown outcome, by the side.
template <class Invoice>
QString lineKind()
{
    // Whatever is not a SalesInvoiceModel counts as a purchase here, and likewise in heldKind().
    return QString::fromLatin1(std::is_same_v<Invoice, SalesInvoiceModel> ? unknown_writes::kSalesInvoiceLine
                                                                          : unknown_writes::kPurchaseInvoiceLine);
}

// A change of unknown outcome to an invoice's lines is named under the invoice, by what
// it would leave: a line's place, quantity and price ("12: #71, 3 × 30.00"), a new line's
// quantity and price, or a line removed. A read of the invoice names its lines alike.
QString linesPart(qint64 invoiceId)
{
    return QStringLiteral("%1: ").arg(invoiceId);
}

// Without a line the place is left out, so a new line of 3 at 30.00 on invoice 12 is named "12: 3
// × 30.00". The remembered change and the lines read later are both named here, since the two
// texts are compared.
QString lineNamed(qint64 invoiceId, std::optional<qint64> line, double quantity, double price)
{
    const QString place = line ? QStringLiteral("#%1, ").arg(*line) : QString();
    return linesPart(invoiceId) + place + QString::number(quantity) + QStringLiteral(" × ") + money_round::text(price);
}

QString lineChangeName(qint64 invoiceId, const Json &record)
{
    // A key that is absent or holds no number counts as 0, so a name can be formed from an
    // incomplete record.
    const auto number = [&record](const char *key) {
        return record.contains(key) && record[key].is_number() ? record[key].get<double>() : 0.0;
    };
    // A record without a whole-number "line" is a new line, which has no place to be named by yet.
    const std::optional<qint64> line =
        record.contains("line") && record["line"].is_number_integer() ? std::optional(record["line"].get<qint64>()) : std::nullopt;
    // A removal leaves nothing a read could show: the invoice read again lets it go.
    if (line && record.value("removed", false) == true)
        return linesPart(invoiceId) + QStringLiteral("#%1 −").arg(*line);
    return lineNamed(invoiceId, line, number("quantity"), number("unit_price"));
}

// Gives two names for each line, with its place and without it. A new line was remembered before
// its number was known, so only the name without the place can match it.
template <class Invoice>
QStringList shownLines(const Invoice &invoice)
{
    QStringList shown;
    const qint64 id = invoice.id.value_or(0);
    for (const auto &line : invoice.details) {
        const double quantity = line.quantity.value_or(0), price = line.unitPrice.value_or(0);
        shown << lineNamed(id, line.id, quantity, price) << lineNamed(id, std::nullopt, quantity, price);
    }
    return shown;
}

// How a sale was paid besides cash or credit (a purchase has no such choice).
QString paymentChoiceOf(const SalesInvoiceModel &invoice)
{
    return invoice.selectedNetworkOrCashPayment.value_or(QString());
}
// Lets the shared code ask either side in the same words; a purchase answers with an empty text.
QString paymentChoiceOf(const PurchaseInvoiceModel &)
{
    return {};
}

// Added to the To date, so that the filter takes in the 24 hours that start there.
constexpr qint64 kDaySecs = 24LL * 60 * 60;
// Rows read from the file when the screen opens, then per later page.
constexpr int kFirstPage = 200;
// Rows of a list in the file the steps read pages into; past them a step reads its one
// neighbour, so a long walk through the file holds no more.
constexpr std::size_t kKeptRows = 8 * kFirstPage;

// An invoice's creation as kept beside it: none or unreadable, or read to a date that is
// no instant (judged from its text, as the filters always did).
constexpr qint64 kNoDate = std::numeric_limits<qint64>::min();
// Kept apart from kNoDate because the two are judged differently: no date fails any date filter,
// while an odd one is compared again as a date-time. Both lie at the far end of the range, away
// from the times of real invoices.
constexpr qint64 kOddDate = kNoDate + 1;

// Turns the creation text into one number, so that filtering a long list compares integers and
// does not parse each text again.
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

// One time for each invoice at the same position; rebuildFiltered() reads both lists by one index.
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

// An empty name takes the filter away. Setting it does not narrow the list by itself;
// applyFilters() does that.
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

// The store may become ready after the screen has closed, so the callback holds a guarded pointer.
// getData() is started and not awaited: opened() is called when the load reaches its first wait,
// not when the list has arrived.
template <class Invoice>
void InvoicesBrowserOf<Invoice>::onInit()
{
    m_invoiceSearchText.clear();
    // A sale or a purchase of unknown outcome is let go by the list's read, not by its opening.
    QPointer<InvoicesBrowserOf<Invoice>> alive(this);
    store().whenReady([alive] {
        if (!alive)
            return;
        alive->getData();
        alive->store().opened();
    });
}

template <class Invoice>
QString InvoicesBrowserOf<Invoice>::heldKind()
{
    return QString::fromLatin1(std::is_same_v<Invoice, SalesInvoiceModel> ? unknown_writes::kSale : unknown_writes::kPurchase);
}

// An invoice is known here by its party and final amount, not its number, since a write of unknown
// outcome may have given none back. A missing amount counts as 0.
template <class Invoice>
QStringList InvoicesBrowserOf<Invoice>::heldNamesOf(const Invoice &invoice) const
{
    return held_invoice::rowNames(partyOf(invoice), invoice.finalAmount.value_or(0));
}

template <class Invoice>
void InvoicesBrowserOf<Invoice>::setBranchFilter(const QString &branchId)
{
    // An empty choice is kept as "all", the one value that passesFiltersAt() takes as every
    // branch.
    m_branchFilter = branchId.isEmpty() ? QStringLiteral("all") : branchId;
}

// Loads the list and puts its first invoice on the card. For a list in the file readList() does
// both in one piece of work; otherwise the list is loaded, narrowed and then followed by a
// separate read of its first invoice.
template <class Invoice>
QCoro::Task<> InvoicesBrowserOf<Invoice>::getData()
{
    QPointer<InvoicesBrowserOf<Invoice>> alive(this);
    // A newer load, or a closed screen, drops the answers of this one.
    const quint64 load = ++m_loadGeneration;
    m_statusRequest = StatusRequest::loading;
    update();
    if (inFile()) {
        // A list in the file: its first page and count, the rest as it is asked for.
        m_listRule = ListRule::all;
        try {
            // A false answer means that the screen closed or a newer load began. The status then
            // belongs to that load, so it is left alone here.
            QCoro::Task<bool> reading = readList(true);
            if (!co_await reading)
                co_return;
            // A list that could not be read is a failed read, never a shop without invoices.
            m_statusRequest = m_listUnreadable ? StatusRequest::serverFailure : StatusRequest::success;
            if (!m_listUnreadable)
                m_heldInvoices.read(m_filteredInvoices, [this](const Invoice &invoice) { return heldNamesOf(invoice); });
        } catch (const std::exception &e) {
            if (!alive)
                co_return;
            console::line(QStringLiteral("❌ ") + listName() + QStringLiteral(": ") + QString::fromUtf8(e.what()));
            m_statusRequest = StatusRequest::serverFailure;
        }
        update();
        co_return;
    }
    // The store's whole list, narrowed here.
    QCoro::Task<WholeInvoiceList<Invoice>> loading = store().loadAll();
    WholeInvoiceList<Invoice> answer = co_await loading;
    if (!alive || load != m_loadGeneration)
        co_return;
    // Judged before the status, so the store can have the old rows and card dropped even when the
    // load failed. Without it a failed load leaves them as they were.
    if (answer.dropShown) {
        m_allInvoices.clear();
        m_allCreated.clear();
        m_filteredInvoices.clear();
        m_currentInvoice.reset();
    }
    m_statusRequest = answer.status;
    if (answer.status != StatusRequest::success) {
        update();
        co_return;
    }
    setAllInvoices(std::move(answer.invoices));
    // The user sees here whether a sale or a purchase of unknown outcome was stored.
    m_heldInvoices.read(m_allInvoices, [this](const Invoice &invoice) { return heldNamesOf(invoice); });
    // Goes before rebuildFiltered(), which narrows by this rule. A side that does not keep its
    // rule falls back to the whole list after a reload.
    if (!keepsListRuleOnReload())
        m_listRule = ListRule::all;
    rebuildFiltered();
    if (m_filteredInvoices.empty()) {
        // A card read still under way would otherwise put an invoice beside an empty list.
        dropCardReads();
        m_currentInvoice.reset();
    } else {
        m_currentIndex = 0;
        if (const OptWhole id = m_filteredInvoices.front().id) {
            QCoro::Task<> first = loadInvoiceDetails(*id);
            co_await first;
        }
    }
    // Checked again because the read of the first invoice was a second wait, during which the
    // screen may have closed or a newer load begun.
    if (alive && load == m_loadGeneration)
        update();
}

template <class Invoice>
std::optional<qint64> InvoicesBrowserOf<Invoice>::searchedNumber() const
{
    // Only the number's own plain writing finds it ("07" finds nothing).
    bool ok = false;
    // The conversion also takes writings such as "07" or "+7". Writing the number out again and
    // comparing weeds them out: 7 becomes "7", which is not "07".
    const qint64 number = m_numberFilter.toLongLong(&ok);
    if (!ok || QString::number(number) != m_numberFilter)
        return std::nullopt;
    return number;
}

// The bounds matter only to the filters and the number only to the number search, so the caller
// works both out once for the whole list. A search text that is no plain number matches nothing.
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

// The times are read before the move, which leaves the given list without its invoices. Setting
// both lists together keeps their positions in step.
template <class Invoice>
void InvoicesBrowserOf<Invoice>::setAllInvoices(std::vector<Invoice> invoices)
{
    m_allCreated = createdMsOf(invoices);
    m_allInvoices = std::move(invoices);
}

template <class Invoice>
void InvoicesBrowserOf<Invoice>::rebuildFiltered()
{
    // The whole list is taken in the order the store gave; only a filtered list is put in order
    // below.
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
            // An invoice without a number counts as 0 and so sorts after the numbered ones.
            return m_allInvoices[a].id.value_or(0) > m_allInvoices[b].id.value_or(0);
        };
        // The list is read newest first, so it is nearly always in order already.
        if (!std::is_sorted(kept.begin(), kept.end(), newer))
            std::stable_sort(kept.begin(), kept.end(), newer);
    }
    // Over the old list's rows where there are some: a year's list is not allocated and
    // copied afresh at each change.
    const std::size_t reused = std::min(kept.size(), m_filteredInvoices.size());
    // With 200 old rows and 150 kept, the list shrinks to 150 and each row is overwritten. With
    // 100 old rows and 150 kept, 100 are overwritten and 50 appended.
    m_filteredInvoices.resize(reused);
    for (std::size_t row = 0; row < reused; ++row)
        m_filteredInvoices[row] = m_allInvoices[kept[row]];
    m_filteredInvoices.reserve(kept.size());
    for (std::size_t row = reused; row < kept.size(); ++row)
        m_filteredInvoices.push_back(m_allInvoices[kept[row]]);
}

// Reads one invoice for the card. m_currentIndex must already stand on its row, because storeAt()
// refreshes that row only if it holds the same number.
template <class Invoice>
QCoro::Task<> InvoicesBrowserOf<Invoice>::loadInvoiceDetails(qint64 invoiceId)
{
    QPointer<InvoicesBrowserOf<Invoice>> alive(this);
    // Each read takes a new count, so when several steps follow quickly only the last one's answer
    // reaches the card, in whatever order the answers arrive.
    const quint64 read = ++m_cardGeneration;
    m_readingInvoice = true;
    QCoro::Task<InvoiceRead<Invoice>> reading = store().readInvoice(invoiceId);
    InvoiceRead<Invoice> answer = co_await reading;
    // A closed screen, a later step or a new list: this answer is no longer wanted.
    if (!alive || read != m_cardGeneration)
        co_return;
    // Lowered only by the read still wanted: a dropped answer leaves the flag to the newer read,
    // or to dropCardReads(), which has lowered it already.
    m_readingInvoice = false;
    // A failed read goes to the console and leaves the earlier invoice on the card.
    if (answer.error) {
        console::line(QStringLiteral("❌ %1 %2: ").arg(listName()).arg(invoiceId) + *answer.error);
    } else {
        takeInvoice(std::move(answer.invoice));
    }
    update();
}

// Moving the count on makes the answers still out fail their check in loadInvoiceDetails(). They
// no longer lower the reading flag then, so it is lowered here.
template <class Invoice>
void InvoicesBrowserOf<Invoice>::dropCardReads()
{
    ++m_cardGeneration;
    m_readingInvoice = false;
}

// Puts a read invoice on the card, with its edit lock and its list row. An empty answer changes
// nothing, so the card keeps what it had.
template <class Invoice>
void InvoicesBrowserOf<Invoice>::takeInvoice(std::optional<Invoice> invoice)
{
    if (!invoice)
        return;
    // Its lines as stored: a change of them of unknown outcome that they do not show was
    // not made.
    if (invoice->id)
        unknown_writes::partRead(lineKind<Invoice>(), linesPart(*invoice->id), shownLines(*invoice));
    // The lock and the row are taken from the invoice before the last line moves it away.
    m_editLocked = store().lockOf(*invoice);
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
    // The first millisecond let in: a creation time equal to it passes.
    std::optional<qint64> from;
    // The first millisecond past the range: a creation time equal to it fails.
    std::optional<qint64> toEnd;
};

// Worked out once for a whole list, so that each invoice costs only two integer comparisons.
template <class Invoice>
typename InvoicesBrowserOf<Invoice>::DateBounds InvoicesBrowserOf<Invoice>::dateBounds() const
{
    DateBounds bounds;
    if (m_fromDate) {
        bounds.exact = m_fromDate->isValid();
        // Where the From date itself is not let in, one millisecond is added, so "at or after the
        // bound" means the same as "later than the date".
        bounds.from = m_fromDate->toMSecsSinceEpoch() + (store().fromDayIncluded() ? 0 : 1);
    }
    if (m_toDate) {
        // With a To date of 2024-03-10 00:00 the end is 2024-03-11 00:00, so an invoice of 23:59
        // on the 10th passes and one of midnight on the 11th does not.
        const QDateTime end = m_toDate->addSecs(kDaySecs);
        bounds.exact = bounds.exact && end.isValid();
        // An invalid date has no usable millisecond value. With exact false the bounds are not
        // looked at, and the dates themselves are compared.
        bounds.toEnd = end.toMSecsSinceEpoch();
    }
    return bounds;
}

// For a single invoice: it parses the creation text and works out the bounds at each call, which a
// loop over the list should do only once.
template <class Invoice>
bool InvoicesBrowserOf<Invoice>::passesFilters(const Invoice &invoice) const
{
    return passesFiltersAt(invoice, createdMsOf(invoice), dateBounds());
}

// An invoice must pass each filter that is set, and one that is not set lets it through. The date
// part has a twin in listFilter() for lists in the file, so a change here has to be made there
// too.
template <class Invoice>
bool InvoicesBrowserOf<Invoice>::passesFiltersAt(const Invoice &invoice, qint64 created, const DateBounds &bounds) const
{
    // The quick way, by integers. An invoice without a readable date fails as soon as either date
    // is set, and passes when neither is.
    if (bounds.exact && created != kOddDate) {
        if (bounds.from && (created == kNoDate || created < *bounds.from))
            return false;
        if (bounds.toEnd && (created == kNoDate || created >= *bounds.toEnd))
            return false;
    } else {
        // The slow way, for an odd date on either side: the text is parsed again and compared as a
        // date-time.
        const OptDateTime at = invoice.createdAt ? field::parseDateTime(*invoice.createdAt) : std::nullopt;
        if (m_fromDate && !(at && (store().fromDayIncluded() ? *at >= *m_fromDate : *at > *m_fromDate)))
            return false;
        if (m_toDate && !(at && *at < m_toDate->addSecs(kDaySecs)))
            return false;
    }
    if (m_partyName && partyOf(invoice) != *m_partyName)
        return false;
    // An invoice without a payment method fails once a method is chosen.
    if (m_paymentMethod && !(invoice.selectedPaymentMethod && *invoice.selectedPaymentMethod == *m_paymentMethod))
        return false;
    return m_branchFilter == QLatin1String("all") || invoice.branchId == m_branchFilter;
}

namespace {

// What the database worker answers for a read of the filtered list.
template <class Invoice>
struct ListRead {
    std::vector<Invoice> page;
    // How many rows the filter finds in the whole file, of which the page holds at most
    // kFirstPage.
    qint64 total = 0;
    std::optional<Invoice> first;
    std::optional<QString> error;
    // Only the card failed: the page and its total still count as read.
    std::optional<QString> firstError;
    // Kept apart from error: readList() throws for an error, but takes an unreadable list as an
    // empty one and marks it in m_listUnreadable.
    bool unreadable = false;
};

} // namespace

// States the current list rule in the form that the file's readers take. For the whole list
// nothing is set.
template <class Invoice>
InvoiceListFilter InvoicesBrowserOf<Invoice>::listFilter() const
{
    InvoiceListFilter filter;
    if (m_listRule == ListRule::number) {
        // Only the number's own plain writing finds it: anything else finds nothing.
        filter.number = searchedNumber().value_or(-1);
    } else if (m_listRule == ListRule::filters) {
        filter.party = m_partyName;
        filter.payment = m_paymentMethod;
        // Without a date there is no test at all, so invoices lacking a creation date stay in the
        // list.
        if (m_fromDate || m_toDate) {
            const DateBounds bounds = dateBounds();
            // The test below runs on the worker thread, so it takes copies of the dates and reads
            // nothing from the screen.
            const std::optional<QDateTime> from = m_fromDate, to = m_toDate;
            const bool fromIncluded = store().fromDayIncluded();
            // Three weeks either side: a time read with its zone, past its day's hours or
            // past its month's days ("02-31") lands on another day than it is written with.
            if (from && from->isValid())
                filter.firstDay = from->date().addDays(-21).toString(Qt::ISODate);
            // These days are only a rough cut, and keepsDate decides. From and To both on
            // 2024-03-10 give 2024-02-18 as the first day and 2024-03-31 as the last.
            if (to && to->isValid())
                filter.lastDay = to->date().addDays(21).toString(Qt::ISODate);
            // The same judgement as passesFiltersAt's, run by the statement on the worker.
            filter.keepsDate = [bounds, from, to, fromIncluded](const std::optional<QString> &text) {
                if (!text)
                    return false;
                const OptDateTime at = field::parseDateTime(*text);
                // The same three outcomes as createdMsOf(): no date, an odd one, or its
                // milliseconds.
                const qint64 created = !at ? kNoDate : at->isValid() ? at->toMSecsSinceEpoch() : kOddDate;
                if (bounds.exact && created != kOddDate) {
                    if (bounds.from && (created == kNoDate || created < *bounds.from))
                        return false;
                    return !(bounds.toEnd && (created == kNoDate || created >= *bounds.toEnd));
                }
                if (from && !(at && (fromIncluded ? *at >= *from : *at > *from)))
                    return false;
                return !(to && !(at && *at < to->addSecs(kDaySecs)));
            };
        }
    }
    return filter;
}

// Replaces the rows with the first page for the current rule and, if asked, reads the first
// invoice for the card. It answers false if the screen closed or a newer load began, and throws if
// the database failed. True may also mean an unreadable list, so a caller that cares checks
// m_listUnreadable.
template <class Invoice>
QCoro::Task<bool> InvoicesBrowserOf<Invoice>::readList(bool withCard)
{
    QPointer<InvoicesBrowserOf<Invoice>> alive(this);
    const quint64 load = ++m_loadGeneration;
    // The readers and the filter are copied on the screen's own thread, because the worker may
    // still be running after the screen has closed.
    const typename Backend::FileReads reads = *store().fileReads();
    const typename Backend::ListReader read = reads.list;
    const typename Backend::ListCounter countOf = reads.count;
    const typename Backend::InvoiceReader readOne = reads.one;
    const InvoiceListFilter filter = listFilter();
    if (withCard) {
        // The card waits for the list's first invoice; a step's answer still out is too late.
        ++m_cardGeneration;
        m_readingInvoice = true;
    }
    QFuture<std::shared_ptr<ListRead<Invoice>>> reading = SqliteService::run([read, countOf, readOne, filter, withCard] {
        auto answer = std::make_shared<ListRead<Invoice>>();
        try {
            answer->page = read(filter, InvoiceListPage{.limit = kFirstPage});
            // A page that is not full is the whole list, so 37 rows make a total of 37 without a
            // count. A full page of 200 may have more behind it and is counted.
            answer->total = answer->page.size() < std::size_t(kFirstPage) ? qint64(answer->page.size()) : countOf(filter);
        } catch (const InvoiceListUnreadable &) {
            answer->unreadable = true;
            return answer;
        } catch (const std::exception &e) {
            answer->error = database_fault::userText(e);
            return answer;
        }
        // Read in the same piece of work, so the list and its card arrive together after one wait.
        if (withCard && !answer->page.empty() && answer->page.front().id) {
            try {
                answer->first = readOne(*answer->page.front().id);
            } catch (const std::exception &e) {
                answer->firstError = database_fault::userText(e);
            }
        }
        return answer;
    });
    std::shared_ptr<ListRead<Invoice>> answer = co_await reading;
    if (!alive || load != m_loadGeneration)
        co_return false;
    if (answer->error) {
        // The reading flag was raised above for the card, so it has to come down before the throw.
        // The old rows and the old card stay as they were.
        dropCardReads();
        throw std::runtime_error(answer->error->toStdString());
    }
    m_listUnreadable = answer->unreadable;
    m_filteredInvoices = std::move(answer->page);
    m_filteredTotal = answer->total;
    m_currentIndex = 0;
    // A step still waiting for a neighbour set out from the old list, and its answer must not move
    // the place in the new one.
    ++m_stepGeneration;
    // The rows on show shrink with the list, but not below 10: from 35, a page of 12 rows gives
    // 12, one of 4 gives 10, and one of 200 leaves 35.
    m_shownRows = std::min(m_shownRows, std::max(10, static_cast<int>(m_filteredInvoices.size())));
    // The list's first invoice goes on the card over any step taken meanwhile.
    dropCardReads();
    // An unreadable list comes here as well, since its page is empty, so no old invoice stays on
    // the card.
    if (m_filteredInvoices.empty()) {
        m_currentInvoice.reset();
    } else if (withCard) {
        if (answer->firstError)
            console::line(QStringLiteral("❌ %1 %2: ").arg(listName()).arg(m_filteredInvoices.front().id.value_or(0))
                          + *answer->firstError);
        else
            takeInvoice(std::move(answer->first));
    }
    co_return true;
}

// Appends the page that follows the rows read and answers whether it brought any. It asks by the
// last row's number, not by a count of rows to skip, so an invoice stored meanwhile does not shift
// the pages.
template <class Invoice>
QCoro::Task<bool> InvoicesBrowserOf<Invoice>::readNextPage()
{
    if (m_filteredInvoices.empty() || std::size_t(m_filteredTotal) <= m_filteredInvoices.size())
        co_return false;
    QPointer<InvoicesBrowserOf<Invoice>> alive(this);
    const quint64 load = m_loadGeneration;
    const typename Backend::ListReader read = store().fileReads()->list;
    const InvoiceListFilter filter = listFilter();
    // Also tells two overlapping calls apart: once the first has appended its page, the last
    // number differs, and the second drops its page, which would repeat the same rows.
    const qint64 below = m_filteredInvoices.back().id.value_or(0);
    QFuture<std::shared_ptr<std::vector<Invoice>>> reading = SqliteService::run([read, filter, below] {
        return std::make_shared<std::vector<Invoice>>(read(filter, InvoiceListPage{.below = below, .limit = kFirstPage}));
    });
    std::shared_ptr<std::vector<Invoice>> page = co_await reading;
    // A new list meanwhile: this page belongs to the old one.
    if (!alive || load != m_loadGeneration || m_filteredInvoices.empty() || m_filteredInvoices.back().id.value_or(0) != below)
        co_return false;
    for (Invoice &invoice : *page)
        m_filteredInvoices.push_back(std::move(invoice));
    co_return !page->empty();
}

// Finds the number next to the given one under the current rule, without adding to the rows read.
// A failed read goes to the console and counts as no neighbour.
template <class Invoice>
QCoro::Task<std::optional<qint64>> InvoicesBrowserOf<Invoice>::neighbourOf(qint64 id, bool older)
{
    const typename Backend::ListReader read = store().fileReads()->list;
    const InvoiceListFilter filter = listFilter();
    InvoiceListPage at{.limit = 1};
    if (older)
        at.below = id;
    else {
        at.above = id;
        // The order has to be turned for the newer side. Above 4 in a list of 9, 7 and 4 the
        // newest first would be 9, while the neighbour is 7.
        at.oldestFirst = true;
    }
    QFuture<std::optional<qint64>> reading = SqliteService::run([read, filter, at]() -> std::optional<qint64> {
        try {
            const std::vector<Invoice> found = read(filter, at);
            if (found.empty())
                return std::nullopt;
            return found.front().id;
        } catch (const std::exception &e) {
            console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
            return std::nullopt;
        }
    });
    co_return co_await reading;
}

// The place can lie past the rows read, after a jump to the oldest for example. The invoice on the
// card then tells where a step sets out from.
template <class Invoice>
std::optional<qint64> InvoicesBrowserOf<Invoice>::shownId() const
{
    if (m_currentIndex >= 0 && m_currentIndex < static_cast<int>(m_filteredInvoices.size()))
        return m_filteredInvoices[std::size_t(m_currentIndex)].id;
    if (m_currentInvoice)
        return m_currentInvoice->id;
    return std::nullopt;
}

// The place is set before the read, because storeAt() compares the row at that place with the
// invoice that arrives.
template <class Invoice>
QCoro::Task<> InvoicesBrowserOf<Invoice>::stepTo(int index, qint64 id)
{
    m_currentIndex = index;
    co_await loadInvoiceDetails(id);
}

// Gives each invoice under the current rule, not just the pages read. For a list in the file it is
// read afresh without a limit, and the rows on the screen stay as they are.
template <class Invoice>
QCoro::Task<std::vector<Invoice>> InvoicesBrowserOf<Invoice>::wholeFilteredList()
{
    if (!inFile())
        co_return m_filteredInvoices;
    const typename Backend::ListReader read = store().fileReads()->list;
    const InvoiceListFilter filter = listFilter();
    QFuture<std::shared_ptr<std::vector<Invoice>>> reading = SqliteService::run(
        [read, filter] { return std::make_shared<std::vector<Invoice>>(read(filter, InvoiceListPage{})); });
    std::shared_ptr<std::vector<Invoice>> all = co_await reading;
    co_return std::move(*all);
}

// For a list held in memory, once rebuildFiltered() has run. An empty list also drops the card
// reads still out, so that none fills the card afterwards.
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
    // The filters are read only after this wait, so a change made during it counts as well.
    co_await QCoro::sleepFor(std::chrono::milliseconds(500));
    if (!alive)
        co_return;

    m_filtersActive =
        m_fromDate || m_toDate || m_partyName || m_paymentMethod || m_branchFilter != QLatin1String("all");
    // From here on the filters decide the list; a number search made before no longer narrows it.
    m_listRule = ListRule::filters;
    if (inFile()) {
        try {
            QCoro::Task<bool> reading = readList(true);
            co_await reading;
        } catch (const std::exception &e) {
            if (alive)
                console::line(QStringLiteral("❌ ") + listName() + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        }
    } else {
        rebuildFiltered();
        co_await showFirstOrNothing();
    }
    if (!alive)
        co_return;
    m_isFiltering = false;
    update();
}

// An empty text brings back the whole list, whatever the filters hold. The text comes by value, so
// it outlives the caller's own copy during the waits.
template <class Invoice>
QCoro::Task<> InvoicesBrowserOf<Invoice>::filterByInvoiceNumber(QString text)
{
    QPointer<InvoicesBrowserOf<Invoice>> alive(this);
    m_listRule = text.isEmpty() ? ListRule::all : ListRule::number;
    m_numberFilter = text;
    if (inFile()) {
        try {
            QCoro::Task<bool> reading = readList(true);
            co_await reading;
        } catch (const std::exception &e) {
            if (alive)
                console::line(QStringLiteral("❌ ") + listName() + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        }
        if (!alive)
            co_return;
    } else {
        rebuildFiltered();
        co_await showFirstOrNothing();
        if (!alive)
            co_return;
    }
    update();
}

// Only empties the choices. The rows and the list rule stay as they are until the list is
// filtered, searched or loaded again.
template <class Invoice>
void InvoicesBrowserOf<Invoice>::clearAllFilters()
{
    m_fromDate.reset();
    m_toDate.reset();
    m_partyName.reset();
    m_paymentMethod.reset();
    m_branchFilter = QStringLiteral("all");
    m_filtersActive = false;
    update();
}

// The newest invoice is at place 0, so the next one by number lies one place lower, and at place 0
// there is none.
template <class Invoice>
QCoro::Task<> InvoicesBrowserOf<Invoice>::nextInvoice()
{
    if (m_currentIndex <= 0 || m_currentIndex > filteredCount())
        co_return;
    const int target = m_currentIndex - 1;
    if (target < static_cast<int>(m_filteredInvoices.size())) {
        // A step that needs no neighbour also moves the count on, so that an earlier one still
        // waiting cannot pull the place back.
        ++m_stepGeneration;
        if (const OptWhole id = m_filteredInvoices[std::size_t(target)].id)
            co_await stepTo(target, *id);
        else
            m_currentIndex = target;
        co_return;
    }
    // Past the rows read (after a jump to the oldest): the newer neighbour from the file.
    const std::optional<qint64> from = shownId();
    if (!from)
        co_return;
    QPointer<InvoicesBrowserOf<Invoice>> alive(this);
    const quint64 step = ++m_stepGeneration;
    const std::optional<qint64> id = co_await neighbourOf(*from, false);
    if (alive && step == m_stepGeneration && id)
        co_await stepTo(target, *id);
}

// Goes one place towards the oldest: from the rows read if possible, then from a further page, and
// last from the one neighbour in the file.
template <class Invoice>
QCoro::Task<> InvoicesBrowserOf<Invoice>::previousInvoice()
{
    if (m_currentIndex >= filteredCount() - 1)
        co_return;
    const int target = m_currentIndex + 1;
    QPointer<InvoicesBrowserOf<Invoice>> alive(this);
    const quint64 step = ++m_stepGeneration;
    // The next page joins the rows read when the step reaches their end, while they are few.
    if (inFile() && target == static_cast<int>(m_filteredInvoices.size()) && m_filteredInvoices.size() < kKeptRows) {
        QCoro::Task<bool> more = readNextPage();
        co_await more;
        if (!alive || step != m_stepGeneration)
            co_return;
    }
    // From place 199 of 450 with 200 rows read, the page makes them 400, and place 200 is found
    // here. With 1600 rows read no page is added, and the neighbour is asked for below.
    if (target < static_cast<int>(m_filteredInvoices.size())) {
        if (const OptWhole id = m_filteredInvoices[std::size_t(target)].id)
            co_await stepTo(target, *id);
        else
            m_currentIndex = target;
        co_return;
    }
    const std::optional<qint64> from = shownId();
    if (!from)
        co_return;
    const std::optional<qint64> id = co_await neighbourOf(*from, true);
    if (alive && step == m_stepGeneration && id)
        co_await stepTo(target, *id);
}

// The first invoice is the oldest, so it stands at the end of the list.
template <class Invoice>
QCoro::Task<> InvoicesBrowserOf<Invoice>::toFirstInvoice()
{
    if (filteredCount() == 0)
        co_return;
    // The place counts the whole list, not the rows read: with 450 invoices and 200 rows it is
    // 449, past the rows, and a step back towards the newer ones then goes through neighbourOf().
    const int target = filteredCount() - 1;
    const quint64 step = ++m_stepGeneration;
    if (target < static_cast<int>(m_filteredInvoices.size())) {
        if (const OptWhole id = m_filteredInvoices[std::size_t(target)].id)
            co_await stepTo(target, *id);
        else
            m_currentIndex = target;
        co_return;
    }
    // The oldest is read alone: the rows between are read only if stepped through.
    QPointer<InvoicesBrowserOf<Invoice>> alive(this);
    const typename Backend::ListReader read = store().fileReads()->list;
    const InvoiceListFilter filter = listFilter();
    QFuture<std::optional<qint64>> reading = SqliteService::run([read, filter]() -> std::optional<qint64> {
        try {
            const std::vector<Invoice> found = read(filter, InvoiceListPage{.oldestFirst = true, .limit = 1});
            return found.empty() ? std::nullopt : found.front().id;
        } catch (const std::exception &e) {
            console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
            return std::nullopt;
        }
    });
    const std::optional<qint64> id = co_await reading;
    if (alive && step == m_stepGeneration && id)
        co_await stepTo(target, *id);
}

// The last invoice is the newest. It heads the first page, so it needs no search in the file, even
// after a jump to the oldest.
template <class Invoice>
QCoro::Task<> InvoicesBrowserOf<Invoice>::toLastInvoice()
{
    if (m_filteredInvoices.empty())
        co_return;
    ++m_stepGeneration;
    m_currentIndex = 0;
    if (const OptWhole id = m_filteredInvoices.front().id)
        co_await loadInvoiceDetails(*id);
}

template <class Invoice>
QCoro::Task<> InvoicesBrowserOf<Invoice>::showMore()
{
    // Five more rows, up to the end of the list. With 198 shown, 200 read and 450 in all, 203 are
    // wanted, so a page is read first.
    const int wanted = std::min(m_shownRows + 5, filteredCount());
    if (wanted > static_cast<int>(m_filteredInvoices.size())) {
        QPointer<InvoicesBrowserOf<Invoice>> alive(this);
        QCoro::Task<bool> more = readNextPage();
        co_await more;
        if (!alive)
            co_return;
    }
    // Held to the rows at hand, because the page may have brought none or been dropped; listRow()
    // can only give rows that were read.
    m_shownRows = std::min(wanted, static_cast<int>(m_filteredInvoices.size()));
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
        m_navigator(store().addRoute());
}

// The flag is raised before the wait, so a second call during the printing does nothing. It comes
// down whatever the printing answered.
template <class Invoice>
QCoro::Task<> InvoicesBrowserOf<Invoice>::printInvoice()
{
    if (m_isPrintingInvoice || !m_currentInvoice)
        co_return;
    QPointer<InvoicesBrowserOf<Invoice>> alive(this);
    setPrintingInvoice(true);
    QCoro::Task<bool> printing = store().reprint(*m_currentInvoice);
    co_await printing;
    if (alive)
        setPrintingInvoice(false);
}

// Copies the card's invoice back over its row, after a change made to the card alone.
template <class Invoice>
void InvoicesBrowserOf<Invoice>::storeShown()
{
    if (m_currentInvoice)
        storeAt(*m_currentInvoice);
}

// Sends one change of an invoice's lines and answers true only if it was made. Refusals, failures
// and unknown outcomes are told to the user here, so the caller need only go on or stop.
template <class Invoice>
QCoro::Task<bool> InvoicesBrowserOf<Invoice>::writeLines(std::optional<qint64> invoiceId, Json record,
                                                        std::function<QCoro::Task<WriteResult>()> send,
                                                        QString unexplained)
{
    QPointer<InvoicesBrowserOf<Invoice>> alive(this);
    // The invoice number joins the record before the check, so the same change to another invoice
    // is not taken for this one.
    record["invoice"] = invoiceId.value_or(0);
    if (!unknown_writes::maySend(lineKind<Invoice>(), record))
        co_return false;
    m_writingLine = true;
    WriteResult written;
    try {
        QCoro::Task<WriteResult> writing = send();
        written = co_await writing;
    } catch (const std::exception &e) {
        // An exception becomes a result like any other, so the steps below judge it by its verdict
        // too.
        written = local_write::ofError(e, local_write::databaseWords);
    }
    if (!alive)
        co_return false;
    m_writingLine = false;
    if (written.done())
        co_return true;
    // A refusal leaves the invoice as shown.
    WriteResult shown = written;
    // The caller's own words are used only for a refusal that came without a message from the
    // server.
    if (written.verdict == WriteVerdict::refused && written.serverMessage.isEmpty() && !unexplained.isEmpty())
        shown.told = unexplained;
    outcome_unknown::tellNotDone(shown);
    // The store may have made the change: show the invoice as it has it now.
    if (written.verdict == WriteVerdict::unknown) {
        // Remembered before the reload, because the reload compares the stored lines with what is
        // remembered, and can let the change go only if it is already there.
        unknown_writes::remember(lineKind<Invoice>(), record, lineChangeName(invoiceId.value_or(0), record));
        QCoro::Task<> reload = reloadIfShown(invoiceId);
        co_await reload;
    }
    co_return false;
}

// The user may have stepped on during the write, and an invoice now on the card must not give way
// to the one that was changed.
template <class Invoice>
QCoro::Task<> InvoicesBrowserOf<Invoice>::reloadIfShown(std::optional<qint64> invoiceId)
{
    if (invoiceId && m_currentInvoice && m_currentInvoice->id == invoiceId) {
        QCoro::Task<> reload = loadInvoiceDetails(*invoiceId);
        co_await reload;
    }
}

// The index must lie within the rows read, not merely within the list's total; at() throws for one
// beyond them.
template <class Invoice>
InvoiceListRow InvoicesBrowserOf<Invoice>::listRow(int index) const
{
    const Invoice &invoice = m_filteredInvoices.at(std::size_t(index));
    return {invoice.id.value_or(0), partyOf(invoice), extraOf(invoice), invoice.createdAt,
            invoice.finalAmount.value_or(0), invoice.selectedPaymentMethod.value_or(QString()), paymentChoiceOf(invoice)};
}

// Nothing when no invoice is shown. Missing amounts become 0 and missing texts empty, so the card
// needs no checks of its own.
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
    card.paymentChoice = paymentChoiceOf(invoice);
    for (const auto &payment : invoice.payments)
        card.payments.push_back({payment.paidAmount.value_or(0), payment.paymentMethod.value_or(QString()),
                                 payment.paymentDate.value_or(QString())});
    card.totalAmount = invoice.totalAmount.value_or(0);
    card.taxAmount = invoice.taxAmount.value_or(0);
    card.discountAmount = invoice.discountAmount.value_or(0);
    card.finalAmount = invoice.finalAmount.value_or(0);
    return card;
}

// The members are defined in this .cpp, so each side has to be instantiated here; another invoice
// type without such a line would fail to link.
template class InvoicesBrowserOf<SalesInvoiceModel>;
template class InvoicesBrowserOf<PurchaseInvoiceModel>;
