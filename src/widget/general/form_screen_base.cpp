/*
 * Builds a scrolling form from rows of cells and runs its submit. The constructor nests the parts:
 * cards in a FormScope, the scope in a scroll area, that in the frame the caller's maker returns,
 * and the frame in the status overlay. buildField() records each text field with its translation
 * keys in m_fields, which retranslate() and textFields() read later. A press of the button and
 * Enter in the last field both end in submit(), which does nothing while a loading status keeps
 * the button disabled.
 */
#include "widget/general/form_screen_base.h"

#include "widget/general/handling_data_view.h"
#include "platform/translator.h"
#include "widget/general/custom_button.h"
#include "widget/general/custom_confirmation_dialog.h"
#include "widget/general/main_layout_frame.h"
#include "widget/general/custom_text_form.h"
#include "widget/general/elided_label.h"
#include "widget/general/form_scope.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_general.h"
#include "widget/general/wheel_guard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// A white card with a faint border and rounded corners.
class Card : public QWidget {
public:
    explicit Card(QWidget *parent = nullptr, int radius = 12, QColor border = QColor(0, 0, 0, 20))
        : QWidget(parent), m_radius(radius), m_border(border)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // A pen 1 wide is centred on its path, so the half-pixel inset keeps the whole outline
        // inside the widget: a card 100 wide gets a path from 0.5 to 99.5.
        path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
        p.fillPath(path, Qt::white);
        p.setPen(QPen(m_border, 1));
        p.drawPath(path);
    }

private:
    int m_radius;
    QColor m_border;
};

} // namespace

FormScreenBase::FormScreenBase(MainLayoutFrame::Maker frame, const QString &buttonText, FormKey *formKey,
                               const QList<QList<Cell>> &rows, std::function<void()> onSubmit,
                               const QString &title, StatusRequest statusRequest, QWidget *additionalWidget,
                               bool useConfirmationDialog, QWidget *parent)
    : QWidget(parent), m_buttonKey(buttonText), m_titleKey(title), m_formKey(formKey), m_onSubmit(std::move(onSubmit)),
      m_confirm(useConfirmationDialog), m_status(statusRequest)
{
    wheel_guard::ensureInstalled();
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(kit_style::clearScrollPageSheet());
    m_form = new FormScope(formKey);
    auto *column = new QVBoxLayout(m_form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildMainCard(rows, additionalWidget));
    column->addSpacing(10);
    column->addWidget(buildActionCard());
    // Takes up the spare height of a tall page, so the two cards stay at the top at their own
    // height.
    column->addStretch();
    scroll->setWidget(m_form);
    m_scroll = scroll;

    FrameOptions options{true, trKey(title), {}, nullptr};
    m_frame = frame(scroll, options, nullptr);
    // The status lies over everything, frame and menu bar included.
    m_overlay = new HandlingDataView(m_status, m_frame);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_overlay);
    connect(&Translator::instance(), &Translator::languageChanged, this, [this] { retranslate(); });
    retranslate();
}

QWidget *FormScreenBase::buildMainCard(const QList<QList<Cell>> &rows, QWidget *additionalWidget)
{
    auto *card = new Card;
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(20, 20, 20, 10);
    column->setSpacing(0);
    for (int i = 0; i < rows.size(); ++i) {
        // The flag is true for the last row alone. Its last cell, if that is a text field, becomes
        // the one whose Enter submits; if it is a ready widget, no field does.
        column->addWidget(buildRow(rows[i], i == rows.size() - 1));
        // The gap follows the last row too: with the card's bottom margin of 10 it makes 20, the
        // same as at the top.
        column->addSpacing(10);
    }
    if (additionalWidget) {
        column->addSpacing(20);
        auto *box = new Card(card, 12, QColor(0x9E, 0x9E, 0x9E));
        auto *inner = new QVBoxLayout(box);
        // One pixel of margin keeps the added widget off the border that Card paints along its
        // edge.
        inner->setContentsMargins(1, 1, 1, 1);
        inner->addWidget(additionalWidget);
        column->addWidget(box);
        column->addSpacing(10);
    }
    return card;
}

QWidget *FormScreenBase::buildRow(const QList<Cell> &cells, bool lastRow)
{
    auto *line = new QWidget;
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // Two fields side by side end up 16 apart, a field beside a widget 8, and two widgets 0. A
    // skipped cell changes neither flag, so it leaves no gap behind.
    bool previousIsField = false;
    bool first = true;
    for (int i = 0; i < cells.size(); ++i) {
        const Cell &cell = cells[i];
        const bool isField = cell.field.has_value();
        QWidget *w = nullptr;
        if (isField)
            w = buildField(*cell.field, lastRow && i == cells.size() - 1);
        else
            w = cell.widget;
        if (!w)
            continue;   // a cell of no kind is drawn as nothing
        // A field keeps 8 on each side facing a neighbour; other cells add nothing.
        if (!first)
            row->addSpacing((previousIsField ? 8 : 0) + (isField ? 8 : 0));
        // `&` binds tighter than `||`: a field grows whatever its policy, a ready widget when its
        // horizontal policy has the expand flag. Cells that grow share the row by equal stretch.
        const bool grows = isField || w->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag;
        row->addWidget(w, grows ? 1 : 0, Qt::AlignTop);
        previousIsField = isField;
        first = false;
    }
    return line;
}

QWidget *FormScreenBase::buildField(const FormFieldSetup &setup, bool submitsOnEnter)
{
    auto *cell = new QWidget;
    cell->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *captionLine = new QWidget(cell);
    auto *row = new QHBoxLayout(captionLine);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto *icon = new QLabel(captionLine);
    icon->setPixmap(kit_icons::pixmap(setup.icon, 18, kit_style::kSlate));
    icon->setFixedSize(18, 18);
    row->addWidget(icon);
    auto *caption = new ElidedLabel(QString(), captionLine);
    caption->setFont(kit_style::font(11, QFont::DemiBold));
    caption->setStyleSheet(kit_style::formCaptionSheet());
    row->addWidget(caption, 1);
    column->addWidget(captionLine);

    TextFormOptions options;
    options.hint = trKey(setup.hint);
    // The label is drawn in the caption line above, so the inner field is given none.
    options.label = QString();
    options.icon = setup.icon;
    options.controller = setup.controller;
    options.validator = setup.validator;
    options.isNumber = false;
    options.readOnly = setup.readOnly;
    options.focusNode = setup.focusNode;
    options.nextFocusNode = setup.nextFocusNode;
    options.maxLines = setup.maxLines;
    options.textInputAction = submitsOnEnter ? EnterAction::Done : EnterAction::Next;
    if (submitsOnEnter)
        options.onSubmit = [this] { submit(); };
    auto *field = new CustomTextForm(options, cell);
    column->addWidget(field);
    // Keeps the keys rather than the translated words, so retranslate() can look them up again in
    // the new language.
    m_fields << FieldTexts{field, caption, setup.hint, setup.label};
    return cell;
}

QWidget *FormScreenBase::buildActionCard()
{
    auto *card = new Card;
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    m_button = new QPushButton(card);
    m_button->setMinimumHeight(56);
    m_button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setFont(kit_style::font(13, QFont::DemiBold));
    m_button->setStyleSheet(kit_style::kitButtonSheet(14));
    CustomButton::pressOnEnter(m_button);
    connect(m_button, &QPushButton::clicked, this, &FormScreenBase::submit);
    column->addWidget(m_button);
    return card;
}

// Looks the texts up afresh from their keys, so it can run any number of times. It uses the frame
// and the button unchecked, which is why the constructor calls it last.
void FormScreenBase::retranslate()
{
    m_frame->setTitle(trKey(m_titleKey));
    m_button->setText(trKey(m_buttonKey));
    m_button->setAccessibleName(m_button->text());
    for (const FieldTexts &f : m_fields) {
        f.caption->setText(trKey(f.labelKey));
        f.field->setHint(trKey(f.hintKey));
        // The caption is a separate label, so the editor carries the same words as its own name
        // for screen readers.
        f.field->editor()->setAccessibleName(trKey(f.labelKey));
    }
}

void FormScreenBase::setStatusRequest(StatusRequest status)
{
    m_status = status;
    m_overlay->setStatusRequest(status);
    // A save on its way is not sent again, by a press or by Enter.
    m_button->setEnabled(status != StatusRequest::loading);
}

void FormScreenBase::setReadAgain(std::function<void()> readAgain)
{
    m_overlay->setReadAgain(std::move(readAgain));
}

QWidget *FormScreenBase::statusCover() const
{
    // The no-data block covers just part of the screen, so it does not count as a cover.
    return m_overlay->layer() == StatusOverlay::Layer::dimmed ? m_overlay->layerWidget() : nullptr;
}

void FormScreenBase::submit()
{
    // Enter in the last field arrives here without going through the button, so its state is
    // checked again. isEnabledTo(this) looks at the button and the parents below this form, and
    // ignores a disabled window further out. The key may be null from the start or already
    // destroyed, which the guarded pointer shows as null.
    if (!m_button->isEnabledTo(this) || !m_formKey || !m_formKey->hasState())
        return;
    if (!m_formKey->validate()) {
        revealFirstRefusedField();
        return;
    }
    if (m_confirm) {
        // The question is composed at the press, so it can name the record as it stands then.
        // m_onSubmit is handed to the dialog and not run here.
        CustomConfirmationDialog::show(trKey("14"), m_question ? m_question() : trKey("15"), m_onSubmit, this);
        return;
    }
    if (m_onSubmit)
        m_onSubmit();
}

// Relies on the validation that submit() has just run: errorText() reads what it left showing, so
// no validator runs twice. "First" means first in findChildren() order, which walks the object
// tree and not positions on screen.
void FormScreenBase::revealFirstRefusedField()
{
    // Save sits at the foot of a long form: a refused field above it would show its
    // message out of sight, and the press would seem to do nothing.
    for (FormFieldWidget *field : m_form->findChildren<FormFieldWidget *>()) {
        if (FormScope::of(field) != m_form || field->errorText().isEmpty())
            continue;
        m_scroll->ensureWidgetVisible(field);
        field->setFocus(Qt::OtherFocusReason);
        return;
    }
}

// The text fields in the order they were built, row by row; ready widgets are not among them.
QList<CustomTextForm *> FormScreenBase::textFields() const
{
    QList<CustomTextForm *> out;
    for (const FieldTexts &f : m_fields)
        out << f.field;
    return out;
}
