/*
 * Turns presses and typing into calls on a shared SalesLineDialogState and redraws from that state
 * when it reports a change. The constructor lays out header, form, optional pad and footer, and
 * runs refresh() last, because refresh() expects the fields to exist. A click, a typed text or a
 * key caught by eventFilter() goes to the state; its changed signal brings control back to
 * refresh(), which writes the values into the widgets. Two choices made at construction shape the
 * rest: whether the price is fixed, and whether the custom pad is in use. Closing is left to the
 * receiver of closeRequested.
 */
#include "widget/sales_invoice/local/local_add_to_cart_dialog.h"

#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_add_controller_line_dialog.h"
#include "core/functions/money.h"
#include "core/functions/translate_database.h"
#include "platform/number_text.h"
#include "platform/translator.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_cart.h"
#include "widget/general/ui_texts.h"
#include "widget/sales_invoice/local/custom_local_sales_chose_units.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using State = SalesLineDialogState;

using ui_texts::money;

// The step buttons take no focus, so pressing one leaves the keyboard in the quantity or price
// field. The parent widget owns the button.
QPushButton *roundButton(const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setFixedSize(32, 32);
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::NoFocus);
    b->setStyleSheet(kit_style::addonStepButtonSheet());
    return b;
}

// A title without the leading symbols the font cannot draw (the cart emoji would show as
// an empty box on a station without a colour emoji font).
QString drawable(const QString &text, const QFont &font)
{
    // Takes one code point off the front per turn until a drawable one leads. For "🛒 Add" in a
    // font without the cart, the cart goes, trimming drops the space, and "A" ends the loop.
    const QFontMetrics fm(font);
    QString out = text;
    while (!out.isEmpty()) {
        const char32_t first = out.toUcs4().value(0);
        // Code points below 0x2000, which include the Latin and basic Arabic letters, are kept
        // without asking the font, so ordinary text is returned unchanged on the first turn.
        if (first < 0x2000 || fm.inFontUcs4(first))
            break;
        // QString counts UTF-16 units: a symbol above U+FFFF takes two, and removing just one
        // would leave half a surrogate pair at the front.
        out.remove(0, QChar::requiresSurrogates(first) ? 2 : 1);
        out = out.trimmed();
    }
    // The result is empty when the font can draw none of the symbols and no ordinary letter
    // follows them.
    return out;
}

} // namespace

// The state must not be null: it is used from the first line on. The fixed-price setting is read
// once, before the form and pad are built, since both depend on it; a later change of the setting
// does not reshape an open dialog.
LocalAddToCartDialog::LocalAddToCartDialog(std::shared_ptr<SalesLineDialogState> state, QWidget *parent)
    : QFrame(parent), m_state(std::move(state)), m_fixedPrice(State::fixedPrice())
{
    const bool edit = m_state->kind() == State::Kind::editLine;
    // The style sheet below selects by this object name, so the frame's look stays off the child
    // widgets. Change the name in both places together.
    setObjectName(QStringLiteral("lineDialog"));
    setStyleSheet(kit_style::roundedSheet(QStringLiteral("#lineDialog"), QStringLiteral("#F8FAFC"), 14));
    setMaximumWidth(600);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 14);
    column->setSpacing(10);

    // Header.
    auto *header = new QHBoxLayout;
    auto *mark = new QLabel(this);
    mark->setPixmap(kit_icons::pixmap(edit ? QStringLiteral("edit") : QStringLiteral("bag"), 22, kit_style::kAccentBlue));
    header->addWidget(mark);
    m_title = new QLabel(this);
    m_title->setFont(kit_style::font(14, QFont::Bold));
    m_title->setText(drawable(trKey(edit ? "112" : "102"), m_title->font()));
    header->addWidget(m_title, 1);
    m_close = new QToolButton(this);
    m_close->setText(QStringLiteral("×"));
    m_close->setAccessibleName(trKey("141"));
    m_close->setAutoRaise(true);
    m_close->setFont(kit_style::font(16, QFont::Bold));
    connect(m_close, &QToolButton::clicked, this, &LocalAddToCartDialog::closeRequested);
    header->addWidget(m_close);
    column->addLayout(header);

    // Body: the form, and the number pad after it in reading order.
    auto *body = new QHBoxLayout;
    body->setSpacing(12);
    body->addWidget(buildForm(), 2);
    // Without the custom keyboard no pad is built: m_pad and m_padAction stay null, and code that
    // uses them has to test for that.
    if (m_state->useCustomKeyboard())
        body->addWidget(buildPad(), 1);
    column->addLayout(body, 1);

    // Footer.
    auto *footer = new QHBoxLayout;
    m_cancel = new QPushButton(trKey("141"), this);
    m_cancel->setAccessibleName(m_cancel->text());
    m_cancel->setMinimumHeight(40);
    m_cancel->setStyleSheet(kit_style::lineCancelButtonSheet());
    connect(m_cancel, &QPushButton::clicked, this, &LocalAddToCartDialog::closeRequested);
    // "Add" reads as the Arabic add-on key does; its English text ("Add-on") would
    // send a cashier looking for add-ons.
    m_submit = new QPushButton(trKey(edit ? "227" : "30"), this);
    m_submit->setAccessibleName(m_submit->text());
    m_submit->setMinimumHeight(40);
    m_submit->setStyleSheet(kit_style::lineSubmitButtonSheet());
    // The button decides nothing itself: submit() works on what the state holds, and a close
    // request from the state comes back through the connection made below.
    connect(m_submit, &QPushButton::clicked, this, [this] { m_state->submit(); });
    footer->addWidget(m_cancel, 1);
    footer->addWidget(m_submit, 1);
    column->addLayout(footer);

    // The state is shared and may outlive this widget. With the dialog as receiver, Qt drops these
    // connections when the dialog is destroyed.
    connect(m_state.get(), &State::changed, this, &LocalAddToCartDialog::refresh);
    connect(m_state.get(), &State::closeRequested, this, &LocalAddToCartDialog::closeRequested);
    // The widgets have no values until this first call. It must come after both build steps, since
    // refresh() uses the quantity field, the total and the two field boxes without null checks.
    refresh();
}

QWidget *LocalAddToCartDialog::buildForm()
{
    const bool edit = m_state->kind() == State::Kind::editLine;
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(kit_style::clearScrollAreaSheet());
    scroll->viewport()->setAutoFillBackground(false);
    // Created without a parent because setWidget() at the end hands it to the scroll area, which
    // then owns it.
    auto *form = new QWidget;
    form->setObjectName(QStringLiteral("lineForm"));
    form->setAttribute(Qt::WA_StyledBackground);
    form->setStyleSheet(kit_style::backgroundSheet(QStringLiteral("#lineForm"), QStringLiteral("transparent")));
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 4, 0);
    column->setSpacing(10);

    const ItemsModel &item = m_state->item();
    auto *name = new QLabel(translateDatabase(item.itemsNameAr.value_or(QString()), item.itemsNameEn.value_or(QString())), form);
    name->setFont(kit_style::font(13, QFont::DemiBold));
    name->setWordWrap(true);
    // Room for two lines of the name: with a line spacing of 20 pixels the limit is 44. A longer
    // name is cut off instead of pushing the fields down.
    name->setMaximumHeight(QFontMetrics(name->font()).lineSpacing() * 2 + 4);
    column->addWidget(name);

    // For an item without units the chooser is not created, and unitChooser() returns null.
    if (!m_state->units().empty()) {
        if (!edit) {
            auto *label = new QLabel(trKey("197"), form);
            label->setStyleSheet(kit_style::textColorSheet(QStringLiteral("#475569")));
            column->addWidget(label);
        }
        m_units = new CustomLocalSalesChoseUnits(
            [this](const QString &unit) {
                m_state->unitChanged(unit);
                // The keys go back to the field the cashier was in, once the drop-down is done.
                QPointer<LocalAddToCartDialog> self(this);
                // A zero delay runs this on a later pass of the event loop. The dialog may be gone
                // or hidden by then, hence the guarded pointer and the visibility test.
                QTimer::singleShot(0, this, [self] {
                    if (!self)
                        return;
                    // Price is chosen only when it is the active field and can be typed. At a
                    // fixed price m_price is null, so the keys go to the quantity.
                    QLineEdit *field = self->m_state->activeField() == State::Field::price && self->m_price
                                           ? self->m_price
                                           : self->m_quantity;
                    if (field && field->isVisible())
                        field->setFocus(Qt::OtherFocusReason);
                });
            },
            form);
        column->addWidget(m_units);
    }
    if (!m_state->addons().empty())
        column->addWidget(buildAddons());

    // Quantity (two fifths) and price (three fifths).
    auto *row = new QHBoxLayout;
    m_quantityBox = new QWidget(form);
    m_quantityBox->setObjectName(QStringLiteral("fieldBox"));
    m_quantityBox->setAttribute(Qt::WA_StyledBackground);
    auto *q = new QHBoxLayout(m_quantityBox);
    q->setContentsMargins(6, 4, 6, 4);
    m_minus = roundButton(QStringLiteral("−"), m_quantityBox);
    m_minus->setAccessibleName(trKey("264") + QStringLiteral(" −"));
    m_plus = roundButton(QStringLiteral("+"), m_quantityBox);
    m_plus->setAccessibleName(trKey("264") + QStringLiteral(" +"));
    m_quantity = new QLineEdit(m_quantityBox);
    m_quantity->setAlignment(Qt::AlignCenter);
    m_quantity->setFrame(false);
    m_quantity->setAccessibleName(trKey("264").trimmed());
    m_quantity->setPlaceholderText(QStringLiteral("0"));
    // Key presses, mouse presses and focus changes of this field pass through eventFilter() first,
    // which keeps the active field up to date and handles Enter.
    m_quantity->installEventFilter(this);
    q->addWidget(m_minus);
    q->addWidget(m_quantity, 1);
    q->addWidget(m_plus);
    connect(m_minus, &QPushButton::clicked, this, [this] { m_state->quantityMinus(); });
    connect(m_plus, &QPushButton::clicked, this, [this] { m_state->quantityPlus(); });
    // textEdited is emitted for the user's typing but not for setText(), so the text refresh()
    // writes does not travel back to the state as a new edit.
    connect(m_quantity, &QLineEdit::textEdited, this, [this](const QString &t) { m_state->setQuantityText(t); });
    row->addWidget(m_quantityBox, 2);

    m_priceBox = new QWidget(form);
    m_priceBox->setObjectName(QStringLiteral("fieldBox"));
    m_priceBox->setAttribute(Qt::WA_StyledBackground);
    auto *p = new QHBoxLayout(m_priceBox);
    p->setContentsMargins(10, 4, 10, 4);
    auto *priceCaption = new QLabel(trKey("58"), m_priceBox);
    priceCaption->setStyleSheet(kit_style::textColorSheet(QStringLiteral("#64748B")));
    p->addWidget(priceCaption);
    // Exactly one of m_priceDisplay and m_price is created; the other stays null for the dialog's
    // life, which is why later code tests them before use.
    if (m_fixedPrice) {
        m_priceDisplay = new QLabel(m_priceBox);
        m_priceDisplay->setFont(kit_style::font(12, QFont::Bold));
        m_priceDisplay->setAlignment(Qt::AlignCenter);
        m_priceDisplay->setAccessibleName(trKey("58"));
        p->addWidget(m_priceDisplay, 1);
    } else {
        m_price = new QLineEdit(m_priceBox);
        m_price->setFrame(false);
        m_price->setAlignment(Qt::AlignCenter);
        m_price->setAccessibleName(trKey("58"));
        m_price->installEventFilter(this);
        connect(m_price, &QLineEdit::textEdited, this, [this](const QString &t) { m_state->setPriceText(t); });
        p->addWidget(m_price, 1);
    }
    row->addWidget(m_priceBox, 3);
    column->addLayout(row);

    if (m_state->useCustomKeyboard()) {
        // The pad types; the physical keyboard does not reach these fields.
        for (QLineEdit *f : {m_quantity, m_price})
            if (f) {
                // A read-only line edit still receives focus, mouse and key events. A press can
                // therefore still select the active field, and eventFilter() can still turn typed
                // digits into pad keys.
                f->setReadOnly(true);
                f->setCursor(Qt::PointingHandCursor);
                f->setStyleSheet(kit_style::backgroundSheet(QStringLiteral("QLineEdit"), QStringLiteral("transparent")));
            }
    }

    auto *totalRow = new QHBoxLayout;
    auto *totalCaption = new QLabel(trKey("103"), form);
    totalCaption->setFont(kit_style::font(12, QFont::DemiBold));
    m_total = new QLabel(form);
    m_total->setFont(kit_style::font(15, QFont::Bold));
    m_total->setStyleSheet(kit_style::textColorSheet(QStringLiteral("#16A34A")));
    totalRow->addWidget(totalCaption);
    totalRow->addStretch(1);
    totalRow->addWidget(m_total);
    column->addLayout(totalRow);
    column->addStretch(1);
    scroll->setWidget(form);
    return scroll;
}

QWidget *LocalAddToCartDialog::buildAddons()
{
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("addonsSection"));
    section->setAttribute(Qt::WA_StyledBackground);
    section->setStyleSheet(kit_style::framedSheet(QStringLiteral("#addonsSection"), QStringLiteral("white"), QStringLiteral("#E2E8F0"), 10));
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(8, 4, 8, 6);
    m_addonsHeader = new QToolButton(section);
    m_addonsHeader->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_addonsHeader->setAutoRaise(true);
    m_addonsHeader->setCheckable(true);
    m_addonsHeader->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_addonsHeader->setAccessibleName(trKey("445"));
    column->addWidget(m_addonsHeader);
    m_addonsBody = new QWidget(section);
    // The list starts folded, matching the header button, which starts unchecked. Should the two
    // start differently, the first press would leave the list as it was.
    m_addonsBody->setVisible(false);
    auto *rows = new QVBoxLayout(m_addonsBody);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    // Folding is a matter of this widget alone; the state is not told, and ticked add-ons stay
    // chosen while the list is hidden.
    connect(m_addonsHeader, &QToolButton::toggled, m_addonsBody, &QWidget::setVisible);

    for (const ItemAddons &addon : m_state->addons()) {
        AddonRow r;
        // The name is the row's key: the plus and minus buttons send it to the state, and
        // refresh() looks the chosen add-on up by it. It has to be made by State::addonName() for
        // the two sides to agree.
        r.name = State::addonName(addon);
        r.box = new QWidget(m_addonsBody);
        r.box->setObjectName(QStringLiteral("addonRow"));
        r.box->setAttribute(Qt::WA_StyledBackground);
        auto *v = new QVBoxLayout(r.box);
        v->setContentsMargins(6, 2, 6, 2);
        auto *first = new QHBoxLayout;
        r.tick = new QCheckBox(r.name, r.box);
        r.tick->setAccessibleName(r.name);
        first->addWidget(r.tick, 1);
        first->addWidget(new QLabel(money(State::readPrice(addon.addonsPrice)), r.box));
        v->addLayout(first);
        // Quantity, step buttons and amount share this second line, so refresh() can show or hide
        // them together as the add-on is ticked or unticked.
        r.second = new QWidget(r.box);
        auto *second = new QHBoxLayout(r.second);
        second->setContentsMargins(24, 0, 0, 0);
        second->addWidget(new QLabel(trKey("264"), r.second));
        r.minus = roundButton(QStringLiteral("−"), r.second);
        r.minus->setAccessibleName(r.name + QStringLiteral(" −"));
        r.quantity = new QLabel(r.second);
        r.quantity->setMinimumWidth(24);
        r.quantity->setAlignment(Qt::AlignCenter);
        r.plus = roundButton(QStringLiteral("+"), r.second);
        r.plus->setAccessibleName(r.name + QStringLiteral(" +"));
        r.amount = new QLabel(r.second);
        r.amount->setStyleSheet(kit_style::colorBoldSheet(QStringLiteral("#16A34A")));
        second->addWidget(r.minus);
        second->addWidget(r.quantity);
        second->addWidget(r.plus);
        second->addStretch(1);
        second->addWidget(r.amount);
        v->addWidget(r.second);
        rows->addWidget(r.box);
        // The click handlers run long after the loop has ended, so they capture their own copies
        // of the add-on and its name, not the loop's variables.
        const ItemAddons copy = addon;
        const QString name = r.name;
        // clicked comes from the user's press only, whereas toggled would also fire for the
        // setChecked() in refresh() and send the state's own change back to it.
        connect(r.tick, &QCheckBox::clicked, this, [this, copy](bool on) { m_state->tickAddon(copy, on); });
        connect(r.plus, &QPushButton::clicked, this, [this, name] { m_state->addonPlus(name); });
        connect(r.minus, &QPushButton::clicked, this, [this, name] { m_state->addonMinus(name); });
        // Rows keep the order of the state's add-ons, and the row numbers taken by addonBox(),
        // addonPlus() and addonMinus() are positions in this list. The struct holds plain
        // pointers; the widgets belong to their Qt parents.
        m_addonRows.push_back(r);
    }
    column->addWidget(m_addonsBody);
    return section;
}

QWidget *LocalAddToCartDialog::buildPad()
{
    m_pad = new QWidget(this);
    auto *column = new QVBoxLayout(m_pad);
    column->setContentsMargins(0, 0, 0, 0);
    auto *grid = new QGridLayout;
    grid->setSpacing(6);
    const QStringList keys = {"1", "2", "3", "4", "5", "6", "7", "8", "9", ".", "0", QStringLiteral("⌫")};
    for (int i = 0; i < keys.size(); ++i) {
        auto *b = new QPushButton(keys[i], m_pad);
        // padKey() finds the button by this name, so the prefix must be the same in both places.
        b->setObjectName(QStringLiteral("padKey_") + keys[i]);
        b->setAccessibleName(keys[i] == QStringLiteral("⌫") ? QStringLiteral("Backspace") : keys[i]);
        // The pad must not take the focus: the field the cashier is filling keeps it through each
        // press.
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumSize(44, 44);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        b->setFont(kit_style::font(14, QFont::Bold));
        b->setStyleSheet(kit_style::linePadKeySheet());
        const QString key = keys[i];
        // The key's own text is what the state receives, the same text typedPadKey() sends for a
        // typed key, so pad and keyboard follow one path.
        connect(b, &QPushButton::clicked, this, [this, key] { m_state->padKey(key); });
        // Keys run in reading order, so the layout direction mirrors the columns.
        grid->addWidget(b, i / 3, i % 3);
    }
    column->addLayout(grid, 1);
    // At a fixed price the quantity is the one field to fill, so there is no step to a next field
    // and no action key; m_padAction stays null.
    if (!m_fixedPrice) {
        m_padAction = new QPushButton(m_pad);
        m_padAction->setMinimumHeight(40);
        m_padAction->setFocusPolicy(Qt::NoFocus);
        m_padAction->setIcon(kit_icons::icon(QStringLiteral("redo"), Qt::white, 18));
        m_padAction->setStyleSheet(kit_style::whiteTextButtonSheet(QStringLiteral("#16A34A"), 8, QString(), true));
        connect(m_padAction, &QPushButton::clicked, this, [this] {
            // The active field is read at the moment of the press, so one button serves both
            // steps. refresh() picks the caption by the same test; keep the two in line.
            if (m_state->activeField() == State::Field::quantity)
                m_state->next();
            else
                m_state->padEnter();
        });
        column->addWidget(m_padAction);
    }
    return m_pad;
}

QCheckBox *LocalAddToCartDialog::addonBox(int row) const
{
    // A row number outside the list, negative ones included, gives null and not an error. The same
    // holds for the two functions below.
    return row >= 0 && row < int(m_addonRows.size()) ? m_addonRows[row].tick : nullptr;
}

QPushButton *LocalAddToCartDialog::addonPlus(int row) const
{
    return row >= 0 && row < int(m_addonRows.size()) ? m_addonRows[row].plus : nullptr;
}

QPushButton *LocalAddToCartDialog::addonMinus(int row) const
{
    return row >= 0 && row < int(m_addonRows.size()) ? m_addonRows[row].minus : nullptr;
}

QPushButton *LocalAddToCartDialog::padKey(const QString &key) const
{
    // Takes the key as it is drawn on the pad, so Backspace is asked for as "⌫". Null when there
    // is no pad or no such key.
    return m_pad ? m_pad->findChild<QPushButton *>(QStringLiteral("padKey_") + key) : nullptr;
}

// Returning true ends an event here; the rest goes on to the field, so clicks still place the
// caret and ordinary typing still works.
bool LocalAddToCartDialog::eventFilter(QObject *watched, QEvent *event)
{
    const bool quantity = watched == m_quantity;
    const bool price = m_price && watched == m_price;
    if (!quantity && !price)
        return QFrame::eventFilter(watched, event);
    // Both events are needed: Tab brings focus without a press, and a press on a field that
    // already has the focus brings no FocusIn.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::FocusIn)
        m_state->setActiveField(quantity ? State::Field::quantity : State::Field::price);
    // Pad keys are taken before Enter is looked at. Without the pad typedPadKey() answers false,
    // and digits reach the field as normal typing.
    if (event->type() == QEvent::KeyPress && typedPadKey(static_cast<QKeyEvent *>(event)))
        return true;
    if (event->type() == QEvent::KeyPress) {
        // Enter adds the line (or saves the edit) from either field, the pad's too; in
        // the edit dialog the quantity's Enter moves on to the price first.
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The step to the price needs a price that can be typed and no pad. With a fixed price
            // or with the pad, Enter in the quantity submits straight away.
            if (quantity && m_state->kind() == State::Kind::editLine && m_price && !m_state->useCustomKeyboard()) {
                m_state->setActiveField(State::Field::price);
                m_price->setFocus();
                return true;
            }
            m_state->submit();
            // The key stops here. A line edit does not use Enter up, so passing it on could bring
            // it to keyPressEvent() and submit the line twice.
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

bool LocalAddToCartDialog::typedPadKey(const QKeyEvent *event)
{
    // Combinations with Ctrl or Alt are left alone, so shortcuts such as Ctrl+C do not type into
    // the pad's field.
    if (!m_state->useCustomKeyboard() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    if (event->key() == Qt::Key_Backspace) {
        m_state->padKey(QStringLiteral("⌫"));
        return true;
    }
    // isDigit() below is also true for digits of other scripts, while the pad's keys are "0" to
    // "9", so the text is converted before it is tested and sent.
    const QString text = number_text::westernDigits(event->text());
    // Keys such as Shift or the arrows carry no text and end here, unhandled, for the caller to
    // pass on.
    if (text.size() != 1)
        return false;
    if (text.at(0).isDigit() || text == QLatin1String(".")) {
        m_state->padKey(text);
        return true;
    }
    return false;
}

// Keys typed while the dialog itself has the focus (the pad's fields take none).
void LocalAddToCartDialog::keyPressEvent(QKeyEvent *event)
{
    if (typedPadKey(event))
        return;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // With the action key present, Enter follows its first step: from the quantity it moves
        // on, and otherwise it submits. At a fixed price or without the pad there is no action
        // key, and Enter submits at once.
        if (m_padAction && m_state->activeField() == State::Field::quantity)
            m_state->next();
        else
            m_state->submit();
        return;
    }
    QFrame::keyPressEvent(event);
}

// Copies from the state to the widgets and changes nothing in the state, so it can run after any
// change, however small.
void LocalAddToCartDialog::refresh()
{
    // setText() moves the caret to the end, so an equal text is left alone. Typing 5 between the
    // digits of "12" gives "152"; if the state holds the same, the caret stays after the 5.
    if (m_quantity->text() != m_state->quantityText())
        m_quantity->setText(m_state->quantityText());
    if (m_price && m_price->text() != m_state->priceText())
        m_price->setText(m_state->priceText());
    if (m_priceDisplay)
        m_priceDisplay->setText(m_state->priceText().isEmpty() ? QStringLiteral("—")
                                                                : money_round::fieldText(State::readPrice(m_state->priceText())));
    m_total->setText(money(m_state->lineTotal()));
    // A fixed price cannot be edited, so the quantity box is then marked active whatever field the
    // state names. One of the two boxes is marked at a time.
    const bool qActive = m_state->activeField() == State::Field::quantity || m_fixedPrice;
    m_quantityBox->setStyleSheet(kit_style::fieldBoxSheet(qActive));
    m_priceBox->setStyleSheet(kit_style::fieldBoxSheet(!qActive));
    if (m_padAction) {
        m_padAction->setText(m_state->activeField() == State::Field::quantity ? trKey("241")
                                                                                : ui_texts::pick("إدخال", "Enter"));
        m_padAction->setAccessibleName(m_padAction->text());
    }
    if (m_addonsHeader) {
        const double total = m_state->addonsTotal();
        // A total above zero is shown beside the caption, so the sum can be read with the list
        // folded; otherwise the arrow takes its place.
        m_addonsHeader->setText(trKey("445") + (total > 0 ? QStringLiteral("   ") + money(total)
                                                           : QStringLiteral("   ▾")));
    }
    for (AddonRow &r : m_addonRows) {
        // Null means the add-on is not chosen. The tick is set from this answer, so if the state
        // does not take a tick, the box clears again at the next refresh.
        const State::ChosenAddon *chosen = m_state->chosen(r.name);
        r.tick->setChecked(chosen != nullptr);
        r.second->setVisible(chosen != nullptr);
        r.box->setStyleSheet(chosen ? kit_style::roundedSheet(QStringLiteral("#addonRow"), QStringLiteral("#EFF6FF"), 8)
                                    : kit_style::backgroundSheet(QStringLiteral("#addonRow"), QStringLiteral("transparent")));
        if (chosen) {
            r.quantity->setText(QString::number(chosen->quantity));
            // Quantity times the price of one: 3 at 1.5 shows 4.5, in the form money() gives it.
            // An add-on that is not chosen keeps its old texts, which are hidden with the second
            // line.
            r.amount->setText(money(double(chosen->quantity) * chosen->price));
        }
    }
}
