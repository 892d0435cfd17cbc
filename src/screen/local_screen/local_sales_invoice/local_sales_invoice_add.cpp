/*
 * Builds the counter screen on which a sale is rung up, and carries a sale under way from one such
 * screen to the next. The constructor binds the mode's controllers from an Entry, resumes a held
 * sale, then builds either the barcode cart or the item picker above the bottom bar. The picker's
 * updated signal redraws the toolbar, whose search field and view toggles write back to the picker
 * and the settings. Scans go through the wedge scanner to the barcode cart or to the add-to-cart
 * dialog. On leaving, a sale under way is stored in a registry object by mode and user.
 */
#include "screen/local_screen/local_sales_invoice/local_sales_invoice_add.h"

#include "core/services/database_fault.h"
#include "widget/sales_invoice/local/scanner_wedge.h"

#include "controller/local_controller/items/local_add_items_controller.h"
#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_add_controller.h"
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_add_controller_line_dialog.h"
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_view_controller.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/services/my_services.h"
#include "platform/dialogs.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "platform/ui/router.h"
#include "screen/local_screen/local_sales_invoice/local_sales_invoice_add_items_layout.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_cart.h"
#include "widget/general/overlay_layer.h"
#include "widget/general/ui_texts.h"
#include "widget/local_sales_cart/local_custom_sales_invoice_cart_barcode_mode.h"
#include "widget/sales_invoice/local/local_add_to_cart_dialog.h"
#include "widget/sales_invoice/local/local_custom_sales_bottom_bar_summary.h"
#include "widget/sales_invoice/local/local_sales_line_dialogs.h"
#include "zatca_settings/ui/zatca_pending_invoices_widget.h"
#include "core/functions/settings_options.h"
#include "widget/general/leading_edge.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>
#include <utility>

namespace {

using ui_texts::pick;

// Null when there is no MyServices, so callers check the result before they read a setting.
SettingsStore *store()
{
    MyServices *services = MyServices::find();
    return services ? &services->store() : nullptr;
}

// Without a settings store the option counts as off.
bool storedTrue(const char *key)
{
    const SettingsStore *s = store();
    return s && settings_options::isOn(*s, QString::fromLatin1(key));
}

// Sales left under way when their sales screen closed (the cashier went to another screen
// through the menu, the settings or Back), by mode and user, until a sales screen of the
// same mode and user opens again.
struct HeldSales {
    // The key is the entry's prefix followed by the user's id: user 7 of the local mode is kept
    // under "local/7". There is one sale per key, as a later insert replaces the earlier value.
    QHash<QString, LocalSalesCartController::HeldSale> byKey;
};

} // namespace

LocalSalesInvoiceAdd::Entry LocalSalesInvoiceAdd::localEntry()
{
    // Designated initialisers must follow the order in which Entry declares its fields. In bindAs
    // the first type is the one the controller is looked up by and the second is the one created;
    // here they are the same, while another mode can put a subclass second.
    return {.mode = Mode::local,
            .objectName = QStringLiteral("localSalesInvoiceAdd"),
            .makeFrame = &MainLayoutFrame::localScreen,
            .heldSalePrefix = QStringLiteral("local/"),
            .bindPicker = &bindAs<LocalSalesInvoiceAddControllerImp, LocalSalesInvoiceAddControllerImp>,
            // The catalogue form already serves the quick add-item dialog.
            .bindQuickAddForm = [](LocalSalesInvoiceAdd &) {},
            .bindCart = &bindAs<LocalSalesCartController, LocalSalesCartController>,
            .goBack = &LocalSalesInvoiceAdd::goBack};
}

LocalSalesInvoiceAdd::LocalSalesInvoiceAdd(QWidget *parent) : LocalSalesInvoiceAdd(localEntry(), parent) {}

// The order of the steps matters. The controllers are bound first because the item layout looks
// the picker up in the registry while it is being constructed, and the held sale is resumed before
// the cart views are built. The toolbar and frame must exist before the closing retranslate(),
// which writes into them.
LocalSalesInvoiceAdd::LocalSalesInvoiceAdd(const Entry &entry, QWidget *parent)
    : Page(parent), m_entry(entry)
{
    setObjectName(entry.objectName);
    setFocusPolicy(Qt::StrongFocus);
    // The catalogue form serves the line dialogs and the quick add-item dialog.
    auto *itemForm = bindController(std::make_unique<LocalAddItemsControllerImp>());
    // Kept in a QPointer, so it turns null if the controller goes before the screen does; that is
    // why later uses test it.
    m_picker = entry.bindPicker(*this);
    // An item made in the quick add-item dialog shows at once.
    connect(itemForm, &LocalAddItemsControllerImp::quickAddSaved, this, [this] {
        if (m_picker)
            m_picker->showAllItems();
    });
    entry.bindQuickAddForm(*this);
    LocalSalesCartController *saleCart = entry.bindCart(*this);
    // The cart is the sender: it is alive whenever this runs.
    connect(saleCart, &LocalSalesCartController::branchMissing, this, [saleCart] {
        // Nothing can be sold without the station's branch.
        if (Dialogs *dialogs = Dialogs::current())
            dialogs->notice(CustomDefaultDialogs::kWarning, trKey("483"), trKey("1352"), trKey("1353"));
        Router::instance().clearAllAndOpen(saleCart->homeRoute());
    });
    local_sales_dialogs::installPresenter();
    // A held sale is resumed only into a cart that holds nothing, so lines already in the cart are
    // not overwritten. With no signed-in user the key is empty, and leaving() never stores under
    // an empty key, so nothing is found.
    if (auto *held = Registry::instance().find<HeldSales>()) {
        auto *cart = Registry::instance().find<LocalSalesCartController>();
        const auto sale = held->byKey.constFind(heldSaleKey());
        if (cart && cart->holdsNothing() && sale != held->byKey.constEnd()) {
            // Resume comes before erase, because erasing would invalidate the iterator that the
            // sale is read through. Once erased, the same sale cannot be brought back a second
            // time.
            cart->resume(*sale);
            held->byKey.erase(sale);
        }
    }

    // Read once per build; a view toggle that turns barcode mode off swaps the body at once.
    m_barcodeMode = storedTrue("use_barcode");

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Exactly one of m_barcodeCart and m_items is set from here on, and the other stays null.
    // Later code tests these pointers to learn which body is on screen.
    if (m_barcodeMode) {
        m_barcodeCart = local_sales_dialogs::buildBarcodeCart(body);
        column->addWidget(m_barcodeCart, 1);
    } else {
        // The screen has not been laid out yet, so this width is provisional; resizeEvent() and
        // showEvent() pass the real one on.
        m_items = new InvoiceItemsLayout(width(), local_sales_dialogs::buildCartPanel(), body);
        column->addWidget(m_items, 1);
    }
    m_bottomBar = new LocalCustomSalesBottomBarSummary([this](QWidget *context) { showInvoiceOptionsDialog(context); },
                                                       body);
    column->addWidget(m_bottomBar);

    m_header = new QWidget;
    auto *headerRow = new QHBoxLayout(m_header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    headerRow->setSpacing(8);
    m_banner = new ZatcaPendingInvoicesWidget(m_header);
    headerRow->addWidget(m_banner, 1);
    headerRow->addWidget(buildCompactToolbar(), 1);

    const FrameOptions frameOptions{.showBackButton = true, .title = trKey("616"),
                                    .onBack = entry.goBack, .trailing = m_header};
    m_frame = entry.makeFrame(body, frameOptions, nullptr);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_frame);

    m_safeContext = this;
    // The barcode cart hears the keys typed inside it with a scanner of its own.
    m_scanner = new ScannerWedge(this, {.ownScanArea = [this] { return m_barcodeCart; },
                                        .onScan = [this](const QString &code) { _processScannedBarcode(code); },
                                        .takesOwnScans = [this](const QWidget *focus) {
                                            // isAncestorOf() is false for the widget itself, so
                                            // focus on the cart as such needs its own comparison.
                                            return focus && m_barcodeCart
                                                   && (focus == m_barcodeCart || m_barcodeCart->isAncestorOf(focus));
                                        },
                                        .burstStarts = [this] {
                                            // Remembers the line dialog's texts before a burst of
                                            // keys that may turn out to be a scan. When the first
                                            // open layer is not an add-to-cart dialog the pointer
                                            // is cleared, so burstIsScan cannot write old texts
                                            // into a line left over from an earlier burst.
                                            const auto layers = OverlayLayer::openLayers(window());
                                            auto *line = layers.isEmpty() ? nullptr
                                                                          : qobject_cast<LocalAddToCartDialog *>(layers.first()->card());
                                            m_lineBeforeBurst = line ? line->state() : nullptr;
                                            if (line) {
                                                m_quantityBeforeBurst = line->state()->quantityText();
                                                m_priceBeforeBurst = line->state()->priceText();
                                            }
                                        },
                                        .burstIsScan = [this] {
                                            // The burst was a scan, so the digits it typed into
                                            // the line are undone. If the quantity was "2" and the
                                            // first key of the code made it "26", it goes back to
                                            // "2". The pointer is also null when the dialog's
                                            // state was destroyed during the burst.
                                            if (!m_lineBeforeBurst)
                                                return;
                                            m_lineBeforeBurst->setQuantityText(m_quantityBeforeBurst);
                                            m_lineBeforeBurst->setPriceText(m_priceBeforeBurst);
                                        }});
    connect(m_picker, &Controller::updated, this, &LocalSalesInvoiceAdd::refreshToolbar);
    // In a constructor a virtual call reaches this class's version, not an override in a derived
    // screen. It fills in the texts and also draws the toolbar.
    retranslate();
}

LocalSalesInvoiceAdd::~LocalSalesInvoiceAdd()
{
    // leaving() may already have run; holding the sale again here would act on a cart that could
    // by now belong to the next screen. In a destructor the call reaches this class's own
    // leaving().
    if (!m_left)
        leaving();
}

// Prefix and user id, or an empty string when there is no store or nobody is signed in. Callers
// take empty as "do not hold a sale", so that one is never kept where another user could pick it
// up.
QString LocalSalesInvoiceAdd::heldSaleKey() const
{
    const SettingsStore *s = store();
    const QString user = s ? s->getString(QStringLiteral("id")).value_or(QString()) : QString();
    if (user.isEmpty())
        return {};
    return m_entry.heldSalePrefix + user;
}

void LocalSalesInvoiceAdd::leaving()
{
    // Set before the early returns, so the destructor does not repeat the work even when there was
    // nothing to hold.
    m_left = true;
    const QString key = heldSaleKey();
    auto *cart = Registry::instance().find<LocalSalesCartController>();
    if (key.isEmpty() || !cart)
        return;
    // A sale that may be stored already is not brought back: the next sales screen starts
    // from an empty cart, and the cashier rings it up again only after seeing the list.
    if (cart->holdsNothing() || cart->outcomeUnknown()) {
        // Any sale still held under this key is dropped too; otherwise the next sales screen would
        // resume that older one.
        if (auto *held = Registry::instance().find<HeldSales>())
            held->byKey.remove(key);
        return;
    }
    Registry::instance().putNew<HeldSales>()->byKey.insert(key, cart->hold());
}

// Looks at the live cart first and at the held sales second, since a sale is moved to the held
// ones only when its screen is left. Mode "local" gives the route "/localSalesInvoiceAdd".
QString LocalSalesInvoiceAdd::saleInProgressRoute()
{
    const SettingsStore *s = store();
    if (!s)
        return {};
    // A station keeps one mode; its sales screen holds the sale under the mode's prefix.
    const QString mode = s->getString(QStringLiteral("mode")).value_or(QString());
    const QString user = s->getString(QStringLiteral("id")).value_or(QString());
    if (user.isEmpty() || (mode != QLatin1String("local") && mode != QLatin1String("online")))
        return {};
    const QString route = QLatin1Char('/') + mode + QStringLiteral("SalesInvoiceAdd");
    // The sales screen is open (shown, or under the screens opened from it).
    auto *cart = Registry::instance().find<LocalSalesCartController>();
    if (cart && !cart->holdsNothing())
        return route;
    // It was closed with the sale held for the cashier's next sales screen.
    const auto *held = Registry::instance().find<HeldSales>();
    // This key is put together by hand and must equal what heldSaleKey() builds from the entry's
    // prefix, such as "local/" and the id. If a prefix changes in an Entry alone, held sales are
    // no longer found here.
    return held && held->byKey.contains(mode + QLatin1Char('/') + user) ? route : QString();
}

QWidget *LocalSalesInvoiceAdd::create(const QVariantMap &)
{
    return new LocalSalesInvoiceAdd;
}

// For the quick-add form bound by bindQuickAddFormOf(), which reaches the picker through the
// screen.
void LocalSalesInvoiceAdd::showAllItems()
{
    if (m_picker)
        m_picker->showAllItems();
}

QWidget *LocalSalesInvoiceAdd::buildCompactToolbar()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("salesToolbar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    bar->setStyleSheet(kit_style::framedSheet(QStringLiteral("#salesToolbar"), QStringLiteral("white"), QStringLiteral("#E2E8F0"), 8));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 2, 6, 2);
    row->setSpacing(6);

    m_search = new QLineEdit(bar);
    m_search->setFrame(false);
    m_search->setClearButtonEnabled(false);
    m_search->addAction(kit_icons::icon(QStringLiteral("search"), kit_style::kSlate, 18), QLineEdit::LeadingPosition);
    // A clear action of its own stands in for the built-in button, which is switched off above.
    // refreshToolbar() finds it by its object name, so the two names must stay the same.
    auto *clear = m_search->addAction(kit_icons::icon(QStringLiteral("cancel"), kit_style::kHintGrey, 18),
                                      QLineEdit::TrailingPosition);
    clear->setObjectName(QStringLiteral("clearSearch"));
    clear->setVisible(false);
    connect(clear, &QAction::triggered, this, [this] {
        m_search->clear();
        if (m_picker)
            m_picker->setSearchQuery(QString());
    });
    // The comparison stops an echo. When the picker's query becomes empty while the field still
    // shows "tea", refreshToolbar() clears the field, this handler then finds both equal, and the
    // query is not set again.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_picker && m_picker->searchQuery() != text)
            m_picker->setSearchQuery(text);
    });
    row->addWidget(m_search, 1);

    m_count = new QLabel(bar);
    m_count->setStyleSheet(kit_style::sizedTextSheet(QStringLiteral("#475569"), 12));
    auto *countIcon = new QLabel(bar);
    countIcon->setPixmap(kit_icons::pixmap(QStringLiteral("inventory"), 16, kit_style::kSlate));
    row->addWidget(countIcon);
    row->addWidget(m_count);

    m_toggleHolder = new QWidget(bar);
    auto *toggles = new QHBoxLayout(m_toggleHolder);
    toggles->setContentsMargins(0, 0, 0, 0);
    toggles->setSpacing(2);
    row->addWidget(m_toggleHolder);
    // Comes last because refreshToolbar() uses the count label and the toggle holder without
    // testing them for null.
    refreshToolbar();
    return bar;
}

QToolButton *LocalSalesInvoiceAdd::buildToggleButton(const QString &icon, bool active, std::function<void()> onTap,
                                                     const QString &tooltip)
{
    auto *b = new QToolButton;
    b->setCheckable(true);
    // Checked before the signal is connected, so giving the button its first state does not run
    // onTap. A later press on the button already marked still toggles it and runs onTap.
    b->setChecked(active);
    b->setToolTip(tooltip);
    b->setAccessibleName(tooltip);
    b->setCursor(Qt::PointingHandCursor);
    b->setFixedSize(30, 30);
    b->setIcon(kit_icons::icon(icon, active ? Qt::white : kit_style::kSlate, 18));
    b->setStyleSheet(kit_style::viewToggleSheet(active));
    // Toggled, not clicked: the keyboard and a screen reader's toggle action switch the
    // view as a click does.
    connect(b, &QToolButton::toggled, this, [onTap = std::move(onTap)] { onTap(); });
    return b;
}

bool LocalSalesInvoiceAdd::gridMarked()
{
    const SettingsStore *s = store();
    return s && settings_options::isOn(*s, QStringLiteral("show_images")) && !storedTrue("use_barcode");
}

bool LocalSalesInvoiceAdd::listMarked()
{
    // Not simply the opposite of gridMarked(): without a store, or with barcode mode on, both are
    // false.
    const SettingsStore *s = store();
    return s && !settings_options::isOn(*s, QStringLiteral("show_images")) && !storedTrue("use_barcode");
}

void LocalSalesInvoiceAdd::refreshToolbar()
{
    // Nothing to show before the search field exists or after the picker has gone.
    if (!m_search || !m_picker)
        return;
    // Written only when different, because setText() moves the cursor to the end and would disturb
    // typing in the middle of the text.
    if (m_search->text() != m_picker->searchQuery())
        m_search->setText(m_picker->searchQuery());
    if (auto *clear = m_search->findChild<QAction *>(QStringLiteral("clearSearch")))
        clear->setVisible(!m_picker->searchQuery().isEmpty());
    m_count->setText(QString::number(m_picker->shownItems().size()) + QLatin1Char(' ') + trKey("1010"));

    // The toggles are made anew so their look follows the settings.
    auto *toggles = static_cast<QHBoxLayout *>(m_toggleHolder->layout());
    // Read before the old buttons are hidden, as hiding a focused widget takes the focus away from
    // it. On the first call both pointers are null and the loop below skips them.
    const bool hadFocus = (m_gridToggle && m_gridToggle->hasFocus()) || (m_listToggle && m_listToggle->hasFocus());
    for (QToolButton *old : {m_gridToggle, m_listToggle})
        if (old) {
            toggles->removeWidget(old);
            old->hide();
            // Deletion is deferred because this can run inside the toggled signal of the very
            // button being replaced. It is hidden at once so that old and new buttons are not seen
            // side by side.
            old->deleteLater();
        }
    // The settings are written first, since the picker layout that showPicker() builds reads
    // show_images while it is constructed. use_barcode is turned off with either choice; left on,
    // neither toggle would be marked and the next sales screen would open in barcode mode.
    const auto choose = [this](bool images) {
        if (SettingsStore *s = store()) {
            s->setBool(QStringLiteral("show_images"), images);
            s->setBool(QStringLiteral("use_barcode"), false);
        }
        // Outside barcode mode this returns at once, and the change of view comes from the
        // picker's update, whose updated signal the toolbar and the item layout both listen to.
        showPicker();
        if (m_picker)
            m_picker->update();
    };
    m_gridToggle = buildToggleButton(QStringLiteral("category"), gridMarked(), [choose] { choose(true); },
                                     pick("عرض شبكي", "Grid View"));
    m_listToggle = buildToggleButton(QStringLiteral("notes"), listMarked(), [choose] { choose(false); },
                                     pick("عرض قائمة", "List View"));
    toggles->addWidget(m_gridToggle);
    toggles->addWidget(m_listToggle);
    if (hadFocus)
        m_gridToggle->setFocus();
}

// Runs one way only: nothing here returns to the barcode cart, which comes back when a new screen
// is built with use_barcode on.
void LocalSalesInvoiceAdd::showPicker()
{
    if (!m_barcodeMode || !m_barcodeCart)
        return;
    m_barcodeMode = false;
    QWidget *body = m_barcodeCart->parentWidget();
    auto *column = static_cast<QVBoxLayout *>(body->layout());
    // Taken before the cart is removed. The cart is at index 0 and the bottom bar at 1, so
    // inserting the picker at 0 keeps the bar underneath.
    const int at = column->indexOf(m_barcodeCart);
    // What the accessibility bridge holds of the scanner cart leaves before it goes.
    QWidget *scannerCart = std::exchange(m_barcodeCart, nullptr);
    // Must be asked before the cart is hidden, because hiding moves the focus elsewhere. It is
    // false when nothing has the focus. By now m_barcodeCart is null, so scans that arrive from
    // here on take the picker's path.
    const bool focusInside = scannerCart->isAncestorOf(QApplication::focusWidget());
    column->removeWidget(scannerCart);
    scannerCart->hide();
    scannerCart->deleteLater();
    m_items = new InvoiceItemsLayout(m_frame && m_frame->body() ? m_frame->body()->width() : width(),
                                     local_sales_dialogs::buildCartPanel(), body);
    column->insertWidget(at, m_items, 1);
    if (focusInside)
        setFocus(Qt::OtherFocusReason);
}

// Runs at the end of construction and again for a new language. The header's least width follows
// the translated title: a title 150 pixels wide would ask for 300 and gets 360, while one of 200
// gets 400.
void LocalSalesInvoiceAdd::retranslate()
{
    if (m_frame)
        m_frame->setTitle(trKey("616"));
    // The header is twice as wide as the title it follows.
    if (m_header)
        m_header->setMinimumWidth(
            std::max(360, 2 * QFontMetrics(kit_style::font(18, QFont::Bold)).horizontalAdvance(trKey("616"))));
    m_search->setPlaceholderText(pick("بحث...", "Search..."));
    m_search->setAccessibleName(m_search->placeholderText());
    leading_edge::alignValue(m_search);
    refreshToolbar();
}

void LocalSalesInvoiceAdd::resizeEvent(QResizeEvent *event)
{
    Page::resizeEvent(event);
    // In barcode mode there is no item layout and nothing to resize. The frame body's width is
    // preferred, with the screen's own as fallback.
    if (m_items)
        m_items->setAvailableWidth(m_frame && m_frame->body() ? m_frame->body()->width() : width());
}

void LocalSalesInvoiceAdd::showEvent(QShowEvent *event)
{
    Page::showEvent(event);
    m_scanner->setActive(true);
    // The keyboard belongs to this screen from the start (the scanner hears it anyway).
    QWidget *focus = QApplication::focusWidget();
    // Focus is taken when no widget has it, or when it is in another window or outside this
    // screen. An open overlay layer keeps it, so showing the screen does not pull the keyboard out
    // of a dialog.
    if ((!focus || focus->window() != window() || !(isAncestorOf(focus) || focus == this))
        && OverlayLayer::openLayers(window()).isEmpty())
        setFocus(Qt::OtherFocusReason);
    if (m_items)
        m_items->setAvailableWidth(m_frame && m_frame->body() ? m_frame->body()->width() : width());
}

void LocalSalesInvoiceAdd::hideEvent(QHideEvent *event)
{
    Page::hideEvent(event);
    // Paired with showEvent(): a hidden screen does not listen for scans.
    m_scanner->setActive(false);
}




void LocalSalesInvoiceAdd::_handleBarcodeInput(QKeyEvent *event)
{
    m_scanner->handleKey(event);
}

QString LocalSalesInvoiceAdd::barcodeBuffer() const
{
    return m_scanner->buffer();
}

void LocalSalesInvoiceAdd::_processScannedBarcode(const QString &code)
{
    // A code of nothing but spaces is dropped without a message.
    if (code.trimmed().isEmpty())
        return;
    // Used on failure alone: dismisses the first open layer or, when there is none, closes the
    // active modal window.
    const auto closeOpenDialog = [this] {
        const auto layers = OverlayLayer::openLayers(window());
        if (!layers.isEmpty())
            layers.first()->dismiss();
        else if (QWidget *modal = QApplication::activeModalWidget())
            modal->close();
    };
    // The barcode cart takes its scans itself (at its fixed price when that mode is on),
    // also those typed while the focus was elsewhere on the screen.
    if (auto *barcodeCart = qobject_cast<LocalCustomSalesInvoiceCartBarcodeMode *>(m_barcodeCart)) {
        barcodeCart->scan(code);
        return;
    }
    try {
        auto *picker = Registry::instance().find<LocalSalesInvoiceAddControllerImp>();
        const ItemsModel *found = picker ? picker->itemByBarcode(code) : nullptr;
        // The item is copied because makeWayForScan() and the dialog come after the lookup, and a
        // pointer into the picker's items might not outlive a reload.
        const std::optional<ItemsModel> item = found ? std::optional<ItemsModel>(*found) : std::nullopt;
        if (!local_sales_dialogs::makeWayForScan(window(), code, item.has_value()))
            return;
        // Tested before the unknown-code message, since a lookup in items that were never read
        // says nothing about the code.
        if (!item && picker && picker->catalogueUnread()) {
            // Not an unknown code: the items could not be read. They are read again for the next scan.
            CustomDefaultDialogs::error(trKey("105"), trKey("read_failed"));
            picker->showAllItems();
            return;
        }
        if (!item) {
            CustomDefaultDialogs::error(trKey("105"), trKey("262") + code + trKey("261"));
            return;
        }
        // The picker needs no null test here: an item can be set only if the picker was found.
        picker->showAddToCartDialog(m_safeContext ? m_safeContext.data() : this, *item);
    } catch (const std::exception &e) {
        // The open dialog is closed first, so that the error is not shown on top of a
        // half-finished one.
        closeOpenDialog();
        CustomDefaultDialogs::error(trKey("105"), trKey("263") + database_fault::userText(e));
    }
}

void LocalSalesInvoiceAdd::showInvoiceOptionsDialog(QWidget *context)
{
    local_sales_dialogs::openPaymentDialog(Registry::instance().find<LocalSalesCartController>(), context);
}

// Static, so that an Entry can hold it as a plain function pointer and another mode can supply its
// own.
void LocalSalesInvoiceAdd::goBack()
{
    Router::instance().clearAllAndOpen(QStringLiteral("/localSalesInvoiceView"));
    auto *view = Registry::instance().putNew<LocalSalesInvoiceViewControllerImp>();
    view->getData();
}
