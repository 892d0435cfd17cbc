/*
 * Presents a warehouse in three tabs, a dashboard of actions and figures, the items and the
 * vouchers, over either a local or an online controller. The constructors bind the controller
 * first, because build() reads it while making the widgets. From then on user actions go to the
 * controller, and its updated signal runs rebuild(), which copies figures, filters and rows back
 * into the widgets. retranslate() sets the fixed texts and ends in rebuild(), since some texts
 * depend on the controller's state. Several arrays are tied together by index alone, so their
 * orders must change together.
 */
#include "screen/local_screen/local_warehouse_view/local_warehouse_view.h"

#include "controller/local_controller/local_stock_controller/stock_view_rules.h"
#include "controller/local_controller/local_warehouse_controller/local_warehouse_controller.h"
#include "controller/online_controller/online_warehouse_controller/online_warehouse_controller.h"
#include "core/services/my_services.h"
#include "controller/shared/signed_in_user.h"
#include "widget/general/handling_data_view.h"
#include "widget/general/branch_filter_widget.h"
#include "platform/settings_store.h"
#include "core/functions/translate_database.h"
#include "core/localization/locale_controller.h"
#include "platform/json.h"
#include "platform/translator.h"
#include "platform/ui/router.h"
#include "screen/local_screen/local_warehouse_view/warehouse_dialogs.h"
#include "widget/general/custom_data_table.h"
#include "widget/general/icon_text_button.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_back_office.h"
#include "widget/general/ui_texts.h"
#include "widget/items/catalogue_cells.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <cmath>
#include <memory>

using catalogue_cells::cellText;
using catalogue_cells::iconButton;

namespace {

const QColor kGreen{0x4C, 0xAF, 0x50};
const QColor kOrange{0xFF, 0x98, 0x00};
const QColor kRed{0xF4, 0x43, 0x36};
const QColor kBlue{0x21, 0x96, 0xF3};

// One dashboard card: the translation key of its name, its icon's name, and the colour shared by
// the icon and the number.
struct Figure {
    const char *key;
    const char *icon;
    QColor colour;
};
// The order is that of the values array in rebuild(): items, categories, quantity in, quantity
// out, low stock, out of stock. Moving an entry here alone would put a number under the wrong
// name.
const Figure kFigures[6] = {{"1345", "box", kBlue},           {"1588", "category", kGreen},
                            {"1346", "arrow_down", QColor(0x00, 0x96, 0x88)}, {"1597", "arrow_up", kOrange},
                            {"1589", "warning", QColor(0xFF, 0xC1, 0x07)}, {"1590", "cancel", kRed}};

// The button comes without text or accessible name; retranslate() gives both, so a new button made
// here needs an entry there too.
QPushButton *actionButton(const QString &icon, const QColor &colour)
{
    auto *b = new IconTextButton;
    b->setIcon(kit_icons::icon(icon, Qt::white, 18));
    b->setCursor(Qt::PointingHandCursor);
    b->setMinimumHeight(40);
    b->setStyleSheet(kit_style::backOfficeButtonSheet(colour, 8, QStringLiteral("6px 14px")));
    return b;
}

// Above 10 is green, above 0 up to and including 10 is orange, and zero or less is red. So 10.5 is
// green, 10 is orange and -2 is red.
QColor balanceColour(double stock)
{
    return stock > 10 ? kGreen : stock > 0 ? kOrange : kRed;
}

// The background is the text colour at alpha 51 of 255, one fifth opaque, so a single colour sets
// text, border and fill.
TableCell pillCell(const QString &text, const QColor &colour)
{
    QColor faint = colour;
    faint.setAlpha(51);
    return TableCell{{table_cells::badge(text, colour, faint, QMargins(12, 2, 12, 2), 10, kit_style::font(10, QFont::Bold), colour)}};
}

QString decimal(double value)
{
    return stock_rules::quantityShown(value);
}

} // namespace

LocalWarehouseView::LocalWarehouseView(QWidget *parent) : Page(parent)
{
    m_controller = m_warehouse = bindController(std::make_unique<LocalWarehouseControllerImp>());
    build();
}

// The in_place_type tag carries no data; it only selects this overload. The online controller is
// held through the same pointers as the local one, so the rest of the screen has one code path.
LocalWarehouseView::LocalWarehouseView(std::in_place_type_t<OnlineWarehouseControllerImp>, QWidget *parent)
    : Page(parent)
{
    m_controller = m_warehouse = bindController(std::make_unique<OnlineWarehouseControllerImp>());
    build();
}

// The route arguments are not used. The page is made without a parent, so its owner is whoever
// receives it.
Page *LocalWarehouseView::createOnline(const QVariantMap &)
{
    return new LocalWarehouseView(std::in_place_type<OnlineWarehouseControllerImp>, nullptr);
}

// Builds every widget once. The connection to updated and the first retranslate() come last
// because both lead to rebuild(), which touches widgets from all three tabs.
void LocalWarehouseView::build()
{
    auto *bar = new QFrame;
    bar->setObjectName(QStringLiteral("warehouseBar"));
    bar->setStyleSheet(kit_style::warehouseBarSheet());
    auto *barRow = new QHBoxLayout(bar);
    m_back = new QToolButton;
    m_back->setAutoRaise(true);
    m_back->setIcon(kit_icons::icon(QStringLiteral("back"), Qt::white, 22, layoutDirection() == Qt::RightToLeft));
    // Only a screen pushed over another has somewhere to go back to; the warehouse user's
    // sign-in replaced everything.
    m_back->setVisible(Router::instance().depth() >= 1);
    connect(m_back, &QToolButton::clicked, this, [] { Router::instance().back(); });
    m_title = new QLabel;
    m_title->setFont(kit_style::font(14, QFont::Bold));
    barRow->addWidget(m_back);
    barRow->addWidget(m_title, 1);
    // A controller without branch state gets neither the branch filter nor the sign-out button.
    // rebuild() and retranslate() therefore test those pointers before using them.
    if (BranchesMixinBase *branches = m_warehouse->branchState()) {
        LocalWarehouseControllerImp *warehouse = m_warehouse;
        // The filter widget works with "all" where the controller holds an empty string, so the
        // getter translates empty to "all"; a chosen branch passes through unchanged. The lambdas
        // hold the controller itself, not the screen.
        m_branchFilter = new BranchFilterWidget(
            *branches, *warehouse,
            [warehouse]() -> std::optional<QString> {
                return warehouse->selectedBranchFilter.isEmpty() ? QStringLiteral("all") : warehouse->selectedBranchFilter;
            },
            [warehouse](const QString &value) { warehouse->filterByBranch(value); }, 220);
        barRow->addWidget(m_branchFilter);
        m_logout = new QToolButton;
        m_logout->setAutoRaise(true);
        m_logout->setIcon(kit_icons::icon(QStringLiteral("logout"), Qt::white, 22));
        // The stored branch_id is removed before the sign-out, so it does not carry over to the
        // next user. logout() answers with the route to open; an empty one leaves this screen
        // where it is.
        connect(m_logout, &QToolButton::clicked, this, [] {
            MyServices *services = MyServices::find();
            if (!services)
                return;
            services->store().remove(QStringLiteral("branch_id"));
            const QString route = signed_in_user::logout(services->store());
            if (!route.isEmpty())
                Router::instance().clearAllAndOpen(route);
        });
        barRow->addWidget(m_logout);
    }

    m_tabs = new QTabWidget;
    // Three tabs always fit; no scroll arrows to name.
    m_tabs->setUsesScrollButtons(false);
    // The tabs are added without text, and retranslate() names them by index 0, 1 and 2, so this
    // order must match the one there.
    m_tabs->addTab(buildDashboard(), kit_icons::icon(QStringLiteral("chart"), kBlue), QString());
    m_tabs->addTab(buildItemsTab(), kit_icons::icon(QStringLiteral("box"), kBlue), QString());
    m_tabs->addTab(buildVouchersTab(), kit_icons::icon(QStringLiteral("receipt"), kBlue), QString());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Until the first answer the screen says it is loading, not that the warehouse is empty.
    m_loading = new QLabel;
    m_loading->setAlignment(Qt::AlignCenter);
    m_loading->setFont(kit_style::font(12));
    // Index 0 holds the tabs and index 1 the loading text; rebuild() switches between them by
    // these numbers.
    m_body = new QStackedWidget;
    m_body->addWidget(m_tabs);
    m_body->addWidget(m_loading);
    // A warehouse that could not be read says so over the tabs, with a way to read again.
    m_overlay = new HandlingDataView(StatusRequest::none, m_body);
    m_overlay->setReadAgain([this] { m_controller->loadAllData(); });
    layout->addWidget(bar);
    layout->addWidget(m_overlay, 1);
    connect(m_controller, &Controller::updated, this, &LocalWarehouseView::rebuild);
    // This ends in rebuild(), so the screen shows the controller's present state without waiting
    // for its first signal.
    retranslate();
}

// Makes the first tab and returns it inside a scroll area, so the seven buttons and six cards stay
// reachable in a low window.
QWidget *LocalWarehouseView::buildDashboard()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    m_quickHeading = new QLabel;
    m_quickHeading->setFont(kit_style::font(13, QFont::Bold));
    column->addWidget(m_quickHeading);
    // Icon and colour by button position. The connections below and quickKeys in retranslate() use
    // the same positions, and rebuild() relies on 4 being print and 5 being reload.
    const std::pair<const char *, QColor> buttons[7] = {{"folder", kBlue},    {"add", kBlue},       {"arrow_down", kGreen},
                                                         {"arrow_up", kOrange}, {"print", QColor(0x60, 0x7D, 0x8B)},
                                                         {"refresh", kBlue},   {"globe", QColor(0x67, 0x3A, 0xB7)}};
    auto *grid = new QGridLayout;
    for (int i = 0; i < 7; ++i) {
        m_quick[i] = actionButton(QString::fromLatin1(buttons[i].first), buttons[i].second);
        // Four to a row: button 3 lands at row 0, column 3, and button 5 at row 1, column 1.
        grid->addWidget(m_quick[i], i / 4, i % 4);
    }
    connect(m_quick[0], &QPushButton::clicked, this, &LocalWarehouseView::showAddCategoryDialog);
    connect(m_quick[1], &QPushButton::clicked, this, &LocalWarehouseView::showAddItemDialog);
    connect(m_quick[2], &QPushButton::clicked, this, [this] { showAddTransactionDialog(QStringLiteral("in")); });
    connect(m_quick[3], &QPushButton::clicked, this, [this] { showAddTransactionDialog(QStringLiteral("out")); });
    connect(m_quick[4], &QPushButton::clicked, this, [this] { m_controller->printInventoryReport(); });
    connect(m_quick[5], &QPushButton::clicked, this, [this] { m_controller->refreshData(); });
    // The language button toggles: Arabic goes to English, and any other language goes to Arabic.
    connect(m_quick[6], &QPushButton::clicked, this, [] {
        LocaleController &locale = LocaleController::ensure();
        locale.changLanguage(Translator::instance().language() == QLatin1String("ar") ? QStringLiteral("en")
                                                                                      : QStringLiteral("ar"));
    });
    column->addLayout(grid);

    auto *cards = new QGridLayout;
    // Two cards to a row, so card 3 stands at row 1, column 1. The icon and colour are fixed here,
    // while rebuild() writes the number and retranslate() the name.
    for (int i = 0; i < 6; ++i) {
        auto *card = new QFrame;
        card->setObjectName(QStringLiteral("figureCard"));
        card->setStyleSheet(kit_style::whiteFramedCardSheet(QStringLiteral("figureCard")));
        auto *v = new QVBoxLayout(card);
        auto *icon = new QLabel;
        icon->setPixmap(kit_icons::pixmap(QString::fromLatin1(kFigures[i].icon), 28, kFigures[i].colour));
        icon->setAlignment(Qt::AlignCenter);
        m_figures[i] = new QLabel(QStringLiteral("0"));
        m_figures[i]->setAlignment(Qt::AlignCenter);
        m_figures[i]->setFont(kit_style::font(20, QFont::Bold));
        m_figures[i]->setStyleSheet(kit_style::textColorSheet(kFigures[i].colour));
        m_figureNames[i] = new QLabel;
        m_figureNames[i]->setAlignment(Qt::AlignCenter);
        v->addWidget(icon);
        v->addWidget(m_figures[i]);
        v->addWidget(m_figureNames[i]);
        cards->addWidget(card, i / 2, i % 2);
    }
    column->addLayout(cards);
    // Shown by rebuild() only while the controller is loading, so a reload is visible even though
    // the old figures stay in place.
    m_updating = new QLabel;
    m_updating->setAlignment(Qt::AlignCenter);
    m_updating->setStyleSheet(kit_style::warehouseUpdatingSheet());
    column->addWidget(m_updating);
    column->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(page);
    return scroll;
}

// Makes the second tab: the search field, the department filter, reset and add over a stack of
// table and empty notice. Nothing is filled here; rebuildItems() supplies the departments, headers
// and rows.
QWidget *LocalWarehouseView::buildItemsTab()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(12, 12, 12, 12);
    auto *toolbar = new QHBoxLayout;
    m_search = new QLineEdit;
    m_search->setMinimumHeight(36);
    m_search->addAction(kit_icons::icon(QStringLiteral("search"), kit_style::kGreyText), QLineEdit::LeadingPosition);
    // Each change of the text searches at once. Clearing the field from code would do so too,
    // which is why the reset buttons block its signals.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &t) { m_controller->search(t); });
    m_department = new QComboBox;
    m_department->setMinimumHeight(36);
    m_department->setMinimumWidth(160);
    // activated fires for a user's choice only, so setting the index in rebuildItems() does not
    // filter again. The first entry has no data, which makes its QVariant invalid and passes
    // nullopt, meaning no category filter.
    connect(m_department, &QComboBox::activated, this, [this](int i) {
        const QVariant v = m_department->itemData(i);
        m_controller->filterByCategory(v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt);
    });
    // Clearing with signals on would first run search() with an empty text and then
    // resetFilters(). Blocking them leaves the reset as the single call.
    m_itemsReset = iconButton(QStringLiteral("refresh"), kit_style::kGreyText, trKey("1435"), [this] {
        m_search->blockSignals(true);
        m_search->clear();
        m_search->blockSignals(false);
        m_controller->resetFilters();
    });
    m_itemsAdd = iconButton(QStringLiteral("add"), kBlue, trKey("48"), [this] { showAddItemDialog(); });
    toolbar->addWidget(m_search, 2);
    toolbar->addWidget(m_department, 1);
    toolbar->addWidget(m_itemsReset);
    toolbar->addWidget(m_itemsAdd);
    column->addLayout(toolbar);

    m_itemsStack = new QStackedWidget;
    m_itemsTable = new CustomDataTable({}, {});
    auto *tableScroll = new QScrollArea;
    tableScroll->setWidgetResizable(true);
    tableScroll->setFrameShape(QFrame::NoFrame);
    tableScroll->setWidget(m_itemsTable);
    auto *empty = new QWidget;
    auto *emptyColumn = new QVBoxLayout(empty);
    auto *emptyIcon = new QLabel;
    emptyIcon->setPixmap(kit_icons::pixmap(QStringLiteral("box"), 80, QColor(0xBD, 0xBD, 0xBD)));
    emptyIcon->setAlignment(Qt::AlignCenter);
    m_emptyTitle = new QLabel;
    m_emptyTitle->setFont(kit_style::font(14, QFont::Bold));
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    m_emptyText = new QLabel;
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyAdd = actionButton(QStringLiteral("add"), kBlue);
    connect(m_emptyAdd, &QPushButton::clicked, this, &LocalWarehouseView::showAddItemDialog);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(emptyIcon);
    emptyColumn->addWidget(m_emptyTitle);
    emptyColumn->addWidget(m_emptyText);
    emptyColumn->addWidget(m_emptyAdd, 0, Qt::AlignCenter);
    emptyColumn->addStretch(1);
    // Index 0 is the table and index 1 the empty notice; rebuildItems() chooses between them by
    // number.
    m_itemsStack->addWidget(tableScroll);
    m_itemsStack->addWidget(empty);
    column->addWidget(m_itemsStack, 1);
    return page;
}

// Makes the third tab in the same pattern as the items tab, with a type filter in place of search
// and department. The type entries come from retranslate(), the headers and rows from
// rebuildVouchers().
QWidget *LocalWarehouseView::buildVouchersTab()
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(12, 12, 12, 12);
    auto *toolbar = new QHBoxLayout;
    m_type = new QComboBox;
    m_type->setMinimumHeight(36);
    m_type->setMinimumWidth(160);
    // As with the departments, the entry without data stands for all vouchers and is passed as
    // nullopt; the other two pass "in" or "out".
    connect(m_type, &QComboBox::activated, this, [this](int i) {
        const QVariant v = m_type->itemData(i);
        m_controller->filterByTransactionType(v.isValid() ? std::optional<QString>(v.toString()) : std::nullopt);
    });
    // resetFilters() is the same call as on the items tab, so the search field over there is
    // cleared as well. Otherwise it would keep showing a text after the reset.
    m_vouchersReset = iconButton(QStringLiteral("refresh"), kit_style::kGreyText, trKey("1435"), [this] {
        m_search->blockSignals(true);
        m_search->clear();
        m_search->blockSignals(false);
        m_controller->resetFilters();
    });
    // "in" and "out" are the values used throughout: by the voucher dialog, by the type filter's
    // data and by the comparison that picks a row's badge.
    m_inButton = iconButton(QStringLiteral("arrow_down"), kGreen, trKey("1603"), [this] { showAddTransactionDialog("in"); });
    m_outButton = iconButton(QStringLiteral("arrow_up"), kOrange, trKey("1604"), [this] { showAddTransactionDialog("out"); });
    toolbar->addWidget(m_type);
    toolbar->addStretch(1);
    toolbar->addWidget(m_vouchersReset);
    toolbar->addWidget(m_inButton);
    toolbar->addWidget(m_outButton);
    column->addLayout(toolbar);
    m_vouchersStack = new QStackedWidget;
    m_vouchersTable = new CustomDataTable({}, {});
    auto *tableScroll = new QScrollArea;
    tableScroll->setWidgetResizable(true);
    tableScroll->setFrameShape(QFrame::NoFrame);
    tableScroll->setWidget(m_vouchersTable);
    m_noVouchers = new QLabel;
    m_noVouchers->setAlignment(Qt::AlignCenter);
    m_noVouchers->setFont(kit_style::font(13, QFont::Bold));
    m_vouchersStack->addWidget(tableScroll);
    m_vouchersStack->addWidget(m_noVouchers);
    column->addWidget(m_vouchersStack, 1);
    return page;
}

// Sets every text that depends on the language. Table headers, row texts and the department list
// are not set here but made anew by the closing rebuild().
void LocalWarehouseView::retranslate()
{
    // The title key comes from the controller, so the local and online screens can differ without
    // a test here.
    m_title->setText(trKey(m_warehouse->titleKey()));
    if (m_logout) {
        m_logout->setToolTip(trKey("11"));
        m_logout->setAccessibleName(trKey("11"));
    }
    m_back->setAccessibleName(ui_texts::pick("رجوع", "Back"));
    m_tabs->setTabText(0, trKey("438"));
    m_tabs->setTabText(1, trKey("429"));
    m_tabs->setTabText(2, trKey("1593"));
    // The tab bar's own arrows (kept hidden) speak the interface language too.
    for (QToolButton *arrow : m_tabs->tabBar()->findChildren<QToolButton *>()) {
        // ScrollLeftButton is the object name Qt gives the left arrow; a tool button with another
        // name is taken for the right one.
        const bool left = arrow->objectName() == QLatin1String("ScrollLeftButton");
        arrow->setAccessibleName(left ? ui_texts::pick("تمرير لليسار", "Scroll left") : ui_texts::pick("تمرير لليمين", "Scroll right"));
    }
    m_quickHeading->setText(trKey("1594"));
    // One key for each quick button, in the order of the icons in buildDashboard(). Positions 4
    // and 5 may be given a busy text by rebuild() right afterwards, while their accessible names
    // stay as set here.
    const char *const quickKeys[7] = {"1550", "48", "1576", "1577", "1595", "775", "401"};
    for (int i = 0; i < 7; ++i) {
        m_quick[i]->setText(trKey(quickKeys[i]));
        m_quick[i]->setAccessibleName(trKey(quickKeys[i]));
    }
    for (int i = 0; i < 6; ++i)
        m_figureNames[i]->setText(trKey(kFigures[i].key));
    m_updating->setText(trKey("1598"));
    m_loading->setText(trKey("277"));
    m_search->setPlaceholderText(trKey("1599"));
    m_search->setAccessibleName(trKey("1599"));
    m_department->setAccessibleName(trKey("805"));
    m_type->setAccessibleName(trKey("1602"));
    m_emptyTitle->setText(trKey("1600"));
    m_emptyText->setText(trKey("1601"));
    m_emptyAdd->setText(trKey("48"));
    m_emptyAdd->setAccessibleName(trKey("48"));
    m_noVouchers->setText(trKey("1605"));
    // These buttons show an icon alone, so the tooltip and the accessible name are the only words
    // they have.
    for (auto [button, key] : {std::pair{m_itemsReset, "1435"}, {m_vouchersReset, "1435"}, {m_itemsAdd, "48"},
                               {m_inButton, "1603"}, {m_outButton, "1604"}}) {
        button->setToolTip(trKey(key));
        button->setAccessibleName(trKey(key));
    }
    // Refilling the list loses the user's choice. rebuildVouchers() selects it again from the
    // controller's selectedTransactionType, so the rebuild() below has to follow this block.
    m_type->blockSignals(true);
    m_type->clear();
    m_type->addItem(trKey("97"));
    m_type->addItem(trKey("1603"), QStringLiteral("in"));
    m_type->addItem(trKey("1604"), QStringLiteral("out"));
    m_type->blockSignals(false);
    rebuild();
}

// Brings the whole screen in line with the controller after each updated signal. It reads state
// and starts no load, so it can be run again at any time with the same result.
void LocalWarehouseView::rebuild()
{
    LocalWarehouseController *c = m_controller;
    const bool loading = c->statusRequest == StatusRequest::loading;
    // Same order as kFigures. Counts are plain integers, while the two quantities go through
    // decimal() because they can hold fractions.
    const QString values[6] = {QString::number(c->totalItems),       QString::number(c->totalCategories),
                               decimal(c->totalInQuantity),          decimal(c->totalOutQuantity),
                               QString::number(c->lowStockCount),    QString::number(c->outOfStockCount)};
    for (int i = 0; i < 6; ++i)
        m_figures[i]->setText(values[i]);
    m_updating->setVisible(loading);
    // The loading page appears only when there is nothing yet to show. A reload with 40 items in
    // hand stays at index 0, with the tabs usable and the updating line visible.
    m_body->setCurrentIndex(loading && c->items.empty() && c->categories.empty() ? 1 : 0);
    // Only these two failures reach the overlay. All other states, loading included, are passed as
    // none, because the body and the updating line already show them.
    const bool failed = c->statusRequest == StatusRequest::serverFailure || c->statusRequest == StatusRequest::offlineFailure;
    m_overlay->setStatusRequest(failed ? c->statusRequest : StatusRequest::none);
    // Print is disabled while a report is being made, so a second click cannot start another;
    // reload is held back the same way during a load.
    m_quick[4]->setEnabled(!c->isPrintingInventory);
    m_quick[4]->setText(c->isPrintingInventory ? trKey("505") : trKey("1595"));
    m_quick[5]->setEnabled(!loading);
    m_quick[5]->setText(loading ? trKey("1418") : trKey("775"));
    // The combo box is looked up after the filter's own rebuild, and may be null, so it is tested
    // before it is given its accessible name.
    if (m_branchFilter) {
        m_branchFilter->rebuild();
        if (m_branchFilter->comboBox())
            m_branchFilter->comboBox()->setAccessibleName(trKey("1578"));
    }
    rebuildItems();
    rebuildVouchers();
}

// Refills the department list and the item table from the controller's filtered list. The
// selection lives in the controller, not in the widgets, which is why everything here can be
// thrown away and made again.
void LocalWarehouseView::rebuildItems()
{
    LocalWarehouseController *c = m_controller;
    m_department->blockSignals(true);
    m_department->clear();
    // Added without data, this entry is what the filter handler reads as no category. It must stay
    // first, since index 0 is also the fallback below.
    m_department->addItem(trKey("97"));
    for (const QString &name : c->departmentNames())
        m_department->addItem(name, name);
    // findData gives -1 for a department that is no longer listed, and max turns that into 0, the
    // entry for all. With no selection, the list stays at that first entry after refilling.
    if (c->selectedCategory)
        m_department->setCurrentIndex(std::max(0, m_department->findData(*c->selectedCategory)));
    m_department->blockSignals(false);

    // Six headers in the order of the cells built below: number, code, name, department, balance
    // and actions. A new column needs a change in both places.
    QList<QWidget *> headers{cellText(QStringLiteral("#"))};
    for (const char *key : {"1566", "219", "805", "75", "869"})
        headers << cellText(trKey(key));
    m_itemsTable->setRows({});
    m_itemsTable->setHeaders(headers);
    // The table draws the rows in view from their data.
    auto items = std::make_shared<const std::vector<WarehouseItemModel>>(c->filteredItems);
    // The callback runs later, as rows are drawn, so it shares ownership of a copy of the list. If
    // the controller filters again meanwhile, positions still match this copy until the next
    // rebuild.
    m_itemsTable->setRowCells(int(items->size()), [this, items](int position) {
        const WarehouseItemModel &item = (*items)[size_t(position)];
        const QString id = item.id.value_or(QString());
        TableCell name = table_cells::text(translateDatabase(item.nameAr, item.nameEn));
        name.parts[0].maxWidth = 300;
        // The balance is cut, not rounded, to a whole number, while its colour comes from the full
        // value: 10.5 reads 10 on green. The character 0x200E is a left-to-right mark that keeps a
        // minus sign before its digits in Arabic text. The edit action holds its own copy of the
        // item.
        return TableRow{table_cells::text(QString::number(position + 1)), table_cells::text(item.code), name,
                        table_cells::text(translateDatabase(item.categoryNameAr.value_or(QString()),
                                                            item.categoryNameEn.value_or(QString()))),
                        pillCell(QChar(0x200E) + QString::number(std::trunc(item.currentStock), 'f', 0),
                                 balanceColour(item.currentStock)),
                        table_cells::actions({table_cells::action(QStringLiteral("edit"), kBlue, trKey("32"),
                                                                  [this, item] { showEditItemDialog(item); }),
                                              table_cells::action(QStringLiteral("delete"), kRed, trKey("34"),
                                                                  [this, id] { m_controller->deleteItem(id); })})};
    });
    // Nothing read is no empty warehouse: the overlay says the read failed.
    m_itemsStack->setCurrentIndex(c->filteredItems.empty() && c->statusRequest != StatusRequest::loading
                                          && c->statusRequest != StatusRequest::serverFailure
                                      ? 1
                                      : 0);
}

// Refills the voucher table and puts the type filter back on the controller's choice. It follows
// rebuildItems() in pattern, with a branch column that depends on the controller.
void LocalWarehouseView::rebuildVouchers()
{
    LocalWarehouseController *c = m_controller;
    m_type->blockSignals(true);
    // No type selected gives index 0. Otherwise the data is looked up: "out" was added third in
    // retranslate(), so it gives index 2.
    m_type->setCurrentIndex(c->selectedTransactionType ? std::max(0, m_type->findData(*c->selectedTransactionType)) : 0);
    m_type->blockSignals(false);
    QList<QWidget *> headers{cellText(QStringLiteral("#"))};
    for (const char *key : {"687", "942", "943"})
        headers << cellText(trKey(key));
    // The same test guards the branch cell in the row callback. Both must agree, giving six
    // columns without branches and seven with them, or the later cells would stand under the wrong
    // headers.
    if (m_warehouse->namesBranches())
        headers << cellText(trKey("1578"));
    for (const char *key : {"429", "869"})
        headers << cellText(trKey(key));
    m_vouchersTable->setRows({});
    m_vouchersTable->setHeaders(headers);
    // The table draws the rows in view from their data.
    auto vouchers = std::make_shared<const std::vector<WarehouseTransactionModel>>(c->filteredTransactions);
    // The shared copy keeps positions valid while rows are drawn. The controller pointer is
    // captured too, so isPrintingInvoice is read when a row is made, not when this function runs.
    m_vouchersTable->setRowCells(int(vouchers->size()), [this, c, vouchers](int position) {
        const WarehouseTransactionModel &t = (*vouchers)[size_t(position)];
        // Only "in" gets the green badge; any other type is shown as outgoing.
        const bool in = t.type == QLatin1String("in");
        const CellPart type = in ? table_cells::badge(trKey("1603"), QColor(0x1B, 0x5E, 0x20), QColor(0xC8, 0xE6, 0xC9),
                                                      QMargins(9, 1, 9, 1), 8)
                                 : table_cells::badge(trKey("1604"), QColor(0xE6, 0x51, 0x00), QColor(0xFF, 0xE0, 0xB2),
                                                      QMargins(9, 1, 9, 1), 8);
        // The tooltip carries what the count cell leaves out: one line for each item, with its
        // name and quantity.
        QStringList tip;
        for (const TransactionItemModel &line : t.items)
            tip << translateDatabase(line.itemNameAr, line.itemNameEn) + QStringLiteral(": ") + json::formNumber(line.quantity);
        // This counts the voucher's lines, not the pieces: two items of 10 each show 2.
        CellPart count = table_cells::badge(QString::number(t.items.size()) + QLatin1Char(' ') + trKey("584"),
                                            QColor(0x15, 0x65, 0xC0), QColor(0xE3, 0xF2, 0xFD), QMargins(9, 1, 9, 1), 8);
        count.tip = tip.join(QLatin1Char('\n'));
        const QString id = t.id.value_or(QString());
        TableRow cells{table_cells::text(QString::number(position + 1)), TableCell{{type}},
                       table_cells::text(t.invoiceNumber, {}, kit_style::font(10, QFont::Bold)),
                       table_cells::text(LocalWarehouseController::formatDate(t.date))};
        if (m_warehouse->namesBranches())
            cells << table_cells::text(m_warehouse->branchName(t.branchId.value_or(QString())));
        // Appending the last two cells here keeps count and actions at the end, whether or not the
        // branch cell was added. The view and print actions each hold a copy of the voucher, so
        // they do not depend on the list.
        return cells + TableRow{TableCell{{count}},
                                table_cells::actions(
                                    {table_cells::action(QStringLiteral("view"), kBlue, trKey("64"), [this, t] { showDetails(t); }),
                                     table_cells::action(QStringLiteral("print"), kGreen, trKey("319"),
                                                         [this, t] { m_controller->printTransactionInvoice(t); }, !c->isPrintingInvoice),
                                     table_cells::action(QStringLiteral("delete"), kRed, trKey("34"),
                                                         [this, id] { m_controller->deleteTransaction(id); })})};
    });
    m_vouchersStack->setCurrentIndex(c->filteredTransactions.empty() ? 1 : 0);
}

// open() returns at once and the dialog lives on, so it is made on the heap and deletes itself on
// closing. The other dialogs of this screen are opened in the same way.
void LocalWarehouseView::showAddCategoryDialog()
{
    auto *d = new WarehouseCategoryDialog(m_controller, this);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->open();
}

void LocalWarehouseView::showAddItemDialog()
{
    // nullopt in place of an item opens the dialog for a new one; showEditItemDialog() passes the
    // item to the same class.
    auto *d = new WarehouseItemDialog(m_controller, std::nullopt, this);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->open();
}

void LocalWarehouseView::showEditItemDialog(const WarehouseItemModel &item)
{
    auto *d = new WarehouseItemDialog(m_controller, item, this);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->open();
}

// type is "in" or "out", as the buttons of the dashboard and the vouchers tab pass it.
void LocalWarehouseView::showAddTransactionDialog(const QString &type)
{
    auto *d = new WarehouseVoucherDialog(m_controller, type, this);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->open();
}

// Builds a read-only dialog in place. All texts are copied into labels before it opens, so the
// voucher reference is needed only during this call.
void LocalWarehouseView::showDetails(const WarehouseTransactionModel &voucher)
{
    auto *d = new QDialog(this);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setWindowTitle(trKey("282") + QLatin1Char(' ') + voucher.invoiceNumber);
    d->setMinimumWidth(400);
    auto *v = new QVBoxLayout(d);
    auto *date = new QLabel(trKey("943") + QStringLiteral(" : ") + LocalWarehouseController::formatDate(voucher.date));
    date->setFont(kit_style::font(10, QFont::Bold));
    v->addWidget(date);
    // Missing and empty notes are both skipped. A text that is not empty proves the optional holds
    // a value, so it can be dereferenced in the branch.
    if (!voucher.notes.value_or(QString()).isEmpty())
        v->addWidget(new QLabel(trKey("513") + QStringLiteral(" : ") + *voucher.notes));
    auto *heading = new QLabel(trKey("429") + QStringLiteral(" :"));
    heading->setFont(kit_style::font(10, QFont::Bold));
    v->addWidget(heading);
    // One row for each line of the voucher. The stretch of 1 on the name takes the spare width and
    // pushes the quantity to the far edge, so the quantities line up.
    for (const TransactionItemModel &line : voucher.items) {
        auto *h = new QHBoxLayout;
        h->addWidget(new QLabel(QStringLiteral("• ") + translateDatabase(line.itemNameAr, line.itemNameEn)), 1);
        auto *q = new QLabel(json::formNumber(line.quantity));
        q->setFont(kit_style::font(10, QFont::Bold));
        h->addWidget(q);
        v->addLayout(h);
    }
    auto *close = new QPushButton(trKey("152"));
    close->setAccessibleName(trKey("152"));
    QObject::connect(close, &QPushButton::clicked, d, &QDialog::accept);
    v->addWidget(close, 0, Qt::AlignRight);
    d->open();
}
