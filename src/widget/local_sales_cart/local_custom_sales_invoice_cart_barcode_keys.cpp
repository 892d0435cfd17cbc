// The scan and the keys of the barcode cart.
#include "widget/local_sales_cart/local_custom_sales_invoice_cart_barcode_table.h"

#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_add_controller.h"
#include "core/functions/built_in_text.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/functions/translate_database.h"
#include "core/services/my_services.h"
#include "core/services/sqlite_service.h"
#include "platform/console.h"
#include "platform/number_text.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style.h"
#include "widget/local_sales_cart/local_custom_sales_customer_dialog.h"
#include "widget/local_sales_cart/sales_cart_parts.h"
#include "widget/sales_invoice/local/local_sales_line_dialogs.h"
#include "widget/sales_invoice/local/scanner_wedge.h"
#include "core/functions/settings_options.h"

#include <QApplication>
#include <QFutureWatcher>
#include <QShowEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

using namespace sales_cart_parts;
using namespace barcode_cart;

namespace {

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// ---------------------------------------------------------------------------------------
// The scan

void LocalCustomSalesInvoiceCartBarcodeMode::scan(const QString &text)
{
    const QString code = text.trimmed();
    // Found or not, the field is ready for the next scan: a code left in it would run into
    // the next one.
    m_scanField->clear();
    if (code.isEmpty() || !m_cart)
        return;
    if (!m_invoiceController)
        m_invoiceController = Registry::instance().find<LocalSalesInvoiceAddControllerImp>();
    if (m_invoiceController && m_invoiceController->readingCatalogue()) {
        // The screen opened a moment ago and its catalogue is still being read: the code
        // is looked up as soon as it is in, not reported unknown.
        m_scanField->clear();
        auto waiting = std::make_shared<QMetaObject::Connection>();
        *waiting = connect(m_invoiceController, &Controller::updated, this, [this, code, waiting] {
            if (m_invoiceController && m_invoiceController->readingCatalogue())
                return;
            disconnect(*waiting);
            scan(code);
        });
        return;
    }
    const ItemsModel *known = m_invoiceController ? m_invoiceController->itemByBarcode(code) : nullptr;
    const std::optional<ItemsModel> item = known ? std::optional<ItemsModel>(*known) : std::nullopt;
    if (!local_sales_dialogs::makeWayForScan(window(), code, item.has_value()))
        return;
    const ItemsModel *found = item ? &*item : nullptr;
    if (!found && m_invoiceController && m_invoiceController->catalogueUnread()) {
        // Not an unknown code: the items could not be read. They are read again for the next scan.
        CustomDefaultDialogs::error(trKey("105"), trKey("read_failed"));
        m_invoiceController->showAllItems();
        return;
    }
    if (!found) {
        CustomDefaultDialogs::warning(trKey("123"), trKey("262") + code + trKey("261"));
        return;
    }
    try {
        if (!isFixedPriceMode()) {
            // The last line is marked before the item's dialog opens: a dialog open at once
            // (its choices read before the scan's handling ends) keeps the keys, never the
            // table behind it.
            if (m_cart && m_cart->lineCount() > 0)
                selectLastLine();
            m_invoiceController->showAddToCartDialog(this, *found);
            m_scanField->clear();
            return;
        }

        ItemsModel item = *found;
        const QString name = translateDatabase(item.itemsNameAr.value_or(QString()), item.itemsNameEn.value_or(QString()));
        console::line(QStringLiteral("🔍 ") + name + QStringLiteral(" - ") + QString::number(item.units.size()));
        if (item.units.empty() && !m_invoiceController->catalogueIsLocal()) {
            // The server's item record carries its units; without them there is no price.
            CustomDefaultDialogs::warning(trKey("123"), builtInText("الصنف لا يحتوي على وحدات", "The item has no units"));
            m_scanField->clear();
            return;
        }
        if (item.units.empty()) {
            // The item list carries no units: take the item's rows of "items_units", read
            // with the others as the mode showed, or else now on the database worker.
            console::line(QStringLiteral("📦 items_units: ") + item.itemsId);
            m_scanField->clear();
            const auto read = m_unitsByItem.constFind(item.itemsId);
            // Behind a scan still being read, in the order scanned.
            if (read == m_unitsByItem.constEnd() || m_unitReads > 0) {
                readUnitsThenAdd(std::move(item));
                return;
            }
            item.units = *read;
        }
        addAtFixedPrice(std::move(item));
    } catch (const std::exception &e) {
        console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
        CustomDefaultDialogs::warning(trKey("123"), trKey("249"));
    }
}

void LocalCustomSalesInvoiceCartBarcodeMode::readUnitsThenAdd(ItemsModel item)
{
    // A file held by another program never stalls the window; the scan goes in when the
    // rows are, unless the mode went meanwhile (the watcher goes with it).
    ++m_unitReads;
    auto *watcher = new QFutureWatcher<std::optional<std::vector<ItemUnit>>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, item]() mutable {
        std::optional<std::vector<ItemUnit>> units = watcher->result();
        watcher->deleteLater();
        --m_unitReads;
        if (!units) {
            CustomDefaultDialogs::error(trKey("105"), builtInText("خطأ في تحميل بيانات الصنف", "The item's data could not be loaded"));
            return;
        }
        if (!units->empty())
            m_unitsByItem.insert(item.itemsId, *units);
        item.units = std::move(*units);
        addAtFixedPrice(std::move(item));
    });
    watcher->setFuture(SqliteService::run([itemId = item.itemsId]() -> std::optional<std::vector<ItemUnit>> {
        try {
            std::vector<ItemUnit> units;
            for (const SqlRow &row : SqliteService::db().query("SELECT * FROM items_units WHERE items_id = ? ORDER BY id", {itemId}))
                units.push_back(ItemUnit::fromJson(row));
            return units;
        } catch (const std::exception &e) {
            console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
            return std::nullopt;
        }
    }));
}

void LocalCustomSalesInvoiceCartBarcodeMode::addAtFixedPrice(ItemsModel item)
{
    if (!m_cart)
        return;
    try {
        if (item.units.empty()) {
            console::line(QStringLiteral("⚠️ 0"));
            CustomDefaultDialogs::warning(trKey("123"), builtInText("الصنف لا يحتوي على وحدات في قاعدة البيانات", "The item has no units in the database"));
            m_scanField->clear();
            return;
        }
        const ItemUnit *unit = &item.units.front();
        for (const ItemUnit &u : item.units) {
            console::line(u.unitNameAr + QStringLiteral(": ") + u.unitPrice);
            if (number_text::parseNumber(u.unitPrice).value_or(0) > 0) {
                unit = &u;
                break;
            }
        }
        const double price = number_text::parseNumber(unit->unitPrice).value_or(0);
        console::line(QStringLiteral("💰 ") + sale_numbers::shortestText(price));
        if (!(price > 0)) {
            CustomDefaultDialogs::warning(trKey("123"), builtInText("سعر الصنف غير صحيح أو يساوي صفر", "The item's price is wrong or zero"));
            m_scanField->clear();
            return;
        }
        const QString unitName = translateDatabase(unit->unitNameAr, unit->unitNameEn);
        // One more joins what the cart holds of the unit: the stock bound holds for a scan
        // as for a typed quantity, and the line keeps its quantity when it is refused.
        qint64 alongside = 0;
        for (const CartItemsModel &line : m_cart->cartItems())
            if (line.items.itemsId == item.itemsId && line.unit.value_or(QString()) == unitName)
                alongside += line.quantity;
        if (const auto refusal = m_cart->quantityRefusal(item.units, unitName, QStringLiteral("1"), alongside);
            refusal.refused()) {
            m_scanField->clear();
            CustomDefaultDialogs::warning(refusal.title, refusal.message);
            return;
        }
        m_cart->addToCart(item, 1, unitName, price);
        m_scanField->clear();
        selectLastLine();
    } catch (const std::exception &e) {
        console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
        CustomDefaultDialogs::warning(trKey("123"), trKey("249"));
    }
}

void LocalCustomSalesInvoiceCartBarcodeMode::preloadUnits()
{
    // The units table has no index by item, so reading one item's units reads the whole
    // table: read it once, off the interface thread, each time the mode is shown (prices
    // may have changed on another screen meanwhile). Until it is in, and for an item
    // added since, a scan reads the item's own rows.
    m_unitsByItem.clear();
    if (!isFixedPriceMode())
        return;
    if (auto *picker = Registry::instance().find<LocalSalesInvoiceAddControllerImp>(); picker && !picker->catalogueIsLocal())
        return;
    auto *watcher = new QFutureWatcher<QHash<QString, std::vector<ItemUnit>>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        for (auto it = watcher->result().constBegin(); it != watcher->result().constEnd(); ++it)
            if (!m_unitsByItem.contains(it.key()))
                m_unitsByItem.insert(it.key(), it.value());
        watcher->deleteLater();
    });
    watcher->setFuture(SqliteService::run([] {
        QHash<QString, std::vector<ItemUnit>> all;
        try {
            for (const SqlRow &row : SqliteService::db().query("SELECT * FROM items_units ORDER BY id"))
                all[sqlvalue::text(row["items_id"])].push_back(ItemUnit::fromJson(row));
        } catch (const std::exception &e) {
            console::line(QStringLiteral("❌ ") + QString::fromUtf8(e.what()));
        }
        return all;
    }));
}

void LocalCustomSalesInvoiceCartBarcodeMode::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        m_scanner->setActive(false);
}

void LocalCustomSalesInvoiceCartBarcodeMode::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    m_scanner->setActive(true);
    preloadUnits();
    // Ready for the scanner as it opens, unless something else on the screen has the keys.
    QPointer<LocalCustomSalesInvoiceCartBarcodeMode> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self && self->isVisible() && !QApplication::focusWidget())
            self->focusScanField();
    });
}

// ---------------------------------------------------------------------------------------
// Keys

bool LocalCustomSalesInvoiceCartBarcodeMode::_handleKeyPress(QKeyEvent *event)
{
    if (event->type() != QEvent::KeyPress || !m_cart || m_cart->lineCount() == 0)
        return false;
    if (isFixedPriceMode() && m_selectedIndex >= 0)
        return _handleFixedPriceModeKeys(event);
    return _handleNormalModeKeys(event);
}

bool LocalCustomSalesInvoiceCartBarcodeMode::_handleNormalModeKeys(QKeyEvent *event)
{
    const int n = m_cart->lineCount();
    const bool valid = m_selectedIndex >= 0 && m_selectedIndex < n;
    switch (event->key()) {
    case Qt::Key_Up:
        focusTable();
        select(m_selectedIndex < 1 ? n - 1 : m_selectedIndex - 1);
        return true;
    case Qt::Key_Down:
        focusTable();
        select(m_selectedIndex < n - 1 ? m_selectedIndex + 1 : 0);
        return true;
    case Qt::Key_Delete:
    case Qt::Key_Backspace: {
        if (!valid)
            return false;
        removeSelectedLine();
        return true;
    }
    case Qt::Key_Return:
        // The keypad's Enter is left alone here.
        if (!valid || (event->modifiers() & Qt::KeypadModifier))
            return false;
        if (m_invoiceController)
            m_invoiceController->showEditCartItemDialog(this, m_selectedIndex);
        return true;
    case Qt::Key_Escape:
        m_selectedIndex = -1;
        focusScanField();
        redraw();
        return true;
    default:
        return false;
    }
}

void LocalCustomSalesInvoiceCartBarcodeMode::enterQuantity()
{
    if (m_quantityBuffer.isEmpty() || !m_cart)
        return;
    if (const auto refusal = m_cart->lineQuantityRefusal(m_selectedIndex, m_quantityBuffer); refusal.refused()) {
        // The line keeps its quantity; the typed figure goes.
        m_quantityBuffer.clear();
        redraw();
        CustomDefaultDialogs::warning(refusal.title, refusal.message);
        return;
    }
    bool ok = false;
    const qint64 quantity = m_quantityBuffer.toLongLong(&ok);
    if (m_selectedIndex < 0 || m_selectedIndex >= m_cart->lineCount())
        return;
    if (!ok || quantity < 1) {
        // No line holds 0: refused, and the line shows again the quantity it charges.
        m_quantityBuffer.clear();
        redraw();
        CustomDefaultDialogs::warning(trKey("123"), builtInText("الكمية يجب أن تكون 1 على الأقل", "The quantity must be at least 1"));
        return;
    }
    m_quantityBuffer.clear();
    m_cart->setLineQuantity(m_selectedIndex, quantity);
    redraw();
}

void LocalCustomSalesInvoiceCartBarcodeMode::removeSelectedLine()
{
    m_cart->removeFromCart(m_selectedIndex);
    clampSelection();
    redraw();
}

bool LocalCustomSalesInvoiceCartBarcodeMode::_handleFixedPriceModeKeys(QKeyEvent *event)
{
    const int key = event->key();
    const int n = m_cart->lineCount();
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        if (keypad)
            m_quantityBuffer += QChar(u'0' + (key - Qt::Key_0));
        else if (!event->text().isEmpty())
            m_quantityBuffer += event->text();
        else
            return false;
        redraw();
        return true;
    }
    if (isEnter(key)) {
        enterQuantity();
        return true;
    }
    switch (key) {
    case Qt::Key_Backspace:
        if (!m_quantityBuffer.isEmpty()) {
            m_quantityBuffer.chop(1);
            redraw();
        }
        return true;
    case Qt::Key_Delete: {
        if (m_selectedIndex < 0 || m_selectedIndex >= n)
            return false;
        m_quantityBuffer.clear();
        removeSelectedLine();
        return true;
    }
    case Qt::Key_Up:
        m_quantityBuffer.clear();
        select(m_selectedIndex <= 0 ? n - 1 : m_selectedIndex - 1);
        return true;
    case Qt::Key_Down:
        m_quantityBuffer.clear();
        select(m_selectedIndex >= n - 1 ? 0 : m_selectedIndex + 1);
        return true;
    case Qt::Key_Escape:
        m_quantityBuffer.clear();
        m_selectedIndex = -1;
        m_scanField->clear();
        focusScanField();
        redraw();
        return true;
    default:
        return false;
    }
}

void LocalCustomSalesInvoiceCartBarcodeMode::pressTable(const QPoint &position)
{
    const QModelIndex index = m_table->indexAt(position);
    if (!index.isValid() || !m_cart || index.row() >= m_cart->lineCount())
        return;
    if (index.column() == kOperationsColumn && !isFixedPriceMode()) {
        // The pencil is drawn first (left), the bin second, whatever the direction.
        if (position.x() < m_table->visualRect(index).center().x()) {
            if (m_invoiceController)
                m_invoiceController->showEditCartItemDialog(this, index.row());
        } else {
            m_cart->removeFromCart(index.row());
        }
        return;
    }
    tapRow(index.row());
}

bool LocalCustomSalesInvoiceCartBarcodeMode::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Resize:
        // The scroll bar coming in or going narrows or widens the rows: the columns follow
        // at once, not at the next change of the cart.
        if (watched == m_table->viewport())
            layoutColumns();
        break;
    case QEvent::MouseButtonPress:
        if (watched == m_table->viewport()) {
            pressTable(static_cast<QMouseEvent *>(event)->position().toPoint());
            return true;
        }
        if (watched == m_scanField) {
            m_selectedIndex = -1;
            m_quantityBuffer.clear();
            redraw();
        }
        break;
    case QEvent::MouseButtonRelease:
        if (watched == m_customer) {
            openCustomerPicker();
            return true;
        }
        break;
    case QEvent::KeyPress: {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == m_scanField) {
            // Typing and Backspace belong to the field; the arrows never move its caret but
            // select lines, and Escape leaves the selection.
            const int k = key->key();
            if (isEnter(k)) {
                // The scan's alone: the field would pass its Enter on to the cart, which
                // edits the line the scan has just selected.
                scan(m_scanField->text());
                return true;
            }
            if (k == Qt::Key_Up || k == Qt::Key_Down) {
                _handleKeyPress(key);
                return true;
            }
            if (k == Qt::Key_Escape)
                return _handleKeyPress(key);
            return false;
        }
        if (watched == m_customer && isEnter(key->key()) && m_selectedIndex < 0) {
            openCustomerPicker();
            return true;
        }
        if (watched == m_customer || watched == m_deleteAll || watched == m_table || watched == this)
            return _handleKeyPress(key);
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
