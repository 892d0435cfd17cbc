/*
 * Builds the page that adds or edits an employee, for the station's register or the server's. The
 * mode and the type tags decide which controller is bound, and a maker function decides which
 * frame the shared rows go into. Input flows from the widgets into the controller, and its updated
 * signal brings refresh, which fills the choices, dates, allowances, salary summary and photo from
 * it. build relies on an order: controller first, then the cells and extra sections that set the
 * member pointers, and refresh last, because it uses those pointers.
 */
#include "screen/local_screen/local_employees/local_employees_form.h"
#include "core/functions/money.h"
#include "widget/general/icon_text_button.h"
#include "platform/number_text.h"

#include "controller/local_controller/local_employees_controller/local_employees_form_controller.h"
#include "widget/general/custom_online_form_screen.h"
#include "widget/general/branch_selector_widget.h"
#include "controller/local_controller/local_employees_controller/local_employees_view_controller.h"
#include "controller/online_controller/online_employees_controller/online_employees_add_controller.h"
#include "controller/online_controller/online_employees_controller/online_employeese_edit_controller.h"
#include "core/functions/built_in_text.h"
#include "core/functions/translate_database.h"
#include "core/functions/valid_input.h"
#include "dynamic_currency_image/ui/dynamic_currency_image.h"
#include "platform/clock.h"
#include "platform/translator.h"
#include "platform/ui/follow_language.h"
#include "screen/local_screen/local_employees/payroll_parts.h"
#include "screen/online_screen/online_employees/online_employees_screens.h"
#include "widget/general/custom_local_form_screen.h"
#include "widget/general/form_cells.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_staff.h"
#include "widget/items/qt_catalogue_window.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using B = LocalCustomFormFieldBuilder;

// Binds the limits and the kind into a validator for one field. The kind is copied into a QString,
// so the lambda does not depend on the caller's pointer; left out, it is passed on as empty text.
TextValidator rule(int min, int max, const char *kind = "")
{
    const QString k = QString::fromLatin1(kind);
    return [min, max, k](const QString &text) { return validInput(text, min, max, k); };
}

// Gives text just for a value stored as a string: a missing key, a null and a number such as 7
// each give an empty string. Ids read with it must therefore be stored as text to match.
QString jsonText(const Json &map, const char *key)
{
    const auto it = map.find(key);
    return it != map.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// A built-in department, position or allowance in the screen's language; the record keeps its id.
QString shownPair(const Json &entry)
{
    // The two std::string objects are kept in variables because c_str() points into them and must
    // stay valid through the call below. An entry without an English name passes its Arabic one
    // for both languages.
    const std::string ar = jsonText(entry, "name_ar").toStdString(), en = jsonText(entry, "name_en").toStdString();
    return builtInText(ar.c_str(), en.empty() ? ar.c_str() : en.c_str());
}

// The calendar in a small dialog: from `first` to today.
std::optional<QDate> pickDate(QWidget *parent, const std::optional<QDate> &initial, const QDate &first)
{
    // Today comes from the application's Clock and not from QDate. It is both the latest day
    // allowed and the day offered when there is no earlier choice.
    const QDate today = Clock::current().now().date();
    return pickDateInDialog(parent ? parent->window() : nullptr, trKey("1314"), first, today, initial.value_or(today));
}

// Has the same signature as onlineForm, so the constructors can pass either one as the frame
// maker.
FormScreenBase *localForm(const QString &button, FormKey *formKey, const QList<LocalFormRowModel> &rows,
                          std::function<void()> submit, const QString &title, StatusRequest status, QWidget *extra)
{
    return new CustomLocalFormScreen(button, formKey, rows, std::move(submit), title, status, extra, false);
}

// The same rows in the Online frame.
FormScreenBase *onlineForm(const QString &button, FormKey *formKey, const QList<LocalFormRowModel> &rows,
                           std::function<void()> submit, const QString &title, StatusRequest status, QWidget *extra)
{
    // Translates each row cell by cell, as the two frames have their own field types. A text field
    // is rebuilt from the FormFieldSetup part that both types share, so anything the local type
    // adds beyond it is not carried over. A widget cell is passed on as the same pointer, so the
    // members pointing into it stay right.
    QList<FormRowModel> onlineRows;
    for (const LocalFormRowModel &row : rows) {
        FormRowModel converted;
        for (const LocalFormCell &cell : row.fields) {
            if (const auto *field = std::get_if<local_form::FormFieldModel>(&cell))
                converted.fields << FormCell(online_form::FormFieldModel{static_cast<const FormFieldSetup &>(*field)});
            else
                converted.fields << FormCell(std::get<QWidget *>(cell));
        }
        onlineRows << converted;
    }
    return new CustomOnlineFormScreen(button, formKey, onlineRows, std::move(submit), title, status, extra, false);
}

} // namespace

// The tags name the controller types to create, since a constructor's template arguments can't be
// written out at the call. Add and Edit must convert to the local controller types, through whose
// pointers the rest of the page works. The template is defined here because the two constructors
// that use it follow in the same file.
template <class Add, class Edit>
LocalEmployeesForm::LocalEmployeesForm(std::in_place_type_t<Add>, std::in_place_type_t<Edit>, FormMaker makeForm,
                                       Mode mode, const QVariantMap &arguments, QWidget *parent)
    : Page(parent), m_mode(mode)
{
    QtCatalogueWindow::ensureInstalled();
    if (mode == Mode::Add) {
        // The controller is kept in its concrete type for the submit lambda, because addEmployee
        // is called on that type while build takes the common form controller.
        LocalEmployeesAddControllerImp *add = bindController(std::make_unique<Add>());
        build(add, [add] { add->addEmployee(); }, makeForm);
    } else {
        // Stays empty when the argument is missing or of another type; the edit controller is then
        // created with no employee.
        std::optional<EmployeeModel> model;
        const QVariant argument = arguments.value(QStringLiteral("employeeModel"));
        if (argument.canConvert<EmployeeModel>())
            model = argument.value<EmployeeModel>();
        LocalEmployeesEditControllerImp *edit = bindController(std::make_unique<Edit>(model));
        build(edit, [edit] { edit->editEmployee(); }, makeForm);
    }
}

LocalEmployeesForm::LocalEmployeesForm(Mode mode, const QVariantMap &arguments, QWidget *parent)
    : LocalEmployeesForm(std::in_place_type<LocalEmployeesAddControllerImp>,
                         std::in_place_type<LocalEmployeesEditControllerImp>, &localForm, mode, arguments, parent)
{
}

// The same page and the same rows, with the server's controllers and the Online frame.
OnlineEmployeesForm::OnlineEmployeesForm(Mode mode, const QVariantMap &arguments, QWidget *parent)
    : LocalEmployeesForm(std::in_place_type<OnlineEmployeesAddControllerImp>,
                         std::in_place_type<OnlineEmployeesEditControllerImp>, &onlineForm, mode, arguments, parent)
{
}

// Lays out the rows, puts them into the frame and connects the updates. It is called once, from
// the constructor.
void LocalEmployeesForm::build(LocalEmployeesFormController *c, std::function<void()> submit, FormMaker makeForm)
{
    // Must be set before anything else, as extraSections and the first refresh read the controller
    // through this member.
    m_controller = c;
    // The date buttons call the picker through this member when they are pressed, so putting
    // another function here changes both of them.
    datePicker = [this](const std::optional<QDate> &initial, const QDate &first) { return pickDate(this, initial, first); };

    const bool add = m_mode == Mode::Add;
    // Each text field names its own focus and the one that follows, which chains the fields down
    // the form: focus1 to focus8, then 15, 18, 20, 21, 22 and 23, where the chain ends with null.
    // The choices and dates are not part of it. A field put in between needs the one before it to
    // point to it. Making this list also runs choiceCell, dateCell and infoBox, which register the
    // widgets refresh needs.
    QList<LocalFormRowModel> rows{
        {{B::textField(c->employeeCodeController, c->focus1, "782", "number", "782", rule(1, 20), 1, c->focus2, add)}},
        {{B::textField(c->nameArController, c->focus2, "65", "person", "65", rule(1, 50), 1, c->focus3),
          B::textField(c->nameEnController, c->focus3, "66", "person", "66", rule(1, 50), 1, c->focus4)}},
        {{B::textField(c->emailController, c->focus4, "72", "email", "72", rule(5, 100, "email"), 1, c->focus5),
          B::textField(c->phoneController, c->focus5, "71", "phone", "71", rule(10, 15, "phone"), 1, c->focus6)}},
        {{sectionTitle("783", "person")}},
        {{B::textField(c->addressController, c->focus6, "784", "location", "784", {}, 1, c->focus7),
          B::textField(c->nationalIdController, c->focus7, "785", "badge", "785", rule(1, 30, "number"), 1, c->focus8)}},
        {{B::textField(c->nationalityController, c->focus8, "786", "globe", "786", {}, 1, c->focus15),
          choiceCell("787", "badge", [c](const QString &v) { c->qualification = v; c->update(); })}},
        {{choiceCell("793", "person", [c](const QString &v) { c->gender = v; c->update(); }),
          choiceCell("796", "people", [c](const QString &v) { c->maritalStatus = v; c->update(); })}},
        {{dateCell(false), infoBox(&m_age, "history")}},
        {{sectionTitle("804", "business")}},
        {{choiceCell("805", "business", [c](const QString &v) { c->onDepartmentChanged(v); }),
          choiceCell("806", "badge", [c](const QString &v) { c->selectedPositionId = v; c->update(); })}},
        {{B::textField(c->basicSalaryController, c->focus15, "807", "money", "807", rule(1, 10, "number"), 1, c->focus18)}},
        {{choiceCell("809", "notes", [c](const QString &v) { c->contractType = v; c->update(); }),
          choiceCell("813", "person", [c](const QString &v) { c->employeeStatus = v; c->update(); })}},
        {{B::textField(c->experienceController, c->focus18, "814", "history", "814", rule(1, 10, "number"), 1, c->focus20),
          infoBox(&m_tenure, "history")}},
        {{dateCell(true)}},
        {{sectionTitle("816", "cash")}},
        {{B::textField(c->bankAccountController, c->focus20, "817", "number", "817", rule(1, 100, "number"), 1, c->focus21),
          B::textField(c->ibanController, c->focus21, "818", "number", "818", {}, 1, c->focus22)}},
        {{sectionTitle("819", "phone")}},
        {{B::textField(c->emergencyContactController, c->focus22, "820", "person", "820", {}, 1, c->focus23),
          B::textField(c->emergencyPhoneController, c->focus23, "821", "phone", "821", rule(10, 15, "phone"), 1, nullptr)}},
    };
    const QString button = add ? QStringLiteral("30") : QStringLiteral("32");
    const QString title = add ? QStringLiteral("432") : QStringLiteral("838");
    // extraSections runs while the arguments are made, so m_form is not set yet and nothing in
    // that method may use it.
    m_form = makeForm(button, c->formKey, rows, submit, title, c->statusRequest, extraSections());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_form);
    // Connected once the cells exist; an update before that would find null pointers in refresh.
    connect(c, &Controller::updated, this, &LocalEmployeesForm::refresh);
    // The choices are named anew in the language of a switch.
    connect(&Translator::instance(), &Translator::languageChanged, this, &LocalEmployeesForm::refresh);
    // The first filling: until here the choices are empty and the date buttons have no text.
    refresh();
}

// Choices are found by the translation key of their caption, such as "787". An unknown key gives
// null.
QComboBox *LocalEmployeesForm::choice(const QString &labelKey) const
{
    return m_choices.value(labelKey);
}

QWidget *LocalEmployeesForm::sectionTitle(const QString &key, const QString &icon)
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 12, 0, 0);
    auto *i = new QLabel;
    i->setPixmap(kit_icons::icon(icon, kit_style::kAccentBlue, 22).pixmap(22, 22));
    h->addWidget(i);
    auto *t = new QLabel;
    // The label gets its text here and nowhere else in this method. The key is captured by value,
    // because the callback may run again long after the caller's string is gone.
    follow_language::texts(t, [t, key] { t->setText(trKey(key)); });
    t->setFont(kit_style::font(13, QFont::Bold));
    t->setStyleSheet(kit_style::textColorSheet(QStringLiteral("#3498DB")));
    h->addWidget(t);
    h->addStretch(1);
    return w;
}

// Makes a captioned choice that starts empty; refresh gives it its entries and its selection. The
// chosen entry's code, not its visible text, is what reaches onChoose.
QWidget *LocalEmployeesForm::choiceCell(const QString &labelKey, const QString &icon,
                                        std::function<void(const QString &)> onChoose)
{
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(4, 0, 4, 0);
    auto *caption = new QHBoxLayout;
    auto *i = new QLabel;
    i->setPixmap(kit_icons::icon(icon, kit_style::kSlate, 18).pixmap(18, 18));
    caption->addWidget(i);
    auto *label = new QLabel;
    label->setStyleSheet(kit_style::boldColorSheet(QStringLiteral("#374151")));
    caption->addWidget(label);
    caption->addStretch(1);
    v->addLayout(caption);
    auto *combo = new QComboBox;
    follow_language::texts(label, [label, combo, labelKey] {
        label->setText(trKey(labelKey));
        combo->setAccessibleName(trKey(labelKey));
    });
    combo->setMinimumHeight(36);
    // activated is sent for a choice made by the user and not when code changes the selection, so
    // the filling in refresh does not come back as a choice.
    connect(combo, &QComboBox::activated, this, [combo, onChoose](int index) {
        const QVariant value = combo->itemData(index);
        // An entry without data carries no code to store and is ignored.
        if (!value.isNull())
            onChoose(value.toString());
    });
    v->addWidget(combo);
    // refresh looks the box up by this same key and uses it without a null test, so the key in the
    // row list and the one in refresh must be changed together.
    m_choices.insert(labelKey, combo);
    w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return w;
}

// One cell for two dates: the flag selects the caption, the controller's field and the member that
// keeps the button for refresh.
QWidget *LocalEmployeesForm::dateCell(bool hireDate)
{
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(4, 0, 4, 0);
    auto *label = new QLabel(trKey(hireDate ? "808" : "801"));
    label->setStyleSheet(kit_style::boldColorSheet(QStringLiteral("#374151")));
    v->addWidget(label);
    auto *button = new QPushButton;
    button->setIcon(kit_icons::icon(QStringLiteral("calendar"), kit_style::kSlate));
    button->setMinimumHeight(36);
    button->setStyleSheet(kit_style::datePickButtonSheet());
    button->setAccessibleName(trKey(hireDate ? "808" : "801"));
    connect(button, &QPushButton::clicked, this, [this, hireDate] {
        const std::optional<QDate> current = hireDate ? m_controller->hireDate : m_controller->birthDate;
        // With no birth date yet the calendar starts at 1990-01-01, which is nearer to a likely
        // birthday than today. With no hire date it stays empty, and pickDate then starts at
        // today. A date already set is offered as it is.
        const std::optional<QDate> initial = current ? current : (hireDate ? std::nullopt : std::optional<QDate>(QDate(1990, 1, 1)));
        // The picker's answer is handed on even when it is empty, so what an empty answer means is
        // decided in setDate. The earliest day offered is 1950-01-01 for both dates.
        m_controller->setDate(hireDate, datePicker(initial, QDate(1950, 1, 1)));
    });
    v->addWidget(button);
    (hireDate ? m_hireDate : m_birthDate) = button;
    // The caption, the spoken name and the date follow a language switch, as the picker does.
    connect(&Translator::instance(), &Translator::languageChanged, button, [this, label, button, hireDate] {
        label->setText(trKey(hireDate ? "808" : "801"));
        button->setAccessibleName(trKey(hireDate ? "808" : "801"));
        // The page can outlive its controller, so a language switch may find none here; the button
        // then keeps its text.
        if (m_controller)
            button->setText(hireDate ? m_controller->getHireDateText() : m_controller->getBirthDateText());
    });
    w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return w;
}

// Returns the outer holder but hands the inner label back through the pointer, so that refresh can
// set its text. The nesting is label, box, holder: refresh goes up two parents from the label to
// hide the whole cell, so another layer in between would leave part of it on screen.
QWidget *LocalEmployeesForm::infoBox(QLabel **label, const QString &icon)
{
    auto *box = new QFrame;
    box->setObjectName(QStringLiteral("infoBox"));
    box->setStyleSheet(kit_style::roundedSheet(QStringLiteral("#infoBox"), QStringLiteral("#E3F2FD"), 8));
    auto *h = new QHBoxLayout(box);
    auto *i = new QLabel;
    i->setPixmap(kit_icons::icon(icon, kit_style::kAccentBlue, 20).pixmap(20, 20));
    h->addWidget(i);
    *label = new QLabel;
    (*label)->setStyleSheet(kit_style::colorBoldSheet(QStringLiteral("#1565C0")));
    h->addWidget(*label, 1);
    auto *holder = new QWidget;
    auto *hv = new QVBoxLayout(holder);
    hv->setContentsMargins(0, 18, 0, 0);
    hv->addWidget(box);
    holder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    return holder;
}

// Builds what goes below the rows: the branch, allowances, salary summary, notes and photo. The
// parts that change are left empty and kept in members for refresh.
QWidget *LocalEmployeesForm::extraSections()
{
    auto *w = new QWidget;
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(12);

    // An administrator moves an employee to another branch here (the server's register).
    if (BranchesMixinBase *branches = m_controller->movableBranches()) {
        // The selector reads and writes the choice through lambdas on the controller's branch
        // state, so the page keeps no copy of the chosen branch.
        auto *branch = new BranchSelectorWidget(
            *branches, *m_controller, [branches] { return branches->selectedBranchId; },
            [branches](const std::optional<QString> &id) { branches->onBranchChanged(id); }, trKey("95"));
        // The selector may have no combo box to name.
        if (branch->comboBox())
            branch->comboBox()->setAccessibleName(trKey("95"));
        v->addWidget(branch);
    }

    // Allowances and the salary summary.
    auto *head = new QHBoxLayout;
    auto *addIcon = new QLabel;
    addIcon->setPixmap(kit_icons::icon(QStringLiteral("add"), kit_style::kAccentBlue, 22).pixmap(22, 22));
    head->addWidget(addIcon);
    auto *title = new QLabel;
    follow_language::texts(title, [title] { title->setText(trKey("822")); });
    title->setFont(kit_style::font(13, QFont::Bold));
    title->setStyleSheet(kit_style::textColorSheet(QStringLiteral("#3498DB")));
    head->addWidget(title);
    m_allowanceCount = payroll_parts::badge(QString(), kit_style::kAccentBlue);
    head->addWidget(m_allowanceCount);
    head->addStretch(1);
    v->addLayout(head);
    // The allowances have a layout of their own, so rebuildAllowances can empty it without
    // touching the sections around it.
    m_allowanceRows = new QVBoxLayout;
    v->addLayout(m_allowanceRows);
    auto *addRow = new IconTextButton(kit_icons::icon(QStringLiteral("add"), Qt::white), trKey("830"));
    addRow->setStyleSheet(kit_style::payrollButtonSheet(kit_style::kGreen));
    follow_language::texts(addRow, [addRow] {
        addRow->setText(trKey("830"));
        addRow->setAccessibleName(trKey("830"));
    });
    // Just tells the controller. The new row appears when the following update brings refresh and
    // the number of rows no longer matches what is drawn.
    connect(addRow, &QPushButton::clicked, this, [this] { m_controller->addAllowance(); });
    v->addWidget(addRow, 0, Qt::AlignLeading);

    auto *summary = new QFrame;
    summary->setObjectName(QStringLiteral("salarySummary"));
    summary->setStyleSheet(kit_style::framedSheet(QStringLiteral("#salarySummary"), QStringLiteral("#F1F8E9"), QStringLiteral("#C5E1A5"), 10));
    auto *sv = new QVBoxLayout(summary);
    auto *st = new QLabel;
    follow_language::texts(st, [st] { st->setText(trKey("831")); });
    st->setFont(kit_style::font(13, QFont::Bold));
    sv->addWidget(st);
    // Adds one line of the summary and hands its value label back through the pointer for refresh
    // to fill. The caption's callback keeps key as a bare pointer, so it has to be a string
    // literal or something that lives as long.
    auto line = [sv](const char *key, QLabel **value, bool strong) {
        auto *h = new QHBoxLayout;
        auto *caption = new QLabel;
        follow_language::texts(caption, [caption, key] { caption->setText(trKey(key)); });
        if (strong)
            caption->setStyleSheet(kit_style::boldSheet());
        h->addWidget(caption);
        h->addStretch(1);
        *value = new QLabel;
        (*value)->setStyleSheet(strong ? kit_style::netSalarySheet() : kit_style::boldSheet());
        h->addWidget(*value);
        h->addWidget(new DynamicCurrencyImage(24, 24));
        sv->addLayout(h);
    };
    line("832", &m_basic, false);
    line("833", &m_total, false);
    // From here to the end of the method the name rule means this dividing line and hides the
    // validator function of the same name.
    auto *rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    sv->addWidget(rule);
    line("834", &m_net, true);
    v->addWidget(summary);

    // Notes.
    v->addWidget(sectionTitle("513", "notes"));
    // The stored notes are read into the box once, here. refresh leaves the box alone, so an
    // update during typing does not move the cursor.
    auto *notes = new QPlainTextEdit(m_controller->notesController->text());
    follow_language::texts(notes, [notes] {
        notes->setPlaceholderText(trKey("835"));
        notes->setAccessibleName(trKey("513"));
    });
    notes->setFixedHeight(80);
    connect(notes, &QPlainTextEdit::textChanged, this, [this, notes] {
        // Keeps the controller's text object silent while it is given the new text, so listeners
        // to its signals are not run for each letter typed here.
        const QSignalBlocker quiet(m_controller->notesController);
        m_controller->notesController->setText(notes->toPlainText());
    });
    v->addWidget(notes);

    // Photo.
    v->addWidget(sectionTitle("836", "image"));
    // The photo label is filled or hidden by refresh, depending on whether the controller has an
    // image file.
    m_photo = new QLabel;
    m_photo->setFixedSize(150, 150);
    m_photo->setScaledContents(true);
    v->addWidget(m_photo);
    m_photoButton = new QPushButton;
    m_photoButton->setStyleSheet(kit_style::payrollButtonSheet(kit_style::kAccentBlue));
    connect(m_photoButton, &QPushButton::clicked, this, [this] { m_controller->choseImage(); });
    v->addWidget(m_photoButton, 0, Qt::AlignLeading);
    return w;
}

// Throws the drawn rows away and makes them anew from the controller. The widgets remember their
// row by index, which holds because adding or removing a row changes the signature in refresh and
// so brings a new drawing with new indexes.
void LocalEmployeesForm::rebuildAllowances()
{
    LocalEmployeesFormController *c = m_controller;
    payroll_parts::clearLayout(m_allowanceRows);
    for (int i = 0; i < int(c->employeeAllowances.size()); ++i) {
        const EmployeeAllowanceRow &row = c->employeeAllowances[size_t(i)];
        auto *box = new QFrame;
        box->setObjectName(QStringLiteral("allowanceRow"));
        box->setStyleSheet(kit_style::allowanceRowSheet());
        auto *bv = new QVBoxLayout(box);
        auto *top = new QHBoxLayout;
        auto *pickAllowance = new QComboBox;
        pickAllowance->setPlaceholderText(trKey("824"));
        pickAllowance->setAccessibleName(trKey("824"));
        // -1 means no selection, in which case the combo box shows its placeholder.
        int current = -1;
        for (const Json &entry : c->allowancesList) {
            // The id travels as the entry's data. A new row has no allowanceId, and an empty
            // optional equals no string, so such a row selects nothing.
            pickAllowance->addItem(shownPair(entry), jsonText(entry, "id"));
            if (row.allowanceId == jsonText(entry, "id"))
                current = pickAllowance->count() - 1;
        }
        if (current < 0 && row.allowanceId) {
            // An allowance the built-in list does not know keeps its own entry.
            pickAllowance->addItem(translateDatabase(row.nameAr, row.nameEn), *row.allowanceId);
            // The extra entry was appended last, so the count less one is its index.
            current = pickAllowance->count() - 1;
        }
        pickAllowance->setCurrentIndex(current);
        connect(pickAllowance, &QComboBox::activated, this,
                [this, i, pickAllowance](int index) { m_controller->updateAllowance(i, pickAllowance->itemData(index).toString()); });
        top->addWidget(pickAllowance, 1);
        top->addWidget(payroll_parts::actionButton(QStringLiteral("delete"), kit_style::kRed, trKey("34"),
                                                   [this, i] { m_controller->removeAllowance(i); }));
        bv->addLayout(top);
        // Any type other than "percentage" is drawn as a fixed amount, with its own caption and
        // icon and without the % sign.
        const bool percentage = row.type == QLatin1String("percentage");
        auto *amount = new QLineEdit(row.controller->text());
        amount->setPlaceholderText(trKey(percentage ? "826" : "827"));
        amount->setAccessibleName(trKey(percentage ? "825" : "280"));
        amount->addAction(kit_icons::icon(percentage ? QStringLiteral("number") : QStringLiteral("money"), kit_style::kSlate),
                          QLineEdit::LeadingPosition);
        // The row is captured as a copy, so the lambda does not hold a reference into the
        // controller's vector, which may move its elements when it grows. The copy's controller
        // pointer is used to store the text quietly, and setAllowanceAmount then passes the amount
        // on by index.
        connect(amount, &QLineEdit::textEdited, this, [this, i, row](const QString &text) {
            const QSignalBlocker quiet(row.controller);
            row.controller->setText(text);
            m_controller->setAllowanceAmount(i, text);
        });
        auto *amountLine = new QHBoxLayout;
        auto *caption = new QLabel(trKey(percentage ? "825" : "280"));
        caption->setStyleSheet(kit_style::boldSheet());
        amountLine->addWidget(caption);
        amountLine->addWidget(amount, 1);
        if (percentage)
            amountLine->addWidget(new QLabel(QStringLiteral("%")));
        bv->addLayout(amountLine);
        // The explanation appears once an allowance has been chosen; an unfilled row shows none.
        if (row.allowanceId) {
            auto *info = new QLabel(trKey(percentage ? "828" : "829"));
            info->setWordWrap(true);
            info->setStyleSheet(kit_style::spacedSmallTextSheet(QStringLiteral("#1565C0")));
            bv->addWidget(info);
        }
        m_allowanceRows->addWidget(box);
    }
}

// Brings the widgets into line with the controller, after its updates and after a language switch.
// Text fields are left out, since they are tied to the controller's own text objects.
void LocalEmployeesForm::refresh()
{
    // The controller goes before the page when the registry is emptied at the end.
    if (!m_controller)
        return;
    LocalEmployeesFormController *c = m_controller;
    m_form->setStatusRequest(c->statusRequest);

    // Refills one choice and selects the entry whose code equals the value. For "female" in the
    // list male, female the index becomes 1. An empty value, or a code that is not in the list,
    // gives -1 and so no selection.
    auto fill = [this](const QString &key, const QList<QPair<QString, QString>> &entries, const std::optional<QString> &value) {
        QComboBox *combo = m_choices.value(key);
        // Clearing and refilling changes the current index several times; the blocker keeps those
        // steps from being signalled.
        const QSignalBlocker quiet(combo);
        combo->clear();
        int current = -1;
        for (const auto &[v, text] : entries) {
            combo->addItem(text, v);
            if (value == v)
                current = combo->count() - 1;
        }
        combo->setCurrentIndex(current);
    };
    // Pairs each fixed code with its caption in the current language. The code is what gets
    // stored, so a record made in one language reads the same in another.
    auto coded = [](std::initializer_list<std::pair<const char *, const char *>> codes) {
        QList<QPair<QString, QString>> out;
        for (const auto &[code, key] : codes)
            out << qMakePair(QString::fromLatin1(code), trKey(key));
        return out;
    };
    fill("787", coded({{"highSchool", "788"}, {"diploma", "789"}, {"bachelor", "790"}, {"master", "791"}, {"phd", "792"}}), c->qualification);
    fill("793", coded({{"male", "794"}, {"female", "795"}}), c->gender);
    fill("796", coded({{"single", "797"}, {"married", "798"}, {"divorced", "799"}, {"widowed", "800"}}), c->maritalStatus);
    fill("809", coded({{"permanent", "810"}, {"temporary", "811"}, {"contract", "812"}}), c->contractType);
    fill("813", coded({{"active", "723"}, {"inactive", "724"}, {"terminated", "725"}}), c->employeeStatus);
    // Departments and positions come from the controller's current lists, so they are filled on
    // each refresh and not once in build.
    QList<QPair<QString, QString>> departments, positions;
    for (const Json &d : c->departmentsList)
        departments << qMakePair(jsonText(d, "id"), shownPair(d));
    for (const Json &p : c->positionsList)
        positions << qMakePair(jsonText(p, "id"), shownPair(p));
    fill("805", departments, c->selectedDepartmentId);
    fill("806", positions, c->selectedPositionId);

    m_hireDate->setText(c->getHireDateText());
    m_birthDate->setText(c->getBirthDateText());
    // Both are empty when the controller can't give a number. The tests below ask whether a value
    // is present, not whether it is above zero, so a tenure of 0 years is still shown.
    const std::optional<int> age = c->calculateAge(), tenure = c->calculateExperienceYears();
    // Two parents up from the label is the holder made by infoBox; hiding just the label would
    // leave its coloured box standing.
    m_age->parentWidget()->parentWidget()->setVisible(age.has_value());
    m_age->setText(age ? trKey("802") + QString::number(*age) + QLatin1Char(' ') + trKey("803") : QString());
    m_tenure->parentWidget()->parentWidget()->setVisible(tenure.has_value());
    m_tenure->setText(tenure ? trKey("815") + QString::number(*tenure) + QLatin1Char(' ') + trKey("803") : QString());

    // The rows are drawn anew only when their number or choices change, so typing keeps
    // its field.
    QStringList signature;
    // Describes a row by its allowance and type, for example 7 and percentage with a line break
    // between them. The amount is left out on purpose of this test: changing 10 to 15 gives the
    // same signature, so the field being typed in is not replaced.
    for (const EmployeeAllowanceRow &row : c->employeeAllowances)
        signature << row.allowanceId.value_or(QString()) + QLatin1Char('\n') + row.type;
    if (signature != m_shownRows) {
        // Stored before the drawing, so a refresh set off by it would find the signatures equal
        // and not start another.
        m_shownRows = signature;
        rebuildAllowances();
    }
    m_allowanceCount->setText(QString::number(c->employeeAllowances.size()) + QLatin1Char(' ') + trKey("823"));
    // A salary that is empty or can't be read as a number counts as 0 in the summary. The other
    // two amounts are taken from the controller as they are, so the sums are not worked out again
    // here.
    m_basic->setText(money_round::text(number_text::parseNumber(c->basicSalaryController->text()).value_or(0)));
    m_total->setText(money_round::text(c->totalAllowances));
    m_net->setText(money_round::text(c->netSalary));

    if (c->imageFile) {
        QPixmap picture(*c->imageFile);
        m_photo->setPixmap(picture.scaled(150, 150, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
        m_photo->show();
    } else {
        m_photo->clear();
        m_photo->hide();
    }
    // The caption depends on whether a picture is chosen, so it is set on each refresh and the
    // spoken name is then copied from it.
    m_photoButton->setText(trKey(c->imageFile ? "370" : "837"));
    m_photoButton->setAccessibleName(m_photoButton->text());
    m_photoButton->setIcon(kit_icons::icon(QStringLiteral("image"), Qt::white));
}

LocalEmployeesFormController *LocalEmployeesForm::controller() const
{
    return m_controller;
}
