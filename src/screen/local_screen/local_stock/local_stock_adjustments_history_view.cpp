/*
 * Shows a log of stock movements as counters, three filter choosers and a table. The controller
 * holds the state: a choice, a search or a reset goes to it, and its updated signal leads back to
 * rebuild, which redraws the screen from the controller's fields. A language change goes through
 * retranslate, which refills the choosers and ends in the same rebuild. The controller must be
 * bound before build runs, because build wires the widgets to it.
 */
#include "screen/local_screen/local_stock/local_stock_adjustments_history_view.h"

#include "controller/local_controller/local_stock_controller/stock_view_rules.h"
#include "controller/local_controller/local_stock_controller/local_stock_adjustments_history_controller.h"
#include "widget/general/handling_data_view.h"
#include "core/functions/translate_database.h"
#include "platform/translator.h"
#include "widget/general/custom_data_table.h"
#include "widget/general/custom_table_view_screen.h"
#include "widget/general/log_screen_kit.h"
#include "widget/general/main_layout_frame.h"
#include "widget/general/kit_style.h"
#include "widget/items/catalogue_cells.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <memory>

using catalogue_cells::cellText;

namespace {

// Icons and colours pair by position with kCounterKeys and with the values array in rebuild, so a
// counter that moves must move in all three.
const log_screen_kit::Figure kCounters[5] = {
    {"history", QColor(0x21, 0x96, 0xF3)}, {"arrow_up", QColor(0x4C, 0xAF, 0x50)}, {"arrow_down", QColor(0xF4, 0x43, 0x36)},
    {"bag", QColor(0xFF, 0x98, 0x00)},     {"receipt", QColor(0x9C, 0x27, 0xB0)}};
const char *const kCounterKeys[5] = {"1427", "464", "1428", "912", "1429"};

TableCell badge(const QString &text, const QColor &fg, const QColor &bg, const QColor &frame = {})
{
    return TableCell{{log_screen_kit::badgePart(text, fg, bg, frame)}};
}

// Alpha runs from 0 to 255, so the 25 used for a badge's fill is about a tenth opaque and the 76
// used for its frame about three tenths.
QColor faded(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

// Shows the controller's filter value without announcing a change. findData gives -1 for a value
// that is not in the list, and the max turns that into 0, the first entry, which is "all" in these
// choosers.
void select(QComboBox *box, const QString &value)
{
    box->blockSignals(true);
    box->setCurrentIndex(std::max(0, box->findData(value)));
    box->blockSignals(false);
}

} // namespace

// Delegates to the template constructor in the header, which binds the controller named by the
// type tag and then calls build.
LocalStockAdjustmentsHistoryView::LocalStockAdjustmentsHistoryView(const QVariantMap &arguments, QWidget *parent)
    : LocalStockAdjustmentsHistoryView(std::in_place_type<LocalStockAdjustmentsHistoryController>, arguments,
                                       &MainLayoutFrame::localScreen, parent)
{
}

void LocalStockAdjustmentsHistoryView::build(const QVariantMap &arguments, MainLayoutFrame::Maker makeFrame)
{
    // The key's presence is kept apart from its value: a name that is present but empty still gets
    // the title for a single item.
    m_hasItemName = arguments.contains(QStringLiteral("item_name"));
    m_itemName = arguments.value(QStringLiteral("item_name")).toString();

    QFrame *counters = log_screen_kit::figureStrip(QStringLiteral("counters"), kCounters, 5, m_counters, m_counterNames);
    m_period = new QComboBox;
    m_reason = new QComboBox;
    m_type = new QComboBox;
    for (QComboBox *box : {m_period, m_reason, m_type})
        box->setMinimumHeight(34);
    // activated is emitted for a user's choice and not for a change made in code, so restoring a
    // selection in rebuild does not filter again.
    connect(m_period, &QComboBox::activated, this, [this](int i) { m_controller->filterByDate(m_period->itemData(i).toString()); });
    connect(m_reason, &QComboBox::activated, this, [this](int i) { m_controller->filterByReason(m_reason->itemData(i).toString()); });
    connect(m_type, &QComboBox::activated, this, [this](int i) { m_controller->filterByType(m_type->itemData(i).toString()); });
    auto *filters = new QHBoxLayout;
    filters->addWidget(m_period, 1);
    filters->addWidget(m_reason, 1);
    filters->addWidget(m_type, 1);
    m_parts = log_screen_kit::assemble(
        this, counters, filters, makeFrame, m_controller->statusRequest,
        [this](const QString &text) { m_controller->search(text); }, [this] { m_controller->getData(); },
        [this] { m_controller->resetFilters(); });
    // Connected once the widgets exist, since rebuild writes to the counters, the choosers and the
    // table without null checks.
    connect(m_controller, &Controller::updated, this, &LocalStockAdjustmentsHistoryView::rebuild);
    retranslate();
}

// The item data holds the fixed filter value and the text its translation, so filtering does not
// depend on the language. Clearing and refilling leaves the first entry selected, so a call must
// be followed by rebuild, which selects the controller's filters again.
void LocalStockAdjustmentsHistoryView::fillChoosers()
{
    auto fill = [](QComboBox *box, const QString &label, const std::vector<std::pair<const char *, const char *>> &entries) {
        box->blockSignals(true);
        box->clear();
        for (const auto &[value, key] : entries)
            box->addItem(trKey(key), QString::fromLatin1(value));
        box->setAccessibleName(label);
        box->setToolTip(label);
        box->blockSignals(false);
    };
    fill(m_period, trKey("1013"), {{"all", "97"}, {"today", "567"}, {"week", "1430"}, {"month", "1431"}});
    fill(m_reason, trKey("1425"),
         {{"all", "97"}, {"purchase", "1106"}, {"sale", "909"}, {"return_purchase", "1432"}, {"return_sale", "1433"},
          {"manual_adjustment", "1388"}});
    fill(m_type, trKey("687"), {{"all", "314"}, {"increase", "30"}, {"decrease", "1434"}});
}

// The choosers are refilled before rebuild so that their selection can be restored there. rebuild
// also renews the table headings, whose texts are translated as they are made.
void LocalStockAdjustmentsHistoryView::retranslate()
{
    m_parts.frame->setTitle(m_hasItemName ? trKey("1421") + m_itemName : trKey("1422"));
    for (int i = 0; i < 5; ++i)
        m_counterNames[i]->setText(trKey(kCounterKeys[i]));
    log_screen_kit::retranslate(m_parts, "553");
    fillChoosers();
    rebuild();
}

void LocalStockAdjustmentsHistoryView::rebuild()
{
    auto *c = m_controller;
    m_parts.overlay->setStatusRequest(c->statusRequest);
    const int values[5] = {c->totalAdjustments, c->increaseCount, c->decreaseCount, c->purchaseCount, c->saleCount};
    for (int i = 0; i < 5; ++i)
        m_counters[i]->setText(QString::number(values[i]));
    select(m_period, c->dateFilter);
    select(m_reason, c->reasonFilter);
    select(m_type, c->typeFilter);

    QList<QWidget *> headers{cellText(QStringLiteral("#")), cellText(trKey("961"))};
    // Read once and used for both the headings and the cells, which keeps them equal in number:
    // nine columns, or ten with the branch.
    const bool branchColumn = c->showsBranchColumn();
    if (branchColumn)
        headers << cellText(trKey("95"));
    for (const char *key : {"1423", "1385", "1424", "1425", "657", "1426", "231"})
        headers << cellText(trKey(key));
    // The old rows are cleared before the headings change, as the number of columns may differ.
    m_parts.table->setRows({});
    m_parts.table->setHeaders(headers);
    // The table draws the rows in view from their data.
    auto shown = std::make_shared<const std::vector<StockAdjustmentRow>>(c->displayedAdjustments);
    // The lambda runs later, when a row is drawn. It shares ownership of the copied list, so rows
    // stay valid and keep their positions even if the controller's list changes in the meantime.
    m_parts.table->setRowCells(int(shown->size()), [this, shown, branchColumn](int position) {
        const StockAdjustmentRow &r = (*shown)[size_t(position)];
        // Zero counts as not up: 3 shows as "+3.00" in green, -2.5 as "-2.50" in red and 0 as
        // "0.00" in red. The minus sign comes from the number itself.
        const bool up = r.difference > 0;
        const QString difference = (up ? QStringLiteral("+") : QString()) + QString::number(r.difference, 'f', 2);
        const QColor reasonColour = LocalStockAdjustmentsHistoryController::reasonColor(r.reason);
        TableCell name = table_cells::text(translateDatabase(r.itemNameAr, r.itemNameEn));
        name.parts[0].maxWidth = 220;
        TableCell notes = table_cells::text(r.hasNotes ? stock_rules::noteShown(r.notes) : QStringLiteral("-"));
        notes.parts[0].maxWidth = 220;
        notes.parts[0].wrap = true;
        TableRow cells{table_cells::text(QString::number(position + 1)), name};
        if (branchColumn)
            cells << table_cells::text(translateDatabase(r.branchNameAr, r.branchNameEn));
        // These seven cells follow the order of the seven heading keys above; the branch cell,
        // when there is one, is already in place before them.
        return cells + TableRow{
            table_cells::text(QString::number(r.oldQuantity, 'f', 2)),
            table_cells::text(QString::number(r.newQuantity, 'f', 2)),
            up ? badge(difference, QColor(0x38, 0x8E, 0x3C), QColor(0xC8, 0xE6, 0xC9))
               : badge(difference, QColor(0xD3, 0x2F, 0x2F), QColor(0xFF, 0xCD, 0xD2)),
            badge(LocalStockAdjustmentsHistoryController::formatReason(r.reason), reasonColour, faded(reasonColour, 25),
                  faded(reasonColour, 76)),
            notes,
            table_cells::text(r.userName.isEmpty() ? trKey("457") : r.userName),
            table_cells::text(LocalStockAdjustmentsHistoryController::formatDate(r.createdAt))};
    });
}
