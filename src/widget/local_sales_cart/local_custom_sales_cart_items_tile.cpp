/*
 * Draws one cart line as a white rounded card with its number, texts, subtotal and two buttons.
 * The constructor works out every text from the line and keeps no reference to it, so a changed
 * line, position or language needs a new tile. Clicks go to the two handlers passed in, and the
 * text getters read back what the labels hold.
 */
#include "widget/local_sales_cart/local_custom_sales_cart_items_tile.h"

#include "core/functions/translate_database.h"
#include "platform/translator.h"
#include "widget/general/elided_label.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_cart.h"
#include "widget/local_sales_cart/sales_cart_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

using namespace sales_cart_parts;

namespace {
// Chip colour of a line without add-ons; a line with them gets green.
const QColor kPurple{0x8E, 0x24, 0xAA};
const QColor kOrange{0xFB, 0x8C, 0x00};
} // namespace

LocalCustomSalesCartItemsTile::LocalCustomSalesCartItemsTile(const CartItemsModel &line, int index,
                                                             std::function<void()> onEdit, std::function<void()> onRemove,
                                                             QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(10);

    // Positions count from 0 but are shown from 1, so index 0 reads "1".
    auto *number = new QLabel(QString::number(index + 1), this);
    number->setFixedSize(28, 28);
    number->setAlignment(Qt::AlignCenter);
    number->setFont(kit_style::font(11, QFont::Bold));
    number->setStyleSheet(kit_style::pillSheet(QStringLiteral("rgba(52,152,219,0.15)"), kit_style::kAccentBlue.name(), 14));
    row->addWidget(number, 0, Qt::AlignTop);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(3);
    // Either name may be absent and then goes in as an empty string.
    QString title = translateDatabase(line.items.itemsNameAr.value_or(QString()), line.items.itemsNameEn.value_or(QString()));
    // A missing unit and an empty one are treated alike: the title gets no separator or unit
    // label.
    if (line.unit && !line.unit->isEmpty())
        title += QStringLiteral(" | ") + trKey("158") + QStringLiteral(" ") + *line.unit;
    m_title = new ElidedLabel(title, this);
    m_title->setFont(kit_style::font(12, QFont::DemiBold));
    m_title->setToolTip(title);
    m_title->setMinimumWidth(40);
    // Ignoring the title's own width keeps a long name from widening the tile past the panel,
    // which does not scroll sideways. The tooltip carries the full text for when the label is cut
    // short.
    m_title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(m_title);
    m_subtitle = new QLabel(trKey("131") + QStringLiteral(" ") + QString::number(line.quantity) + QStringLiteral(" | ")
                                + trKey("132") + QStringLiteral(" ") + money(line.price),
                            this);
    m_subtitle->setFont(kit_style::font(10));
    m_subtitle->setStyleSheet(kit_style::greyTextSheet());
    texts->addWidget(m_subtitle);
    // Decides the add-ons box as well as the chip's colour, mark and tooltip, so these always
    // agree.
    const bool addons = line.hasAddons();
    if (addons) {
        m_addons = tintedBox(kOrange, this);
        auto *addonsColumn = new QVBoxLayout(m_addons);
        addonsColumn->setContentsMargins(6, 3, 6, 3);
        auto *names = new QLabel(line.addonsDisplayText(), m_addons);
        names->setWordWrap(true);
        // Room for two lines of text plus 2 pixels: a line spacing of 16 gives 34. The height
        // comes from the label's font at this point, so a different font would have to be set
        // before this line.
        names->setMaximumHeight(QFontMetrics(names->font()).lineSpacing() * 2 + 2);
        names->setStyleSheet(kit_style::clearTextSheet(kOrange.darker(130)));
        auto *price = new QLabel(trKey("458") + money(line.addonsTotal), m_addons);
        price->setFont(kit_style::font(9, QFont::DemiBold));
        price->setStyleSheet(kit_style::clearTextSheet(kOrange.darker(130)));
        addonsColumn->addWidget(names);
        addonsColumn->addWidget(price);
        texts->addWidget(m_addons);
    }
    row->addLayout(texts, 1);

    auto *end = new QVBoxLayout;
    end->setSpacing(4);
    const double subtotal = line.total();
    // With add-ons the chip has a second line holding the mark, and subtotalText() returns that
    // line too.
    m_chip = new QLabel(money(subtotal) + (addons ? QStringLiteral("\n⊕") : QString()), this);
    m_chip->setAlignment(Qt::AlignCenter);
    m_chip->setFont(kit_style::font(12, QFont::Bold));
    m_chip->setStyleSheet(kit_style::pillSheet((addons ? kit_style::kGreen : kPurple).name(), QStringLiteral("white"), 8, QStringLiteral("3px 8px")));
    // The tooltip splits the amount: a price of 10, a quantity of 3 and add-ons of 5 show as 30
    // and 5. The add-ons total is shown as the line holds it, not multiplied by the quantity here.
    if (addons)
        m_chip->setToolTip(trKey("459") + money(line.price * double(line.quantity)) + QStringLiteral("\n") + trKey("458")
                           + QStringLiteral(" ") + money(line.addonsTotal));
    else
        m_chip->setToolTip(trKey("191") + money(subtotal));
    end->addWidget(m_chip, 0, Qt::AlignRight);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    m_edit = new QPushButton(kit_icons::icon(QStringLiteral("edit"), kit_style::kAccentBlue, 18), QString(), this);
    m_edit->setAccessibleName(trKey("32"));
    m_edit->setToolTip(trKey("32"));
    m_remove = new QPushButton(kit_icons::icon(QStringLiteral("delete"), kit_style::kRed, 18), QString(), this);
    m_remove->setAccessibleName(trKey("34"));
    m_remove->setToolTip(trKey("34"));
    for (QPushButton *b : {m_edit, m_remove}) {
        b->setFlat(true);
        b->setFixedSize(30, 30);
        b->setCursor(Qt::PointingHandCursor);
        buttons->addWidget(b);
    }
    end->addLayout(buttons);
    row->addLayout(end);

    // Either handler may be empty, and calling an empty std::function throws, hence the checks. A
    // handler may lead the panel to replace this very tile, so it must not be deleted until the
    // click has been handled.
    connect(m_edit, &QPushButton::clicked, this, [onEdit] { if (onEdit) onEdit(); });
    connect(m_remove, &QPushButton::clicked, this, [onRemove] { if (onRemove) onRemove(); });
}

QString LocalCustomSalesCartItemsTile::titleText() const { return m_title->text(); }
QString LocalCustomSalesCartItemsTile::subtitleText() const { return m_subtitle->text(); }
QString LocalCustomSalesCartItemsTile::subtotalText() const { return m_chip->text(); }
QString LocalCustomSalesCartItemsTile::subtotalTooltip() const { return m_chip->toolTip(); }

void LocalCustomSalesCartItemsTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset centres the one-pixel outline on whole pixels and keeps it inside the
    // widget: a width of 200 gives a path from 0.5 to 199.5.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    // The fill goes first, as it would otherwise cover the inner half of the outline.
    p.fillPath(path, Qt::white);
    p.setPen(kit_style::kLine);
    p.drawPath(path);
}
