#include "screen/local_screen/parties/local_party_forms.h"

#include "controller/local_controller/local_party/party_form_controllers.h"
#include "platform/translator.h"
#include "widget/general/branch_selector_widget.h"
#include "widget/general/text_field_form.h"
#include "widget/general/ui_texts.h"
#include "widget/items/qt_catalogue_window.h"
#include "widget/general/form_page.h"

#include <QVBoxLayout>

#include <cstring>

namespace {

// The rows of the form, by column; a row holds one or two fields.
const std::vector<std::vector<const char *>> &rowsOf(bool customers)
{
    static const std::vector<std::vector<const char *>> customerRows{
        {"name"}, {"phone", "email"}, {"address"}, {"tax_number"}, {"building_number", "street_name"},
        {"district", "city"}, {"postal_code", "additional_number"}};
    static const std::vector<std::vector<const char *>> supplierRows{
        {"name"}, {"phone", "email"}, {"address"}, {"tax_number"}};
    return customers ? customerRows : supplierRows;
}

QString iconOf(const char *column)
{
    const std::string c(column);
    if (c == "name")
        return QStringLiteral("person");
    if (c == "phone")
        return QStringLiteral("phone");
    if (c == "email")
        return QStringLiteral("email");
    if (c == "tax_number" || c == "building_number" || c == "postal_code" || c == "additional_number")
        return QStringLiteral("number");
    return QStringLiteral("location");
}

} // namespace

void LocalPartyFormPage::build(LocalPartyFormController *c, TextFieldForm makeForm)
{
    QtCatalogueWindow::ensureInstalled();
    m_controller = c;
    const PartySide &side = c->side();
    // The focus chain follows the fields in form order; the last one submits.
    int order = 0;
    std::vector<std::vector<FormFieldSetup>> setups;
    const auto &layout = rowsOf(side.isCustomer());
    int total = 0;
    for (const auto &row : layout)
        total += int(row.size());
    for (const auto &row : layout) {
        std::vector<FormFieldSetup> cells;
        for (const char *column : row) {
            ++order;
            const PartyField *field = nullptr;
            for (const PartyField &f : c->fields)
                if (std::strcmp(f.column, column) == 0)
                    field = &f;
            if (!field)
                continue;
            const std::string name(column);
            TextValidator valid = [c, name](const QString &text) { return c->check(name.c_str(), text); };
            cells.push_back(LocalCustomFormFieldBuilder::textField(field->text, c->focusNode(order),
                                                                   QString::fromLatin1(field->labelKey), iconOf(column),
                                                                   QString::fromLatin1(field->labelKey), valid, 1,
                                                                   order < total ? c->focusNode(order + 1) : nullptr));
        }
        setups.push_back(std::move(cells));
    }
    const QString button = QString::fromLatin1(c->isEdit() ? "32" : "30");
    const QString title = QString::fromLatin1(c->isEdit() ? side.editKey : side.addKey);
    // An edit form with branches (Online) lets an administrator move the party to another
    // branch; others see nothing.
    QWidget *extra = nullptr;
    if (BranchesMixinBase *branches = c->branchState(); branches && c->isEdit())
        extra = new BranchSelectorWidget(
            *branches, *c, [branches] { return branches->selectedBranchId; },
            [branches](const std::optional<QString> &id) { branches->onBranchChanged(id); }, trKey("95"));
    m_form = makeForm(button, c->formKey, setups, [c] { c->save(); }, title, c->statusRequest, extra,
                           c->isEdit());
    // The party as it is listed, whatever the name field holds by now.
    if (c->isEdit())
        m_form->setConfirmQuestion([c] { return ui_texts::saveChangesQuestion(c->storedName()); });
    form_page::fill(this, m_form, c);
}

LocalCustomersAdd::LocalCustomersAdd(const QVariantMap &arguments, QWidget *parent) : LocalPartyFormPage(parent)
{
    build(bindController(std::make_unique<LocalAddCustomersControllerImp>(arguments)), &text_field_form::local);
}

LocalCustomersEdit::LocalCustomersEdit(const QVariantMap &arguments, QWidget *parent) : LocalPartyFormPage(parent)
{
    build(bindController(std::make_unique<LocalEditCustomersControllerImp>(arguments)), &text_field_form::local);
}

LocalSupplierAdd::LocalSupplierAdd(const QVariantMap &arguments, QWidget *parent) : LocalPartyFormPage(parent)
{
    build(bindController(std::make_unique<LocalAddSupplierControllerImp>(arguments)), &text_field_form::local);
}

LocalSupplierEdit::LocalSupplierEdit(const QVariantMap &arguments, QWidget *parent) : LocalPartyFormPage(parent)
{
    build(bindController(std::make_unique<LocalEditSupplierControllerImp>(arguments)), &text_field_form::local);
}
