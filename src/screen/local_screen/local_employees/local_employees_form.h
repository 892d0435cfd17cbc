#pragma once

#include "data/model/employee_model.h"
#include "platform/ui/page.h"
#include "widget/general/custom_local_form_screen.h"

#include <QPointer>

#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <utility>

class FormScreenBase;
class LocalEmployeesFormController;
class QComboBox;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The employee form of Local mode: "/localEmployeesAdd" (a new employee with a drawn
// code) and "/localEmployeesEdit" (the route's "employeeModel"). Every text field is a
// row of the form, so the form validates all of them; the drop-downs, dates, allowance
// rows, salary summary, notes and photo follow the controller.
class LocalEmployeesForm : public Page {
    Q_OBJECT
public:
    enum class Mode { Add, Edit };
    LocalEmployeesForm(Mode mode, const QVariantMap &arguments = {}, QWidget *parent = nullptr);

    static QWidget *createAdd(const QVariantMap &) { return new LocalEmployeesForm(Mode::Add); }
    static QWidget *createEdit(const QVariantMap &a) { return new LocalEmployeesForm(Mode::Edit, a); }

    LocalEmployeesFormController *controller() const;
    FormScreenBase *form() const { return m_form; }
    // The drop-down of a choice by its label key ("805" department, "806" position ...).
    QComboBox *choice(const QString &labelKey) const;
    QPushButton *dateButton(bool hireDate) const { return hireDate ? m_hireDate : m_birthDate; }
    QLabel *summaryNet() const { return m_net; }

    // What the date buttons open; tests answer it themselves.
    std::function<std::optional<QDate>(const std::optional<QDate> &initial, const QDate &first)> datePicker;

protected:
    // Makes the form screen of the mode over the rows.
    using FormMaker = FormScreenBase *(*)(const QString &button, FormKey *formKey, const QList<LocalFormRowModel> &rows,
                                         std::function<void()> submit, const QString &title, StatusRequest status,
                                         QWidget *extra);
    // The form with Add or Edit, the controllers of the mode (an existing registration
    // wins), in the form screen `makeForm` makes.
    template <class Add, class Edit>
    LocalEmployeesForm(std::in_place_type_t<Add>, std::in_place_type_t<Edit>, FormMaker makeForm, Mode mode,
                       const QVariantMap &arguments, QWidget *parent);

private:
    void build(LocalEmployeesFormController *c, std::function<void()> submit, FormMaker makeForm);
    void refresh();
    void rebuildAllowances();
    QWidget *choiceCell(const QString &labelKey, const QString &icon, std::function<void(const QString &)> onChoose);
    QWidget *dateCell(bool hireDate);
    QWidget *infoBox(QLabel **label, const QString &icon);
    QWidget *sectionTitle(const QString &key, const QString &icon);
    QWidget *extraSections();

    Mode m_mode;
    QPointer<LocalEmployeesFormController> m_controller;
    FormScreenBase *m_form = nullptr;
    QMap<QString, QComboBox *> m_choices;
    QPushButton *m_hireDate = nullptr;
    QPushButton *m_birthDate = nullptr;
    QLabel *m_age = nullptr;
    QLabel *m_tenure = nullptr;
    QVBoxLayout *m_allowanceRows = nullptr;
    QLabel *m_allowanceCount = nullptr;
    QLabel *m_basic = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_net = nullptr;
    QLabel *m_photo = nullptr;
    QPushButton *m_photoButton = nullptr;
    // The rows as last drawn, each allowance and its type; nothing before the first.
    std::optional<QStringList> m_shownRows;
};
