#include "widget/sales_invoice/local/local_invoice_details_section.h"
#include "core/functions/number_text.h"

#include "controller/local_controller/local_sales_cart_controller/sales_invoice_document.h"
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_view_controller.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/services/my_services.h"
#include "dynamic_currency_image/ui/dynamic_currency_image.h"
#include "platform/json.h"
#include "platform/translator.h"
#include "widget/general/custom_data_table.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style.h"
#include "widget/general/ui_texts.h"
#include "widget/sales_invoice/local/invoice_form_labels.h"
#include "widget/sales_invoice/local/local_add_invoice_line_dialog.h"
#include "widget/general/custom_data_table.h"
#include "controller/settings/settings_options.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QScrollArea>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QColor kLockedGrey{0xF5, 0xF5, 0xF5};
const QColor kGreenText{0x2E, 0x7D, 0x32};
const QColor kGreenGround{0xE8, 0xF5, 0xE9};
const QColor kBlueText{0x15, 0x65, 0xC0};
const QColor kBlueGround{0xE3, 0xF2, 0xFD};
const QColor kOrangeText{0xEF, 0x6C, 0x00};
const QColor kOrangeGround{0xFF, 0xF3, 0xE0};

using ui_texts::money;


struct CellLook {
    bool isMain = false;
    bool isQuantity = false;
    bool isPrice = false;
    bool isTotal = false;
    bool isCurrencySymbol = false;
};

// One centred cell; the first of total, price and quantity that is set gives its colours.
QWidget *buildDataCell(const QString &text, CellLook look)
{
    auto *cell = new QWidget;
    auto *outer = new QHBoxLayout(cell);
    outer->setContentsMargins(4, 4, 4, 4);
    auto *chip = new QWidget(cell);
    auto *row = new QHBoxLayout(chip);
    row->setContentsMargins(8, 2, 8, 2);
    row->setSpacing(4);
    auto *label = new QLabel(text, chip);
    label->setObjectName(QStringLiteral("text"));
    QColor color = kit_style::kDarkText;
    QColor ground;
    int weight = look.isMain ? QFont::Bold : QFont::Normal;
    if (look.isTotal) {
        color = kGreenText;
        ground = kGreenGround;
        weight = QFont::Bold;
    } else if (look.isPrice) {
        color = kBlueText;
        ground = kBlueGround;
    } else if (look.isQuantity) {
        color = kOrangeText;
        ground = kOrangeGround;
    }
    label->setFont(kit_style::font(look.isMain ? 11 : 10, QFont::Weight(weight)));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
    row->addWidget(label);
    if (look.isCurrencySymbol)
        row->addWidget(new DynamicCurrencyImage(24, 24, chip));
    if (ground.isValid()) {
        chip->setAttribute(Qt::WA_StyledBackground);
        chip->setStyleSheet(QStringLiteral("background: %1; border-radius: 6px;").arg(ground.name()));
    }
    outer->addStretch(1);
    outer->addWidget(chip);
    outer->addStretch(1);
    return cell;
}

QPushButton *iconButton(const QString &icon, const QColor &color, const QString &tip)
{
    auto *button = new QPushButton;
    button->setIcon(kit_icons::icon(icon, color, 20));
    button->setIconSize(QSize(20, 20));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setFixedSize(36, 32);
    return button;
}


using invoice_form::errorLabel;
using invoice_form::fieldLabel;

const char *kFieldStyle = "QLineEdit { border: 1px solid #E2E8F0; border-radius: 8px; padding: 6px 8px; background: white; }"
                          " QLineEdit:focus { border: 2px solid #3498DB; }";

} // namespace

LocalInvoiceDetailsSection::LocalInvoiceDetailsSection(LocalSalesInvoiceViewControllerImp *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(10);

    auto *header = new QWidget(this);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    auto *icon = new QLabel(header);
    icon->setPixmap(kit_icons::pixmap(QStringLiteral("notes"), 24, kit_style::kAccentBlue, devicePixelRatioF()));
    headerRow->addWidget(icon);
    m_title = new QLabel(header);
    m_title->setFont(kit_style::font(13, QFont::Bold));
    headerRow->addWidget(m_title, 1);
    m_add = InvoiceDialogCard::textButton(QString(), kit_style::kAccentBlue, Qt::white, header);
    m_add->setIcon(kit_icons::icon(QStringLiteral("add"), Qt::white, 20));
    connect(m_add, &QPushButton::clicked, this, [this] {
        if (!warnWhenLocked())
            showAddItemDialog(m_controller, this);
    });
    headerRow->addWidget(m_add);
    layout->addWidget(header);

    m_table = new QTableWidget(this);
    m_table->verticalHeader()->hide();
    m_table->setSelectionMode(QAbstractItemView::NoSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setFocusPolicy(Qt::NoFocus);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->horizontalHeader()->setMinimumSectionSize(90);
    m_table->setStyleSheet(QStringLiteral("QTableWidget { border: 1px solid #E0E0E0; border-radius: 8px; gridline-color: #EEEEEE; }"
                                          " QHeaderView::section { background: #F1F5F9; border: none; padding: 8px;"
                                          " font-weight: bold; color: #374151; }"));
    layout->addWidget(m_table);
    rebuild();
}

bool LocalInvoiceDetailsSection::warnWhenLocked() const
{
    if (!m_controller->editLocked())
        return false;
    CustomDefaultDialogs::warning(trKey("123"), trKey("244"));
    return true;
}

int LocalInvoiceDetailsSection::columnOf(const QString &headingKey) const
{
    return int(m_columns.indexOf(headingKey));
}

QPushButton *LocalInvoiceDetailsSection::rowButton(int row, const QString &headingKey) const
{
    const int column = columnOf(headingKey);
    QWidget *cell = column < 0 ? nullptr : m_table->cellWidget(row, column);
    return cell ? cell->findChild<QPushButton *>() : nullptr;
}

void LocalInvoiceDetailsSection::rebuild()
{
    m_title->setText(trKey("214"));
    m_add->setText(trKey("48"));
    m_add->setAccessibleName(trKey("48"));

    const bool useUnits = settings_options::isOn(QStringLiteral("use_units"));
    const bool useAdditions = settings_options::isOn(QStringLiteral("use_additions"));
    struct Column {
        const char *key;
        const char *icon;
    };
    std::vector<Column> columns{{"188", "box"}};
    if (useUnits)
        columns.push_back({"197", "tag"});
    columns.push_back({"59", "number"});
    columns.push_back({"58", "money"});
    if (useAdditions) {
        columns.push_back({"445", "add"});
        columns.push_back({"452", "money"});
    }
    columns.push_back({"189", "cash"});
    columns.push_back({"32", "edit"});
    columns.push_back({"34", "delete"});

    m_columns.clear();
    m_table->clear();
    m_table->setColumnCount(int(columns.size()));
    for (int i = 0; i < int(columns.size()); ++i) {
        m_columns << QString::fromLatin1(columns[i].key);
        auto *item = new QTableWidgetItem(kit_icons::icon(QString::fromLatin1(columns[i].icon), kit_style::kSlate, 18),
                                          trKey(columns[i].key));
        m_table->setHorizontalHeaderItem(i, item);
    }

    const bool locked = m_controller->editLocked();
    const std::vector<SalesInvoiceDetailModel> lines =
        m_controller->currentInvoice() ? m_controller->currentInvoice()->details : std::vector<SalesInvoiceDetailModel>{};
    m_table->setRowCount(int(lines.size()));
    for (int r = 0; r < int(lines.size()); ++r) {
        const SalesInvoiceDetailModel &line = lines[r];
        int c = 0;
        m_table->setCellWidget(r, c++, buildDataCell(line.productName.value_or(QString()), {.isMain = true}));
        if (useUnits)
            m_table->setCellWidget(r, c++, buildDataCell(line.unit.value_or(QString()), {}));
        m_table->setCellWidget(r, c++, buildDataCell(sales_document::wholeNumber(line.quantity.value_or(0)), {.isQuantity = true}));
        m_table->setCellWidget(r, c++,
                               buildDataCell(money(line.unitPrice.value_or(0)), {.isPrice = true, .isCurrencySymbol = true}));
        if (useAdditions) {
            QPushButton *view = iconButton(QStringLiteral("search"), kit_style::kIndigo, trKey("64"));
            connect(view, &QPushButton::clicked, this, [this, line] { showAddonsView(this, line); });
            m_table->setCellWidget(r, c++, centredCell(view));
            m_table->setCellWidget(r, c++, buildDataCell(money(line.addonsPrice.value_or(0)),
                                                         {.isPrice = true, .isCurrencySymbol = true}));
        }
        m_table->setCellWidget(r, c++,
                               buildDataCell(money(line.totalPrice.value_or(0)), {.isTotal = true, .isCurrencySymbol = true}));
        QPushButton *edit = iconButton(QStringLiteral("edit"), locked ? kit_style::kHintGrey : kBlueText, trKey("32"));
        connect(edit, &QPushButton::clicked, this, [this, line] {
            if (!warnWhenLocked())
                showEditDialog(this, m_controller, line);
        });
        m_table->setCellWidget(r, c++, centredCell(edit));
        QPushButton *remove = iconButton(QStringLiteral("delete"), locked ? kit_style::kHintGrey : kit_style::kRed, trKey("34"));
        connect(remove, &QPushButton::clicked, this, [this, line] {
            if (!warnWhenLocked())
                showDeleteConfirmation(this, m_controller, line);
        });
        m_table->setCellWidget(r, c++, centredCell(remove));
        for (int col = 0; col < m_table->columnCount(); ++col) {
            auto *item = new QTableWidgetItem;
            item->setBackground(locked ? kLockedGrey : QColor(Qt::white));
            // The cell shows a widget; a screen reader reads the item under it.
            if (QWidget *shown = m_table->cellWidget(r, col)) {
                QString name;
                if (auto *label = shown->findChild<QLabel *>())
                    name = label->text();
                else if (auto *button = shown->findChild<QAbstractButton *>())
                    name = button->accessibleName();
                item->setData(Qt::AccessibleTextRole, name);
            }
            m_table->setItem(r, col, item);
        }
        m_table->setRowHeight(r, 48);
    }
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->resizeColumnsToContents();
    int height = m_table->horizontalHeader()->sizeHint().height() + 4;
    for (int r = 0; r < m_table->rowCount(); ++r)
        height += m_table->rowHeight(r);
    m_table->setFixedHeight(height + (m_table->horizontalScrollBar()->isVisible() ? m_table->horizontalScrollBar()->height() : 2));
}

void LocalInvoiceDetailsSection::showEditDialog(QWidget *context, LocalSalesInvoiceViewControllerImp *controller,
                                                const SalesInvoiceDetailModel &line)
{
    QPointer<LocalSalesInvoiceViewControllerImp> target(controller);
    const qint64 lineId = line.id.value_or(0);
    auto *dialog = new LocalCustomQuantityPriceEditDialog(line, [target, lineId](double quantity, double unitPrice) {
        if (target)
            target->updateInvoiceDetail(lineId, quantity, unitPrice);
    });
    dialog->open(context);
    dialog->quantityField()->setFocus(Qt::PopupFocusReason);
}

void LocalInvoiceDetailsSection::showDeleteConfirmation(QWidget *context, LocalSalesInvoiceViewControllerImp *controller,
                                                        const SalesInvoiceDetailModel &line)
{
    auto *card = new InvoiceDialogCard(360);
    card->setObjectName(QStringLiteral("deleteConfirmation"));
    card->body()->addWidget(card->titleRow(QStringLiteral("delete"), trKey("125"), kit_style::kRed, false));
    // The question mark is the Arabic one in both languages.
    auto *message = new QLabel(trKey("246") + QLatin1Char('"') + line.productName.value_or(QString()) + QLatin1Char('"')
                                   + QStringLiteral("؟"),
                               card);
    message->setObjectName(QStringLiteral("message"));
    message->setWordWrap(true);
    card->body()->addWidget(message);
    auto *buttons = new QHBoxLayout;
    QPushButton *cancel = InvoiceDialogCard::textButton(trKey("141"), Qt::white, kit_style::kDarkText, card);
    cancel->setObjectName(QStringLiteral("cancel"));
    QPushButton *remove = InvoiceDialogCard::textButton(trKey("34"), kit_style::kRed, Qt::white, card);
    remove->setObjectName(QStringLiteral("delete"));
    buttons->addWidget(cancel);
    buttons->addWidget(remove);
    card->body()->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, card, &InvoiceDialogCard::close);
    QPointer<LocalSalesInvoiceViewControllerImp> target(controller);
    const qint64 lineId = line.id.value_or(0);
    QObject::connect(remove, &QPushButton::clicked, card, [card, target, lineId] {
        card->close();
        if (target)
            target->deleteInvoiceDetail(lineId);
    });
    card->open(context);
    remove->setFocus(Qt::PopupFocusReason);
}

void LocalInvoiceDetailsSection::showAddItemDialog(LocalSalesInvoiceViewControllerImp *controller, QWidget *context)
{
    QPointer<LocalSalesInvoiceViewControllerImp> target(controller);
    auto *dialog = new LocalCustomAddInvoiceItemDialog([target](const Json &line) {
        if (target)
            target->addLineFromDialog(line);
    });
    dialog->open(context);
    dialog->loadProducts();
}

void LocalInvoiceDetailsSection::showAddonsView(QWidget *context, const SalesInvoiceDetailModel &line)
{
    if (!line.addons || line.addons->empty()) {
        CustomDefaultDialogs::warning(trKey("445"), trKey("451"));
        return;
    }
    auto *card = new InvoiceDialogCard(300);
    card->setObjectName(QStringLiteral("addonsView"));
    card->body()->addWidget(card->titleRow(QStringLiteral("add"), trKey("450"), kit_style::kIndigo, false));
    auto *rule = new QFrame(card);
    rule->setFrameShape(QFrame::HLine);
    rule->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    card->body()->addWidget(rule);

    auto *list = new QWidget;
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    for (const InvoiceAddonsModel &addon : *line.addons) {
        auto *entry = new QWidget(list);
        auto *entryRow = new QHBoxLayout(entry);
        entryRow->setContentsMargins(4, 4, 4, 4);
        auto *texts = new QVBoxLayout;
        auto *name = new QLabel(addon.addonsName, entry);
        name->setFont(kit_style::font(11, QFont::DemiBold));
        texts->addWidget(name);
        texts->addWidget(new QLabel(trKey("132") + money(addon.addonsPrice), entry));
        entryRow->addLayout(texts, 1);
        entryRow->addWidget(new QLabel(trKey("59") + json::formNumber(addon.addonsQuantity), entry));
        rows->addWidget(entry);
    }
    auto *scroll = new QScrollArea(card);
    scroll->setWidget(list);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMaximumHeight(200);
    card->body()->addWidget(scroll);
    auto *total = new QLabel(trKey("453") + money(line.addonsPrice.value_or(0)), card);
    total->setObjectName(QStringLiteral("total"));
    total->setFont(kit_style::font(11, QFont::Bold));
    card->body()->addWidget(total);
    QPushButton *close = InvoiceDialogCard::textButton(trKey("152"), kit_style::kAccentBlue, Qt::white, card);
    QObject::connect(close, &QPushButton::clicked, card, &InvoiceDialogCard::close);
    card->body()->addWidget(close);
    card->open(context);
}

// ---- Quantity and price of a line ----

LocalCustomQuantityPriceEditDialog::LocalCustomQuantityPriceEditDialog(const SalesInvoiceDetailModel &line, OnSave onSave,
                                                                       QWidget *parent)
    : InvoiceDialogCard(320, parent), m_onSave(std::move(onSave))
{
    setObjectName(QStringLiteral("quantityPriceEdit"));
    body()->addWidget(titleRow(QStringLiteral("edit"), trKey("112"), kit_style::kAccentBlue, true));

    auto makeField = [this](const QString &text, const QString &hint) {
        auto *field = new QLineEdit(text, this);
        field->setPlaceholderText(hint);
        field->setClearButtonEnabled(true);
        field->setStyleSheet(QString::fromLatin1(kFieldStyle));
        field->setMinimumHeight(40);
        field->installEventFilter(this);
        return field;
    };
    body()->addWidget(fieldLabel(trKey("59"), this));
    m_quantity = makeField(sales_document::wholeNumber(line.quantity.value_or(0)), QStringLiteral("0"));
    m_quantity->setAccessibleName(trKey("59"));
    m_quantity->setInputMethodHints(Qt::ImhDigitsOnly);
    body()->addWidget(m_quantity);
    m_quantityError = errorLabel(this);
    body()->addWidget(m_quantityError);

    body()->addWidget(fieldLabel(trKey("58"), this));
    m_price = makeField(money(line.unitPrice.value_or(0)), QStringLiteral("0.00"));
    m_price->setAccessibleName(trKey("58"));
    m_price->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The sign stands before the figure inside the field.
    auto *prefixLabel = new QLabel(QStringLiteral("$ "), m_price);
    prefixLabel->setStyleSheet(QStringLiteral("color: #64748B; background: transparent;"));
    auto *priceRow = new QHBoxLayout(m_price);
    priceRow->setContentsMargins(10, 0, 10, 0);
    priceRow->addWidget(prefixLabel);
    priceRow->addStretch(1);
    // A figure reads left to right in both languages: "$ 12.00".
    m_price->setLayoutDirection(Qt::LeftToRight);
    m_price->setTextMargins(prefixLabel->sizeHint().width(), 0, 0, 0);
    body()->addWidget(m_price);
    m_priceError = errorLabel(this);
    body()->addWidget(m_priceError);

    connect(m_quantity, &QLineEdit::returnPressed, this, [this] { m_price->setFocus(Qt::TabFocusReason); });
    connect(m_price, &QLineEdit::returnPressed, this, [this] { submit(); });

    auto *buttons = new QHBoxLayout;
    m_cancel = textButton(trKey("141"), Qt::white, kit_style::kDarkText, this);
    m_save = textButton(trKey("227"), kit_style::kAccentBlue, Qt::white, this);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    body()->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &InvoiceDialogCard::close);
    connect(m_save, &QPushButton::clicked, this, [this] { submit(); });
}

bool LocalCustomQuantityPriceEditDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto *field = qobject_cast<QLineEdit *>(watched))
            QTimer::singleShot(0, field, [field] { field->selectAll(); });
    }
    return InvoiceDialogCard::eventFilter(watched, event);
}

QString LocalCustomQuantityPriceEditDialog::quantityMessage(const QString &typed)
{
    const QString text = number_text::westernDigits(typed);
    if (text.isEmpty())
        return trKey("223");
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]+$"));
    if (!whole.match(text).hasMatch())
        return trKey("226");
    bool ok = false;
    const qint64 quantity = text.toLongLong(&ok);
    // A line of nothing or of less than nothing is no sale: delete the line instead.
    if (!ok || quantity < 1)
        return trKey("226");
    return {};
}

QString LocalCustomQuantityPriceEditDialog::priceMessage(const QString &typed)
{
    const QString text = number_text::westernDigits(typed);
    if (text.isEmpty())
        return trKey("223");
    bool ok = false;
    const double price = text.toDouble(&ok);
    if (!ok || !std::isfinite(price))
        return trKey("226");
    if (price <= 0)
        return trKey("225");
    return {};
}

bool LocalCustomQuantityPriceEditDialog::submit()
{
    const QString quantityError = quantityMessage(m_quantity->text());
    const QString priceError = priceMessage(m_price->text());
    m_quantityError->setText(quantityError);
    m_quantityError->setVisible(!quantityError.isEmpty());
    m_priceError->setText(priceError);
    m_priceError->setVisible(!priceError.isEmpty());
    if (!quantityError.isEmpty() || !priceError.isEmpty()) {
        relayout();
        return false;
    }
    const double quantity = number_text::parseNumber(m_quantity->text()).value_or(0);
    const double price = number_text::parseNumber(m_price->text()).value_or(0);
    OnSave onSave = m_onSave;
    close();
    if (onSave)
        onSave(quantity, price);
    return true;
}
