#pragma once

#include "controller/form_controls.h"
#include "widget/general/form_scope.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <variant>

class QComboBox;
class QLabel;
class QAbstractButton;

// A text field of a form screen, described for the form to draw (caption, field, Enter
// handling). Texts are translation keys; the form translates them.
struct FormFieldSetup {
    TextController *controller = nullptr;
    FocusNode *focusNode = nullptr;
    QString hint;
    QString icon;
    QString label;
    TextValidator validator;
    int maxLines = 1;
    FocusNode *nextFocusNode = nullptr;
    bool readOnly = false;
};

// One type per family: each form screen draws only the fields of its own family.
namespace local_form {
struct FormFieldModel : FormFieldSetup {};
} // namespace local_form
namespace online_form {
struct FormFieldModel : FormFieldSetup {};
} // namespace online_form

// A cell is a text field of the family, or any finished widget (date, drop-down, block);
// a null widget is drawn as nothing. The form takes ownership of the widgets.
using LocalFormCell = std::variant<local_form::FormFieldModel, QWidget *>;
using FormCell = std::variant<online_form::FormFieldModel, QWidget *>;

struct LocalFormRowModel {
    QList<LocalFormCell> fields;
};
struct FormRowModel {
    QList<FormCell> fields;
};

using DateValidator = std::function<std::optional<QString>(const std::optional<QDate> &date)>;
using ChoiceValidator = std::function<std::optional<QString>(const QVariant &value)>;

// Shows a message under a drop-down (hidden when empty) and gives the drop-down its error
// border while there is one.
void showComboError(QLabel *error, QComboBox *combo, const QString &message);
// The values of a drop-down's entries, in order.
QStringList comboValues(const QComboBox *combo);

// One entry of a drop-down: its value and the text that shows it.
struct DropdownEntry {
    QVariant value;
    QString text;
};

// The date picker in a dialog of its own over `parent`: a month calendar from `first` to
// `last`, opened on `initial`, over OK and Cancel. A title names the dialog and its calendar.
// The day picked, or none on Cancel or when the page left meanwhile.
std::optional<QDate> pickDateInDialog(QWidget *parent, const QString &title, const QDate &first, const QDate &last,
                                     const QDate &initial);

// A date cell: caption, a box with the date (d/M/yyyy) or the hint, and the date picker
// (1 January 2000 to 1 January 2100) on a click, Enter or Space. Validation judges the
// date the field started with or the last one picked in it.
class DateCell : public FormFieldWidget {
    Q_OBJECT
public:
    DateCell(const QString &hint, const QString &label, std::function<void(const QDate &)> onChanged,
             std::optional<QDate> selectedDate, DateValidator validator, QWidget *parent = nullptr);

    bool validate() override;
    QString errorText() const override { return m_errorText; }

    // The date shown (the caller's); the validated value stays the field's own.
    void setSelectedDate(std::optional<QDate> date);
    std::optional<QDate> value() const { return m_value; }
    QString shownText() const;
    void setTexts(const QString &hint, const QString &label);

    // Opens the picker; the answer comes through pick() or nothing on cancel.
    void openPicker();
    // The user picked a date: onChanged first, then the field's value.
    void pick(const QDate &date);

    static constexpr int kFirstYear = 2000;
    static QDate firstDate() { return QDate(2000, 1, 1); }
    static QDate lastDate() { return QDate(2100, 1, 1); }

private:
    class Box;
    std::function<void(const QDate &)> m_onChanged;
    std::optional<QDate> m_shown;
    std::optional<QDate> m_value;
    DateValidator m_validator;
    QString m_hint;
    QString m_errorText;
    QLabel *m_caption;
    Box *m_box;
    QLabel *m_error;
};

// A drop-down cell: caption and a validated drop-down list with a placeholder.
class DropdownCell : public FormFieldWidget {
    Q_OBJECT
public:
    DropdownCell(const QString &hint, const QList<DropdownEntry> &items, const QString &label,
                 std::function<void(const QVariant &)> onChanged, ChoiceValidator validator,
                 const QVariant &value, QWidget *parent = nullptr);

    bool validate() override;
    QString errorText() const override { return m_errorText; }

    QVariant value() const;
    void setValue(const QVariant &value);
    void setItems(const QList<DropdownEntry> &items);
    void setTexts(const QString &hint, const QString &label);
    QComboBox *comboBox() const { return m_combo; }

private:
    void showError(const QString &message);
    QList<DropdownEntry> m_items;
    std::function<void(const QVariant &)> m_onChanged;
    ChoiceValidator m_validator;
    QString m_errorText;
    QLabel *m_caption;
    QComboBox *m_combo;
    QLabel *m_error;
    bool m_syncing = false;
};

// Cells of the Local form screen. textField describes a field for the form to draw;
// datePicker and dropdown translate label and hint (an already translated text comes
// back unchanged); custom places a block of the screen's own.
class LocalCustomFormFieldBuilder {
public:
    static local_form::FormFieldModel textField(TextController *controller, FocusNode *focusNode,
                                                const QString &hint, const QString &icon, const QString &label,
                                                TextValidator validator, int maxLines = 1,
                                                FocusNode *nextFocusNode = nullptr, bool readOnly = false);
    static DateCell *datePicker(const QString &hint, const QString &label,
                                std::function<void(const QDate &)> onChanged, std::optional<QDate> selectedDate,
                                DateValidator validator);
    static DropdownCell *dropdown(const QString &hint, const QList<DropdownEntry> &items, const QString &label,
                                  std::function<void(const QVariant &)> onChanged, ChoiceValidator validator,
                                  const QVariant &value);
    static QWidget *custom(QWidget *child);
};

// Cells of the Online form screen: as the Local ones, but datePicker and dropdown show
// label and hint as given; for a block of its own a screen uses the Local custom().
class CustomFormFieldBuilder {
public:
    static online_form::FormFieldModel textField(TextController *controller, FocusNode *focusNode,
                                                 const QString &hint, const QString &icon, const QString &label,
                                                 TextValidator validator, int maxLines = 1,
                                                 FocusNode *nextFocusNode = nullptr, bool readOnly = false);
    static DateCell *datePicker(const QString &hint, const QString &label,
                                std::function<void(const QDate &)> onChanged, std::optional<QDate> selectedDate,
                                DateValidator validator);
    static DropdownCell *dropdown(const QString &hint, const QList<DropdownEntry> &items, const QString &label,
                                  std::function<void(const QVariant &)> onChanged, ChoiceValidator validator,
                                  const QVariant &value);
};
