#pragma once

#include "controller/focus_node_mixin.h"
#include "controller/form_controls.h"
#include "controller/local_controller/local_party/party_side.h"
#include "core/class/status_request.h"
#include "core/class/write_result.h"
#include "platform/controller.h"
#include "platform/json.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <vector>

// One field of a party form: the column it writes, its label key and its text.
struct PartyField {
    const char *column;
    const char *labelKey;
    TextController *text = nullptr;
};

class BranchesMixinBase;

// What became of a party form's write, as the form reacts to it.
struct PartyStored {
    WriteResult written;
    QVariant model;   // the saved record, for an add's caller
};

// Where a party form writes: the shop's database (Local) or the business server (Online).
// The fields, their checks and what the form does after a save are the same for both.
class PartyFormBackend {
public:
    virtual ~PartyFormBackend() = default;

    // The branch state of a form that writes a branch; none for the shop's database.
    virtual BranchesMixinBase *branchState() const { return nullptr; }
    // Once the fields are made, with the edited record (empty for an add form).
    virtual void started(bool edit, const Json &record) {}
    // Writes the values: a new record, or the edit of `record`.
    virtual QCoro::Task<PartyStored> store(bool add, Json values, Json record) = 0;
    // The open list's controller reloads.
    virtual QCoro::Task<> reloadList() = 0;
    // Besides the fields, the record would be written as it is stored.
    virtual bool keepsRecord(const Json &record) const { return true; }
};

// The shop's database, written off the interface thread.
class LocalPartyFormBackend : public PartyFormBackend {
public:
    explicit LocalPartyFormBackend(const PartySide &side) : m_side(side) {}
    QCoro::Task<PartyStored> store(bool add, Json values, Json record) override;
    QCoro::Task<> reloadList() override;

private:
    const PartySide &m_side;
};

// The add and edit forms of customers and suppliers, in both modes. Fields are written
// exactly as typed; the balance is never part of a form.
class LocalPartyFormController : public FocusNodeMixin<Controller> {
    Q_OBJECT
public:
    // `arguments`: {"fromInvoice": true} for an add form opened to answer a sale or a
    // purchase; the model under the side's argument key for an edit form. Without a
    // backend, the shop's database.
    LocalPartyFormController(const PartySide &side, bool edit, QVariantMap arguments,
                             std::shared_ptr<PartyFormBackend> backend = nullptr);

    PartyFormBackend &backend() const { return *m_backend; }
    BranchesMixinBase *branchState() const { return m_backend->branchState(); }

    void onInit() override;

    const PartySide &side() const { return m_side; }
    bool isEdit() const { return m_edit; }
    bool fromInvoice() const;

    // In the order of the form (and of the focus chain).
    std::vector<PartyField> fields;
    FormKey *formKey = nullptr;
    StatusRequest statusRequest = StatusRequest::none;
    // The stored record of an edit form, by column.
    Json record;
    // Its name as stored; empty for an add form.
    QString storedName() const;

    TextController *field(const char *column) const;
    // The message for a field's text, or nothing when it passes. Customers check only the
    // name and a typed mobile while "link_zatca" is off.
    std::optional<QString> check(const char *column, const QString &text) const;
    // Every field checked, as the form on screen shows them (without one, by check()).
    bool validate();

    // Saves (add or edit, by the form); the outcome follows the party screens' rules.
    QCoro::Task<> save();

    // The customer tax-number rule (spaces around the text ignored).
    static std::optional<QString> validTaxNumber(const QString &text);

protected:
    void setBackend(std::shared_ptr<PartyFormBackend> backend) { m_backend = std::move(backend); }

private:
    QCoro::Task<> add();
    QCoro::Task<> change();
    // The record sent, unless it is held; held itself when its outcome is unknown.
    QCoro::Task<std::optional<PartyStored>> sendHeld(bool add);
    Json values() const;
    // Nothing to save: every field as the edited record has it, and the record as stored.
    bool sameAsRecord() const;

    const PartySide &m_side;
    bool m_edit;
    QVariantMap m_arguments;
    std::shared_ptr<PartyFormBackend> m_backend;
};
