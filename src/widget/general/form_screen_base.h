#pragma once

#include "core/class/status_request.h"
#include "widget/general/form_cells.h"
#include "widget/general/main_layout_frame.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class CustomTextForm;
class FormScope;
class QLabel;
class QPushButton;
class QScrollArea;

// What the two form screens share: the rows of cells in a card, the submit button, the
// submit routine (validate, ask when asked to, run the save) and the status overlay over
// everything, frame included. Texts are translation keys and follow the language.
class FormScreenBase : public QWidget {
    Q_OBJECT
public:
    // One cell as the form draws it: a text field of the form's family, or a widget.
    struct Cell {
        std::optional<FormFieldSetup> field;
        QWidget *widget = nullptr;
    };

    // Rows of either form family as cells: a field of the family, or a ready widget.
    template <class Field, class Rows>
    static QList<QList<Cell>> cellsOf(const Rows &rows)
    {
        QList<QList<Cell>> out;
        for (const auto &row : rows) {
            QList<Cell> line;
            for (const auto &cell : row.fields) {
                if (const auto *field = std::get_if<Field>(&cell))
                    line << Cell{*field, nullptr};
                else
                    line << Cell{std::nullopt, std::get<QWidget *>(cell)};
            }
            out << line;
        }
        return out;
    }

    StatusRequest statusRequest() const { return m_status; }
    void setStatusRequest(StatusRequest status);
    // What Read again does when a read the form needs failed.
    void setReadAgain(std::function<void()> readAgain);

    // The submit routine, run by the button and by Enter in the last field.
    void submit();

    MainLayoutFrame *frame() const { return m_frame; }
    FormScope *form() const { return m_form; }
    QPushButton *submitButton() const { return m_button; }
    QList<CustomTextForm *> textFields() const;
    // What the confirmation of an edit asks, naming the record; "Are you sure?" without one.
    void setConfirmQuestion(std::function<QString()> question) { m_question = std::move(question); }
    // The layer over the screen while the status dims it; nullptr otherwise.
    QWidget *statusCover() const;

protected:
    FormScreenBase(MainLayoutFrame::Maker frame, const QString &buttonText, FormKey *formKey, const QList<QList<Cell>> &rows,
                   std::function<void()> onSubmit, const QString &title, StatusRequest statusRequest,
                   QWidget *additionalWidget, bool useConfirmationDialog, QWidget *parent);

private:
    struct FieldTexts {
        CustomTextForm *field;
        QLabel *caption;
        QString hintKey, labelKey;
    };
    QWidget *buildMainCard(const QList<QList<Cell>> &rows, QWidget *additionalWidget);
    QWidget *buildRow(const QList<Cell> &cells, bool lastRow);
    QWidget *buildField(const FormFieldSetup &setup, bool submitsOnEnter);
    QWidget *buildActionCard();
    void retranslate();
    // After a refused submit: the first field showing its message comes into view and
    // takes the keyboard.
    void revealFirstRefusedField();

    QString m_buttonKey;
    QString m_titleKey;
    QPointer<FormKey> m_formKey;
    std::function<void()> m_onSubmit;
    std::function<QString()> m_question;
    bool m_confirm;
    StatusRequest m_status;
    MainLayoutFrame *m_frame = nullptr;
    FormScope *m_form = nullptr;
    QScrollArea *m_scroll = nullptr;
    QPushButton *m_button = nullptr;
    QList<FieldTexts> m_fields;
    class HandlingDataView *m_overlay = nullptr;
};
