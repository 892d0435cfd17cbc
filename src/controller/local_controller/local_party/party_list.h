#pragma once

#include "platform/catalogue_window.h"
#include "controller/local_controller/local_party/party_list_backend.h"
#include "controller/local_controller/local_party/party_list_print.h"
#include "controller/local_controller/local_party/party_side.h"
#include "core/class/status_request.h"
#include "core/class/unknown_writes.h"
#include "core/functions/built_in_text.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/outcome_unknown.h"
#include "data/model/customers_model.h"
#include "data/model/supplier_model.h"
#include "platform/console.h"
#include "platform/controller.h"
#include "platform/translator.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <cmath>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

class BranchesMixinBase;
class PartyPaymentBackend;
class PartyPaymentController;

// One row of a party list as the screens draw it.
struct PartyRow {
    QString id;
    QString name;
    QString phone;
    QString taxNumber;
    double balance = 0;
    QString branch;   // the branch's name, on lists that show it
};

// The list screens of customers and suppliers, in both modes: a page of parties read from
// the list's backend, narrowed by name, branch and balance, with delete, payments and the
// printout.
class LocalPartyListController : public Controller {
    Q_OBJECT
public:
    explicit LocalPartyListController(std::shared_ptr<PartyListBackend> backend = nullptr) : m_backend(std::move(backend)) {}

    static constexpr int kPageSize = 100;

    virtual const PartySide &side() const = 0;
    PartyListBackend &backend() const { return *m_backend; }
    // The branch state behind the branch filter; none where the list has no branches.
    BranchesMixinBase *branchState() const { return m_backend->branchState(); }

    // Reads the first page with the filters as they stand.
    virtual QCoro::Task<void> getData() = 0;
    virtual void search(const QString &text) = 0;
    virtual void applyNameFilter(const QString &text) = 0;
    virtual void applyBalanceFilter(const QString &value) = 0;
    virtual void applyBranchFilter(const QString &branchId) = 0;
    virtual void clearFilters() = 0;
    virtual QCoro::Task<void> showMore() = 0;
    // Deletes the party, once the store did it; answers whether it did. A party the store
    // keeps stays, with the reason shown.
    virtual QCoro::Task<bool> deleteParty(QString id) = 0;
    // Reads the party's open credit invoices: none shows the warning, otherwise
    // paymentReady hands the screen the dialog's state.
    QCoro::Task<void> openPayment(QString id, QString name);
    // Where the payment dialog reads and writes; nothing for the shop's own database.
    std::shared_ptr<PartyPaymentBackend> paymentBackend() const { return m_backend->payments(); }

    // What the shared list screen reads and does, whatever the party's record type.
    virtual std::vector<PartyRow> rows() const = 0;
    virtual bool hasMoreRows() const = 0;
    // The branch column, for a user who may see every branch.
    bool showsBranch() const { return m_backend->showsBranch(); }
    virtual void goToAddParty() = 0;
    virtual void goToEditParty(const QString &id) = 0;
    virtual QCoro::Task<void> print() = 0;
    // The parties shown, as the picker of a sale or a purchase takes them; none on a list
    // of the other side.
    virtual std::vector<CustomersModel> shownCustomers() const { return {}; }
    virtual std::vector<SupplierModel> shownSuppliers() const { return {}; }

    StatusRequest statusRequest = StatusRequest::none;
    QString nameFilter;
    QString balanceFilter = QStringLiteral("all");
    QString branchFilter = QStringLiteral("all");
    qint64 matchCount = 0;   // parties matching the filters in all
    bool isPrinting = false;

Q_SIGNALS:
    void paymentReady(PartyPaymentController *payment);

protected:
    void setBackend(std::shared_ptr<PartyListBackend> backend) { m_backend = std::move(backend); }
    std::shared_ptr<PartyListBackend> m_backend;
};

// The shared body of both list controllers, over the party's record type.
template <class Base, class Model>
class PartyListMixin : public Base {
public:
    using Base::Base;

    std::vector<Model> loaded;   // pages read so far, in id order (or the whole list)
    std::vector<Model> shown;    // what the table and the pickers show

    bool hasMore() const { return qint64(loaded.size()) < this->matchCount && m_searchText.isEmpty(); }

    void onInit() override
    {
        this->backend().whenReady([this] { getData(); });
    }

    QCoro::Task<void> getData() override
    {
        const int generation = ++m_generation;
        ++m_searchGeneration;
        const std::shared_ptr<PartyListBackend> store = this->m_backend;
        if (!store->mayList()) {
            // Nothing is asked for, and the user is told why.
            loaded.clear();
            shown.clear();
            this->statusRequest = StatusRequest::failure;
            this->update();
            store->tellRefusal();
            co_return;
        }
        // Reloads under a filter being typed keep the table (and the field) usable; a list
        // read whole shows it is reading.
        if (this->statusRequest != StatusRequest::success || !store->pagesInStore()) {
            this->statusRequest = StatusRequest::loading;
            this->update();
        }
        QPointer<Base> self(this);
        auto reading = store->load(currentQuery(0), true);
        const PartyListAnswer answer = co_await reading;
        if (!self || generation != m_generation)
            co_return;
        if (answer.status != StatusRequest::success) {
            this->statusRequest = answer.status;
            loaded.clear();
            shown.clear();
            this->update();
            co_return;
        }
        // The user sees here whether a record of unknown outcome was stored. A row left out
        // may have been that one.
        loaded = models(answer.rows);
        if (answer.whole && loaded.size() == answer.rows.size())
            m_heldRead.read(loaded, [](const Model &row) { return row.name.value_or(QString()); });
        this->matchCount = answer.count;
        m_searchText.clear();
        shown = loaded;
        this->statusRequest = StatusRequest::success;
        this->update();
    }

    QCoro::Task<void> showMore() override
    {
        if (!hasMore())
            co_return;
        const int generation = m_generation;
        const std::shared_ptr<PartyListBackend> store = this->m_backend;
        QPointer<Base> self(this);
        auto reading = store->load(currentQuery(int(loaded.size())), false);
        const PartyListAnswer answer = co_await reading;
        if (!self || generation != m_generation || answer.status != StatusRequest::success)
            co_return;
        for (Model &m : models(answer.rows))
            loaded.push_back(std::move(m));
        shown = loaded;
        this->update();
    }

    void applyNameFilter(const QString &text) override
    {
        this->nameFilter = text;
        refilter();
    }

    void applyBalanceFilter(const QString &value) override
    {
        this->balanceFilter = value;
        refilter();
    }

    void applyBranchFilter(const QString &branchId) override
    {
        this->branchFilter = branchId.isEmpty() ? QStringLiteral("all") : branchId;
        refilter();
    }

    void clearFilters() override
    {
        this->nameFilter.clear();
        this->balanceFilter = QStringLiteral("all");
        this->branchFilter = QStringLiteral("all");
        refilter();
    }

    // By name or id, ignoring case. The rows already read answer at once; when the store
    // holds more parties than were read, its match follows.
    void search(const QString &text) override
    {
        m_searchText = text;
        ++m_searchGeneration;
        if (text.isEmpty()) {
            shown = loaded;
            this->update();
            return;
        }
        const QString wanted = text.toLower();
        shown.clear();
        for (const Model &m : loaded)
            if (m.name.value_or(QString()).toLower().contains(wanted) || m.id.value_or(QString()).toLower().contains(wanted))
                shown.push_back(m);
        this->update();
        if (!this->backend().pagesInStore() || qint64(loaded.size()) >= this->matchCount)
            return;
        searchStore(text);
    }

    QCoro::Task<bool> deleteParty(QString id) override
    {
        const std::shared_ptr<PartyListBackend> store = this->m_backend;
        QPointer<Base> self(this);
        auto removing = store->remove(id);
        const WriteResult answer = co_await removing;
        if (!answer.done()) {
            // The row stays until the store says it is gone.
            outcome_unknown::tellNotDone(answer);
            co_return false;
        }
        CustomDefaultDialogs::success(trKey("24"), trKey("25"));
        if (self) {
            std::erase_if(loaded, [&](const Model &m) { return m.id.value_or(QString()) == id; });
            std::erase_if(shown, [&](const Model &m) { return m.id.value_or(QString()) == id; });
            // A list held whole counts what it holds.
            this->matchCount = store->pagesInStore() ? this->matchCount - 1 : qint64(loaded.size());
            this->update();
        }
        co_return true;
    }

    std::vector<PartyRow> rows() const override
    {
        const bool branch = this->showsBranch();
        std::vector<PartyRow> out;
        out.reserve(shown.size());
        for (const Model &m : shown)
            out.push_back({m.id.value_or(QString()), m.name.value_or(QString()), m.phone.value_or(QString()),
                           m.taxNumber.value_or(QString()), balanceOf(m),
                           branch ? this->backend().branchName(m.branchId.value_or(QString())) : QString()});
        return out;
    }
    bool hasMoreRows() const override { return hasMore(); }
    void goToAddParty() override { goToAdd(); }
    void goToEditParty(const QString &id) override
    {
        for (const Model &m : shown)
            if (m.id.value_or(QString()) == id)
                return goToEdit(m);
    }
    QCoro::Task<void> print() override
    {
        if (this->isPrinting)
            co_return;
        const std::shared_ptr<PartyListBackend> store = this->m_backend;
        QPointer<Base> self(this);
        this->isPrinting = true;
        this->update();
        std::vector<party_list_print::PartyLine> lines;
        for (const PartyRow &row : rows())
            lines.push_back({row.id, row.name, row.phone, row.taxNumber, row.balance});
        QCoro::Task<void> printing = store->print(currentQuery(0), std::move(lines));
        co_await printing;
        if (self) {
            this->isPrinting = false;
            this->update();
        }
    }
    std::vector<CustomersModel> shownCustomers() const override
    {
        if constexpr (std::is_same_v<Model, CustomersModel>)
            return shown;
        else
            return {};
    }
    std::vector<SupplierModel> shownSuppliers() const override
    {
        if constexpr (std::is_same_v<Model, SupplierModel>)
            return shown;
        else
            return {};
    }

    void goToAdd() { catalogue_window::push(QString::fromLatin1(this->side().addRoute)); }
    void goToEdit(const Model &model)
    {
        catalogue_window::push(QString::fromLatin1(this->side().editRoute),
                               QVariantMap{{QString::fromLatin1(this->side().modelArgument), QVariant::fromValue(model)}});
    }

    // The filters as the printout and the pages read them.
    PartyQuery currentQuery(int offset) const
    {
        PartyQuery q;
        q.text = this->nameFilter;
        q.balance = this->balanceFilter;
        q.limit = LocalPartyListController::kPageSize;
        q.offset = offset;
        return q;
    }

private:
    static std::vector<Model> models(const SqlRows &rows)
    {
        std::vector<Model> out;
        out.reserve(rows.size());
        for (const SqlRow &row : rows) {
            try {
                out.push_back(Model::fromJson(row));
            } catch (const std::exception &e) {
                console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
            }
        }
        return out;
    }

    // A list narrowed here judges and shows the balance in cents.
    double balanceOf(const Model &m) const
    {
        const double balance = party_balance::of(m.balance.value_or(QString()));
        return this->backend().pagesInStore() ? balance : std::round(balance * 100) / 100;
    }

    // The store narrows a list it pages; a list held whole is narrowed here.
    void refilter()
    {
        if (this->backend().pagesInStore()) {
            getData();
            return;
        }
        const QString name = this->nameFilter.toLower();
        const QString &balanceFilter = this->balanceFilter;
        shown.clear();
        for (const Model &m : loaded) {
            if (!name.isEmpty() && !m.name.value_or(QString()).toLower().contains(name))
                continue;
            if (this->branchFilter != QLatin1String("all") && m.branchId.value_or(QString()) != this->branchFilter)
                continue;
            const double balance = balanceOf(m);
            if (balanceFilter == QLatin1String("positive") && !(balance > 0))
                continue;
            if (balanceFilter == QLatin1String("negative") && !(balance < 0))
                continue;
            if (balanceFilter == QLatin1String("zero") && balance != 0)
                continue;
            shown.push_back(m);
        }
        this->matchCount = qint64(shown.size());
        this->update();
    }

    QCoro::Task<void> searchStore(QString text)
    {
        const int generation = m_searchGeneration;
        PartyQuery query;
        query.text = text;
        query.matchId = true;
        query.limit = LocalPartyListController::kPageSize;
        const std::shared_ptr<PartyListBackend> store = this->m_backend;
        QPointer<Base> self(this);
        auto reading = store->load(query, false);
        const PartyListAnswer answer = co_await reading;
        // A later search, load or cleared search makes this answer stale.
        if (!self || generation != m_searchGeneration || answer.status != StatusRequest::success)
            co_return;
        shown = models(answer.rows);
        this->update();
    }

    int m_generation = 0;         // loads
    int m_searchGeneration = 0;   // searches
    QString m_searchText;
    unknown_writes::ListRead m_heldRead{{QString::fromLatin1(
        std::is_same_v<Model, CustomersModel> ? unknown_writes::kCustomer : unknown_writes::kSupplier)}};
};
