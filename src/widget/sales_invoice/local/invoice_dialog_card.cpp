#include "widget/sales_invoice/local/invoice_dialog_card.h"

#include "platform/translator.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_cart.h"
#include "widget/general/overlay_layer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

// Builds the card that the invoice dialogs share and shows it on an overlay layer. open puts the
// card on a layer, or reopens the kept one when the card is reusable, and close dismisses that
// layer, whose dismissed signal becomes closed. Subclasses fill the body from top to bottom with
// the row helpers, and relayout fits the card to its content after a change. The layer is held
// through a QPointer, so the methods find null once it is destroyed.
InvoiceDialogCard::InvoiceDialogCard(int width, QWidget *parent) : QWidget(parent)
{
    setFixedWidth(width);
    setAttribute(Qt::WA_StyledBackground, false);
    m_body = new QVBoxLayout(this);
    m_body->setContentsMargins(20, 16, 20, 16);
    m_body->setSpacing(10);
}

void InvoiceDialogCard::open(QWidget *context)
{
    QWidget *window = context ? context->window() : OverlayLayer::defaultWindow();
    if (!window)
        return;
    // A kept layer is reused only over the same window. Its dismissed connection from the first
    // opening still stands, so returning here keeps closed from being emitted twice for one
    // closing.
    if (m_reusable && m_layer && m_layer->parentWidget() == window) {
        m_layer->setBarrierShown(m_barrierShown);
        m_layer->open();
        return;
    }
    // Taken before m_layer is overwritten below. The old layer is let go only after the card has
    // been handed to the new one.
    QPointer<OverlayLayer> previous = m_reusable ? m_layer : nullptr;
    auto *layer = new OverlayLayer(window, QColor(0, 0, 0, 100), true);
    m_layer = layer;
    connect(layer, &OverlayLayer::dismissed, this, [this] { Q_EMIT closed(); });
    layer->setReusable(m_reusable);
    layer->setBarrierShown(m_barrierShown);
    layer->setCard(this);
    // A kept layer over another window has nothing left to show.
    if (previous)
        previous->deleteLater();
    layer->open();
}

void InvoiceDialogCard::closeWith(QWidget *screen)
{
    // Does nothing before the first open, or when the screen is in another window than the layer.
    if (m_layer && screen && screen->window() == m_layer->window())
        m_layer->closeWith(screen);
}

void InvoiceDialogCard::close()
{
    if (m_layer)
        m_layer->dismiss();
}

bool InvoiceDialogCard::isOpen() const
{
    return m_layer && m_layer->isOpen();
}

void InvoiceDialogCard::relayout()
{
    // The parent is taken to be the layer the card lies on. Without one there is nothing to centre
    // in, so calls made while a dialog without a parent is being built end here.
    QWidget *layer = parentWidget();
    if (!layer)
        return;
    adjustSize();
    // The card is cut to the layer's size before centring: a 500 by 800 card on a 1000 by 700
    // layer becomes 500 by 700 and is placed at 250, 0.
    const QSize size = this->size().boundedTo(layer->size());
    setGeometry(QRect(QPoint((layer->width() - size.width()) / 2, (layer->height() - size.height()) / 2), size));
}

QWidget *InvoiceDialogCard::titleRow(const QString &icon, const QString &title, const QColor &iconColor, bool closable)
{
    auto *row = new QWidget(this);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto *iconLabel = new QLabel(row);
    iconLabel->setPixmap(kit_icons::pixmap(icon, 24, iconColor, devicePixelRatioF()));
    layout->addWidget(iconLabel);
    auto *titleLabel = new QLabel(title, row);
    titleLabel->setObjectName(QStringLiteral("title"));
    titleLabel->setFont(kit_style::font(13, QFont::Bold));
    titleLabel->setWordWrap(true);
    layout->addWidget(titleLabel, 1);
    if (closable) {
        m_close = new QPushButton(QStringLiteral("✕"), row);
        m_close->setFlat(true);
        m_close->setFixedSize(32, 32);
        m_close->setCursor(Qt::PointingHandCursor);
        m_close->setAccessibleName(trKey("152"));
        connect(m_close, &QPushButton::clicked, this, &InvoiceDialogCard::close);
        layout->addWidget(m_close);
    }
    return row;
}

QPushButton *InvoiceDialogCard::textButton(const QString &text, const QColor &background, const QColor &foreground,
                                           QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(40);
    button->setFont(kit_style::font(11, QFont::Bold));
    button->setStyleSheet(kit_style::dialogTextButtonSheet(background, foreground));
    return button;
}

// Cancel is connected here, but the action button is left to the caller, which gets both buttons
// back.
InvoiceDialogCard::ActionRow InvoiceDialogCard::addActionRow(const QString &action, const QColor &background)
{
    auto *buttons = new QHBoxLayout;
    const ActionRow row{textButton(trKey("141"), Qt::white, kit_style::kDarkText, this),
                        textButton(action, background, Qt::white, this)};
    buttons->addWidget(row.cancel);
    buttons->addWidget(row.action);
    m_body->addLayout(buttons);
    connect(row.cancel, &QPushButton::clicked, this, &InvoiceDialogCard::close);
    return row;
}

void InvoiceDialogCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // Half a pixel is taken off each side so that the smoothed edge falls inside the widget.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
    painter.fillPath(path, Qt::white);
}
