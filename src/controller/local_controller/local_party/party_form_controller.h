#pragma once

#include "controller/focus_node_mixin.h"
#include "controller/form_controls.h"
#include "controller/local_controller/local_party/party_side.h"
#include "core/class/status_request.h"
#include "platform/controller.h"
#include "platform/json.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>
#include <vector>

// One field of a party form: the column it writes, its label key and its text.
struct PartyField {
    const char *column;
    const char *labelKey;
    TextController *text = nullptr;
};

// The add and edit forms of customers and suppliers. Fields are written exactly as
// typed; the balance is never part of a form.
class LocalPartyFormController : public FocusNodeMixin<Controller> {
    Q_OBJECT
public:
    // `arguments`: {"fromInvoice": true} for an add form opened to answer a sale or a
    // purchase; the model under the side's argument key for an edit form.
    LocalPartyFormController(const PartySide &side, bool edit, QVariantMap arguments);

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

    TextController *field(const char *column) const;
    // The message for a field's text, or nothing when it passes. Customers check only the
    // name while "link_zatca" is off.
    std::optional<QString> check(const char *column, const QString &text) const;
    // Every field checked, as the form on screen shows them (without one, by check()).
    bool validate();

    // Saves (add or edit, by the form); the outcome follows the party screens' rules.
    QCoro::Task<> save();

    // The customer tax-number rule (spaces around the text ignored).
    static std::optional<QString> validTaxNumber(const QString &text);

protected:
    // What became of a write, as the form reacts to it.
    struct Stored {
        bool done = false;
        StatusRequest status = StatusRequest::none;  // the form's state when not done
        QString told;                                // the error shown, empty for none
        QVariant model;                              // the saved record, for an add's caller
    };
    // Writes the values: a new record, or the edit of `record`.
    virtual QCoro::Task<Stored> store(bool add, Json values);
    // The open list's controller reloads.
    virtual QCoro::Task<> reloadList();
    // Nothing to save: every field as the edited record has it.
    virtual bool sameAsRecord() const;

private:
    QCoro::Task<> add();
    QCoro::Task<> change();
    Json values() const;
    // The saved record as the side's model, for the caller of an add form.
    QVariant savedModel(qint64 id) const;

    const PartySide &m_side;
    bool m_edit;
    QVariantMap m_arguments;
};
