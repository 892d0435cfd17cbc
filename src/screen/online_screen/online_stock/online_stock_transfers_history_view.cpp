/*
 * Shows one item's transfers as three totals, a period chooser, a search and a table. User input
 * goes to the controller, and its updated signal runs rebuild, which copies totals, chosen period
 * and rows back into the widgets. retranslate fills the texts and the period choices and then
 * calls rebuild itself, so both rely on widgets the constructor has already made.
 */
#include "screen/online_screen/online_stock/online_stock_transfers_history_view.h"

#include "controller/local_controller/local_stock_controller/local_stock_adjustments_history_controller.h"
#include "controller/online_controller/online_stock_controller/online_stock_logs_controller.h"
#include "widget/general/handling_data_view.h"
#include "core/functions/translate_database.h"
#include "platform/translator.h"
#include "widget/general/custom_data_table.h"
#include "widget/general/custom_table_view_screen.h"
#include "widget/general/log_screen_kit.h"
#include "widget/general/main_layout_frame.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style.h"
#include "widget/items/catalogue_cells.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <cmath>
#include <memory>

using catalogue_cells::cellText;

using log_screen_kit::badgePart;

namespace {

// The order is shared by three places: these icons, the keys below and the indexes rebuild writes
// to. Index 0 is the number of transfers, 1 the quantity and 2 the number of branches.
const log_screen_kit::Figure kFigures[3] = {{"swap_horiz", QColor(0x21, 0x96, 0xF3)},
                                            {"inventory", QColor(0x4C, 0xAF, 0x50)},
                                            {"business", QColor(0xFF, 0x98, 0x00)}};
const char *const kFigureKeys[3] = {"252", "59", "82"};

} // namespace

OnlineStockTransfersHistoryView::OnlineStockTransfersHistoryView(const QVariantMap &arguments, QWidget *parent)
    : Page(parent)
{
    // Presence is kept apart from the value, so an empty name that was passed still gets the title
    // with the name.
    m_hasItemName = arguments.contains(QStringLiteral("item_name"));
    m_itemName = arguments.value(QStringLiteral("item_name")).toString();
    m_controller = bindController(
        std::make_unique<OnlineStockTransfersHistoryController>(arguments.value(QStringLiteral("item_id")).toString()));

    QFrame *figures = log_screen_kit::figureStrip(QStringLiteral("figures"), kFigures, 3, m_figures, m_figureNames);
    m_period = new QComboBox;
    m_period->setMinimumHeight(34);
    // activated is sent for a user's choice only, so selecting an entry from code does not filter
    // again. The item's data goes to the controller, not its text, which keeps the filter
    // independent of the language.
    connect(m_period, &QComboBox::activated, this, [this](int i) { m_controller->filterByDate(m_period->itemData(i).toString()); });
    auto *filters = new QHBoxLayout;
    filters->addWidget(m_period, 1);
    m_parts = log_screen_kit::assemble(
        this, figures, filters, &MainLayoutFrame::online, m_controller->statusRequest, [this](const QString &text) { m_controller->search(text); },
        [this] { m_controller->refreshData(); }, [this] { m_controller->resetFilters(); });
    connect(m_controller, &Controller::updated, this, &OnlineStockTransfersHistoryView::rebuild);
    // Comes last, since it writes to the frame, the figure names and the period chooser created
    // above.
    retranslate();
}

void OnlineStockTransfersHistoryView::retranslate()
{
    m_parts.frame->setTitle(m_hasItemName ? trKey("1440") + m_itemName : trKey("1441"));
    for (int i = 0; i < 3; ++i)
        m_figureNames[i]->setText(trKey(kFigureKeys[i]));
    log_screen_kit::retranslate(m_parts, "60");
    // Clearing and refilling moves the current index. The signals stay blocked meanwhile, and
    // rebuild then selects the controller's period again.
    m_period->blockSignals(true);
    m_period->clear();
    for (const auto &[value, key] : std::initializer_list<std::pair<const char *, const char *>>{
             {"all", "1442"}, {"today", "567"}, {"week", "1430"}, {"month", "1431"}})
        m_period->addItem(trKey(key), QString::fromLatin1(value));
    m_period->setAccessibleName(trKey("587"));
    m_period->setToolTip(trKey("587"));
    m_period->blockSignals(false);
    rebuild();
}

void OnlineStockTransfersHistoryView::rebuild()
{
    auto *c = m_controller;
    m_parts.overlay->setStatusRequest(c->statusRequest);
    m_figures[0]->setText(QString::number(c->totalTransfers));
    // The total is rounded to a whole number, halves away from zero: 12.5 is shown as 13, while
    // the rows keep two decimals.
    m_figures[1]->setText(QString::number(std::llround(c->totalQuantity)));
    m_figures[2]->setText(QString::number(c->branchesCount));
    m_period->blockSignals(true);
    // findData returns -1 for a period that is not in the list; max turns that into 0, the "all"
    // entry.
    m_period->setCurrentIndex(std::max(0, m_period->findData(c->dateFilter)));
    m_period->blockSignals(false);

    // Nine headings, the number sign and eight keys, in the same order as the nine cells of the
    // TableRow below. A column added or moved here must be changed there too.
    QList<QWidget *> headers{cellText(QStringLiteral("#"))};
    for (const char *key : {"961", "1379", "1381", "197", "59", "657", "1426", "231"})
        headers << cellText(trKey(key));
    m_parts.table->setRows({});
    m_parts.table->setHeaders(headers);
    // The table draws the rows in view from their data.
    auto shown = std::make_shared<const std::vector<StockTransferRow>>(c->displayedData);
    // The lambda shares ownership of its own copy of the rows, so a position keeps its meaning
    // even if the controller's list changes before the next rebuild. Positions count from 0, and
    // the first column shows them from 1.
    m_parts.table->setRowCells(int(shown->size()), [this, shown](int position) {
        const StockTransferRow &r = (*shown)[size_t(position)];
        TableCell name = table_cells::text(translateDatabase(r.itemNameAr, r.itemNameEn));
        name.parts[0].maxWidth = 220;
        // From the giving to the receiving branch, in the reading direction.
        const TableCell to{{table_cells::icon(layoutDirection() == Qt::RightToLeft ? QStringLiteral("back")
                                                                                 : QStringLiteral("arrow_forward"),
                                              kit_style::kAccentBlue, 16),
                            badgePart(translateDatabase(r.toBranchNameAr, r.toBranchNameEn), QColor(0x2E, 0x7D, 0x32),
                                      QColor(0xE8, 0xF5, 0xE9), QColor(0xA5, 0xD6, 0xA7))}};
        // The hasNotes flag decides here, not whether the text is empty.
        TableCell notes = table_cells::text(r.hasNotes ? r.notes : QStringLiteral("-"));
        notes.parts[0].maxWidth = 220;
        notes.parts[0].wrap = true;
        return TableRow{
            table_cells::text(QString::number(position + 1)),
            name,
            TableCell{{badgePart(translateDatabase(r.fromBranchNameAr, r.fromBranchNameEn), QColor(0xC6, 0x28, 0x28),
                                 QColor(0xFF, 0xEB, 0xEE), QColor(0xEF, 0x9A, 0x9A))}},
            to,
            table_cells::text(r.unitName),
            TableCell{{badgePart(QString::number(r.quantity, 'f', 2), QColor(0x19, 0x76, 0xD2), QColor(0xBB, 0xDE, 0xFB),
                                 QColor(0xBB, 0xDE, 0xFB))}},
            notes,
            table_cells::text(r.userName.isEmpty() ? trKey("457") : r.userName),
            table_cells::text(r.createdAt.isValid() ? LocalStockAdjustmentsHistoryController::formatDate(r.createdAt) : QStringLiteral("-"))};
    });
}
