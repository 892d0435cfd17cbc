/*
 * Shows a searchable list of customers on a card above a window and hands the one clicked to the
 * sales cart. open() builds the card, places it on an overlay layer and returns at once; the
 * choice reaches the cart through selectCustomer(), not as a return value. The rows come from the
 * customers list the cart supplies and are rebuilt whenever that list emits updated(). The cart,
 * the list and the layer are held as QPointers, which turn null if the object is destroyed first.
 * Closing goes through the layer, whose dismissal is passed on as closed().
 */
#include "widget/local_sales_cart/local_custom_sales_customer_dialog.h"

#include "controller/local_controller/local_party/party_list.h"
#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "platform/number_text.h"
#include "platform/registry.h"
#include "platform/translator.h"
#include "platform/ui/router.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_cart.h"
#include "widget/general/overlay_layer.h"
#include "widget/general/spinner.h"
#include "widget/general/ui_texts.h"
#include "widget/local_sales_cart/sales_cart_parts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace sales_cart_parts;


namespace {
// The width is exact but the height is only a ceiling: a long list scrolls inside the card instead
// of stretching it.
constexpr int kWidth = 480;
constexpr int kMaxHeight = 600;
} // namespace

// Returns a translation key, not the text itself, and rebuildList() picks the chip's colour by
// that key too. "12.5" gives "259" and "-3" gives "260"; zero, or text that is no number, gives an
// empty key, which means no chip.
QString LocalCustomSalesCustomerDialog::chipKey(const QString &balanceText)
{
    // An owed balance is a debit, as the customers list names it.
    const double balance = number_text::parseNumber(balanceText).value_or(0);
    if (balance > 0)
        return QStringLiteral("259");
    if (balance < 0)
        return QStringLiteral("260");
    return QString();
}

QString LocalCustomSalesCustomerDialog::balanceText(const QString &stored)
{
    // Stored as the database or the server wrote it ("0.0", "12.5"): shown as an amount;
    // a text that is no number stays as it came.
    const std::optional<double> amount = number_text::parseNumber(stored);
    return amount ? ui_texts::money(*amount) : stored;
}

// Strictly above zero: a balance of "0.0" is not owed, so its row has green text although
// chipKey() gives it no chip.
bool LocalCustomSalesCustomerDialog::balanceIsOwed(const QString &balanceText)
{
    return number_text::parseNumber(balanceText).value_or(0) > 0;
}

// Returns null when there is no cart or no window to cover, so callers must test the result before
// connecting to closed().
LocalCustomSalesCustomerDialog *LocalCustomSalesCustomerDialog::open(LocalSalesCartController *cart, QWidget *context)
{
    if (!cart)
        return nullptr;
    // Without a context the overlay layer's default window is covered.
    QWidget *window = context ? context->window() : OverlayLayer::defaultWindow();
    if (!window)
        return nullptr;
    auto *dialog = new LocalCustomSalesCustomerDialog(cart);
    auto *layer = new OverlayLayer(window, QColor(0, 0, 0, 138), true);
    // isOpen() and close() work through m_layer, so it is set before the layer opens; until then
    // close() does nothing.
    dialog->m_layer = layer;
    connect(layer, &OverlayLayer::dismissed, dialog, &LocalCustomSalesCustomerDialog::closed);
    layer->setCard(dialog);
    layer->open();
    // Comes after open(), when the card is on the screen, so that typing goes straight into the
    // search.
    dialog->m_search->setFocus(Qt::OtherFocusReason);
    return dialog;
}

// Needs a cart that is not null, as it asks it for the customers list at once; open() checks this
// beforehand.
LocalCustomSalesCustomerDialog::LocalCustomSalesCustomerDialog(LocalSalesCartController *cart) : m_cart(cart)
{
    // The customers screen's list, when it is open, serves here unchanged.
    m_customers = cart->customersList();
    setFixedWidth(kWidth);
    setMaximumHeight(kMaxHeight);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(8);

    auto *titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(18, 14, 10, 4);
    auto *icon = new QLabel(this);
    icon->setPixmap(kit_icons::pixmap(QStringLiteral("people"), 24, kit_style::kAccentBlue));
    auto *title = new QLabel(trKey("414"), this);
    title->setFont(kit_style::font(15, QFont::Bold));
    m_close = new QPushButton(kit_icons::icon(QStringLiteral("cancel"), kit_style::kGreyText), QString(), this);
    m_close->setAccessibleName(ui_texts::pick("إغلاق", "Close"));
    m_close->setFlat(true);
    titleRow->addWidget(icon);
    titleRow->addWidget(title, 1);
    titleRow->addWidget(m_close);
    column->addLayout(titleRow);

    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(trKey("415"));
    m_search->setAccessibleName(trKey("415"));
    m_search->addAction(kit_icons::icon(QStringLiteral("search"), kit_style::kGreyText), QLineEdit::LeadingPosition);
    m_search->setMinimumHeight(40);
    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(16, 0, 16, 0);
    searchRow->addWidget(m_search);
    column->addLayout(searchRow);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setMinimumHeight(260);
    m_list = new QWidget(scroll);
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(16, 4, 16, 4);
    m_listLayout->setSpacing(0);
    m_list->setAutoFillBackground(true);
    m_list->setStyleSheet(kit_style::fillSheet(QStringLiteral("white")));
    scroll->viewport()->setStyleSheet(kit_style::fillSheet(QStringLiteral("white")));
    scroll->setWidget(m_list);
    // The list takes the spare height; the title, search and footer rows keep their own.
    column->addWidget(scroll, 1);

    auto *footer = new QHBoxLayout;
    footer->setContentsMargins(16, 4, 16, 0);
    footer->addStretch(1);
    m_cancel = sales_cart_parts::iconButton(kit_icons::icon(QStringLiteral("cancel"), kit_style::kGreyText), trKey("141"), this);
    m_cancel->setStyleSheet(kit_style::whiteFramedButtonSheet(kit_style::kLine.name(), QStringLiteral("8px 16px")));
    m_add = sales_cart_parts::iconButton(kit_icons::icon(QStringLiteral("add"), Qt::white), trKey("68"), this);
    m_add->setStyleSheet(kit_style::whiteTextButtonSheet(kit_style::kAccentBlue, 8, QStringLiteral("8px 16px")));
    for (QPushButton *b : {m_cancel, m_add}) {
        b->setAccessibleName(b->text());
        b->setCursor(Qt::PointingHandCursor);
        footer->addWidget(b);
    }
    column->addLayout(footer);

    connect(m_close, &QPushButton::clicked, this, &LocalCustomSalesCustomerDialog::close);
    connect(m_cancel, &QPushButton::clicked, this, &LocalCustomSalesCustomerDialog::close);
    connect(m_add, &QPushButton::clicked, this, [this] {
        // The cart is copied out before close(), so nothing of the dialog is read once its layer
        // has been dismissed. addCustomer() is static for the same use: it needs no dialog.
        QPointer<LocalSalesCartController> cart = m_cart;
        close();
        addCustomer(cart);
    });
    // This filters the very list object the cart handed out and does not touch the rows; they
    // follow when the list emits updated().
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_customers)
            m_customers->search(text);
    });
    if (m_customers)
        connect(m_customers, &Controller::updated, this, &LocalCustomSalesCustomerDialog::rebuildList);
    // The first fill is made here, since a list that is already loaded need not emit updated()
    // again.
    rebuildList();
}

std::vector<CustomersModel> LocalCustomSalesCustomerDialog::listedCustomers() const
{
    return m_customers ? m_customers->shownCustomers() : std::vector<CustomersModel>{};
}

// Works without an open picker. The answer arrives later through the router's callback, which is
// why the cart is held there by a QPointer and tested again.
void LocalCustomSalesCustomerDialog::addCustomer(LocalSalesCartController *cart)
{
    QPointer<LocalSalesCartController> target(cart);
    const PartySide &side = cart ? cart->customerSide() : PartySide::customers();
    Router::instance().push(QString::fromLatin1(side.addRoute), {{QStringLiteral("fromInvoice"), true}},
                            [target](const QVariant &result) {
                                if (!target)
                                    return;
                                // Only a value whose type is exactly CustomersModel is taken, not
                                // one merely convertible to it; with any other result the sale
                                // keeps its customer.
                                if (result.canConvert<CustomersModel>() && result.metaType() == QMetaType::fromType<CustomersModel>())
                                    target->selectCustomer(result.value<CustomersModel>());
                            });
}

QList<QPushButton *> LocalCustomSalesCustomerDialog::rows() const
{
    // Finds the rows by the object name that rebuildList() gives them, so the two names must stay
    // the same.
    return m_list->findChildren<QPushButton *>(QStringLiteral("customerRow"));
}

void LocalCustomSalesCustomerDialog::rebuildList()
{
    clearList(m_listLayout);
    const auto centred = [this](QWidget *icon, const QString &text) { addNotice(m_listLayout, m_list, icon, text); };
    // Loading is tested before emptiness, so a list still being read is not announced as having no
    // customers.
    if (!m_customers || m_customers->statusRequest == StatusRequest::loading) {
        centred(new Spinner(32, 3, m_list), trKey("258"));
        return;
    }
    const std::vector<CustomersModel> customers = listedCustomers();
    if (customers.empty()) {
        auto *icon = new QLabel(m_list);
        icon->setPixmap(kit_icons::pixmap(QStringLiteral("person"), 56, kit_style::kHintGrey));
        centred(icon, trKey("416"));
        return;
    }
    for (int i = 0; i < int(customers.size()); ++i) {
        const CustomersModel &customer = customers[std::size_t(i)];
        const QString name = customer.name.value_or(QString());
        const QString balance = customer.balance.value_or(QString());
        auto *row = new QPushButton(m_list);
        row->setObjectName(QStringLiteral("customerRow"));
        row->setAccessibleName(name);
        row->setCursor(Qt::PointingHandCursor);
        row->setMinimumHeight(60);
        row->setStyleSheet(kit_style::customerRowSheet());
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(6, 6, 6, 6);
        auto *avatar = new QLabel(row);
        avatar->setFixedSize(40, 40);
        avatar->setAlignment(Qt::AlignCenter);
        avatar->setPixmap(kit_icons::pixmap(QStringLiteral("person"), 22, kit_style::kAccentBlue));
        avatar->setStyleSheet(kit_style::badgeSheet(QStringLiteral("rgba(52,152,219,0.12)"), 20));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *nameLabel = new QLabel(name, row);
        nameLabel->setFont(kit_style::font(13, QFont::DemiBold));
        // The number keeps its sign in front in either direction.
        auto *balanceLabel = new QLabel(trKey("118") + QChar(0x2066) + balanceText(balance) + QChar(0x2069), row);
        balanceLabel->setObjectName(QStringLiteral("balance"));
        balanceLabel->setStyleSheet(kit_style::textColorSheet(balanceIsOwed(balance) ? kit_style::kRed : kit_style::kGreen));
        texts->addWidget(nameLabel);
        texts->addWidget(balanceLabel);
        line->addWidget(avatar);
        line->addLayout(texts, 1);
        const QString chip = chipKey(balance);
        // The key decides both text and colour: a balance of "-3" gets the green "260" chip,
        // "12.5" the red "259" one.
        if (!chip.isEmpty()) {
            const QColor color = chip == QLatin1String("259") ? kit_style::kRed : kit_style::kGreen;
            auto *chipLabel = new QLabel(trKey(chip), row);
            chipLabel->setObjectName(QStringLiteral("chip"));
            chipLabel->setStyleSheet(kit_style::customerChipSheet(color));
            chipLabel->setAlignment(Qt::AlignCenter);
            // The padding is added to the measured text: a text 40 pixels wide gives a chip at
            // least 68 wide. The fixed size policy keeps the row from stretching it.
            chipLabel->setMinimumSize(chipLabel->fontMetrics().horizontalAdvance(chipLabel->text()) + 28, 24);
            chipLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            line->addWidget(chipLabel, 0, Qt::AlignVCenter);
        }
        // Presses pass through the labels to the button beneath, so the whole row is clickable.
        // This must follow the creation of the last label, the chip included.
        for (QLabel *l : row->findChildren<QLabel *>())
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The row remembers its position, not its customer, and choose() looks that up at the
        // click. Rows must therefore be made in the order of shownCustomers(), with none skipped.
        connect(row, &QPushButton::clicked, this, [this, i] { choose(i); });
        m_listLayout->addWidget(row);
    }
    // Takes the leftover height, keeping a few rows together at the top.
    m_listLayout->addStretch(1);
}

// The index is checked against the list as it is now, which may be shorter than when the row was
// drawn.
void LocalCustomSalesCustomerDialog::choose(int index)
{
    if (!m_customers || !m_cart)
        return;
    const std::vector<CustomersModel> customers = listedCustomers();
    if (index < 0 || index >= int(customers.size()))
        return;
    // The customer is passed from a local copy of the list, so it stays valid even if the
    // selection changes the list. It is selected before closing, so whoever hears closed() finds
    // the cart already updated.
    m_cart->selectCustomer(customers[std::size_t(index)]);
    close();
}

bool LocalCustomSalesCustomerDialog::isOpen() const
{
    return m_layer && m_layer->isOpen();
}

// Hides QWidget::close(), which is not virtual: called through a QWidget pointer, that one would
// close the card alone and leave the layer.
void LocalCustomSalesCustomerDialog::close()
{
    if (m_layer)
        m_layer->dismiss();
}

// The card paints its own background; the corners outside the rounded path stay unpainted and show
// what lies behind.
void LocalCustomSalesCustomerDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 16, 16);
    p.fillPath(path, Qt::white);
}
