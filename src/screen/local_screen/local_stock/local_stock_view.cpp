/*
 * Shows the stock list with four figures, search, filters and row actions, all driven by one
 * controller. Buttons and row actions call the controller or open a dialog on it; its updated
 * signal runs rebuild, which redraws from the controller's fields. build makes the widgets once
 * and ends in retranslate, which sets the fixed texts and ends in rebuild. The branch state read
 * at the start of build decides whether the branch filter, the station card and the transfer
 * actions exist.
 */
#include "screen/local_screen/local_stock/local_stock_view.h"

#include "core/functions/built_in_text.h"
#include "controller/local_controller/local_stock_controller/local_stock_view_controller.h"
#include "controller/local_controller/local_stock_controller/stock_view_rules.h"
#include "controller/shared/branches_mixin.h"
#include "controller/shared/branch_manager.h"
#include "widget/general/branch_filter_widget.h"
#include "widget/general/handling_data_view.h"
#include "core/functions/translate_database.h"
#include "platform/translator.h"
#include "screen/local_screen/local_stock/stock_update_dialog.h"
#include "screen/online_screen/online_stock/stock_transfer_dialog.h"
#include "widget/general/custom_data_table.h"
#include "widget/general/main_layout_frame.h"
#include "widget/general/custom_table_view_screen.h"
#include "widget/general/icon_text_button.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style.h"
#include "widget/general/kit_style_stock_returns.h"
#include "widget/general/lazy_rows.h"
#include "widget/items/catalogue_cells.h"
#include "widget/items/qt_catalogue_window.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QHash>
#include <QMenu>
#include <QPointer>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include <memory>

using catalogue_cells::cellText;
using catalogue_cells::iconButton;

namespace {

// Colours, text keys and icons pair by position with the values array in rebuild: items, entries,
// low stock, out of stock.
const QColor kFigureColours[4] = {QColor(0x21, 0x96, 0xF3), QColor(0x4C, 0xAF, 0x50), QColor(0xFF, 0x98, 0x00),
                                  QColor(0xF4, 0x43, 0x36)};
const char *const kFigureKeys[4] = {"1345", "1346", "1347", "1348"};
const char *const kFigureIcons[4] = {"inventory", "box", "warning", "cancel"};

// Makes a button without text or parent: the caller adds it to a layout, which gives it its owner,
// and the text is set in retranslate or rebuild.
QPushButton *controlButton(const QString &icon, const QColor &colour)
{
    auto *b = new IconTextButton;
    b->setIcon(kit_icons::icon(icon, Qt::white, 18));
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(38);
    b->setStyleSheet(kit_style::stockControlButtonSheet(colour));
    return b;
}

// A stock row's unit as shown: the program's own "default" (goods moved without a unit)
// in the screen's language; an item's unit in the screen's language, its Arabic name when
// it has no English one; any other as stored.
QString unitShown(const StockModel &entry)
{
    // Tested before the item's names, so this stored word wins even if the entry carries names of
    // its own.
    if (entry.unitName == QLatin1String("default"))
        return builtInText("افتراضي", "Default");
    const QString arabic = entry.unitNameAr.value_or(QString());
    const QString english = entry.unitNameEn.value_or(QString());
    // With neither name there is nothing to translate, and the stored unit name is shown.
    if (arabic.isEmpty() && english.isEmpty())
        return entry.unitName;
    // Each name stands in for the other when one is missing, so translateDatabase gets two filled
    // names. With an English "Box" and no Arabic name, both arguments are "Box".
    return translateDatabase(arabic.isEmpty() ? english : arabic, english.isEmpty() ? arabic : english);
}

// The quantity in a pill of its stock level's colours.
TableCell quantityBadge(double quantity, double threshold)
{
    const stock_rules::Level level = stock_rules::levelOf(quantity, threshold);
    const QFont font = kit_style::font(10, QFont::Bold);
    const QFontMetrics fm(font);
    // The radius is half the pill's height, the text height plus 3 above and 3 below, which rounds
    // the ends fully: a text height of 16 gives (16 + 6) / 2 = 11. The font measured must be the
    // font passed on, or the radius would not match the text.
    return TableCell{{table_cells::badge(stock_rules::quantityShown(quantity), stock_rules::textColour(level),
                                         stock_rules::badgeColour(level), QMargins(12, 3, 12, 3),
                                         (fm.height() + 6) / 2.0, font)}};
}

// Blue marks the edit action; every other icon name gets grey.
QColor rowIconColour(const char *name)
{
    return QLatin1String(name) == QLatin1String("edit") ? kit_style::kAccentBlue : kit_style::kGreyText;
}

} // namespace

// Delegates with the controller type and the frame maker for Local mode; the constructor it calls
// takes both as parameters.
LocalStockView::LocalStockView(QWidget *parent)
    : LocalStockView(std::in_place_type<LocalStockViewControllerImp>, &MainLayoutFrame::localScreen, parent)
{
}

void LocalStockView::build(MainLayoutFrame::Maker makeFrame)
{
    QtCatalogueWindow::ensureInstalled();
    // A null pointer here means a screen without branches. The widgets made under this condition
    // then stay null, so later code tests m_branches before it touches them.
    m_branches = m_controller->branchState();

    // The figures card.
    auto *figuresCard = new QFrame;
    figuresCard->setObjectName(QStringLiteral("figuresCard"));
    figuresCard->setStyleSheet(kit_style::stockCardSheet(QStringLiteral("figuresCard")));
    auto *figuresColumn = new QVBoxLayout(figuresCard);
    auto *headingRow = new QHBoxLayout;
    m_heading = new QLabel;
    m_heading->setFont(kit_style::font(12, QFont::Bold));
    m_caption = new QLabel;
    m_caption->setObjectName(QStringLiteral("caption"));
    m_caption->setStyleSheet(kit_style::stockPillSheet(QStringLiteral("caption"), QStringLiteral("#E3F2FD"), QStringLiteral("#1565C0")));
    headingRow->addWidget(m_heading);
    headingRow->addStretch(1);
    headingRow->addWidget(m_caption);
    figuresColumn->addLayout(headingRow);
    auto *figuresRow = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        auto *card = new QFrame;
        card->setObjectName(QStringLiteral("figure"));
        card->setStyleSheet(kit_style::stockFigureTileSheet(kFigureColours[i]));
        auto *v = new QVBoxLayout(card);
        auto *icon = new QLabel;
        icon->setPixmap(kit_icons::pixmap(QString::fromLatin1(kFigureIcons[i]), 22, kFigureColours[i]));
        icon->setAlignment(Qt::AlignCenter);
        // The dash stands for a figure that has not been read, which a 0 would misstate; rebuild
        // applies the same rule.
        m_figures[i] = new QLabel(QStringLiteral("—"));
        m_figures[i]->setAlignment(Qt::AlignCenter);
        m_figures[i]->setFont(kit_style::font(18, QFont::Bold));
        m_figures[i]->setStyleSheet(kit_style::textColorSheet(kFigureColours[i]));
        m_figureNames[i] = new QLabel;
        m_figureNames[i]->setAlignment(Qt::AlignCenter);
        v->addWidget(icon);
        v->addWidget(m_figures[i]);
        v->addWidget(m_figureNames[i]);
        figuresRow->addWidget(card, 1);
    }
    figuresColumn->addLayout(figuresRow);

    // The controls.
    m_low = controlButton(QStringLiteral("warning"), QColor(0xFF, 0x98, 0x00));
    // A click toggles the button at once, but the controller's showLowStockOnly has the last word:
    // rebuild sets the checked state from it. setChecked does not emit clicked, so this starts no
    // new filtering.
    m_low->setCheckable(true);
    m_refresh = controlButton(QStringLiteral("refresh"), kit_style::kAccentBlue);
    m_print = controlButton(QStringLiteral("print"), kit_style::kSlate);
    connect(m_low, &QPushButton::clicked, this, [this] { m_controller->filterByLowStock(); });
    connect(m_refresh, &QPushButton::clicked, this, [this] { m_controller->refreshData(); });
    connect(m_print, &QPushButton::clicked, this, [this] { m_controller->printStockReport(); });
    auto *controls = new QHBoxLayout;
    if (m_branches) {
        LocalStockViewController *c = m_controller;
        // The controller stores "every branch" as an empty string while the chooser uses the value
        // "all", so the two lambdas translate both ways: an empty filter is shown as "all", and
        // choosing "all" calls filterByBranch with an empty string. Other branch values pass
        // unchanged.
        m_branchFilter = new BranchFilterWidget(
            *m_branches, *c,
            [c]() -> std::optional<QString> {
                return c->selectedBranchFilter.isEmpty() ? QStringLiteral("all") : c->selectedBranchFilter;
            },
            [c](const QString &value) { c->filterByBranch(value == QLatin1String("all") ? QString() : value); }, 200);
        controls->addWidget(m_branchFilter);
    }
    controls->addWidget(m_low);
    controls->addStretch(1);
    controls->addWidget(m_refresh);
    controls->addWidget(m_print);

    // Typed search text goes straight to the controller; the rows are not filtered here.
    m_table = new CustomTableViewScreen([this](const QString &text) { m_controller->search(text); }, {}, QString(), true,
                                        false, {}, {});
    m_more = new QPushButton;
    m_more->setCursor(Qt::PointingHandCursor);
    connect(m_more, &QPushButton::clicked, this, [this] { m_controller->showMore(); });

    auto *tableBox = new QWidget;
    auto *tableColumn = new QVBoxLayout(tableBox);
    tableColumn->setContentsMargins(0, 0, 0, 0);
    tableColumn->addWidget(m_table, 1);
    tableColumn->addWidget(m_more, 0, Qt::AlignHCenter);
    // The overlay wraps the table together with the "more" button, so the figures and the controls
    // stay outside it. The status given here is the one at construction; rebuild passes on each
    // later one.
    m_overlay = new HandlingDataView(m_controller->statusRequest, tableBox);
    m_overlay->setReadAgain([this] { m_controller->getData(); });

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    column->addWidget(figuresCard);
    column->addLayout(controls);
    if (m_branches) {
        // The station's own branch, whatever branch the list shows.
        auto *card = new QFrame;
        card->setObjectName(QStringLiteral("stationCard"));
        card->setStyleSheet(kit_style::stockCardSheet(QStringLiteral("stationCard")));
        auto *h = new QHBoxLayout(card);
        auto *icon = new QLabel;
        icon->setPixmap(kit_icons::pixmap(QStringLiteral("store"), 22, kit_style::kAccentBlue));
        auto *v = new QVBoxLayout;
        m_stationCaption = new QLabel;
        m_stationCaption->setStyleSheet(kit_style::greyTextSheet());
        m_station = new QLabel;
        m_station->setFont(kit_style::font(11, QFont::Bold));
        v->addWidget(m_stationCaption);
        v->addWidget(m_station);
        m_allBranches = new QLabel;
        m_allBranches->setObjectName(QStringLiteral("allBranches"));
        m_allBranches->setStyleSheet(kit_style::stockPillSheet(QStringLiteral("allBranches"), QStringLiteral("#E8F5E9"), QStringLiteral("#2E7D32")));
        h->addWidget(icon);
        h->addLayout(v, 1);
        h->addWidget(m_allBranches);
        m_stationCard = card;
        column->addWidget(card);
    }
    column->addWidget(m_overlay, 1);
    // The title given here is set again by retranslate, so a language change reaches it too.
    m_frame = makeFrame(content, FrameOptions{true, trKey("90"), {}, nullptr}, nullptr);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    // Connected after all widgets are made, because rebuild uses the table, the overlay and the
    // figure labels without null checks.
    connect(m_controller, &Controller::updated, this, &LocalStockView::rebuild);
    retranslate();
}

// Sets the texts that depend on the language alone. The print button gets just its accessible name
// here, since its visible text also depends on whether a report is being printed; that text and
// the table headings come from the closing rebuild.
void LocalStockView::retranslate()
{
    m_frame->setTitle(trKey("90"));
    m_heading->setText(trKey("1445"));
    for (int i = 0; i < 4; ++i)
        m_figureNames[i]->setText(trKey(kFigureKeys[i]));
    m_low->setText(trKey("1347"));
    m_low->setAccessibleName(trKey("1347"));
    m_refresh->setText(trKey("775"));
    m_refresh->setAccessibleName(trKey("775"));
    m_print->setAccessibleName(trKey("319"));
    m_more->setText(trKey("294"));
    m_more->setAccessibleName(trKey("294"));
    m_table->searchField()->setPlaceholderText(trKey("553"));
    m_table->searchField()->setAccessibleName(trKey("553"));
    // The station labels exist only with branches.
    if (m_branches) {
        m_stationCaption->setText(trKey("1443"));
        m_allBranches->setText(trKey("1357"));
    }
    rebuild();
}

// Redraws everything that depends on the controller's state. It reads the controller and writes to
// widgets, so it can run after any update, in any number.
void LocalStockView::rebuild()
{
    LocalStockViewController *c = m_controller;
    m_overlay->setStatusRequest(c->statusRequest);
    const qint64 values[4] = {c->totalItems, c->totalEntries, c->lowStockCount, c->outOfStockCount};
    for (int i = 0; i < 4; ++i)
        m_figures[i]->setText(c->figuresRead ? QString::number(values[i]) : QStringLiteral("—"));
    m_caption->setText(c->countsLabel());
    m_low->setChecked(c->showLowStockOnly);
    // While a report is printing the button is disabled and its text changes, so a second click
    // cannot start another one.
    m_print->setEnabled(!c->isPrinting);
    m_print->setText(c->isPrinting ? trKey("505") : trKey("319"));
    // Online, the administrator prints and sees every branch; a "stock" user changes and
    // moves the own branch's stock; anyone else looks only.
    const bool administrator = m_branches && m_branches->canViewAllBranches();
    // Captured by the row lambda below, so the rows keep the permission as it was at this rebuild;
    // the dialogs ask again when they open.
    const bool mayChange = c->canUpdateStock();
    if (m_branches) {
        m_print->setVisible(administrator);
        // The combo box is fetched after the filter's own rebuild and may be null, hence the test
        // before it is named.
        m_branchFilter->rebuild();
        if (m_branchFilter->comboBox())
            m_branchFilter->comboBox()->setAccessibleName(trKey("95"));
        // A translated text stands in when no branch name is selected.
        m_station->setText(BranchManager::getSelectedBranchName().value_or(trKey("1444")));
        m_allBranches->setVisible(administrator);
    }

    QList<QWidget *> headers{cellText(QStringLiteral("#"))};
    // Eight headings after the number make nine columns, in the order of the nine cells returned
    // below. The last, for the actions, stays even when the user may not change stock and its
    // cells are empty.
    for (const char *key : {"95", "1252", "197", "59", "58", "189", "1342", "869"})
        headers << cellText(trKey(key));
    // The table draws the rows in view from their data.
    auto shown = std::make_shared<const std::vector<StockModel>>(c->displayedStock);
    m_table->setHeaders(headers);
    // The rows come from the shared copy, which the lambda keeps alive, while lowThreshold is read
    // from the controller when a row is drawn.
    m_table->setRowCells(int(shown->size()), [this, c, shown, mayChange](int row) {
        const StockModel &entry = (*shown)[size_t(row)];
        // An entry without a price counts as 0, so its total is 0 as well. A price of 2.5 with a
        // quantity of 4 gives a total of 10.
        const double price = entry.unitPrice.value_or(0);
        QList<CellPart> buttons;
        if (mayChange) {
            // Row actions capture the entry by value, since they run long after this function has
            // returned and its reference has ended.
            buttons << table_cells::action(QStringLiteral("edit"), rowIconColour("edit"), trKey("32"),
                                           [this, entry] { showUpdateDialog(entry); });
            if (m_branches)
                buttons << table_cells::action(QStringLiteral("swap_horiz"), rowIconColour("swap_horiz"), trKey("1383"),
                                               [this, entry] { showTransferDialog(entry); });
            // Created with an empty handler, because the menu needs the position that press
            // receives.
            CellPart more = table_cells::action(QStringLiteral("more_vert"), rowIconColour("more_vert"), trKey("294"), {});
            // The menu is made when asked for, under the button.
            more.press = [this, entry](const QPoint &below) {
                // Hidden and let go once the press is over, not deleted inside it.
                QPointer<QMenu> menu = new QMenu(this);
                menu->addAction(kit_icons::icon(QStringLiteral("history"), kit_style::kDarkText, 18), trKey("1422"), this,
                                [this, entry] { m_controller->openAdjustmentLog(entry); });
                if (m_branches)
                    menu->addAction(kit_icons::icon(QStringLiteral("swap_horiz"), kit_style::kDarkText, 18), trKey("1441"),
                                    this, [this, entry] { m_controller->openTransferLog(entry); });
                // exec blocks in its own event loop until the menu closes, and a chosen action
                // runs within that time.
                menu->exec(below);
                // The view can be destroyed while exec is running, and the menu goes with it as
                // its child. The QPointer is then null and there is nothing left to retire.
                if (menu)
                    lazy_rows::retire(menu);
            };
            buttons << more;
        }
        return TableRow{
            table_cells::text(QString::number(row + 1)),
            table_cells::text(translateDatabase(entry.branchNameAr.value_or(QString()), entry.branchNameEn.value_or(QString()))),
            table_cells::text(translateDatabase(entry.itemNameAr.value_or(QString()), entry.itemNameEn.value_or(QString()))),
            table_cells::text(unitShown(entry)),
            quantityBadge(entry.quantity, c->lowThreshold),
            table_cells::text(stock_rules::money(price)),
            table_cells::text(stock_rules::money(price * entry.quantity)),
            table_cells::text(stock_rules::listDate(entry.lastUpdated)),
            table_cells::actions(buttons)};
    });
    // Hidden once the controller has no further rows to show.
    m_more->setVisible(c->hasMore());
}

// Asks for the permission again, because the row was drawn with the answer of the last rebuild. On
// refusal the controller is called with empty values just for its message, and no dialog opens.
void LocalStockView::showUpdateDialog(const StockModel &entry)
{
    if (!m_controller->canUpdateStock()) {
        m_controller->updateStock(entry, {}, {}, {});  // tells the user why not
        return;
    }
    auto *dialog = new StockUpdateDialog(m_controller, entry, this, m_branches != nullptr);
    // open returns at once and the dialog lives on, so it is made on the heap and deletes itself
    // on closing.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

// Without branches there is nowhere to move stock to, so the call ends silently. The permission is
// checked next, with the same use of the controller's message as in showUpdateDialog.
void LocalStockView::showTransferDialog(const StockModel &entry)
{
    if (!m_branches)
        return;
    if (!m_controller->canUpdateStock()) {
        m_controller->transferStock(entry, {}, {}, {});  // tells the user why not
        return;
    }
    auto *dialog = new StockTransferDialog(m_controller, entry, this);
    // Closing deletes the dialog; otherwise each transfer would leave one behind as a child of the
    // view.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}
