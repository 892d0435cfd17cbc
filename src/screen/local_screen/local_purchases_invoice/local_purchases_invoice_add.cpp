/*
 * Builds the screen where a purchase is entered, in one of two layouts chosen by the barcode
 * setting: a cart with its own scan field, or an item pane beside a cart summary. An Entry
 * supplies what differs per mode: how the three controllers are bound, which frame is made, and
 * where back and quick add lead. Items come in by a tapped card or a scan, and both end in the
 * picker's add-to-cart dialog. The picker's updated signal drives refreshItems, which redraws the
 * pane from the picker's state. The constructor must bind the controllers before it builds
 * widgets, because the pane reads the picker while it is being built.
 */
#include "screen/local_screen/local_purchases_invoice/local_purchases_invoice_add.h"

#include "controller/local_controller/local_purchases_cart_controller/local_purchases_cart_controller.h"
#include "controller/local_controller/local_purchases_invoice_controller/local_purchases_invoice_add_controller.h"
#include "core/functions/settings_options.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/translate_database.h"
#include "core/services/my_services.h"
#include "platform/dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "platform/ui/router.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_cart.h"
#include "widget/general/overlay_layer.h"
#include "widget/general/handling_data_view.h"
#include "screen/local_screen/local_sales_invoice/local_sales_invoice_add_items_layout.h"
#include "widget/local_purchases_cart/local_custom_purchases_invoice_cart_barcode_mode.h"
#include "widget/local_purchases_cart/local_custom_purchases_invoice_cart_summary.h"
#include "widget/local_purchases_cart/purchase_dialogs.h"
#include "widget/purchases_invoice/local/local_custom_purchase_bottom_bar_summary.h"
#include "widget/purchases_invoice/local/local_custom_purchases_invoice_items_list.h"
#include "widget/sales_invoice/local/local_custom_sales_invoice_items_list.h"
#include "widget/sales_invoice/local/local_custom_sales_bottom_bar_summary.h"
#include "widget/sales_invoice/local/local_quick_add_item_dialog.h"
#include "widget/sales_invoice/local/scanner_wedge.h"
#include "controller/local_controller/items/local_add_items_controller.h"
#include "widget/general/leading_edge.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One pair of presenters serves every instance of the screen. Their addresses also act as
// identity: the destructor compares against them to see whether the installed presenter is still
// this one.
PurchaseLineDialogs g_lineDialogs;
PurchaseSavedDialogs g_savedDialogs;

bool barcodeModeSetting()
{
    // The settings screen's reading of the switch, so the screen does what it shows.
    return settings_options::isOn(QStringLiteral("use_barcode"));
}

} // namespace

// The wiring for Local mode. Members not named here keep the defaults of Entry,
// scanFieldArrowsSelectLine among them.
LocalPurchasesInvoiceAdd::Entry LocalPurchasesInvoiceAdd::localEntry()
{
    return {.mode = Mode::local,
            .objectName = QStringLiteral("localPurchasesInvoiceAdd"),
            .makeFrame = &MainLayoutFrame::localScreen,
            // The catalogue form serves the quick add-item dialog.
            .bindItemForm = &bindFormOf<LocalAddItemsControllerImp>,
            .bindPicker = &bindAs<LocalPurchasesInvoiceAddControllerImp, LocalPurchasesInvoiceAddControllerImp>,
            .bindCart = &bindAs<LocalPurchasesCartController, LocalPurchasesCartController>,
            .openQuickAddItem =
                [](LocalPurchasesInvoiceAdd &screen) {
                    // The form is registered while the argument is evaluated, so the find below
                    // can reach it. The screen is the context of the connection, which therefore
                    // ends with the screen, and the captured reference is not used after that.
                    LocalQuickAddItemDialog::open(&screen, Registry::instance().putNew<LocalAddItemsControllerImp>());
                    // The new item shows in the list once saved.
                    if (auto *form = Registry::instance().find<LocalAddItemsControllerImp>())
                        connect(form, &LocalAddItemsControllerImp::quickAddSaved, &screen,
                                [&screen] { screen.showAllItems(); }, Qt::UniqueConnection);
                },
            .goBack = &LocalPurchasesInvoiceAdd::goBack};
}

LocalPurchasesInvoiceAdd::LocalPurchasesInvoiceAdd(QWidget *parent) : LocalPurchasesInvoiceAdd(localEntry(), parent) {}

LocalPurchasesInvoiceAdd::LocalPurchasesInvoiceAdd(const Entry &entry, QWidget *parent) : Page(parent), m_entry(entry)
{
    setObjectName(entry.objectName);
    setFocusPolicy(Qt::StrongFocus);
    // The bindings come first: buildItemPane asks m_picker for its image setting and shown items
    // and connects to its signal, so binding after the layout would leave the pane without a
    // source.
    entry.bindItemForm(*this);
    m_picker = entry.bindPicker(*this);
    m_cartController = entry.bindCart(*this);
    // The cart is the sender: it is alive whenever this runs.
    connect(m_cartController, &LocalPurchasesCartController::branchMissing, this, [cart = m_cartController.data()] {
        // Nothing can be bought without the station's branch.
        if (Dialogs *dialogs = Dialogs::current())
            dialogs->notice(CustomDefaultDialogs::kWarning, trKey("483"), trKey("1352"), trKey("1353"));
        Router::instance().clearAllAndOpen(cart->homeRoute());
    });
    PurchaseLineDialogPresenter::install(&g_lineDialogs);
    PurchaseSuccessPresenter::install(&g_savedDialogs);
    // Read once, at construction. The setting decides which widgets exist, so a later change of
    // the switch shows only on a screen built after it.
    m_barcodeMode = barcodeModeSetting();

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The two branches leave different members unset: here there is no m_items, m_search or
    // m_panel, in the other there is no m_cart. Code shared by both layouts has to test them
    // before use, as refreshItems, retranslate and the scanner callbacks do.
    if (m_barcodeMode) {
        m_cart = new LocalCustomPurchasesInvoiceCartBarcodeMode(
            body, entry.scanFieldArrowsSelectLine ? LocalCustomPurchasesInvoiceCartBarcodeMode::ScanFieldArrows::selectLine
                                                  : LocalCustomPurchasesInvoiceCartBarcodeMode::ScanFieldArrows::stay);
        column->addWidget(m_cart, 1);
    } else {
        auto *row = new QHBoxLayout;
        row->setSpacing(0);
        // The pane takes all the stretch and the summary is fixed at 420, so at a window width of
        // 1200 the pane gets about 780, less the divider.
        row->addWidget(buildItemPane(), 1);
        auto *divider = new QFrame(body);
        divider->setFrameShape(QFrame::VLine);
        divider->setStyleSheet(kit_style::textColorSheet(QStringLiteral("#E0E0E0")));
        row->addWidget(divider);
        m_panel = new LocalCustomPurchasesInvoiceCartSummary(body);
        m_panel->setFixedWidth(420);
        // A plain child widget does not fill its own background; the fill flag makes it paint the
        // Window colour, set to white just below.
        m_panel->setAutoFillBackground(true);
        QPalette pal = m_panel->palette();
        pal.setColor(QPalette::Window, Qt::white);
        m_panel->setPalette(pal);
        row->addWidget(m_panel);
        column->addLayout(row, 1);
    }
    // Common to both layouts. The bar hands over the widget the options dialog is opened on, and
    // showInvoiceOptionsDialog uses the screen itself if that is null.
    m_bottomBar = new LocalCustomPurchaseBottomBarSummary([this](QWidget *context) { showInvoiceOptionsDialog(context); },
                                                          body);
    column->addWidget(m_bottomBar);

    const FrameOptions frameOptions{.showBackButton = true, .title = trKey("100"), .onBack = entry.goBack};
    m_frame = entry.makeFrame(body, frameOptions, nullptr);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_frame);

    // The callbacks look at m_cart when they are called. With the item pane it is unset, so there
    // is no scan area of its own and no focused widget keeps a scan; with the barcode cart only
    // its scan field does.
    m_scanner = new ScannerWedge(this, {.ownScanArea = [this]() -> QWidget * { return m_cart; },
                                        .onScan = [this](const QString &code) { processScannedBarcode(code); },
                                        // An open dialog (a line's quantity and cost, the
                                        // supplier, the saved purchase) hears a scan as the
                                        // screen does: it is an item, never typing.
                                        .takesOwnScans = [this](const QWidget *focus) {
                                            return m_cart && focus == m_cart->barcodeField();
                                        }});
    // Runs last because it fills in the frame title and the search texts, which need the widgets
    // made above.
    retranslate();
}

LocalPurchasesInvoiceAdd::~LocalPurchasesInvoiceAdd()
{
    // A presenter is removed only if it is still the one from here; another one installed in the
    // meantime stays in place.
    if (PurchaseLineDialogPresenter::current() == &g_lineDialogs)
        PurchaseLineDialogPresenter::install(nullptr);
    if (PurchaseSuccessPresenter::current() == &g_savedDialogs)
        PurchaseSuccessPresenter::install(nullptr);
}

// The map is not read. The screen is returned without a parent, so the caller takes ownership.
QWidget *LocalPurchasesInvoiceAdd::create(const QVariantMap &)
{
    return new LocalPurchasesInvoiceAdd;
}

void LocalPurchasesInvoiceAdd::showAllItems()
{
    if (m_picker)
        m_picker->showAllItems();
}

// Stacks the chips, the search field and two bodies, of which refreshItems shows exactly one: the
// no-match notice or the item grid. Both bodies have stretch 1, so swapping them leaves the chips
// and the search where they are.
QWidget *LocalPurchasesInvoiceAdd::buildItemPane()
{
    auto *pane = new QWidget;
    auto *column = new QVBoxLayout(pane);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(8);
    m_search = new QLineEdit(pane);
    m_search->setObjectName(QStringLiteral("itemSearch"));
    m_search->setMinimumHeight(40);
    m_search->addAction(kit_icons::icon(QStringLiteral("search"), kit_style::kGreyText), QLineEdit::LeadingPosition);
    m_chips = new QWidget(pane);
    m_chips->setObjectName(QStringLiteral("categoryChips"));
    // refreshItems casts this layout to QHBoxLayout without a check, so its type must not change
    // here alone.
    new QHBoxLayout(m_chips);
    m_chips->layout()->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_chips);
    column->addWidget(m_search);
    m_noMatch = new QWidget(pane);
    auto *noMatch = new QVBoxLayout(m_noMatch);
    noMatch->addStretch();
    auto *noMatchText = new QLabel(trKey("144"), m_noMatch);
    noMatchText->setAlignment(Qt::AlignCenter);
    noMatchText->setStyleSheet(kit_style::sizedTextSheet(QStringLiteral("#757575"), 14));
    noMatch->addWidget(noMatchText);
    auto *addItem = new QPushButton(kit_icons::icon(QStringLiteral("add"), Qt::white, 18), trKey("145"), m_noMatch);
    addItem->setObjectName(QStringLiteral("addNewItem"));
    addItem->setMinimumHeight(40);
    addItem->setStyleSheet(kit_style::whiteTextButtonSheet(QStringLiteral("#3498DB"), 8, QStringLiteral("6px 18px"), true));
    noMatch->addWidget(addItem, 0, Qt::AlignHCenter);
    noMatch->addStretch();
    column->addWidget(m_noMatch, 1);
    // The picker's barcode listener is switched off first, so that it is already off when the
    // quick add form opens.
    connect(addItem, &QPushButton::clicked, this, [this] {
        if (m_picker)
            m_picker->setBarcodeListenerActive(false);
        m_entry.openQuickAddItem(*this);
    });
    // The sales picker's grid and item model, with the purchase cards.
    m_items = new SalesItemsGridView(pane);
    m_items->setObjectName(QStringLiteral("itemGrid"));
    // One flag picks both the card drawing and the cell shape, so the two agree. It is read only
    // here, and without a picker images are assumed.
    const bool images = m_picker ? m_picker->showImages() : true;
    m_items->setItemDelegate(new LocalCustomPurchasesInvoiceItemsList(images, m_items));
    m_items->setCellAspect(images ? 0.85 : 1.6);
    m_items->setOnItemChosen([this](const ItemsModel &item) {
        if (m_picker)
            m_picker->showAddToCartDialog(this, item);
    });
    // The overlay wraps the grid and goes into the layout in its place, which is why refreshItems
    // hides the overlay and not the grid.
    m_itemsOverlay = new HandlingDataView(StatusRequest::none, m_items);
    // The categories and the whole catalogue, as on opening.
    m_itemsOverlay->setReadAgain([this] {
        if (m_picker) {
            m_picker->getCategories();
            m_picker->showAllItems();
        }
    });
    column->addWidget(m_itemsOverlay, 1);
    // textChanged fires for text set by code as well as for typing, so the filter always follows
    // the field. The listener below hangs on textEdited, which fires only for the user's own
    // edits.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_picker)
            m_picker->setSearchQuery(text);
    });
    connect(m_search, &QLineEdit::textEdited, this, [this] {
        if (m_picker)
            m_picker->setBarcodeListenerActive(false);
    });
    // Later changes arrive by the signal; the direct call after it draws the state the picker
    // already has.
    connect(m_picker, &Controller::updated, this, &LocalPurchasesInvoiceAdd::refreshItems);
    refreshItems();
    return pane;
}

// Redraws the whole pane from the picker and keeps no state of its own, so it may be called at any
// time and any number of times.
void LocalPurchasesInvoiceAdd::refreshItems()
{
    // With the barcode cart there is no grid, and retranslate still calls here; this return keeps
    // the lines below off widgets that were never made.
    if (!m_items || !m_picker)
        return;
    // An empty list counts as no match only with a search text. With "abc" typed and nothing
    // shown, the notice and its add button appear; with an empty field, the overlay stays and
    // shows the picker's status.
    const bool nothingFound = m_picker->shownItems().empty() && !m_picker->searchQuery().isEmpty();
    m_noMatch->setVisible(nothingFound);
    m_itemsOverlay->setVisible(!nothingFound);
    // The chips: "All", then one per category; the chosen one is marked.
    auto *chipRow = static_cast<QHBoxLayout *>(m_chips->layout());
    // A chip's tap can lead back here through the picker, while that chip is still sending
    // clicked. deleteLater keeps the button alive until the event loop runs again. Deleting the
    // layout item does not delete its widget, so the two are handled apart; the closing stretch
    // has no widget.
    while (QLayoutItem *old = chipRow->takeAt(0)) {
        if (QWidget *w = old->widget())
            w->deleteLater();
        delete old;
    }
    const auto chip = [this, chipRow](const QString &text, bool marked, std::function<void()> onTap) {
        auto *b = new QPushButton(text, m_chips);
        b->setCursor(Qt::PointingHandCursor);
        b->setStyleSheet(kit_style::purchaseChipSheet(marked));
        connect(b, &QPushButton::clicked, this, std::move(onTap));
        chipRow->addWidget(b);
    };
    chip(trKey("98"), !m_picker->selectedCategoryIndex(), [this] {
        if (m_picker)
            m_picker->showAllItems();
    });
    const Json &categories = m_picker->categories();
    // The tap handlers copy i and id, since both are gone once the loop moves on. The index marks
    // the chosen chip, and the picker gets it together with the id from the database. A row
    // without one of the keys falls back to an empty Json.
    for (int i = 0; i < int(categories.size()); ++i) {
        const Json &row = categories[std::size_t(i)];
        const QString id = sqlvalue::text(row.value("id", Json()));
        chip(translateDatabase(sqlvalue::text(row.value("name_ar", Json())), sqlvalue::text(row.value("name_en", Json()))),
             m_picker->selectedCategoryIndex() == i, [this, i, id] {
                 if (m_picker)
                     m_picker->changeCategories(i, id);
             });
    }
    // Takes up the spare width so the chips stay together at the leading edge. The clearing loop
    // above removes it again on the next call.
    chipRow->addStretch();
    m_items->itemsModel()->setItems(m_picker->shownItems());
    m_itemsOverlay->setStatusRequest(m_picker->statusRequest());
}

// Widgets of the layout not in use are skipped. Only texts set here or in refreshItems follow a
// language change through this method.
void LocalPurchasesInvoiceAdd::retranslate()
{
    if (m_frame)
        m_frame->setTitle(trKey("100"));
    if (m_search) {
        m_search->setPlaceholderText(trKey("60"));
        m_search->setAccessibleName(trKey("60"));
        leading_edge::alignValue(m_search);
    }
    // The category chips are named in the language too.
    refreshItems();
}

// Paired with hideEvent: the scanner listens only while the screen is shown. The focus moves only
// if no layer is open, so a dialog keeps the keyboard when the screen is shown again beneath it.
// m_barcodeMode also guarantees that m_cart exists.
void LocalPurchasesInvoiceAdd::showEvent(QShowEvent *event)
{
    Page::showEvent(event);
    m_scanner->setActive(true);
    // The scan field takes the keyboard from the start.
    if (OverlayLayer::openLayers(window()).isEmpty() && m_barcodeMode)
        m_cart->barcodeField()->setFocus(Qt::OtherFocusReason);
}

void LocalPurchasesInvoiceAdd::resizeEvent(QResizeEvent *event)
{
    Page::resizeEvent(event);
    // As many card columns as the sales picker at the same width.
    if (m_items)
        m_items->setColumns(InvoiceItemsLayout::columnsFor(width()));
}

void LocalPurchasesInvoiceAdd::hideEvent(QHideEvent *event)
{
    Page::hideEvent(event);
    m_scanner->setActive(false);
}

// Handles a scan in a fixed order: drop blank codes, close what is open, look the item up, then
// open its dialog or report an error. A blank code returns before anything is closed, so it cannot
// cost the user an open dialog.
void LocalPurchasesInvoiceAdd::processScannedBarcode(const QString &code)
{
    if (code.trimmed().isEmpty())
        return;
    // A scan closes an open dialog first: the code on the scanner wins.
    if (PurchaseLineDialogPresenter *presenter = PurchaseLineDialogPresenter::current())
        presenter->closeOpenDialog();
    // Asked for after the presenter's close, so the list shows what that left open. Only the first
    // layer in it is dismissed.
    const auto layers = OverlayLayer::openLayers(window());
    if (!layers.isEmpty())
        layers.first()->dismiss();
    const ItemsModel *item = m_picker ? m_picker->itemByBarcode(code) : nullptr;
    if (!item && m_picker && m_picker->catalogueUnread()) {
        // Not an unknown code: the items could not be read. They are read again for the next scan.
        CustomDefaultDialogs::error(trKey("105"), trKey("read_failed"));
        m_picker->showAllItems();
        return;
    }
    // Reached when the catalogue was read but has no such code, or when there is no picker. Past
    // this block m_picker is certainly set, because the item came from it.
    if (!item) {
        CustomDefaultDialogs::error(trKey("105"), trKey("262") + code.trimmed() + trKey("261"));
        return;
    }
    m_picker->showAddToCartDialog(this, *item);
}

void LocalPurchasesInvoiceAdd::goBack()
{
    Router::instance().clearAllAndOpen(QStringLiteral("/localPurchasesInvoiceView"));
}

// Opens the card for payment method and saving, and returns it, or null without a cart controller.
// The card deletes itself after closing, so a caller must not hold on to the pointer beyond that.
InvoiceDialogCard *LocalPurchasesInvoiceAdd::showInvoiceOptionsDialog(QWidget *context)
{
    LocalPurchasesCartController *cart = m_cartController;
    if (!cart)
        return nullptr;
    auto *card = new InvoiceDialogCard(440);
    card->setObjectName(QStringLiteral("invoiceOptions"));
    card->body()->addWidget(card->titleRow(QStringLiteral("receipt"), trKey("391"), kit_style::kAccentBlue, false));
    auto *heading = new QLabel(trKey("274"), card);
    heading->setFont(kit_style::font(11, QFont::Bold));
    card->body()->addWidget(heading);
    auto *tiles = new QWidget(card);
    auto *tileRow = new QHBoxLayout(tiles);
    tileRow->setContentsMargins(0, 0, 0, 0);
    card->body()->addWidget(tiles);
    // Tiles are made anew so that the marked one follows the cart's selected method; a tap only
    // tells the cart. As with the chips, a tap may cause the rebuild that removes its own tile,
    // hence deleteLater.
    auto rebuildTiles = [tiles, tileRow, cart] {
        while (QLayoutItem *item = tileRow->takeAt(0)) {
            if (QWidget *w = item->widget())
                w->deleteLater();
            delete item;
        }
        const auto choose = [cart](const QString &method) { cart->setSelectedPaymentMethod(method); };
        QPushButton *cash = buildPaymentMethod(cart->selectedPaymentMethod(), QStringLiteral("cash"), trKey("142"), choose,
                                               QStringLiteral("cash"), tiles);
        cash->setObjectName(QStringLiteral("cashTile"));
        QPushButton *credit = buildPaymentMethod(cart->selectedPaymentMethod(), QStringLiteral("payments"), trKey("143"),
                                                 choose, QStringLiteral("deferred"), tiles);
        credit->setObjectName(QStringLiteral("creditTile"));
        tileRow->addWidget(cash);
        tileRow->addWidget(credit);
    };
    rebuildTiles();
    // With tiles as the context the connection ends when the card is destroyed, so the captured
    // pointers are not used on deleted widgets.
    connect(cart, &Controller::updated, tiles, rebuildTiles);

    auto *buttons = new QHBoxLayout;
    QPushButton *cancel = InvoiceDialogCard::textButton(trKey("141"), Qt::white, kit_style::kDarkText, card);
    QPushButton *print = InvoiceDialogCard::textButton(trKey("140"), kit_style::kGreen, Qt::white, card);
    print->setObjectName(QStringLiteral("saveAndPrint"));
    QPushButton *save = InvoiceDialogCard::textButton(trKey("104"), kit_style::kAccentBlue, Qt::white, card);
    save->setObjectName(QStringLiteral("save"));
    buttons->addWidget(cancel);
    buttons->addWidget(print);
    buttons->addWidget(save);
    card->body()->addLayout(buttons);
    // Looked up once, as the card opens: during a running save both saving buttons start disabled,
    // which keeps a second save from being started here, while cancel still works.
    const bool saving = cart->isSaving();
    print->setEnabled(!saving);
    save->setEnabled(!saving);

    // The button handlers belong to the card and not to the screen, so they check that the screen
    // and its cart controller still exist before saving.
    QPointer<LocalPurchasesInvoiceAdd> self(this);
    QObject::connect(cancel, &QPushButton::clicked, card, &InvoiceDialogCard::close);
    // The card is closed before the save begins. Its deletion is deferred to the event loop, so
    // the handler can finish after close.
    QObject::connect(print, &QPushButton::clicked, card, [card, self] {
        card->close();
        if (self && self->m_cartController)
            self->m_cartController->saveAndPrintInvoice();
    });
    QObject::connect(save, &QPushButton::clicked, card, [card, self] {
        card->close();
        if (self && self->m_cartController)
            self->m_cartController->saveInvoice();
    });
    QObject::connect(card, &InvoiceDialogCard::closed, card, &QObject::deleteLater);
    card->open(context ? context : this);
    card->relayout();
    return card;
}
