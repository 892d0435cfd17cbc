/*
 * Tells the cashier that a sale has been stored, and registers the presenter through which a saved
 * sale reaches this card. The presenter hands the notice to open(), which constructs the card,
 * puts it in an overlay layer and shows it. The constructor lays out everything once from the
 * notice and the cart's company record; afterwards print() alone alters the card, using the result
 * of the cart's print task. The cart and the layer are held through QPointers, so either may be
 * destroyed before the card and is checked before use.
 */
#include "widget/local_sales_cart/local_sales_success_dialog.h"

#include "core/class/server_write.h"
#include "core/functions/bidi_text.h"
#include "core/functions/translate_database.h"
#include "platform/translator.h"
#include "platform/ui/router.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_cart.h"
#include "widget/general/overlay_layer.h"
#include "widget/local_sales_cart/sales_cart_parts.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QDir>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

using namespace sales_cart_parts;

namespace {

class WidgetSuccessPresenter : public SaleSuccessPresenter {
public:
    void show(LocalSalesCartController *cart, const SavedSaleNotice &notice) override
    {
        // No context widget is passed, so the card goes over OverlayLayer::defaultWindow(). When
        // there is no such window open() returns null and the notice is not shown.
        LocalSalesSuccessDialog::open(cart, notice);
    }
};

QLabel *line(const QString &text, QWidget *parent, int size, QFont::Weight weight = QFont::Normal)
{
    auto *l = new QLabel(text, parent);
    l->setFont(kit_style::font(size, weight));
    l->setAlignment(Qt::AlignCenter);
    // The card has a fixed width, so long text such as a folder path or a print error has to grow
    // downwards.
    l->setWordWrap(true);
    return l;
}

} // namespace

void installSaleSuccessDialog()
{
    // Created on the first call and kept until the process ends, so the installed pointer stays
    // valid. The comparison below makes repeated calls harmless, and a call made after another
    // presenter was installed puts this one back.
    static WidgetSuccessPresenter presenter;
    if (SaleSuccessPresenter::current() != &presenter)
        SaleSuccessPresenter::install(&presenter);
}

QPixmap LocalSalesSuccessDialog::_buildCompanyLogo(const Json &companyInfo, bool *placeholder)
{
    constexpr int kSize = 70;
    // Twice the pixels at ratio 2: 140 real pixels drawn in coordinates 0 to 70, which keeps the
    // logo sharp on dense screens.
    QPixmap out(kSize * 2, kSize * 2);
    out.setDevicePixelRatio(2);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The 2 px pen spreads 1 px to each side of the outline, so the inset of 1.5 puts the ring
    // between 0.5 and 69.5 and its edge is not cut off.
    const QRectF circle(1.5, 1.5, kSize - 3, kSize - 3);
    p.setBrush(Qt::white);
    p.setPen(QPen(kit_style::kGreen, 2));
    p.drawEllipse(circle);

    // A missing key, a value that is not a string, a path that does not exist and a file Qt cannot
    // decode all leave the image null, and so lead to the placeholder.
    const auto it = companyInfo.find("logo");
    const QString path = it != companyInfo.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
    QImage image;
    if (!path.isEmpty() && QFileInfo::exists(path))
        image.load(path);
    const bool none = image.isNull();
    if (placeholder)
        *placeholder = none;
    // 61 px across, starting at 4.5 where the ring ends at 2.5, so 2 px of white stay between ring
    // and picture. The clip rounds off the square drawing below.
    const QRectF inner = circle.adjusted(3, 3, -3, -3);
    QPainterPath clip;
    clip.addEllipse(inner);
    p.setClipPath(clip);
    if (none) {
        p.fillRect(inner, QColor(0xEE, 0xEE, 0xEE));
        p.drawPixmap(QRectF(inner.center().x() - 16, inner.center().y() - 16, 32, 32).toRect(),
                     kit_icons::pixmap(QStringLiteral("business"), 32, kit_style::kGreyText));
    } else {
        // Scales until the picture covers 122 x 122 and then takes the middle part, so nothing is
        // stretched. A 300 x 200 logo becomes 183 x 122, and the source starts at x = 30.5 and y =
        // 0.
        const QImage scaled = image.scaled(inner.size().toSize() * 2, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        p.drawImage(inner, scaled, QRectF((scaled.width() - inner.width() * 2) / 2, (scaled.height() - inner.height() * 2) / 2,
                                          inner.width() * 2, inner.height() * 2));
    }
    return out;
}

LocalSalesSuccessDialog *LocalSalesSuccessDialog::open(LocalSalesCartController *cart, const SavedSaleNotice &notice,
                                                       QWidget *context)
{
    // Nothing has been created yet at this point, so returning null without a window leaves
    // nothing to clean up.
    QWidget *window = context ? context->window() : OverlayLayer::defaultWindow();
    if (!window)
        return nullptr;
    auto *dialog = new LocalSalesSuccessDialog(cart, notice);
    auto *layer = new OverlayLayer(window, QColor(0, 0, 0, 138), false);
    // isOpen() and close() work through this pointer, so it is set before the layer is opened.
    dialog->m_layer = layer;
    layer->setCard(dialog);
    layer->open();
    // It tells of the sale just made on the screen on top, and goes when that screen does.
    if (QWidget *screen = Router::instance().currentPage(); screen && screen->window() == window)
        layer->closeWith(screen);
    // With the focus on New Invoice, a key that presses the focused button just closes the card;
    // it neither prints again nor leaves the screen.
    dialog->m_newInvoice->setFocus(Qt::OtherFocusReason);
    return dialog;
}

LocalSalesSuccessDialog::LocalSalesSuccessDialog(LocalSalesCartController *cart, const SavedSaleNotice &notice)
    : m_cart(cart), m_notice(notice)
{
    setFixedWidth(380);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(22, 20, 22, 20);
    column->setSpacing(10);

    // Without a cart the record is an empty object, which gives the placeholder logo and an empty
    // company name.
    const Json company = cart ? cart->companyInfo() : Json::object();
    auto *companyRow = new QHBoxLayout;
    auto *logo = new QLabel(this);
    logo->setPixmap(_buildCompanyLogo(company, &m_placeholderLogo));
    logo->setFixedSize(70, 70);
    // The type is checked before get(), which would throw on a value that is not a string.
    const auto text = [&](const char *key) {
        const auto it = company.find(key);
        return it != company.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
    };
    m_company = new QLabel(translateDatabase(text("name_ar"), text("name_en")), this);
    m_company->setFont(kit_style::font(14, QFont::Bold));
    m_company->setWordWrap(true);
    // Room for two lines: at a line spacing of 20 the limit is 44 px. It is measured after the
    // font is set, because the metrics depend on it.
    m_company->setMaximumHeight(QFontMetrics(m_company->font()).lineSpacing() * 2 + 4);
    companyRow->addWidget(logo);
    companyRow->addWidget(m_company, 1);
    column->addLayout(companyRow);

    m_title = line(trKey(notice.printed ? "392" : "139"), this, 15, QFont::Bold);
    auto *tick = new QLabel(this);
    {
        // 80 logical pixels at ratio 2; the 48 px tick starts at 16, which leaves 16 on every
        // side.
        QPixmap badge(160, 160);
        badge.setDevicePixelRatio(2);
        badge.fill(Qt::transparent);
        QPainter p(&badge);
        p.setRenderHint(QPainter::Antialiasing);
        QColor fill = kit_style::kGreen;
        fill.setAlphaF(0.15);
        p.setBrush(fill);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(0, 0, 80, 80));
        p.drawPixmap(QRect(16, 16, 48, 48), kit_icons::pixmap(QStringLiteral("check_circle"), 48, kit_style::kGreen));
        p.end();
        tick->setPixmap(badge);
    }
    column->addWidget(tick, 0, Qt::AlignHCenter);
    column->addWidget(m_title);
    // Stored, but the server's reply gave no readable number: said so, never a blank.
    const QString number = notice.invoiceNumber.isEmpty() ? online_texts::numberUnread() : notice.invoiceNumber;
    column->addWidget(line(trKey("210") + number, this, 13, QFont::DemiBold));
    column->addWidget(line(trKey("103") + money(notice.finalAmount), this, 13, QFont::DemiBold));
    // "deferred" is tested first and the payment choice is read for other methods only. There,
    // "cash_payment" has its own text and any other choice shares the second one.
    QString payment;
    if (notice.paymentMethod == QLatin1String("deferred"))
        payment = trKey("187") + trKey("143");
    else
        payment = trKey("187") + trKey(notice.paymentChoice == QLatin1String("cash_payment") ? "292" : "442");
    m_payment = line(payment, this, 13);
    column->addWidget(m_payment);

    // The print settings saved the receipt as a PDF in a folder: say where, so nobody
    // looks for it at the printer.
    if (!notice.savedTo.isEmpty()) {
        // The sentence follows the app's language, while the path is isolated so that its
        // separators and folder names keep their left-to-right order inside Arabic text.
        const bool arabic = Translator::instance().language() == QLatin1String("ar");
        auto *saved = line((arabic ? QStringLiteral("تم حفظ ملف الفاتورة (PDF) في: ") : QStringLiteral("The invoice PDF was saved to: "))
                               + ltrIsolated(QDir::toNativeSeparators(notice.savedTo)),
                           this, 11, QFont::DemiBold);
        saved->setObjectName(QStringLiteral("savedTo"));
        saved->setTextInteractionFlags(Qt::TextSelectableByMouse);
        saved->setAccessibleName(saved->text());
        column->addWidget(saved);
    }

    // What became of the e-invoice; a refusal is the authority's and needs a person.
    if (!notice.eInvoice.isEmpty()) {
        auto *eInvoice = line(notice.eInvoice, this, 11, QFont::DemiBold);
        eInvoice->setObjectName(QStringLiteral("eInvoice"));
        eInvoice->setWordWrap(true);
        // Only a refusal turns red; other outcomes keep the normal text colour.
        if (notice.eInvoiceRejected)
            eInvoice->setStyleSheet(kit_style::textColorSheet(kit_style::kRed));
        eInvoice->setAccessibleName(eInvoice->text());
        column->addWidget(eInvoice);
    }

    // A print that failed: the sale is stored; say why and offer the print again.
    m_note = line(QString(), this, 11, QFont::DemiBold);
    m_note->setStyleSheet(kit_style::textColorSheet(kit_style::kRed));
    // The label is created even when there is no error, because print() reports a later failure in
    // it.
    m_note->setVisible(!notice.printError.isEmpty());
    if (!notice.printError.isEmpty())
        m_note->setText(trKey("604") + notice.printError);
    column->addWidget(m_note);

    m_print = sales_cart_parts::iconButton(QIcon(), QString(), this);
    m_print->setMinimumHeight(44);
    m_print->setFont(kit_style::font(13, QFont::Bold));
    // After a successful print the button serves only as a mark: being disabled it emits no click,
    // so print() is not reached although the signal is connected below for both cases.
    if (notice.printed) {
        m_print->setIcon(kit_icons::icon(QStringLiteral("check_circle"), Qt::white));
        m_print->setText(trKey("387"));
        m_print->setEnabled(false);
        m_print->setStyleSheet(kit_style::whiteTextButtonSheet(kit_style::kGreyText, 10));
    } else {
        m_print->setIcon(kit_icons::icon(QStringLiteral("print"), Qt::white));
        m_print->setText(trKey("213"));
        m_print->setStyleSheet(kit_style::whiteTextButtonSheet(kit_style::kAccentBlue, 10));
    }
    m_print->setAccessibleName(m_print->text());
    connect(m_print, &QPushButton::clicked, this, [this] { print(); });
    column->addWidget(m_print);

    auto *row = new QHBoxLayout;
    m_home = sales_cart_parts::iconButton(kit_icons::icon(QStringLiteral("home"), kit_style::kAccentBlue), trKey("10"), this);
    m_newInvoice = sales_cart_parts::iconButton(kit_icons::icon(QStringLiteral("add"), Qt::white), trKey("388"), this);
    m_home->setStyleSheet(kit_style::whiteOutlinedButtonSheet(kit_style::kAccentBlue, 10));
    m_newInvoice->setStyleSheet(kit_style::whiteTextButtonSheet(kit_style::kGreen, 10));
    for (QPushButton *b : {m_home, m_newInvoice}) {
        b->setMinimumHeight(42);
        b->setFont(kit_style::font(12, QFont::Bold));
        b->setAccessibleName(b->text());
        row->addWidget(b, 1);
    }
    column->addLayout(row);
    connect(m_home, &QPushButton::clicked, this, [this] {
        // The route is copied to a local before close(), so nothing after the dismissal reads a
        // member of the card. If the cart is gone, the local home route is used.
        const QString home = m_cart ? m_cart->homeRoute() : QStringLiteral("/localHome");
        close();
        Router::instance().clearAllAndOpen(home);
    });
    // Just dismisses the card; nothing is reset in the cart from here.
    connect(m_newInvoice, &QPushButton::clicked, this, [this] { close(); });
}

void LocalSalesSuccessDialog::print()
{
    if (!m_cart)
        return;
    // Disabled while the task runs, so a second click cannot start another print of the same
    // invoice. It is enabled again after success as well as failure, which allows further copies.
    m_print->setEnabled(false);
    QPointer<LocalSalesSuccessDialog> self(this);
    QCoro::connect(m_cart->printSavedSale(m_notice.invoiceNumber), this, [self](const QString &error) {
        if (!self)
            return;
        self->m_print->setEnabled(true);
        // An empty string means the print succeeded, and then the note of an earlier failure is
        // cleared and hidden.
        self->m_note->setVisible(!error.isEmpty());
        self->m_note->setText(error.isEmpty() ? QString() : trKey("604") + error);
    });
}

bool LocalSalesSuccessDialog::isOpen() const
{
    return m_layer && m_layer->isOpen();
}

// Hides QWidget::close(), which is not virtual: a call through a QWidget pointer gets Qt's version
// and not this dismissal.
void LocalSalesSuccessDialog::close()
{
    if (m_layer)
        m_layer->dismiss();
}

QString LocalSalesSuccessDialog::title() const
{
    return m_title->text();
}

QString LocalSalesSuccessDialog::paymentText() const
{
    return m_payment->text();
}

QString LocalSalesSuccessDialog::companyName() const
{
    return m_company->text();
}

void LocalSalesSuccessDialog::paintEvent(QPaintEvent *)
{
    // The corners outside the 16 px curve are left unpainted, so what lies behind the card shows
    // there.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 16, 16);
    p.fillPath(path, Qt::white);
}
