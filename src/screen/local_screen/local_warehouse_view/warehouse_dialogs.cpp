/*
 * Builds the warehouse's modal forms on one shared frame with a title band, a scrolling body, a
 * cancel button and a save button. The base constructor runs first; each form then fills body()
 * and may restyle the save button. A press on save calls the form's save(), which hands the typed
 * values to the controller as they are and passes the pending write to finish(). That locks the
 * button until the answer comes, then closes the dialog on true or unlocks it for another try on
 * false.
 */
#include "screen/local_screen/local_warehouse_view/warehouse_dialogs.h"

#include "controller/local_controller/local_stock_controller/stock_view_rules.h"
#include "controller/local_controller/local_warehouse_controller/local_warehouse_controller.h"
#include "core/functions/translate_database.h"
#include "platform/translator.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_back_office.h"
#include "widget/general/ui_texts.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>

#include <algorithm>
#include <cmath>

namespace {

// The hex text itself is the value kept in m_color and handed to the controller, so the chosen
// swatch is found by comparing strings. An index here also picks the name in kColourNames, so both
// lists must keep the same order and length.
const char *const kColours[16] = {"#F44336", "#E91E63", "#9C27B0", "#673AB7", "#3F51B5", "#2196F3", "#03A9F4", "#00BCD4",
                                  "#009688", "#4CAF50", "#8BC34A", "#CDDC39", "#FFEB3B", "#FFC107", "#FF9800", "#FF5722"};
// The stored icon names, each with the picture the kit draws for it.
const std::pair<const char *, const char *> kIcons[12] = {
    {"category", "category"}, {"apple", "bag"},        {"leaf", "tag"},       {"grain", "box"},
    {"water_drop", "location"}, {"inventory", "inventory"}, {"local_drink", "receipt"}, {"egg", "account"},
    {"lunch_dining", "store"}, {"restaurant", "shop"}, {"bakery_dining", "home"}, {"icecream", "help"}};
// What a reader hears for each colour and icon, in the order above.
const std::pair<const char *, const char *> kColourNames[16] = {
    {"أحمر", "Red"},        {"وردي", "Pink"},          {"بنفسجي", "Purple"},     {"بنفسجي داكن", "Deep purple"},
    {"نيلي", "Indigo"},      {"أزرق", "Blue"},          {"أزرق فاتح", "Light blue"}, {"سماوي", "Cyan"},
    {"أزرق مخضر", "Teal"},   {"أخضر", "Green"},         {"أخضر فاتح", "Light green"}, {"ليموني", "Lime"},
    {"أصفر", "Yellow"},      {"كهرماني", "Amber"},      {"برتقالي", "Orange"},     {"برتقالي داكن", "Deep orange"}};
const std::pair<const char *, const char *> kIconNames[12] = {
    {"فئة", "Category"}, {"تفاحة", "Apple"},   {"ورقة شجر", "Leaf"},    {"حبوب", "Grain"},
    {"قطرة ماء", "Water drop"}, {"مخزون", "Inventory"}, {"مشروب", "Drink"}, {"بيض", "Egg"},
    {"وجبة", "Meal"},    {"مطعم", "Restaurant"}, {"مخبوزات", "Bakery"}, {"آيس كريم", "Ice cream"}};

QLabel *caption(const QString &text)
{
    auto *l = new QLabel(text);
    l->setFont(kit_style::font(9, QFont::DemiBold));
    return l;
}

QLineEdit *textField(const QString &name, const QString &hint = {})
{
    auto *f = new QLineEdit;
    f->setAccessibleName(name);
    f->setPlaceholderText(hint);
    f->setMinimumHeight(36);
    return f;
}

// Row 0 is blank with an empty id and means that no department is chosen. The other rows carry the
// category's id as data and a small chip with its prefix as icon; a category without a colour gets
// the blue #2196F3.
void fillDepartments(QComboBox *box, const LocalWarehouseController *c)
{
    box->addItem(QString(), QString());
    for (const WarehouseCategoryModel &cat : c->categories) {
        QPixmap chip(40, 25);
        chip.fill(QColor(cat.color.value_or(QStringLiteral("#2196F3"))));
        QPainter p(&chip);
        p.setPen(Qt::white);
        p.setFont(kit_style::font(7, QFont::Bold));
        p.drawText(chip.rect(), Qt::AlignCenter, cat.prefix);
        p.end();
        box->addItem(QIcon(chip), translateDatabase(cat.nameAr, cat.nameEn), cat.id.value_or(QString()));
    }
    box->setIconSize(QSize(40, 25));
}

} // namespace

WarehouseDialog::WarehouseDialog(LocalWarehouseController *controller, const QString &title, const QColor &colour,
                                 QWidget *parent)
    : QDialog(parent), m_controller(controller)
{
    setModal(true);
    setWindowTitle(title);
    setAccessibleName(title);
    setLayoutDirection(Translator::instance().language() == QLatin1String("en") ? Qt::LeftToRight : Qt::RightToLeft);
    auto *bar = new QLabel(title);
    bar->setFont(kit_style::font(13, QFont::Bold));
    bar->setStyleSheet(kit_style::warehouseTitleBandSheet(colour));
    auto *inner = new QWidget;
    m_body = new QVBoxLayout(inner);
    m_body->setSpacing(8);
    m_body->setAlignment(Qt::AlignTop);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(inner);
    auto *cancel = new QPushButton(trKey("141"));
    cancel->setAccessibleName(trKey("141"));
    m_save = new QPushButton(trKey("104"));
    m_save->setDefault(true);
    setSaveText(trKey("104"), QColor(0x21, 0x96, 0xF3));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_save, &QPushButton::clicked, this, [this] {
        // save() does not look at m_busy itself; the test sits here, beside the disabled button,
        // to keep one write at a time.
        if (!m_busy)
            save();
    });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addWidget(m_save);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(bar);
    layout->addWidget(scroll, 1);
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);
    layout->addLayout(buttons);
    // Tall enough to show the whole form, never more than most of the window.
    const int room = parent && parent->window() ? int(parent->window()->height() * 0.85) : 640;
    // The height stays between 420 and 680. A window 600 high gives room 510, which is used as it
    // is; one of 1000 gives 850, cut to 680; one of 400 gives 340, raised to 420. Without a parent
    // it is 640.
    resize(600, std::max(420, std::min(680, room)));
}

void WarehouseDialog::setSaveText(const QString &text, const QColor &colour)
{
    m_save->setText(text);
    m_save->setAccessibleName(text);
    m_save->setStyleSheet(kit_style::backOfficeButtonSheet(colour, 6, QStringLiteral("6px 18px")));
}

namespace {
// A free coroutine, so its own frame holds the dialog pointer, the write and the callback, and
// none of them depends on the dialog living until the answer comes. If the dialog was destroyed
// meanwhile, the QPointer is null and done is not called.
QCoro::Task<void> awaitSave(QPointer<WarehouseDialog> dialog, QCoro::Task<bool> writing, std::function<void(bool)> done)
{
    const bool stored = co_await writing;
    if (dialog)
        done(stored);
}
} // namespace

void WarehouseDialog::finish(QCoro::Task<bool> writing)
{
    // Locked before the wait starts, because a write that is already complete runs the callback
    // inside the awaitSave call. Locking afterwards would leave the button disabled for good.
    m_busy = true;
    m_save->setEnabled(false);
    QPointer<WarehouseDialog> self(this);
    // The returned task is not kept: a QCoro task starts at once and goes on after its handle is
    // dropped.
    awaitSave(self, std::move(writing), [self](bool stored) {
        self->m_busy = false;
        self->m_save->setEnabled(true);
        if (stored)
            self->accept();
    });
}

// The fields and both grids are built once; paintChoices() then marks the preset blue and the
// "category" icon, so a category can be saved without touching either grid.
WarehouseCategoryDialog::WarehouseCategoryDialog(LocalWarehouseController *controller, QWidget *parent)
    : WarehouseDialog(controller, trKey("1550"), QColor(0x21, 0x96, 0xF3), parent)
{
    setMinimumWidth(600);
    m_nameAr = textField(trKey("65"), trKey("1551"));
    m_nameEn = textField(trKey("66"), trKey("1552"));
    m_prefix = textField(trKey("1553"), trKey("1555"));
    m_prefix->setMaxLength(3);
    // textEdited comes from the user's typing and not from setText, so writing the capitals back
    // does not call this again. Typing "ve" leaves "VE".
    connect(m_prefix, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_prefix->setText(text.toUpper());
        m_prefix->setCursorPosition(int(m_prefix->text().size()));
    });
    body()->addWidget(caption(trKey("65")));
    body()->addWidget(m_nameAr);
    body()->addWidget(caption(trKey("66")));
    body()->addWidget(m_nameEn);
    body()->addWidget(caption(trKey("1553")));
    body()->addWidget(m_prefix);
    auto *hint = new QLabel(trKey("1554"));
    hint->setStyleSheet(kit_style::greyTextSheet());
    body()->addWidget(hint);

    body()->addWidget(caption(trKey("1556")));
    auto *colours = new QGridLayout;
    for (int i = 0; i < 16; ++i) {
        auto *b = new QPushButton;
        b->setFixedSize(40, 40);
        b->setAccessibleName(ui_texts::pick(kColourNames[i].first, kColourNames[i].second));
        b->setToolTip(b->accessibleName());
        // A click on a checkable button flips its state, so a click on the swatch already chosen
        // would uncheck it; paintChoices() puts the mark back from m_color.
        b->setCheckable(true);
        b->setCursor(Qt::PointingHandCursor);
        const QString colour = QString::fromLatin1(kColours[i]);
        connect(b, &QPushButton::clicked, this, [this, colour] {
            m_color = colour;
            paintChoices();
        });
        // Two rows of eight: index 10 lands in row 1, column 2.
        colours->addWidget(b, i / 8, i % 8);
        m_colours << b;
    }
    body()->addLayout(colours);
    body()->addWidget(caption(trKey("1557")));
    auto *icons = new QGridLayout;
    for (int i = 0; i < 12; ++i) {
        auto *b = new QPushButton;
        b->setFixedSize(52, 52);
        b->setIconSize(QSize(28, 28));
        b->setAccessibleName(ui_texts::pick(kIconNames[i].first, kIconNames[i].second));
        b->setToolTip(b->accessibleName());
        b->setCheckable(true);
        const QString name = QString::fromLatin1(kIcons[i].first);
        connect(b, &QPushButton::clicked, this, [this, name] {
            m_icon = name;
            paintChoices();
        });
        icons->addWidget(b, i / 6, i % 6);
        m_icons << b;
    }
    body()->addLayout(icons);
    body()->addStretch(1);
    paintChoices();
}

// Derives both grids from m_color and m_icon, so that one swatch and one icon look chosen. Button
// i must stand for table entry i, which holds because the constructor fills the lists in table
// order.
void WarehouseCategoryDialog::paintChoices()
{
    for (int i = 0; i < 16; ++i) {
        const bool chosen = m_color == QLatin1String(kColours[i]);
        m_colours[i]->setChecked(chosen);
        m_colours[i]->setIcon(chosen ? kit_icons::icon(QStringLiteral("check_circle"), Qt::white, 22) : QIcon());
        m_colours[i]->setStyleSheet(kit_style::warehouseColourChoiceSheet(QString::fromLatin1(kColours[i]), chosen));
    }
    for (int i = 0; i < 12; ++i) {
        const bool chosen = m_icon == QLatin1String(kIcons[i].first);
        m_icons[i]->setChecked(chosen);
        m_icons[i]->setIcon(kit_icons::icon(QString::fromLatin1(kIcons[i].second), chosen ? Qt::white : QColor(0x75, 0x75, 0x75), 28));
        // The icon style takes the chosen colour too, so a click on a colour has to repaint the
        // icons as well.
        m_icons[i]->setStyleSheet(kit_style::warehouseIconChoiceSheet(m_color, chosen));
    }
}

void WarehouseCategoryDialog::save()
{
    if (!m_controller)
        return;
    finish(m_controller->addCategory(m_nameAr->text(), m_nameEn->text(), m_prefix->text(), m_color, m_icon));
}

// The base class is initialised before m_item, so title and colour are still read from the
// untouched parameter; it is moved only afterwards. From there on m_item decides between editing
// and adding.
WarehouseItemDialog::WarehouseItemDialog(LocalWarehouseController *controller, std::optional<WarehouseItemModel> item,
                                         QWidget *parent)
    : WarehouseDialog(controller, trKey(item ? "112" : "218"), item ? QColor(0xFF, 0x98, 0x00) : QColor(0x21, 0x96, 0xF3),
                      parent),
      m_item(std::move(item))
{
    setMinimumWidth(600);
    if (m_item) {
        auto *code = new QLabel(trKey("1566") + QStringLiteral(" : ") + m_item->code);
        code->setFont(kit_style::font(10, QFont::Bold));
        code->setStyleSheet(kit_style::warehouseCodeSheet());
        body()->addWidget(code);
        setSaveText(trKey("227"), QColor(0xFF, 0x98, 0x00));
    }
    m_department = new QComboBox;
    m_department->setAccessibleName(trKey("805"));
    m_department->setMinimumHeight(38);
    // Filled before the signal is connected, so the first row becoming current does not run the
    // handler.
    fillDepartments(m_department, controller);
    auto *note = new QLabel;
    note->setStyleSheet(kit_style::warehouseCodeNoteSheet());
    note->setVisible(false);
    // Previews the code pattern for a new item: the prefix VEG gives "VEG-XXXX". The blank row
    // hides the note again, and it stays hidden while editing, where the item's existing code
    // stands at the top instead.
    connect(m_department, &QComboBox::currentIndexChanged, this, [this, note, controller](int) {
        const QString id = m_department->currentData().toString();
        for (const WarehouseCategoryModel &cat : controller->categories)
            if (cat.id.value_or(QString()) == id && !id.isEmpty())
                note->setText(trKey("1559") + QStringLiteral(" : ") + cat.prefix + QStringLiteral("-XXXX"));
        note->setVisible(!id.isEmpty() && !m_item);
    });
    m_nameAr = textField(trKey("1560"), trKey("1561"));
    m_nameEn = textField(trKey("1562"), trKey("1563"));
    if (m_item) {
        // findData answers -1 for a category that is not in the list, and the maximum turns that
        // into the blank row 0.
        m_department->setCurrentIndex(std::max(0, m_department->findData(m_item->categoryId.value_or(QString()))));
        m_nameAr->setText(m_item->nameAr);
        m_nameEn->setText(m_item->nameEn);
    }
    body()->addWidget(caption(trKey("805")));
    body()->addWidget(m_department);
    body()->addWidget(note);
    body()->addWidget(caption(trKey("1560")));
    body()->addWidget(m_nameAr);
    body()->addWidget(caption(trKey("1562")));
    body()->addWidget(m_nameEn);
    body()->addStretch(1);
}

void WarehouseItemDialog::save()
{
    if (!m_controller)
        return;
    const QString category = m_department->currentData().toString();
    if (m_item)
        finish(m_controller->updateItem(*m_item, category, m_nameAr->text(), m_nameEn->text()));
    else
        finish(m_controller->addItem(category, m_nameAr->text(), m_nameEn->text()));
}

// type is moved into m_type after the base has read it for title and colour, so the body below
// must use m_type. A value other than "in" is titled and coloured as "out" is.
WarehouseVoucherDialog::WarehouseVoucherDialog(LocalWarehouseController *controller, QString type, QWidget *parent)
    : WarehouseDialog(controller, trKey(type == QLatin1String("in") ? "1576" : "1577"),
                      type == QLatin1String("in") ? QColor(0x4C, 0xAF, 0x50) : QColor(0xFF, 0x98, 0x00), parent),
      m_type(std::move(type))
{
    setMinimumWidth(700);
    const bool in = m_type == QLatin1String("in");
    setSaveText(trKey("1579"), in ? QColor(0x4C, 0xAF, 0x50) : QColor(0xFF, 0x98, 0x00));
    m_number = textField(trKey("230"));
    m_number->setText(controller->generateNextInvoiceNumber(m_type));
    m_number->addAction(kit_icons::icon(QStringLiteral("receipt"), kit_style::kGreyText), QLineEdit::LeadingPosition);
    body()->addWidget(caption(trKey("230")));
    body()->addWidget(m_number);

    auto *linesCard = new QFrame;
    linesCard->setObjectName(QStringLiteral("linesCard"));
    linesCard->setStyleSheet(kit_style::warehouseLinesSheet());
    auto *cardColumn = new QVBoxLayout(linesCard);
    auto *head = new QHBoxLayout;
    auto *heading = new QLabel(trKey("429"));
    heading->setFont(kit_style::font(11, QFont::Bold));
    auto *add = new QPushButton(kit_icons::icon(QStringLiteral("add"), kit_style::kAccentBlue, 18), trKey("48"));
    add->setAccessibleName(trKey("48"));
    connect(add, &QPushButton::clicked, this, &WarehouseVoucherDialog::addLine);
    head->addWidget(heading);
    head->addStretch(1);
    head->addWidget(add);
    cardColumn->addLayout(head);
    m_linesBox = new QVBoxLayout;
    cardColumn->addLayout(m_linesBox);
    body()->addWidget(linesCard);

    m_notes = new QPlainTextEdit;
    m_notes->setAccessibleName(trKey("513"));
    m_notes->setFixedHeight(70);
    body()->addWidget(caption(trKey("513")));
    body()->addWidget(m_notes);
    body()->addStretch(1);
    addLine();
}

// Adds a card with an item box, a quantity and a delete button, and records its widgets in
// m_lines. The record must be in the list before refreshLines() runs, since that call also enables
// the delete buttons of earlier lines once there are two.
void WarehouseVoucherDialog::addLine()
{
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("lineCard"));
    card->setStyleSheet(kit_style::warehouseLineCardSheet());
    auto *v = new QVBoxLayout(card);
    auto *h = new QHBoxLayout;
    auto *item = new QComboBox;
    item->setAccessibleName(trKey("188"));
    item->setMinimumHeight(34);
    item->addItem(QString(), QString());
    for (const WarehouseItemModel &i : m_controller->items)
        item->addItem(i.code + QStringLiteral("  ") + translateDatabase(i.nameAr, i.nameEn), i.id.value_or(QString()));
    auto *quantity = textField(trKey("59"));
    quantity->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    auto *remove = new QPushButton(kit_icons::icon(QStringLiteral("delete"), kit_style::kRed, 18), QString());
    remove->setAccessibleName(trKey("34"));
    remove->setToolTip(trKey("34"));
    h->addWidget(item, 3);
    h->addWidget(quantity, 1);
    h->addWidget(remove);
    v->addLayout(h);
    auto *available = new QLabel;
    available->setVisible(false);
    v->addWidget(available);
    // Bound to the card and not to a position, because positions shift when an earlier line is
    // removed.
    connect(remove, &QPushButton::clicked, this, [this, card] { removeLine(card); });
    connect(item, &QComboBox::currentIndexChanged, this, [this] { refreshLines(); });
    m_linesBox->addWidget(card);
    m_lines.push_back({card, item, quantity, remove, available});
    refreshLines();
}

void WarehouseVoucherDialog::removeLine(QWidget *card)
{
    if (m_lines.size() < 2)
        return;
    // Taken out of m_lines first, so refreshLines() does not reach a card that is about to go.
    std::erase_if(m_lines, [card](const Line &l) { return l.card == card; });
    // The click comes from a button inside this card, so the card is deleted later, when that
    // button's signal has been handled.
    card->deleteLater();
    refreshLines();
}

// Runs after a line is added or removed and after another item is picked. The delete button works
// from two lines up, and the stock label appears only on an "out" voucher whose line has a known
// item.
void WarehouseVoucherDialog::refreshLines()
{
    for (const Line &line : m_lines) {
        line.remove->setEnabled(m_lines.size() >= 2);
        const WarehouseItemModel *item = m_controller ? m_controller->itemById(line.item->currentData().toString()) : nullptr;
        const bool show = m_type == QLatin1String("out") && item;
        line.available->setVisible(show);
        if (!show)
            continue;
        const double stock = item->currentStock;
        // Above 10 is green, above 0 up to 10 is orange and the rest is red: 10.5 is green, 10 is
        // orange, 0 is red.
        const QColor colour = stock > 10 ? QColor(0x4C, 0xAF, 0x50) : stock > 0 ? QColor(0xFF, 0x98, 0x00) : QColor(0xF4, 0x43, 0x36);
        line.available->setText(trKey("1380") + QStringLiteral(" : ") + stock_rules::quantityText(stock));
        line.available->setStyleSheet(kit_style::availableQuantitySheet(colour));
    }
}

void WarehouseVoucherDialog::save()
{
    if (!m_controller)
        return;
    std::vector<VoucherLineInput> lines;
    // Every line is sent, blank ones included, with the quantity as typed text; numbers are not
    // parsed here.
    for (const Line &line : m_lines)
        lines.push_back({line.item->currentData().toString(), line.quantity->text()});
    finish(m_controller->addTransaction(m_type, m_number->text(), std::move(lines), m_notes->toPlainText()));
}
