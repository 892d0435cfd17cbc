#pragma once

#include "platform/catalogue_window.h"
#include "controller/local_controller/local_party/party_list_print.h"
#include "controller/local_controller/local_party/party_side.h"
#include "core/class/status_request.h"
#include "core/functions/built_in_text.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/local_party_data.h"
#include "data/model/customers_model.h"
#include "data/model/supplier_model.h"
#include "platform/console.h"
#include "platform/controller.h"
#include "platform/translator.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <exception>
#include <memory>
#include <optional>
#include <vector>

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

// The list screens of customers and suppliers: a page of parties read off the interface
// thread, narrowed by name and balance, with delete, payments and the printout.
class LocalPartyListController : public Controller {
    Q_OBJECT
public:
    using Controller::Controller;

    static constexpr int kPageSize = 100;

    virtual const PartySide &side() const = 0;
    // Reads the first page with the filters as they stand.
    virtual QCoro::Task<void> getData() = 0;
    virtual void search(const QString &text) = 0;
    virtual void applyNameFilter(const QString &text) = 0;
    virtual void applyBalanceFilter(const QString &value) = 0;
    virtual void clearFilters() = 0;
    virtual QCoro::Task<void> showMore() = 0;
    // Deletes the party, once the database did it; answers whether it did. A party with a
    // balance or invoices is kept, with the reason shown.
    virtual QCoro::Task<bool> deleteParty(QString id) = 0;
    // Reads the party's open credit invoices: none shows the warning, otherwise
    // paymentReady hands the screen the dialog's state.
    QCoro::Task<void> openPayment(QString id, QString name);
    // Where the payment dialog reads and writes; nothing for the shop's own database.
    virtual std::shared_ptr<PartyPaymentBackend> paymentBackend() const { return nullptr; }

    // What the shared list screen reads and does, whatever the party's record type.
    virtual std::vector<PartyRow> rows() const = 0;
    virtual bool hasMoreRows() const = 0;
    // The branch column, for a user who may see every branch.
    virtual bool showsBranch() const { return false; }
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
    qint64 matchCount = 0;   // parties matching the filters in all

Q_SIGNALS:
    void paymentReady(PartyPaymentController *payment);
};

// The shared body of both list controllers, over the party's record type.
template <class Base, class Model>
class PartyListMixin : public Base {
public:
    using Base::Base;

    std::vector<Model> loaded;   // pages read so far, in id order
    std::vector<Model> shown;    // what the table and the pickers show

    bool hasMore() const { return qint64(loaded.size()) < this->matchCount && m_searchText.isEmpty(); }

    void onInit() override { getData(); }

    QCoro::Task<void> getData() override
    {
        const int generation = ++m_generation;
        ++m_searchGeneration;
        // Reloads under a filter being typed keep the table (and the field) usable.
        if (this->statusRequest != StatusRequest::success) {
            this->statusRequest = StatusRequest::loading;
            this->update();
        }
        const PartyQuery query = currentQuery(0);
        const PartySide *side = &this->side();
        auto reading = SqliteService::run([query, side]() -> std::optional<std::pair<SqlRows, qint64>> {
            try {
                auto data = side->data();
                return std::make_pair(data->getPage(query), data->countOf(query));
            } catch (const std::exception &e) {
                console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
                return std::nullopt;
            }
        });
        QPointer<Base> self(this);
        auto rows = co_await reading;
        if (!self || generation != m_generation)
            co_return;
        if (!rows) {
            this->statusRequest = StatusRequest::serverFailure;
            loaded.clear();
            shown.clear();
            this->update();
            co_return;
        }
        loaded = models(rows->first);
        this->matchCount = rows->second;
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
        const PartyQuery query = currentQuery(int(loaded.size()));
        const PartySide *side = &this->side();
        auto reading = SqliteService::run([query, side]() -> std::optional<SqlRows> {
            try {
                return side->data()->getPage(query);
            } catch (const std::exception &e) {
                console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
                return std::nullopt;
            }
        });
        QPointer<Base> self(this);
        auto rows = co_await reading;
        if (!self || generation != m_generation || !rows)
            co_return;
        for (Model &m : models(*rows))
            loaded.push_back(std::move(m));
        shown = loaded;
        this->update();
    }

    void applyNameFilter(const QString &text) override
    {
        this->nameFilter = text;
        getData();
    }

    void applyBalanceFilter(const QString &value) override
    {
        this->balanceFilter = value;
        getData();
    }

    void clearFilters() override
    {
        this->nameFilter.clear();
        this->balanceFilter = QStringLiteral("all");
        getData();
    }

    // By name or id, ignoring case. The rows already read answer at once; when more
    // parties exist than were read, the database's match follows.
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
            if (m.name.value_or(QString()).toLower().contains(wanted) || m.id.value_or(QString()).contains(wanted))
                shown.push_back(m);
        this->update();
        if (qint64(loaded.size()) >= this->matchCount)
            return;
        searchDatabase(text);
    }

    QCoro::Task<bool> deleteParty(QString id) override
    {
        const PartySide *side = &this->side();
        auto deleting = SqliteService::run([side, id]() -> std::optional<PartyDelete> {
            try {
                return side->data()->deleteParty(id.toLongLong());
            } catch (const std::exception &e) {
                console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
                return std::nullopt;
            }
        });
        QPointer<Base> self(this);
        const std::optional<PartyDelete> answer = co_await deleting;
        if (!answer || *answer == PartyDelete::NotFound) {
            CustomDefaultDialogs::error(trKey("105"), trKey("8"));
            co_return false;
        }
        if (*answer == PartyDelete::InUse) {
            CustomDefaultDialogs::error(
                trKey("105"), builtInText("لا يمكن الحذف: له رصيد أو فواتير مسجلة", "Cannot delete: it has a balance or invoices"));
            co_return false;
        }
        CustomDefaultDialogs::success(trKey("24"), trKey("25"));
        if (self) {
            std::erase_if(loaded, [&](const Model &m) { return m.id.value_or(QString()) == id; });
            std::erase_if(shown, [&](const Model &m) { return m.id.value_or(QString()) == id; });
            --this->matchCount;
            this->update();
        }
        co_return true;
    }

    std::vector<PartyRow> rows() const override
    {
        std::vector<PartyRow> out;
        out.reserve(shown.size());
        for (const Model &m : shown)
            out.push_back({m.id.value_or(QString()), m.name.value_or(QString()), m.phone.value_or(QString()),
                           m.taxNumber.value_or(QString()), party_balance::of(m.balance.value_or(QString()))});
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
        const PartyQuery query = currentQuery(0);
        QCoro::Task<void> printing = party_list_print::print(this->side(), query);
        co_await printing;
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

    QCoro::Task<void> searchDatabase(QString text)
    {
        const int generation = m_searchGeneration;
        PartyQuery query;
        query.text = text;
        query.matchId = true;
        query.limit = LocalPartyListController::kPageSize;
        const PartySide *side = &this->side();
        auto reading = SqliteService::run([query, side]() -> std::optional<SqlRows> {
            try {
                return side->data()->getPage(query);
            } catch (const std::exception &e) {
                console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
                return std::nullopt;
            }
        });
        QPointer<Base> self(this);
        auto rows = co_await reading;
        // A later search, load or cleared search makes this answer stale.
        if (!self || generation != m_searchGeneration || !rows)
            co_return;
        shown = models(*rows);
        this->update();
    }

    int m_generation = 0;         // loads
    int m_searchGeneration = 0;   // searches
    QString m_searchText;
};
