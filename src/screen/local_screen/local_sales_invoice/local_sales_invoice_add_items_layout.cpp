/*
 * Lays out the picker side of the sales screen: category chips above a grid or table of items,
 * with the cart panel in a fixed column beside them. It holds no items of its own but draws what
 * the picker controller reports, and the controller's updated signal leads to refresh(), which
 * picks the view and hands it the items. Clicks go back to the controller, which changes the
 * selection or opens a dialog. refresh() and retranslate() touch nearly every widget, so both may
 * run only after the constructor has built them all.
 */
#include "screen/local_screen/local_sales_invoice/local_sales_invoice_add_items_layout.h"

#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_add_controller.h"
#include "widget/general/handling_data_view.h"
#include "core/services/my_services.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "widget/general/icon_text_button.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_cart.h"
#include "widget/general/ui_texts.h"
#include "widget/sales_invoice/local/local_custom_sales_invoice_categories_list.h"
#include "widget/sales_invoice/local/local_custom_sales_invoice_items_list.h"
#include "core/functions/settings_options.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

using ui_texts::pick;

} // namespace

// The controller is looked up once, so it has to be registered before this layout is made. Without
// one the layout still builds, shows no items, and its buttons do nothing.
InvoiceItemsLayout::InvoiceItemsLayout(double availableWidth, QWidget *cartPanel, QWidget *parent)
    : QWidget(parent), m_availableWidth(availableWidth),
      m_controller(Registry::instance().find<LocalSalesInvoiceAddControllerImp>())
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto *left = new QWidget(this);
    auto *column = new QVBoxLayout(left);
    column->setContentsMargins(6, 4, 6, 0);
    column->setSpacing(4);
    column->addWidget(buildCompactCategories());

    // Two stacks are nested: the outer one switches between the items and the "nothing found"
    // page, the inner one between grid and table. The status overlay wraps the inner stack, so it
    // does not cover the "nothing found" page.
    m_area = new QStackedWidget(left);
    m_views = new QStackedWidget;
    m_grid = new SalesItemsGridView;
    m_table = new ModernTableView;
    m_views->addWidget(m_grid);
    m_views->addWidget(m_table);
    m_itemsOverlay = new HandlingDataView(StatusRequest::none, m_views);
    // The categories and the whole catalogue, as on opening.
    m_itemsOverlay->setReadAgain([this] {
        if (m_controller) {
            m_controller->getCategories();
            m_controller->showAllItems();
        }
    });
    m_area->addWidget(m_itemsOverlay);
    m_area->addWidget(buildEmptyState());
    column->addWidget(m_area, 1);
    row->addWidget(left, 1);

    auto *divider = new QFrame(this);
    divider->setFixedWidth(1);
    divider->setStyleSheet(kit_style::fillSheet(QStringLiteral("#E0E0E0")));
    row->addWidget(divider);

    auto *cart = new QWidget(this);
    cart->setObjectName(QStringLiteral("salesCartPanel"));
    cart->setFixedWidth(400);
    cart->setAutoFillBackground(true);
    QPalette pal = cart->palette();
    pal.setColor(QPalette::Window, Qt::white);
    cart->setPalette(pal);
    auto *cartLayout = new QVBoxLayout(cart);
    cartLayout->setContentsMargins(0, 0, 0, 0);
    // Adding the panel to the layout makes it a child of this column, which then owns it. A null
    // panel leaves the column empty.
    if (cartPanel)
        cartLayout->addWidget(cartPanel);
    row->addWidget(cart);

    const auto open = [this](const ItemsModel &item) {
        if (m_controller)
            m_controller->showAddToCartDialog(this, item);
    };
    m_grid->setOnItemChosen(open);
    m_table->setOnItemChosen(open);

    if (m_controller)
        connect(m_controller, &Controller::updated, this, &InvoiceItemsLayout::refresh);
    // A new language changes the texts alone; the items and the chosen view stay as they are.
    connect(&Translator::instance(), &Translator::languageChanged, this, &InvoiceItemsLayout::retranslate);
    // Must stay last, since it writes to the chips, both views and the empty page.
    refresh();
}

// The bounds are exclusive, so a width of exactly 500 gives two columns. The width passed in is
// that of the whole layout with the cart: at 1000 there are six columns, though the item area is
// about 587 pixels (1000 less the 400 cart, the 1 divider and 12 of margins).
int InvoiceItemsLayout::columnsFor(double w)
{
    if (w < 500)
        return 1;
    if (w < 600)
        return 2;
    if (w < 700)
        return 3;
    if (w < 900)
        return 4;
    if (w < 1000)
        return 5;
    if (w < 1200)
        return 6;
    if (w < 1600)
        return 7;
    return 8;
}

bool InvoiceItemsLayout::showImages()
{
    return settings_options::isOn(QStringLiteral("show_images"));
}

void InvoiceItemsLayout::setAvailableWidth(double width)
{
    // Kept as well as applied, because refresh() works the columns out again from it.
    m_availableWidth = width;
    m_grid->setColumns(columnsFor(width));
}

QWidget *InvoiceItemsLayout::buildCompactCategories()
{
    auto *strip = new QWidget;
    strip->setFixedHeight(37);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 2, 0, 3);
    row->setSpacing(6);

    m_allChip = new QPushButton(strip);
    m_allChip->setCursor(Qt::PointingHandCursor);
    m_allChip->setFixedHeight(28);
    connect(m_allChip, &QPushButton::clicked, this, [this] {
        if (m_controller)
            m_controller->showAllItems();
    });
    row->addWidget(m_allChip);

    auto *chips = new QWidget;
    m_chipRow = new QHBoxLayout(chips);
    m_chipRow->setContentsMargins(0, 0, 0, 0);
    m_chipRow->setSpacing(6);
    // The stretch stays the last entry of the row and pushes the chips together at the leading
    // end; rebuildChips() inserts in front of it.
    m_chipRow->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setWidget(chips);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(kit_style::chipsScrollSheet());
    // The overlay wraps the category chips but not the "All" button, which stays usable whatever
    // the status is.
    m_chipsOverlay = new HandlingDataView(StatusRequest::none, scroll);
    row->addWidget(m_chipsOverlay, 1);

    auto *holder = new QWidget;
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(strip);
    auto *line = new QFrame;
    line->setFixedHeight(1);
    line->setStyleSheet(kit_style::fillSheet(QStringLiteral("#EEEEEE")));
    column->addWidget(line);
    return holder;
}

QWidget *InvoiceItemsLayout::buildEmptyState()
{
    m_empty = new QWidget;
    auto *column = new QVBoxLayout(m_empty);
    column->addStretch(1);
    auto *icon = new QLabel;
    icon->setFixedSize(80, 80);
    icon->setAlignment(Qt::AlignCenter);
    icon->setStyleSheet(kit_style::badgeSheet(QStringLiteral("#F1F1F1"), 40));
    // The inner block below ends the painter before the pixmap is given to the label, as painting
    // has to be finished before the pixmap is copied.
    QPixmap mark = kit_icons::pixmap(QStringLiteral("search"), 40, kit_style::kHintGrey);
    {
        // Crossed out: nothing was found.
        QPainter p(&mark);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kit_style::kHintGrey, 3));
        p.drawLine(QPointF(4, 4), QPointF(36, 36));
    }
    icon->setPixmap(mark);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    m_emptyTitle = new QLabel;
    m_emptyTitle->setFont(kit_style::font(13, QFont::Bold));
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    column->addWidget(m_emptyTitle);
    m_emptyHint = new QLabel;
    m_emptyHint->setAlignment(Qt::AlignCenter);
    m_emptyHint->setStyleSheet(kit_style::textColorSheet(QStringLiteral("#9E9E9E")));
    column->addWidget(m_emptyHint);
    m_addProduct = new IconTextButton;
    m_addProduct->setIcon(kit_icons::icon(QStringLiteral("add"), Qt::white, 18));
    m_addProduct->setCursor(Qt::PointingHandCursor);
    m_addProduct->setStyleSheet(kit_style::whiteTextButtonSheet(QStringLiteral("#3498DB"), 8, QStringLiteral("8px 18px"), true));
    connect(m_addProduct, &QPushButton::clicked, this, [this] {
        if (m_controller)
            m_controller->showAddItemDialog(this);
    });
    column->addWidget(m_addProduct, 0, Qt::AlignHCenter);
    // Decided once, when the page is built; refresh() does not ask again.
    m_addProduct->setVisible(!m_controller || m_controller->offersQuickAdd());
    column->addStretch(1);
    return m_empty;
}

void InvoiceItemsLayout::rebuildChips()
{
    // A named local, so that the reference below has something to refer to when there is no
    // controller.
    const Json empty = Json::array();
    const Json &rows = m_controller ? m_controller->categories() : empty;
    if (rows.size() == m_chipRowsSeen) {
        for (auto *chip : m_chips)
            chip->refresh();
        return;
    }
    // Counts the rows, not the chips made from them. With five rows of which one is unreadable
    // there are four chips, and comparing against those would rebuild the strip on every refresh.
    m_chipRowsSeen = rows.size();
    for (auto *chip : m_chips)
        chip->deleteLater();
    m_chips.clear();
    int index = 0;
    for (const Json &row : rows) {
        CategoriesModel category;
        try {
            category = CategoriesModel::fromJson(row);
        } catch (const std::exception &) {
            // An unreadable row gets no chip but still uses up its index, so the other chips keep
            // the position of their row: if the second of three rows fails, the chips carry 0 and
            // 2.
            ++index;
            continue;
        }
        auto *chip = new LocalCustomSalesInvoiceCategoriesList(category, index++);
        // Inserted before the closing stretch: with two chips in place the count is 3, and the new
        // chip goes in at 2.
        m_chipRow->insertWidget(m_chipRow->count() - 1, chip);
        m_chips.push_back(chip);
    }
}

InvoiceItemsLayout::Content InvoiceItemsLayout::content() const
{
    // Asked first, because the inner stack keeps its last view while the empty page is shown.
    if (m_area->currentWidget() == m_empty)
        return Content::nothingFound;
    return m_views->currentWidget() == m_grid ? Content::grid : Content::table;
}

void InvoiceItemsLayout::retranslate()
{
    m_allChip->setText(pick("الكل", "All"));
    m_allChip->setAccessibleName(m_allChip->text());
    m_emptyTitle->setText(pick("لم يتم العثور على نتائج", "No results found"));
    m_emptyHint->setText(pick("جرب كلمات أخرى", "Try different keywords"));
    m_addProduct->setText(pick("إضافة منتج", "Add Product"));
    m_addProduct->setAccessibleName(m_addProduct->text());
    for (auto *chip : m_chips)
        chip->refresh();
    // Both models are told, though one view is hidden, so that the hidden one does not keep the
    // old language.
    m_grid->itemsModel()->layoutChanged();
    m_table->itemsModel()->layoutChanged();
}

void InvoiceItemsLayout::refresh()
{
    retranslate();
    const StatusRequest status = m_controller ? m_controller->statusRequest() : StatusRequest::none;
    // "All" is highlighted when no category is selected, and also when there is no controller.
    m_allChip->setStyleSheet(LocalCustomSalesInvoiceCategoriesList::allChipStyle(
        !m_controller || !m_controller->selectedCategoryIndex().has_value()));
    rebuildChips();
    m_chipsOverlay->setStatusRequest(status);

    // Has to outlive the reference on the next line.
    const std::vector<ItemsModel> none;
    const std::vector<ItemsModel> &items = m_controller ? m_controller->shownItems() : none;
    // The empty page is for a search without results. An empty list without a search text stays in
    // the normal view, where the overlay can show the status.
    if (items.empty() && m_controller && !m_controller->searchQuery().isEmpty()) {
        m_area->setCurrentWidget(m_empty);
        return;
    }
    m_area->setCurrentWidget(m_itemsOverlay);
    // The two view classes are different pointer types, so one is cast to the base for the
    // conditional to compile. The setting is read on each refresh, and a changed choice shows at
    // the next one.
    SalesItemsView *view = showImages() ? static_cast<SalesItemsView *>(m_grid) : m_table;
    m_views->setCurrentWidget(view);
    // The view on screen alone gets the items; the other receives them in the refresh that brings
    // it up.
    view->itemsModel()->setItems(items);
    m_grid->setColumns(columnsFor(m_availableWidth));
    m_itemsOverlay->setStatusRequest(status);
}
