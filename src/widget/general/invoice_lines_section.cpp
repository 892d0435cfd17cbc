#include "widget/general/invoice_lines_section.h"

#include "core/functions/settings_options.h"
#include "core/functions/custom_default_dialogs.h"
#include "dynamic_currency_image/ui/dynamic_currency_image.h"
#include "platform/translator.h"
#include "widget/general/custom_data_table.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style.h"
#include "widget/general/ui_texts.h"
#include "widget/sales_invoice/local/invoice_dialog_card.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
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

} // namespace

QString invoice_lines::quantityText(double quantity)
{
    if (std::isfinite(quantity) && std::floor(quantity) == quantity && std::abs(quantity) < 1e15)
        return QString::number(static_cast<qint64>(quantity));
    return QString::number(quantity, 'g', 12);
}

InvoiceLinesSection::InvoiceLinesSection(QWidget *parent) : QWidget(parent)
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
            addLine();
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
}

bool InvoiceLinesSection::warnWhenLocked() const
{
    if (!locked())
        return false;
    CustomDefaultDialogs::warning(trKey("123"), trKey("244"));
    return true;
}

int InvoiceLinesSection::columnOf(const QString &headingKey) const
{
    return int(m_columns.indexOf(headingKey));
}

QPushButton *InvoiceLinesSection::rowButton(int row, const QString &headingKey) const
{
    const int column = columnOf(headingKey);
    QWidget *cell = column < 0 ? nullptr : m_table->cellWidget(row, column);
    return cell ? cell->findChild<QPushButton *>() : nullptr;
}

void InvoiceLinesSection::rebuild()
{
    m_title->setText(trKey("214"));
    m_add->setText(trKey("48"));
    m_add->setAccessibleName(trKey("48"));

    const bool useUnits = settings_options::isOn(QStringLiteral("use_units"));
    const bool useAdditions = hasAddons() && settings_options::isOn(QStringLiteral("use_additions"));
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

    const bool closed = locked();
    const std::vector<InvoiceLineView> shown = lines();
    m_table->setRowCount(int(shown.size()));
    for (int r = 0; r < int(shown.size()); ++r) {
        const InvoiceLineView &line = shown[r];
        int c = 0;
        m_table->setCellWidget(r, c++, buildDataCell(line.name, {.isMain = true}));
        if (useUnits)
            m_table->setCellWidget(r, c++, buildDataCell(line.unit, {}));
        m_table->setCellWidget(r, c++, buildDataCell(line.quantity, {.isQuantity = true}));
        m_table->setCellWidget(r, c++, buildDataCell(money(line.unitPrice), {.isPrice = true, .isCurrencySymbol = true}));
        if (useAdditions) {
            QPushButton *view = iconButton(QStringLiteral("search"), kit_style::kIndigo, trKey("64"));
            connect(view, &QPushButton::clicked, this, [this, r] { showAddons(r); });
            m_table->setCellWidget(r, c++, centredCell(view));
            m_table->setCellWidget(r, c++, buildDataCell(money(line.addonsPrice.value_or(0)),
                                                         {.isPrice = true, .isCurrencySymbol = true}));
        }
        m_table->setCellWidget(r, c++, buildDataCell(money(line.total), {.isTotal = true, .isCurrencySymbol = true}));
        QPushButton *edit = iconButton(QStringLiteral("edit"), closed ? kit_style::kHintGrey : kBlueText, trKey("32"));
        connect(edit, &QPushButton::clicked, this, [this, r] {
            if (!warnWhenLocked())
                editLine(r);
        });
        m_table->setCellWidget(r, c++, centredCell(edit));
        QPushButton *remove = iconButton(QStringLiteral("delete"), closed ? kit_style::kHintGrey : kit_style::kRed, trKey("34"));
        connect(remove, &QPushButton::clicked, this, [this, r] {
            if (!warnWhenLocked())
                deleteLine(r);
        });
        m_table->setCellWidget(r, c++, centredCell(remove));
        for (int col = 0; col < m_table->columnCount(); ++col) {
            auto *item = new QTableWidgetItem;
            item->setBackground(closed ? kLockedGrey : QColor(Qt::white));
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

