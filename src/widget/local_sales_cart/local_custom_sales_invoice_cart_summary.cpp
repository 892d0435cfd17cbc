#include "widget/local_sales_cart/local_custom_sales_invoice_cart_summary.h"

#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_add_controller.h"
#include "core/functions/custom_default_dialogs.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style.h"
#include "widget/local_sales_cart/local_custom_sales_cart_items_tile.h"
#include "widget/local_sales_cart/local_custom_sales_customer_dialog.h"
#include "widget/local_sales_cart/sales_cart_parts.h"

#include <QEvent>
#include <QKeyEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace sales_cart_parts;

LocalCustomSalesInvoiceCartSummary::LocalCustomSalesInvoiceCartSummary(QWidget *parent) : QWidget(parent)
{
    m_cart = Registry::instance().putNew<LocalSalesCartController>();
    setMinimumWidth(300);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(8);
    column->addWidget(_buildCompactHeader());
    m_body = new QStackedWidget(this);
    m_empty = _buildEmptyState();
    m_listBox = _buildCartItemsList();
    m_body->addWidget(m_empty);
    m_body->addWidget(m_listBox);
    column->addWidget(m_body, 1);
    connect(m_cart, &Controller::updated, this, &LocalCustomSalesInvoiceCartSummary::rebuild);
    rebuild();
}

QWidget *LocalCustomSalesInvoiceCartSummary::_buildCompactHeader()
{
    auto *box = tintedBox(kit_style::kAccentBlue, this, 1, 0.04);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(10, 8, 10, 10);
    column->setSpacing(8);

    auto *titleRow = new QHBoxLayout;
    auto *icon = new QLabel(box);
    icon->setPixmap(kit_icons::pixmap(QStringLiteral("bag"), 22, kit_style::kAccentBlue));
    icon->setStyleSheet(QStringLiteral("background: transparent;"));
    auto *title = new QLabel(trKey("417"), box);
    title->setFont(kit_style::font(14, QFont::Bold));
    title->setStyleSheet(QStringLiteral("background: transparent;"));
    m_deleteAll = sales_cart_parts::iconButton(kit_icons::icon(QStringLiteral("delete"), Qt::white, 16), trKey("129"), box);
    m_deleteAll->setAccessibleName(trKey("129"));
    m_deleteAll->setCursor(Qt::PointingHandCursor);
    m_deleteAll->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 12px; padding: 4px 10px; }")
                                   .arg(css(kit_style::kRed)));
    titleRow->addWidget(icon);
    titleRow->addWidget(title, 1);
    titleRow->addWidget(m_deleteAll);
    column->addLayout(titleRow);
    connect(m_deleteAll, &QPushButton::clicked, this, [this] {
        if (!m_cart)
            return;
        m_cart->clearCart();
        CustomDefaultDialogs::success(trKey("127"), trKey("128"));
    });

    auto *fields = new QHBoxLayout;
    fields->setSpacing(8);
    const auto labelled = [box](const QString &label, QLineEdit *edit) {
        auto *c = new QVBoxLayout;
        c->setSpacing(2);
        auto *l = new QLabel(label, box);
        l->setFont(kit_style::font(10, QFont::DemiBold));
        l->setStyleSheet(QStringLiteral("background: transparent; color: %1;").arg(css(kit_style::kCaption)));
        c->addWidget(l);
        c->addWidget(edit);
        return c;
    };
    m_customer = new QLineEdit(box);
    m_customer->setReadOnly(true);
    m_customer->setAccessibleName(trKey("418"));
    m_customer->setPlaceholderText(trKey("414"));
    m_customer->setMinimumHeight(36);
    m_customer->setCursor(Qt::PointingHandCursor);
    m_customer->addAction(kit_icons::icon(QStringLiteral("person"), kit_style::kSlate), QLineEdit::LeadingPosition);
    m_customer->addAction(kit_icons::icon(QStringLiteral("arrow_drop_down"), kit_style::kSlate), QLineEdit::TrailingPosition);
    bind(m_customer, m_cart->customerNameController());
    m_customer->installEventFilter(this);
    m_additionalNumber = new QLineEdit(box);
    m_additionalNumber->setPlaceholderText(trKey("444"));
    m_additionalNumber->setAccessibleName(trKey("444"));
    m_additionalNumber->setMinimumHeight(36);
    m_additionalNumber->setInputMethodHints(Qt::ImhDigitsOnly);
    m_additionalNumber->addAction(kit_icons::icon(QStringLiteral("location"), kit_style::kSlate), QLineEdit::LeadingPosition);
    bind(m_additionalNumber, m_cart->deliveryNumberController());
    fields->addLayout(labelled(trKey("418"), m_customer), 1);
    fields->addLayout(labelled(trKey("444"), m_additionalNumber), 1);
    column->addLayout(fields);
    return box;
}

QWidget *LocalCustomSalesInvoiceCartSummary::_buildCartItemsList()
{
    auto *box = new QWidget(this);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *strip = new QHBoxLayout;
    auto *icon = new QLabel(box);
    icon->setPixmap(kit_icons::pixmap(QStringLiteral("notes"), 18, kit_style::kSlate));
    auto *title = new QLabel(trKey("256"), box);
    title->setFont(kit_style::font(12, QFont::DemiBold));
    m_badge = new QLabel(box);
    m_badge->setAlignment(Qt::AlignCenter);
    m_badge->setMinimumWidth(26);
    m_badge->setStyleSheet(QStringLiteral("background: %1; color: white; border-radius: 10px; padding: 1px 8px; font-weight: bold;")
                               .arg(css(kit_style::kAccentBlue)));
    strip->addWidget(icon);
    strip->addWidget(title, 1);
    strip->addWidget(m_badge);
    column->addLayout(strip);
    auto *scroll = new QScrollArea(box);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tiles = new QWidget(scroll);
    m_tilesLayout = new QVBoxLayout(m_tiles);
    m_tilesLayout->setContentsMargins(0, 0, 4, 0);
    m_tilesLayout->setSpacing(4);
    scroll->setWidget(m_tiles);
    column->addWidget(scroll, 1);
    return box;
}

QWidget *LocalCustomSalesInvoiceCartSummary::_buildEmptyState()
{
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *box = new QWidget(scroll);
    auto *column = new QVBoxLayout(box);
    column->addStretch(1);
    auto *icon = new QLabel(box);
    icon->setPixmap(kit_icons::pixmap(QStringLiteral("bag"), 72, kit_style::kHintGrey));
    icon->setAlignment(Qt::AlignCenter);
    auto *title = new QLabel(trKey("130"), box);
    title->setFont(kit_style::font(14, QFont::DemiBold));
    title->setAlignment(Qt::AlignCenter);
    auto *hint = new QLabel(trKey("257"), box);
    hint->setFont(kit_style::font(11));
    hint->setAlignment(Qt::AlignCenter);
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: %1;").arg(css(kit_style::kGreyText)));
    column->addWidget(icon);
    column->addWidget(title);
    column->addWidget(hint);
    column->addStretch(1);
    scroll->setWidget(box);
    return scroll;
}

void LocalCustomSalesInvoiceCartSummary::rebuild()
{
    if (!m_cart)
        return;
    const std::vector<CartItemsModel> &lines = m_cart->cartItems();
    m_deleteAll->setVisible(!lines.empty());
    m_badge->setText(QString::number(lines.size()));
    m_body->setCurrentWidget(lines.empty() ? m_empty : m_listBox);
    // A tile's own button may be what changed the cart: the old tiles go once the event
    // that pressed it is over.
    while (QLayoutItem *item = m_tilesLayout->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->setProperty("retired", true);
            w->deleteLater();
        }
        delete item;
    }
    for (int i = 0; i < int(lines.size()); ++i) {
        QPointer<LocalSalesCartController> cart = m_cart;
        auto *tile = new LocalCustomSalesCartItemsTile(
            lines[std::size_t(i)], i, [this, i] { editLine(i); },
            [cart, i] {
                if (cart)
                    cart->removeFromCart(i);
            },
            m_tiles);
        m_tilesLayout->addWidget(tile);
    }
    m_tilesLayout->addStretch(1);
}

void LocalCustomSalesInvoiceCartSummary::editLine(int index)
{
    if (m_editAction) {
        m_editAction(index);
        return;
    }
    if (auto *screen = Registry::instance().find<LocalSalesInvoiceAddControllerImp>())
        screen->showEditCartItemDialog(this, index);
}


bool LocalCustomSalesInvoiceCartSummary::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_customer && m_cart) {
        const bool enter = event->type() == QEvent::KeyPress
            && (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return || static_cast<QKeyEvent *>(event)->key() == Qt::Key_Enter);
        if (event->type() == QEvent::MouseButtonRelease || enter) {
            LocalCustomSalesCustomerDialog::open(m_cart, this);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool LocalCustomSalesInvoiceCartSummary::showsEmptyState() const
{
    return m_body->currentWidget() == m_empty;
}

QList<LocalCustomSalesCartItemsTile *> LocalCustomSalesInvoiceCartSummary::tiles() const
{
    QList<LocalCustomSalesCartItemsTile *> out;
    for (auto *tile : m_tiles->findChildren<LocalCustomSalesCartItemsTile *>(QString(), Qt::FindDirectChildrenOnly))
        if (!tile->property("retired").toBool())
            out << tile;
    return out;
}
