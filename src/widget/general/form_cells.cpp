/*
 * Builds the cells of form screens: captioned date and drop-down widgets with an error line
 * beneath, and plain descriptions of text fields. A date travels from a click on the box through
 * openPicker() and the picker card to pick(), which tells the caller and then redraws the box. A
 * drop-down reports the user's choices to its callback, while changes made by code stay silent. On
 * both cells validate() asks the caller's validator and shows its message under the field.
 * pickDateInDialog() stands apart: it waits for the answer in a dialog of its own.
 */
#include "widget/general/form_cells.h"

#include "platform/translator.h"
#include "platform/ui/dialog_scan_guard.h"
#include "platform/ui/page_question.h"
#include "widget/general/custom_button.h"
#include "widget/general/elided_label.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_forms.h"
#include "widget/general/overlay_layer.h"
#include "widget/general/ui_texts.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The caption over a date or drop-down cell: icon, 8 of space, label.
QWidget *captionLine(const QString &icon, QLabel *label, QWidget *parent)
{
    auto *line = new QWidget(parent);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto *pic = new QLabel(line);
    pic->setPixmap(kit_icons::pixmap(icon, 18, kit_style::kSlate));
    pic->setFixedSize(18, 18);
    row->addWidget(pic);
    // The cells create the caption label without a parent; from here the line owns it, and the
    // cell keeps a pointer only to change its text later.
    label->setParent(line);
    label->setFont(kit_style::font(11, QFont::DemiBold));
    label->setStyleSheet(kit_style::textColorSheet(QStringLiteral("#374151")));
    row->addWidget(label, 1);
    return line;
}

QLabel *errorLabel(QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setStyleSheet(kit_style::textColorSheet(QStringLiteral("#E53935")));
    l->setFont(kit_style::font(9));
    // A long message wraps onto more lines instead of widening the cell. While hidden, the label
    // takes no room in the column.
    l->setWordWrap(true);
    l->hide();
    return l;
}

void expanding(QWidget *w)
{
    // Only the horizontal policy changes; the widget's own vertical policy is read back and kept,
    // so its height behaves as before.
    w->setSizePolicy(QSizePolicy::Expanding, w->sizePolicy().verticalPolicy());
}

// The date picker over the window: a month calendar with Cancel and OK.
class DatePickerCard : public QWidget {
public:
    DatePickerCard(const QDate &initial, std::function<void(const QDate &)> onPick)
    {
        // As wide as its calendar asks, at least 360: the Arabic day names ("الأربعاء",
        // "الثلاثاء") take near twice the room of the English ones, and are written whole,
        // as the dialogs' pickers write them.
        setMinimumWidth(360);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(16, 16, 16, 12);
        auto *title = new QLabel(trKey("904"), this);
        title->setFont(kit_style::font(13, QFont::DemiBold));
        title->setStyleSheet(kit_style::textColorSheet(QStringLiteral("#374151")));
        column->addWidget(title);
        m_calendar = new QCalendarWidget(this);
        m_calendar->setLocale(Translator::instance().screenLocale());   // month and day names in the screen's language
        m_calendar->setMinimumDate(DateCell::firstDate());
        m_calendar->setMaximumDate(DateCell::lastDate());
        m_calendar->setSelectedDate(initial);
        m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        m_calendar->setGridVisible(false);
        m_calendar->setStyleSheet(kit_style::formCalendarSheet());
        column->addWidget(m_calendar);
        auto *row = new QHBoxLayout;
        row->addStretch();
        auto *cancel = new QPushButton(trKey("141"), this);
        auto *ok = new QPushButton(trKey("1353"), this);
        for (QPushButton *b : {cancel, ok}) {
            b->setAccessibleName(b->text());
            b->setFlat(true);
            b->setCursor(Qt::PointingHandCursor);
            b->setStyleSheet(kit_style::formCalendarButtonSheet());
            // The sheet draws the text in a heavier weight than the size is reckoned in:
            // without room for it an Arabic "إلغاء" is cut to its first letters.
            QFont heavier = b->font();
            heavier.setWeight(QFont::DemiBold);
            // The width is measured in the heavier font, with 2 * 14 + 8 = 36 pixels added: a word
            // 40 pixels wide gets a button at least 76 wide.
            b->setMinimumWidth(QFontMetrics(heavier).horizontalAdvance(b->text()) + 2 * 14 + 8);
            CustomButton::pressOnEnter(b);
            row->addWidget(b);
        }
        column->addLayout(row);
        // OK, a double click on a day and Enter in the calendar all end here. The date is read
        // while the card is still open, and onPick hears of it only after close().
        auto accept = [this, onPick] {
            const QDate date = m_calendar->selectedDate();
            close();
            onPick(date);
        };
        connect(ok, &QPushButton::clicked, this, accept);
        connect(m_calendar, &QCalendarWidget::activated, this, accept);
        // Cancel closes without calling onPick, so the date cell keeps what it had.
        connect(cancel, &QPushButton::clicked, this, [this] { close(); });
        // Focus given to the card lands in the calendar, so the arrow keys move between days at
        // once.
        setFocusProxy(m_calendar);
        // A scan typed into it is no date, and its Enter picks none.
        new DialogScanGuard(this, DialogScanGuard::Kind::Form);
    }
    QCalendarWidget *calendar() const { return m_calendar; }
    // Set by openPicker() before the layer opens. It is null until then and again after close().
    OverlayLayer *layer = nullptr;

    void close()
    {
        // Clearing the pointer after the dismissal makes a second close() do nothing.
        if (layer)
            layer->dismiss();
        layer = nullptr;
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // Only the rounded shape is filled, so the four corners outside it are left unpainted by
        // the card.
        path.addRoundedRect(QRectF(rect()), 16, 16);
        p.fillPath(path, Qt::white);
    }

private:
    QCalendarWidget *m_calendar;
};

} // namespace

std::optional<QDate> pickDateInDialog(QWidget *parent, const QString &title, const QDate &first, const QDate &last,
                                     const QDate &initial)
{
    // The dialog lives on the stack and owns the calendar and the buttons, so they all go when the
    // function returns. The picked date is therefore returned as a copy.
    QDialog picker(parent);
    auto *calendar = new QCalendarWidget(&picker);
    // With an empty title the window title and both accessible names are left as Qt sets them.
    if (!title.isEmpty()) {
        picker.setWindowTitle(title);
        picker.setAccessibleName(title);
        calendar->setAccessibleName(title);
    }
    calendar->setLocale(Translator::instance().screenLocale());   // month and day names in the screen's language
    calendar->setDateRange(first, last);
    calendar->setSelectedDate(initial);
    // The month arrows are named for a screen reader.
    const std::pair<const char *, QString> arrows[] = {
        {"qt_calendar_prevmonth", ui_texts::pick("الشهر السابق", "Previous month")},
        {"qt_calendar_nextmonth", ui_texts::pick("الشهر التالي", "Next month")}};
    // The arrows are found by the object names Qt gives them inside its calendar. Where no child
    // bears such a name, the arrow is skipped and the picker still works.
    for (const auto &[objectName, name] : arrows)
        if (auto *arrow = calendar->findChild<QToolButton *>(QString::fromLatin1(objectName))) {
            arrow->setAccessibleName(name);
            arrow->setToolTip(name);
        }
    // The screens' own words ("موافق", "إلغاء"): Qt's Arabic "ألغِ" reads as a Cancel cut short.
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &picker);
    for (const auto &[which, key] : {std::pair{QDialogButtonBox::Ok, "1353"}, std::pair{QDialogButtonBox::Cancel, "141"}}) {
        QPushButton *button = buttons->button(which);
        button->setText(trKey(key));
        button->setAccessibleName(button->text());
        // The word alone, as on the picker over the window: beside a desktop's icon Qt
        // pushes a right-to-left word against the button's left edge, which cuts its last letter.
        button->setIcon(QIcon());
    }
    auto *column = new QVBoxLayout(&picker);
    column->addWidget(calendar);
    column->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &picker, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &picker, &QDialog::reject);
    // A double click on a day or Enter in the calendar accepts the dialog just as OK does.
    QObject::connect(calendar, &QCalendarWidget::activated, &picker, &QDialog::accept);
    if (page_question::exec(&picker) != QDialog::Accepted)
        return std::nullopt;
    return calendar->selectedDate();
}

// The white box of a date cell, bordered red while the field carries a message.
class DateCell::Box : public QAbstractButton {
public:
    // The cell writes these three fields directly. Writing them repaints nothing, so a change must
    // be followed by update(), as setSelectedDate() and validate() do.
    QString text;
    bool placeholder = true;
    bool error = false;

    explicit Box(QWidget *parent) : QAbstractButton(parent)
    {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(52);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFont(kit_style::font(11));
    }
    // The vertical policy is Fixed, so a layout holds the box at this height of 52; the width of
    // 200 is only a starting wish, since the box expands sideways.
    QSize sizeHint() const override { return {200, 52}; }

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        // QAbstractButton itself answers to Space; Enter is added here. Returning without the base
        // call keeps the key from travelling on to the parent widgets, so it opens the picker and
        // does nothing else.
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(e);
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // An error outranks focus: a focused box with a message stays red. The line is 2 wide for
        // an error or focus, else 1.
        const qreal width = error ? 2 : (hasFocus() ? 2 : 1);
        const QColor colour = error ? kit_style::kRed : (hasFocus() ? kit_style::kIndigo : kit_style::kFieldBorder);
        QPainterPath path;
        // Half of the pen's width falls outside the path. The inset of 1 pixel keeps the 2-pixel
        // line inside the widget instead of having it clipped.
        path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
        p.fillPath(path, Qt::white);
        p.setPen(QPen(colour, width));
        p.drawPath(path);
        const bool rtl = isRightToLeft();
        // Takes a rectangle laid out for left-to-right and mirrors it across the box for
        // right-to-left. In a box 200 wide, the icon at 14 to 33 moves to 166 to 185, again 14
        // from its edge.
        auto place = [&](QRect r) {
            if (rtl)
                r.moveRight(this->width() - 1 - r.left());
            return r;
        };
        const int y = (height() - 20) / 2;
        p.drawPixmap(place(QRect(14, y, 20, 20)), kit_icons::pixmap(QStringLiteral("calendar"), 20, kit_style::kSlate));
        p.drawPixmap(place(QRect(this->width() - 14 - 24, (height() - 24) / 2, 24, 24)),
                     kit_icons::pixmap(QStringLiteral("arrow_drop_down"), 24, kit_style::kSlate));
        // The text starts after the icon at 14 + 20 + 12 = 46 and leaves 14 + 24 + 8 = 46 for the
        // arrow. A box 200 wide gives it 108 pixels, from 46 to 154, with the arrow beginning at
        // 162.
        const QRect textRect = place(QRect(14 + 20 + 12, 0, this->width() - (14 + 20 + 12) - 14 - 24 - 8, height()));
        p.setPen(placeholder ? kit_style::kHintGrey : kit_style::kCaption);
        p.setFont(font());
        p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeading,
                   fontMetrics().elidedText(text, Qt::ElideRight, textRect.width()));
    }
};

// The shown date and the validated date start alike. They part when a caller uses
// setSelectedDate(), which moves only the shown one, and meet again in pick(). Started on 5/3/2024
// and then set to 9/3/2024, the cell shows 9/3/2024 while validate() still judges 5/3/2024.
DateCell::DateCell(const QString &hint, const QString &label, std::function<void(const QDate &)> onChanged,
                   std::optional<QDate> selectedDate, DateValidator validator, QWidget *parent)
    : FormFieldWidget(parent), m_onChanged(std::move(onChanged)), m_shown(selectedDate), m_value(selectedDate),
      m_validator(std::move(validator)), m_hint(hint)
{
    expanding(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_caption = new QLabel(label);
    column->addWidget(captionLine(QStringLiteral("calendar"), m_caption, this));
    column->addSpacing(8);
    m_box = new Box(this);
    column->addWidget(m_box);
    m_error = errorLabel(this);
    column->addSpacing(4);
    column->addWidget(m_error);
    setFocusProxy(m_box);
    connect(m_box, &QAbstractButton::clicked, this, &DateCell::openPicker);
    // This comes last because it reads the caption and writes into the box, so both must exist. It
    // fills in the first text and accessible name.
    setSelectedDate(selectedDate);
}

QString DateCell::shownText() const
{
    // Day and month carry no leading zero: 5 March 2024 reads 5/3/2024. Without a date the hint
    // stands in, and the box draws it in the hint colour.
    return m_shown ? m_shown->toString(QStringLiteral("d/M/yyyy")) : m_hint;
}

void DateCell::setSelectedDate(std::optional<QDate> date)
{
    // Neither the validated value nor the callback is touched, so a caller may use this freely to
    // redraw the cell.
    m_shown = date;
    m_box->text = shownText();
    m_box->placeholder = !m_shown.has_value();
    // The name joins caption and content, so a screen reader hears which field it is and what it
    // holds. It has to be rebuilt whenever either one changes.
    m_box->setAccessibleName(m_caption->text() + QStringLiteral(": ") + shownText());
    m_box->update();
}

void DateCell::setTexts(const QString &hint, const QString &label)
{
    m_hint = hint;
    m_caption->setText(label);
    // Setting the same date again rebuilds the box's text and its accessible name from the new
    // words, so the hint and caption must be stored first.
    setSelectedDate(m_shown);
}

void DateCell::openPicker()
{
    QWidget *window = this->window();
    // With no date shown, the picker opens on today. A shown date of 31/12/1999 opens it on
    // 1/1/2000, but the cell itself keeps its date unless the user picks another.
    QDate initial = m_shown.value_or(QDate::currentDate());
    // The picker opens inside its range even for a date outside it.
    if (initial < firstDate())
        initial = firstDate();
    if (initial > lastDate())
        initial = lastDate();
    // The card is not a child of the cell, and the form may drop the cell while the picker is
    // open. The guarded pointer then turns null and the answer is ignored.
    QPointer<DateCell> self(this);
    auto *card = new DatePickerCard(initial, [self](const QDate &date) {
        if (self)
            self->pick(date);
    });
    auto *layer = new OverlayLayer(window, QColor(0, 0, 0, 138), true);
    // The card closes itself through this pointer. Were it not set before opening, close() would
    // find null and neither OK nor Cancel would take the layer away.
    card->layer = layer;
    layer->setCard(card);
    layer->open();
}

void DateCell::pick(const QDate &date)
{
    // During the callback value() still gives the previous date, and a date the callback shows
    // through setSelectedDate() is replaced by the picked one below. The callback must leave the
    // cell alive, because members are written after it.
    if (m_onChanged)
        m_onChanged(date);
    m_value = date;
    // What a caller's rebuild would show: the picked date.
    setSelectedDate(date);
}

bool DateCell::validate()
{
    // No message means valid, as does having no validator. The result rests on whether a message
    // is present, not on its length: an empty string fails the field but shows neither text nor
    // red border.
    std::optional<QString> message;
    if (m_validator)
        message = m_validator(m_value);
    m_errorText = message.value_or(QString());
    m_error->setText(m_errorText);
    m_error->setVisible(!m_errorText.isEmpty());
    m_box->error = !m_errorText.isEmpty();
    m_box->update();
    return !message.has_value();
}

// The order of the steps matters: the combo box must exist before setItems() fills it, and the
// entries must be in place before setValue() can look for the starting value among them.
DropdownCell::DropdownCell(const QString &hint, const QList<DropdownEntry> &items, const QString &label,
                           std::function<void(const QVariant &)> onChanged, ChoiceValidator validator,
                           const QVariant &value, QWidget *parent)
    : FormFieldWidget(parent), m_onChanged(std::move(onChanged)), m_validator(std::move(validator))
{
    expanding(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_caption = new QLabel(label);
    column->addWidget(captionLine(QStringLiteral("category"), m_caption, this));
    column->addSpacing(8);
    m_combo = new QComboBox(this);
    m_combo->setMinimumHeight(52);
    m_combo->setFont(kit_style::font(11));
    m_combo->setIconSize(QSize(20, 20));
    m_combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_combo->setStyleSheet(kit_style::formComboSheet());
    column->addWidget(m_combo);
    m_error = errorLabel(this);
    column->addSpacing(4);
    column->addWidget(m_error);
    setFocusProxy(m_combo);
    m_combo->setPlaceholderText(hint);
    m_combo->setAccessibleName(label);
    setItems(items);
    setValue(value);
    // Qt sends activated only for a choice made by the user, and also when the same entry is
    // chosen again. Selections made by setValue() or setItems() therefore never reach the
    // callback.
    connect(m_combo, &QComboBox::activated, this, [this](int index) {
        if (m_syncing || index < 0 || index >= m_items.size())
            return;
        if (m_onChanged)
            m_onChanged(m_items[index].value);
    });
}

void DropdownCell::setItems(const QList<DropdownEntry> &items)
{
    // The selection is carried over by value, not by position, so it must be read before the
    // entries are replaced. With B chosen from A, B, C, a new list C, B keeps B at index 1; a list
    // without B falls back to the placeholder.
    const QVariant current = value();
    m_syncing = true;
    m_items = items;
    m_combo->clear();
    const QIcon icon = kit_icons::icon(QStringLiteral("category"), kit_style::kSlate);
    // The combo box gets only icon and text. The values stay in m_items at the same indexes, so
    // the two lists must be filled together and in the same order.
    for (const auto &e : items)
        m_combo->addItem(icon, e.text);
    m_syncing = false;
    // Filling an empty combo box may make Qt select its first entry; this puts the former choice
    // back, or clears the selection if there was none.
    setValue(current);
}

QVariant DropdownCell::value() const
{
    // The index is -1 while the placeholder shows, which gives an invalid QVariant. Validators
    // receive the same to mean that nothing is chosen.
    const int i = m_combo->currentIndex();
    return i >= 0 && i < m_items.size() ? m_items[i].value : QVariant();
}

void DropdownCell::setValue(const QVariant &value)
{
    // The search runs to the end, so among equal values the last one wins: 2 in the list 1, 2, 2
    // selects index 2. An invalid or unknown value leaves -1, which clears the selection and
    // brings the placeholder back.
    int index = -1;
    if (value.isValid())
        for (int i = 0; i < m_items.size(); ++i)
            if (m_items[i].value == value)
                index = i;
    m_syncing = true;
    m_combo->setCurrentIndex(index);
    m_syncing = false;
}

void DropdownCell::setTexts(const QString &hint, const QString &label)
{
    // The entries keep their texts; to show those in other words, the caller passes a new list to
    // setItems().
    m_combo->setPlaceholderText(hint);
    m_caption->setText(label);
    m_combo->setAccessibleName(label);
}

bool DropdownCell::validate()
{
    // Unlike a date cell, this judges what is selected now, including a value set by code. As
    // there, only a missing message counts as valid.
    std::optional<QString> message;
    if (m_validator)
        message = m_validator(value());
    showError(message.value_or(QString()));
    return !message.has_value();
}

void DropdownCell::showError(const QString &message)
{
    m_errorText = message;
    showComboError(m_error, m_combo, message);
}

void showComboError(QLabel *error, QComboBox *combo, const QString &message)
{
    error->setText(message);
    error->setVisible(!message.isEmpty());
    combo->setProperty("error", !message.isEmpty());
    // A style sheet rule that depends on a property is not looked at again when the property
    // changes. Taking the style off and putting it back makes the border follow the new state.
    combo->style()->unpolish(combo);
    combo->style()->polish(combo);
}

QStringList comboValues(const QComboBox *combo)
{
    QStringList out;
    // Reads the data stored with the entries, so it suits combo boxes filled with data of their
    // own; DropdownCell keeps its values in its own list. An entry without data gives an empty
    // string, so positions still match.
    for (int i = 0; i < combo->count(); ++i)
        out << combo->itemData(i).toString();
    return out;
}

namespace {
// Fills the description for either family from one body. The two result types stay distinct, so
// the compiler refuses a field of one family in a row of the other. Controller and focus nodes are
// stored as bare pointers and must outlive the use of the description.
template <class Model>
Model fieldModel(TextController *controller, FocusNode *focusNode, const QString &hint, const QString &icon,
                 const QString &label, TextValidator validator, int maxLines, FocusNode *nextFocusNode, bool readOnly)
{
    Model m;
    m.controller = controller;
    m.focusNode = focusNode;
    m.hint = hint;
    m.icon = icon;
    m.label = label;
    m.validator = std::move(validator);
    m.maxLines = maxLines;
    m.nextFocusNode = nextFocusNode;
    m.readOnly = readOnly;
    return m;
}
} // namespace

local_form::FormFieldModel LocalCustomFormFieldBuilder::textField(TextController *controller, FocusNode *focusNode,
                                                                  const QString &hint, const QString &icon,
                                                                  const QString &label, TextValidator validator,
                                                                  int maxLines, FocusNode *nextFocusNode, bool readOnly)
{
    // Hint and label go in untranslated, unlike in datePicker() and dropdown() below, which
    // translate at once.
    return fieldModel<local_form::FormFieldModel>(controller, focusNode, hint, icon, label, std::move(validator),
                                                  maxLines, nextFocusNode, readOnly);
}

DateCell *LocalCustomFormFieldBuilder::datePicker(const QString &hint, const QString &label,
                                                  std::function<void(const QDate &)> onChanged,
                                                  std::optional<QDate> selectedDate, DateValidator validator)
{
    // The cell keeps the translated words and not their keys, so after a change of language the
    // caller must pass new words to setTexts(). It is created without a parent, so whoever places
    // it must take ownership.
    return new DateCell(trKey(hint), trKey(label), std::move(onChanged), selectedDate, std::move(validator));
}

DropdownCell *LocalCustomFormFieldBuilder::dropdown(const QString &hint, const QList<DropdownEntry> &items,
                                                    const QString &label, std::function<void(const QVariant &)> onChanged,
                                                    ChoiceValidator validator, const QVariant &value)
{
    // Only hint and label are translated; the entries' texts are shown as the caller wrote them.
    return new DropdownCell(trKey(hint), items, trKey(label), std::move(onChanged), std::move(validator), value);
}

QWidget *LocalCustomFormFieldBuilder::custom(QWidget *child)
{
    // Null passes through, so a screen can hand over an optional block without a check of its own.
    // A real widget is made to fill the width of its place.
    if (child)
        expanding(child);
    return child;
}

online_form::FormFieldModel CustomFormFieldBuilder::textField(TextController *controller, FocusNode *focusNode,
                                                              const QString &hint, const QString &icon,
                                                              const QString &label, TextValidator validator,
                                                              int maxLines, FocusNode *nextFocusNode, bool readOnly)
{
    // Differs from the Local function only in the type it returns.
    return fieldModel<online_form::FormFieldModel>(controller, focusNode, hint, icon, label, std::move(validator),
                                                   maxLines, nextFocusNode, readOnly);
}

DateCell *CustomFormFieldBuilder::datePicker(const QString &hint, const QString &label,
                                             std::function<void(const QDate &)> onChanged,
                                             std::optional<QDate> selectedDate, DateValidator validator)
{
    // Hint and label must be words ready to show: a translation key given here would appear on the
    // screen as it is.
    return new DateCell(hint, label, std::move(onChanged), selectedDate, std::move(validator));
}

DropdownCell *CustomFormFieldBuilder::dropdown(const QString &hint, const QList<DropdownEntry> &items,
                                               const QString &label, std::function<void(const QVariant &)> onChanged,
                                               ChoiceValidator validator, const QVariant &value)
{
    // Nothing is translated here, neither hint and label nor the entries.
    return new DropdownCell(hint, items, label, std::move(onChanged), std::move(validator), value);
}
