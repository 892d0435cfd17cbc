/*
 * Runs the add and edit forms of customers and suppliers, with the side's field table deciding
 * which inputs exist and which rules check them. onInit turns the edited model into a record and
 * fills one text per column from it. A save goes from validate() to add() or change(), which write
 * through sendHeld() and the backend's store(), then leave the form for the list or the caller.
 * The form can be destroyed while a write is awaited, so what is needed later is copied or guarded
 * first.
 */
#include "controller/local_controller/local_party/party_form_controller.h"

#include "controller/local_controller/customers/local_view_customers_controller.h"
#include "platform/catalogue_window.h"
#include "controller/local_controller/suppliers/local_view_supplier_controller.h"
#include "core/class/local_write.h"
#include "core/class/unknown_writes.h"
#include "core/functions/built_in_text.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/form_store.h"
#include "core/functions/settings_options.h"
#include "core/functions/valid_input.h"
#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/local_party_data.h"
#include "platform/console.h"
#include "platform/registry.h"
#include "platform/translator.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTimer>
#include <QPointer>

#include <chrono>
#include <cstring>
#include <exception>

namespace {

// The two lengths and the kind go to validInput as they stand.
struct FieldRule {
    const char *kind;   // validInput kind ("" text)
    int shortest;
    int longest;
};

// The columns double as record keys and as keys of the JSON written, so renaming one changes both
// reading and saving. The order here becomes the order of the form's fields.
const std::vector<std::pair<const char *, const char *>> &customerFields()
{
    static const std::vector<std::pair<const char *, const char *>> fields{
        {"name", "70"},           {"phone", "71"},           {"email", "72"},       {"address", "73"},
        {"tax_number", "74"},     {"building_number", "1668"}, {"street_name", "1669"}, {"district", "1670"},
        {"city", "1671"},         {"postal_code", "1672"},   {"additional_number", "1694"}};
    return fields;
}

const std::vector<std::pair<const char *, const char *>> &supplierFields()
{
    static const std::vector<std::pair<const char *, const char *>> fields{
        {"name", "70"}, {"phone", "71"}, {"email", "72"}, {"address", "73"}, {"tax_number", "74"}};
    return fields;
}

// Nothing means the column goes unchecked. tax_number has no entry because check() sends it to
// validTaxNumber() before asking here.
std::optional<FieldRule> customerRule(const std::string &column)
{
    if (column == "name" || column == "address")
        return FieldRule{"", 1, 100};
    if (column == "phone")
        return FieldRule{"phone", 1, 50};
    if (column == "email")
        return FieldRule{"email", 1, 50};
    if (column == "building_number")
        return FieldRule{"number", 1, 10};
    if (column == "street_name" || column == "district" || column == "city")
        return FieldRule{"", 2, 50};
    if (column == "postal_code" || column == "additional_number")
        return FieldRule{"number", 2, 10};
    return std::nullopt;
}

// Unlike customerRule() this has an answer for every column: address falls through to the last
// line, free text of 1 to 50.
FieldRule supplierRule(const std::string &column)
{
    if (column == "name")
        return FieldRule{"", 1, 100};
    if (column == "phone")
        return FieldRule{"phone", 1, 50};
    if (column == "email")
        return FieldRule{"email", 1, 50};
    if (column == "tax_number")
        return FieldRule{"number", 1, 50};
    return FieldRule{"", 1, 50};
}

// Asked anew on each check, so a changed setting applies to a form already open. Without services
// the form counts as unlinked.
bool linkZatca()
{
    MyServices *services = MyServices::find();
    return services && settings_options::einvoicingLinked(services->store());
}

// A missing or null column gives an empty text. Strings are taken out directly because dump()
// would keep their quotes; a number such as 12 becomes "12".
QString textOf(const Json &record, const char *column)
{
    const auto it = record.find(column);
    if (it == record.end() || it->is_null())
        return {};
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    return QString::fromStdString(it->dump());
}

} // namespace

// The side is kept by reference and must outlive the form. Without a backend, the local one is
// built over the same side.
LocalPartyFormController::LocalPartyFormController(const PartySide &side, bool edit, QVariantMap arguments,
                                                   std::shared_ptr<PartyFormBackend> backend)
    : m_side(side), m_edit(edit), m_arguments(std::move(arguments)),
      m_backend(backend ? std::move(backend) : std::make_shared<LocalPartyFormBackend>(side))
{
}

bool LocalPartyFormController::fromInvoice() const
{
    // An edit form answers false whatever its arguments say, and a missing argument reads as
    // false.
    return !m_edit && m_arguments.value(QStringLiteral("fromInvoice")).toBool();
}

void LocalPartyFormController::onInit()
{
    // The record has to be filled before the fields are made, since their first texts come from
    // it. A model of the other side's type is ignored and leaves the record empty.
    if (m_edit) {
        const QVariant model = m_arguments.value(QString::fromLatin1(m_side.modelArgument));
        if (m_side.isCustomer() && model.canConvert<CustomersModel>())
            record = model.value<CustomersModel>().toJson();
        else if (!m_side.isCustomer() && model.canConvert<SupplierModel>())
            record = model.value<SupplierModel>().toJson();
    }
    for (const auto &[column, label] : m_side.isCustomer() ? customerFields() : supplierFields())
        fields.push_back({column, label, new TextController(textOf(record, column), this)});
    formKey = new FormKey(this);
    initializeFocusNodes();
    requestInitialFocus(focus1);
    // Comes last because the backend may count on the fields being there.
    m_backend->started(m_edit, record);
}

QString LocalPartyFormController::storedName() const
{
    return textOf(record, "name");
}

TextController *LocalPartyFormController::field(const char *column) const
{
    for (const PartyField &f : fields)
        if (std::strcmp(f.column, column) == 0)
            return f.text;
    return nullptr;
}

// Length is tested first, then the leading 3, then the digits, and the first failure gives the
// message. "30000000000000A" has 15 characters and starts with 3, so it fails only in the loop.
// That loop accepts 0 to 9 alone; digits of other scripts are refused.
std::optional<QString> LocalPartyFormController::validTaxNumber(const QString &text)
{
    const QString number = text.trimmed();
    if (number.size() != 15)
        return builtInText("يجب أن يكون الرقم الضريبي مكونًا من 15 رقمًا", "The VAT number must be 15 digits long");
    if (!number.startsWith(QLatin1Char('3')))
        return builtInText("يجب أن يبدأ الرقم الضريبي بالرقم 3", "The VAT number must start with 3");
    for (const QChar c : number)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return builtInText("الرقم الضريبي يجب أن يحتوي على أرقام فقط", "The VAT number must contain digits only");
    return std::nullopt;
}

// The name is checked alike for both sides, linked or not. For the other fields the link matters:
// a supplier's tax number "12345" is too short when linked, but unlinked it is held only to
// supplierRule()'s 1 to 50.
std::optional<QString> LocalPartyFormController::check(const char *column, const QString &text) const
{
    const std::string name(column);
    if (name == "name")
        return validName(text, 1, 100);
    if (m_side.isCustomer()) {
        // Unlinked, a mobile may be left out; one typed is still a phone number.
        if (!linkZatca())
            return name == "phone" && !text.isEmpty() ? validInput(text, 1, 50, QStringLiteral("phone")) : std::nullopt;
        if (name == "tax_number")
            return validTaxNumber(text);
        const std::optional<FieldRule> rule = customerRule(name);
        if (!rule)
            return std::nullopt;
        return validInput(text, rule->shortest, rule->longest, QString::fromLatin1(rule->kind));
    }
    // A supplier's VAT number is the same kind of number as a customer's, by the same
    // e-invoicing link.
    if (name == "tax_number" && linkZatca())
        return validTaxNumber(text);
    const FieldRule rule = supplierRule(name);
    return validInput(text, rule.shortest, rule.longest, QString::fromLatin1(rule.kind));
}

bool LocalPartyFormController::validate()
{
    // A form on screen validates itself, so its fields can show their messages. Otherwise check()
    // is asked field by field, where a returned message means failure, and the first one ends the
    // loop.
    if (formKey && formKey->hasState())
        return formKey->validate();
    for (const PartyField &f : fields)
        if (check(f.column, f.text->text()))
            return false;
    return true;
}

// Every column gets a key, and an empty field is written as an empty string rather than null.
Json LocalPartyFormController::values() const
{
    Json map = Json::object();
    for (const PartyField &f : fields)
        map[f.column] = f.text->text().toStdString();
    return map;
}

QCoro::Task<> LocalPartyFormController::save()
{
    if (m_edit)
        co_await change();
    else
        co_await add();
}

QCoro::Task<> LocalPartyFormBackend::reloadList()
{
    if (m_side.isCustomer())
        co_await Registry::instance().putNew<LocalViewCustomersControllerImp>()->getData();
    else
        co_await Registry::instance().putNew<LocalViewSupplierControllerImp>()->getData();
}

namespace {

// The saved record as the side's model, for the caller of an add form.
QVariant savedModel(const PartySide &side, Json row, qint64 id)
{
    // The typed values lack an id and a balance, so both are added before the model is built; a
    // new party starts at zero.
    row["id"] = id;
    row["balance"] = 0.0;
    if (side.isCustomer())
        return QVariant::fromValue(CustomersModel::fromJson(row));
    return QVariant::fromValue(SupplierModel::fromJson(row));
}

} // namespace

QCoro::Task<PartyStored> LocalPartyFormBackend::store(bool add, Json map, Json record)
{
    const PartySide &side = m_side;
    // Copied before the id is added, as savedModel() sets the id the store gave.
    const Json typed = map;
    if (!add)
        map["id"] = textOf(record, "id").toLongLong();
    // Written off the interface thread; the form comes back usable when nothing was written.
    auto writing = SqliteService::run([side = &side, add, map] {
        // Runs on another thread, so it works on its own copy of the values and a pointer to the
        // side, not on the form.
        return local_write::judge([&] { return add ? side->data()->addData(map) : side->data()->editData(map); });
    });
    const WriteResult written = co_await writing;
    // Only an add that was done carries a model; an edit or an unfinished write returns its result
    // alone.
    if (!written.done() || !add)
        co_return PartyStored{written, {}};
    co_return PartyStored{written, savedModel(side, typed, written.reply.value("id", qint64(0)))};
}

QCoro::Task<std::optional<PartyStored>> LocalPartyFormController::sendHeld(bool add)
{
    // The record as sent: an edit is of its own row.
    Json sent = values();
    // The id tells edits of two rows apart even when their typed values are equal.
    if (!add)
        sent["id"] = textOf(record, "id").toStdString();
    const QString kind = QString::fromLatin1(m_side.isCustomer() ? unknown_writes::kCustomer : unknown_writes::kSupplier);
    // Both field tables have a "name" column, which the unchecked field("name") relies on.
    QCoro::Task<std::optional<PartyStored>> writing =
        unknown_writes::send(this, kind, sent, field("name")->text(), [&] {
            // Loading starts only once this callback runs; add() and change() turn a second save
            // away while it lasts.
            statusRequest = StatusRequest::loading;
            update();
            return m_backend->store(add, values(), record);
        });
    std::optional<PartyStored> stored = co_await writing;
    // No result means nothing is in progress, so the form leaves the loading state and can be
    // saved again.
    if (!stored)
        statusRequest = StatusRequest::none;
    co_return stored;
}

QCoro::Task<> LocalPartyFormController::add()
{
    if (!validate() || statusRequest == StatusRequest::loading)
        co_return;
    // The side's address, the backend and later fromInvoice() are taken into locals because the
    // form may be gone after the pause below, while the reload still needs them.
    const PartySide *side = &m_side;
    QPointer<LocalPartyFormController> self(this);
    const std::shared_ptr<PartyFormBackend> backend = m_backend;
    QCoro::Task<std::optional<PartyStored>> writing = sendHeld(true);
    const std::optional<PartyStored> sent = co_await writing;
    if (!self || !sent || !form_store::accepted(*this, sent->written))
        co_return;
    const PartyStored &stored = *sent;
    const QVariant saved = stored.model;
    const bool answerCaller = fromInvoice();
    catalogue_window::showSuccessMessage(trKey("24"), trKey("25"));
    update();
    co_await QCoro::sleepFor(std::chrono::milliseconds(1000));
    catalogue_window::closeDialog();
    // A form opened from an invoice hands the saved party back and stops; no list is opened or
    // reloaded.
    if (answerCaller) {
        catalogue_window::closeWith(saved);
        co_return;
    }
    const PartySide &partySide = *side;
    // The order differs by side: customers are reloaded before their list opens, suppliers after.
    if (partySide.isCustomer()) {
        co_await backend->reloadList();
        catalogue_window::clearAllAndOpen(QString::fromLatin1(partySide.viewRoute));
    } else {
        catalogue_window::clearAllAndOpen(QString::fromLatin1(partySide.viewRoute));
        co_await backend->reloadList();
    }
}

bool LocalPartyFormController::sameAsRecord() const
{
    // Texts are compared exactly, so one added space counts as a change, while a null column
    // equals an empty field. The backend can still report a difference outside the fields.
    for (const PartyField &f : fields)
        if (f.text->text() != textOf(record, f.column))
            return false;
    return m_backend->keepsRecord(record);
}

QCoro::Task<> LocalPartyFormController::change()
{
    if (!validate() || statusRequest == StatusRequest::loading)
        co_return;
    const PartySide &partySide = m_side;
    // Nothing is written for an unchanged record; the list replaces the form and a warning says
    // so. Validation comes first, so an unchanged record that breaks a rule stays on the form.
    if (sameAsRecord()) {
        catalogue_window::replace(QString::fromLatin1(partySide.viewRoute));
        CustomDefaultDialogs::warning(trKey("24"), trKey("35"));
        co_return;
    }
    // Once the list opens the form may be destroyed, so the reload goes through this copy of the
    // backend.
    QPointer<LocalPartyFormController> self(this);
    const std::shared_ptr<PartyFormBackend> backend = m_backend;
    QCoro::Task<std::optional<PartyStored>> writing = sendHeld(false);
    const std::optional<PartyStored> sent = co_await writing;
    if (!self || !sent || !form_store::accepted(*this, sent->written))
        co_return;
    catalogue_window::clearAllAndOpen(QString::fromLatin1(partySide.viewRoute));
    co_await backend->reloadList();
    CustomDefaultDialogs::success(trKey("24"), trKey("25"));
}
