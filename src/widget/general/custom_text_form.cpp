/*
 * Builds one form field around either a single-line or a wrapping editor, chosen once from
 * maxLines, and keeps it in step with an optional text controller and focus nodes. Typed text goes
 * to the controller first and then to onChanged, while text set on the controller comes back
 * through setEditorText(), with m_syncing and a comparison stopping the echo. Focus events caught
 * by the event filter drive the outline and the focus node. The box paints the outline and label
 * itself, and validate() feeds it the error state.
 */
#include "widget/general/custom_text_form.h"

#include "core/localization/locale_controller.h"
#include "platform/registry.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_general.h"
#include "widget/general/leading_edge.h"
#include "widget/general/number_input.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// Looked up on each call, so a changed theme colour shows at the next repaint. Without a
// registered LocaleController the kit's blue stands in.
QColor primaryColour()
{
    if (auto *locale = Registry::instance().find<LocaleController>())
        return locale->theme().primary;
    return kit_style::kAccentBlue;
}

// Several visible lines that wrap, but one paragraph: Enter submits, pasted line breaks
// become spaces.
class WrappingEdit : public QPlainTextEdit {
public:
    std::function<void()> onEnter;
    explicit WrappingEdit(QWidget *parent) : QPlainTextEdit(parent)
    {
        // Tab leaves the field instead of typing a tab character, as in a single-line field.
        setTabChangesFocus(true);
        setFrameShape(QFrame::NoFrame);
        setLineWrapMode(QPlainTextEdit::WidgetWidth);
    }

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        // Both the main and the keypad Enter are caught, whatever modifiers are held. The event is
        // accepted and not passed to the base class, which would insert a line break.
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            e->accept();
            if (onEnter)
                onEnter();
            return;
        }
        QPlainTextEdit::keyPressEvent(e);
    }
    void insertFromMimeData(const QMimeData *source) override
    {
        QString text = source->text();
        // The pair is replaced before the single characters, so "a\r\nb" becomes "a b" with one
        // space. In the other order it would get two. Text that comes from the controller does not
        // pass through here.
        text.replace(QLatin1String("\r\n"), QLatin1String(" "));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        insertPlainText(text);
    }
};

} // namespace

// The outlined box around the editor, with the label floating on its top line.
class CustomTextForm::Box : public QWidget {
public:
    QString label;
    bool focused = false;
    bool error = false;

    explicit Box(QWidget *parent) : QWidget(parent) {}

    // Height kept free above the outline for the label, zero without one. A label font reporting
    // 10 points gives 14 pixels.
    int labelRoom() const { return label.isEmpty() ? 0 : labelFont().pointSize() + 4; }
    QFont labelFont() const { return kit_style::font(10, QFont::Medium); }

    // Needed whenever the label changes, since the editor's top margin depends on it: 22 with a
    // label room of 14, and 8 with no label. The layout may not exist yet, hence the test.
    void relayout()
    {
        if (auto *l = layout())
            l->setContentsMargins(12, labelRoom() + 8, 12, 8);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half the label's room puts the top line behind the middle of the label. With a room of
        // 14, the outline starts at 8 and the label covers 0 to 14.
        const qreal top = labelRoom() / 2.0;
        const QRectF outline = QRectF(rect()).adjusted(1, top + 1, -1, -1);
        QColor colour = error ? kit_style::kRed : (focused ? primaryColour() : QColor(0xBD, 0xBD, 0xBD));
        const qreal width = focused ? 2.0 : 1.0;
        QPainterPath path;
        path.addRoundedRect(outline, 10, 10);
        p.fillPath(path, Qt::white);
        p.setPen(QPen(colour, width));
        p.drawPath(path);
        if (label.isEmpty())
            return;
        p.setFont(labelFont());
        const QFontMetrics fm(labelFont());
        // The label is cut only when the box is narrower than it; measured whole, it
        // would be cut by rounding alone.
        const int room = width_() - 40;
        const int full = fm.horizontalAdvance(label) + 2;
        const QString shown = full <= room ? label : fm.elidedText(label, Qt::ElideRight, room);
        const int textWidth = qMin(full, room);
        QRect textRect(12, 0, textWidth + 8, labelRoom());
        if (isRightToLeft())
            textRect.moveRight(this->width() - 1 - 12);
        // Blanks the part of the outline that would otherwise run through the label.
        p.fillRect(textRect, Qt::white);
        p.setPen(error ? kit_style::kRed : (focused ? primaryColour() : kit_style::kGreyText));
        p.drawText(textRect, Qt::AlignCenter, shown);
    }

private:
    int width_() const { return QWidget::width(); }
};

// The pointers are read from m_options, because the options argument has been moved from by then.
// This relies on m_options being declared before them in the class.
CustomTextForm::CustomTextForm(TextFormOptions options, QWidget *parent)
    : FormFieldWidget(parent), m_options(std::move(options)), m_controller(m_options.controller),
      m_focusNode(m_options.focusNode), m_nextFocusNode(m_options.nextFocusNode)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 10, 0, 10);
    column->setSpacing(4);
    m_box = new Box(this);
    m_box->label = m_options.label;
    auto *row = new QHBoxLayout(m_box);
    row->setSpacing(8);
    QWidget *editorWidget = nullptr;
    const QString style = QStringLiteral("background: transparent; border: none; color: %1;")
                              .arg(m_options.readOnly ? QStringLiteral("#757575") : QStringLiteral("#212121"));
    if (m_options.maxLines > 1) {
        auto *edit = new WrappingEdit(m_box);
        edit->onEnter = [this] { submitFromKeyboard(); };
        edit->setReadOnly(m_options.readOnly);
        edit->setStyleSheet(style);
        edit->setPlaceholderText(m_options.hint);
        edit->setFont(kit_style::font(11));
        edit->setFixedHeight(edit->fontMetrics().lineSpacing() * m_options.maxLines + 10);
        // Read-only text can still be selected and copied.
        if (m_options.readOnly)
            edit->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        // QPlainTextEdit reports programmatic changes too, so m_syncing tells them apart from
        // typing. Without it, text set through the controller would be sent back to it and
        // reported to onChanged.
        connect(edit, &QPlainTextEdit::textChanged, this, [this, edit] {
            if (m_syncing)
                return;
            const QString text = edit->toPlainText();
            // The controller is updated before onChanged runs, so a handler that reads the
            // controller finds the new text there.
            if (m_controller)
                m_controller->setText(text);
            if (m_options.onChanged)
                m_options.onChanged(text);
        });
        m_lines = edit;
        editorWidget = edit;
    } else {
        auto *edit = new QLineEdit(m_box);
        edit->setFrame(false);
        edit->setReadOnly(m_options.readOnly);
        edit->setStyleSheet(style);
        edit->setPlaceholderText(m_options.hint);
        edit->setMinimumHeight(28);
        edit->setFont(kit_style::font(11));
        connect(edit, &QLineEdit::returnPressed, this, &CustomTextForm::submitFromKeyboard);
        // textEdited, unlike textChanged, stays silent when setText() is called, so this fires for
        // the user's edits.
        connect(edit, &QLineEdit::textEdited, this, [this](const QString &text) {
            if (m_syncing)
                return;
            if (m_controller)
                m_controller->setText(text);
            if (m_options.onChanged)
                m_options.onChanged(text);
        });
        if (m_options.decimalOnly)
            number_input::decimalOnly(edit);
        m_line = edit;
        editorWidget = edit;
    }
    if (m_options.isNumber)
        editorWidget->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Works on m_line or m_lines, so it has to wait until one of them is set.
    alignToLeadingEdge();
    editorWidget->setAccessibleName(m_options.label.isEmpty() ? m_options.hint : m_options.label);
    editorWidget->installEventFilter(this);
    // Giving focus to the form field puts the cursor in the editor.
    setFocusProxy(editorWidget);
    setFocusPolicy(Qt::StrongFocus);
    row->addWidget(editorWidget, 1);
    if (!m_options.icon.isEmpty()) {
        auto *icon = new QLabel(m_box);
        icon->setPixmap(kit_icons::pixmap(m_options.icon, 20, kit_style::kSlate));
        icon->setFixedSize(20, 20);
        row->addWidget(icon, 0, m_lines ? Qt::AlignTop : Qt::AlignVCenter);
    }
    m_box->relayout();
    column->addWidget(m_box);
    m_error = new QLabel(this);
    m_error->setStyleSheet(kit_style::fieldErrorSheet());
    m_error->setFont(kit_style::font(9));
    m_error->setWordWrap(true);
    m_error->hide();
    column->addWidget(m_error);

    if (m_controller) {
        setEditorText(m_controller->text());
        // After typing, the controller's signal comes back with the text the editor already holds.
        // Skipping it matters: setting the text again would move the cursor and drop the undo
        // history.
        connect(m_controller, &TextController::textChanged, this, [this](const QString &text) {
            if (text != this->text())
                setEditorText(text);
        });
    }
    if (m_focusNode) {
        FocusNode *node = m_focusNode;
        connect(node, &FocusNode::focusRequested, this, [this] {
            editor()->setFocus(Qt::OtherFocusReason);
        });
        connect(node, &FocusNode::unfocusRequested, this, [this] { editor()->clearFocus(); });
        // Paired with detach() in the destructor. That call is guarded because the node may be
        // destroyed first, which turns the QPointer null.
        node->attach(this);
    }
}

CustomTextForm::~CustomTextForm()
{
    if (m_focusNode)
        m_focusNode->detach(this);
}

QWidget *CustomTextForm::editor() const
{
    return m_lines ? static_cast<QWidget *>(m_lines) : static_cast<QWidget *>(m_line);
}

QString CustomTextForm::text() const
{
    return m_lines ? m_lines->toPlainText() : m_line->text();
}

void CustomTextForm::setEditorText(const QString &text)
{
    m_syncing = true;
    if (m_lines)
        m_lines->setPlainText(text);
    else
        m_line->setText(text);
    m_syncing = false;
}

// An explicit action wins over the presence of a next node. If the next node has been destroyed,
// its pointer is null and the default falls back to Done.
EnterAction CustomTextForm::enterAction() const
{
    if (m_options.textInputAction)
        return *m_options.textInputAction;
    return m_nextFocusNode ? EnterAction::Next : EnterAction::Done;
}

// The two steps are decided separately. With action Next but no next node, focus moves along the
// tab order and onSubmit still runs. With a next node, its request comes last and so settles where
// the focus ends up, and onSubmit is not called.
void CustomTextForm::submitFromKeyboard()
{
    // The keyboard's own part first: move on, or let go of the focus.
    if (enterAction() == EnterAction::Next)
        focusNextPrevChild(true);
    else
        editor()->clearFocus();
    // Then the field's rule.
    if (m_nextFocusNode)
        m_nextFocusNode->requestFocus();
    else if (m_options.onSubmit)
        m_options.onSubmit();
}

// The controller's text is the one checked, if there is a controller, otherwise the editor's.
// Success is the absence of a message, not an empty one: an empty string still fails, though no
// text is shown. A pass clears the earlier error.
bool CustomTextForm::validate()
{
    std::optional<QString> message;
    if (m_options.validator)
        message = m_options.validator(m_controller ? m_controller->text() : text());
    showError(message.value_or(QString()));
    return !message.has_value();
}

QString CustomTextForm::errorText() const
{
    return m_errorText;
}

// Keeps the stored text, the label under the box and the box's red state together. The label is
// hidden when empty, so a valid field takes no room for it.
void CustomTextForm::showError(const QString &message)
{
    m_errorText = message;
    m_error->setText(message);
    m_error->setVisible(!message.isEmpty());
    m_box->error = !message.isEmpty();
    m_box->update();
}

void CustomTextForm::setHint(const QString &hint)
{
    m_options.hint = hint;
    if (m_lines)
        m_lines->setPlaceholderText(hint);
    else
        m_line->setPlaceholderText(hint);
    // The hint serves as the accessible name when there is no label. With a label, the name stays
    // as it is.
    if (m_options.label.isEmpty())
        editor()->setAccessibleName(hint);
}

void CustomTextForm::setLabel(const QString &label)
{
    m_options.label = label;
    m_box->label = label;
    // A label that appears or disappears changes the top margin, so a repaint alone would not do.
    m_box->relayout();
    editor()->setAccessibleName(label.isEmpty() ? m_options.hint : label);
}

// Number fields keep the alignment they have. Before an editor exists both pointers are null and
// nothing happens.
void CustomTextForm::alignToLeadingEdge()
{
    // A value starts at the form's leading edge whatever its script: left alone, Qt lines up
    // a Latin name in an Arabic form at the left.
    if (m_options.isNumber || m_options.decimalOnly)
        return;
    if (m_line)
        leading_edge::alignValue(m_line);
    else if (m_lines)
        leading_edge::alignValue(m_lines);
}

void CustomTextForm::changeEvent(QEvent *event)
{
    FormFieldWidget::changeEvent(event);
    // A switch of language turns the form over: the value keeps to the new leading edge.
    if (event->type() == QEvent::LayoutDirectionChange)
        alignToLeadingEdge();
}

// Watches the editor, since that is the widget that gets the focus. The event is passed on, so the
// editor still shows its cursor and selection.
bool CustomTextForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == editor() && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const bool focused = event->type() == QEvent::FocusIn;
        m_box->focused = focused;
        m_box->update();
        if (m_focusNode)
            m_focusNode->setHasFocus(focused);
    }
    return FormFieldWidget::eventFilter(watched, event);
}
