#include "screen/local_screen/local_employees/payroll_parts.h"

#include "dynamic_currency_image/ui/dynamic_currency_image.h"
#include "platform/translator.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_staff.h"
#include "widget/general/overlay_layer.h"

#include <QAccessible>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace payroll_parts {

QWidget *statCard(const QString &caption, const QString &value, const QString &icon, const QColor &colour,
                  bool withCurrency, QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("statCard"));
    card->setStyleSheet(kit_style::statCardSheet(colour));
    auto *v = new QVBoxLayout(card);
    v->setContentsMargins(12, 12, 12, 12);
    auto *iconLabel = new QLabel;
    iconLabel->setPixmap(kit_icons::icon(icon, colour, 28).pixmap(28, 28));
    iconLabel->setAlignment(Qt::AlignCenter);
    v->addWidget(iconLabel);
    auto *line = new QHBoxLayout;
    line->addStretch(1);
    auto *number = new QLabel(value);
    number->setObjectName(QStringLiteral("statValue"));
    number->setFont(kit_style::font(18, QFont::Bold));
    number->setStyleSheet(kit_style::textColorSheet(colour));
    line->addWidget(number);
    if (withCurrency)
        line->addWidget(new DynamicCurrencyImage(26, 26));
    line->addStretch(1);
    v->addLayout(line);
    auto *text = new QLabel(caption);
    text->setObjectName(QStringLiteral("statCaption"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setStyleSheet(kit_style::textColorSheet(QStringLiteral("#616161")));
    v->addWidget(text);
    card->setAccessibleName(caption + QStringLiteral(": ") + value);
    return card;
}

void updateStatCard(QWidget *card, const QString &caption, const QString &value)
{
    if (auto *number = card->findChild<QLabel *>(QStringLiteral("statValue")))
        number->setText(value);
    if (auto *text = card->findChild<QLabel *>(QStringLiteral("statCaption")))
        text->setText(caption);
    // The sign follows the settings, as a new card's would.
    for (DynamicCurrencyImage *sign : card->findChildren<DynamicCurrencyImage *>())
        sign->rebuild();
    card->setAccessibleName(caption + QStringLiteral(": ") + value);
}

void fillStatCards(QHBoxLayout *row, const QList<StatCardSpec> &cards)
{
    const bool made = row->count() == cards.size();
    for (int i = 0; i < cards.size(); ++i) {
        const StatCardSpec &card = cards[i];
        if (made)
            updateStatCard(row->itemAt(i)->widget(), trKey(card.caption), card.value);
        else
            row->addWidget(statCard(trKey(card.caption), card.value, QString::fromLatin1(card.icon), card.colour,
                                    card.currency, row->parentWidget()),
                           1);
    }
}

QLabel *badge(const QString &text, const QColor &colour)
{
    auto *label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(kit_style::payrollBadgeSheet(colour));
    return label;
}

QToolButton *actionButton(const QString &icon, const QColor &colour, const QString &tip, std::function<void()> action)
{
    auto *b = new QToolButton;
    b->setIcon(kit_icons::icon(icon, colour, 18));
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setCursor(Qt::PointingHandCursor);
    b->setAutoRaise(true);
    b->setStyleSheet(kit_style::tintedToolButtonSheet(colour));
    QObject::connect(b, &QToolButton::clicked, b, std::move(action));
    return b;
}

CellPart drawnBadge(const QString &text, const QColor &colour, const QFont &bold)
{
    QColor wash = colour;
    wash.setAlphaF(0.1);
    return table_cells::badge(text, colour, wash, QMargins(8, 2, 8, 2), 10, bold, colour);
}

CellPart drawnAction(const QString &icon, const QColor &colour, const QString &tip, std::function<void()> action)
{
    CellPart part = table_cells::action(icon, colour, tip, std::move(action));
    QColor tint = colour;
    tint.setAlphaF(0.1);
    part.background = tint;
    part.radius = 6;
    part.iconSize = 18;
    return part;
}

QPixmap currencySign(int size)
{
    // The sign widget reads the settings and paints the sign: its picture is the same.
    DynamicCurrencyImage sign(size, size);
    return sign.grab();
}

QLabel *cell(const QString &text, const QColor &colour, bool bold)
{
    auto *label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(kit_style::cellTextSheet(colour, bold));
    return label;
}

QWidget *card(QWidget *content, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("payrollCard"));
    frame->setStyleSheet(kit_style::framedSheet(QStringLiteral("#payrollCard"), QStringLiteral("white"), QStringLiteral("#E0E0E0"), 12));
    auto *v = new QVBoxLayout(frame);
    v->setContentsMargins(12, 12, 12, 12);
    v->addWidget(content);
    return frame;
}

QWidget *successMessage(QWidget *screen, const QString &title, const QString &text)
{
    // Told on the screen that asked, while it is on show; a screen left meanwhile shows
    // the outcome in its rows when it is opened again.
    if (!screen || !screen->isVisible())
        return nullptr;
    QWidget *window = screen->window();
    auto *note = new QFrame;
    note->setObjectName(QStringLiteral("payrollSuccess"));
    note->setAccessibleName(title + QLatin1Char(' ') + text);
    note->setStyleSheet(kit_style::payrollSuccessSheet());
    auto *v = new QVBoxLayout(note);
    v->setContentsMargins(16, 10, 16, 10);
    auto *heading = new QLabel(title, note);
    heading->setFont(kit_style::font(14, QFont::Bold));
    heading->setTextFormat(Qt::PlainText);
    v->addWidget(heading);
    // A blank before a line break makes Qt draw a right-to-left line one blank to the
    // right, out of the card: its first letter is lost. The blanks show nothing; they go.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines)
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
    auto *body = new QLabel(lines.join(QLatin1Char('\n')), note);
    body->setTextFormat(Qt::PlainText);
    body->setWordWrap(true);
    v->addWidget(body);
    note->setFixedWidth(qMin(420, qMax(0, window->width() - 24)));
    // Modal over the whole window, without a button: a click beside it, or Escape, closes it.
    auto *layer = new OverlayLayer(window, QColor(0, 0, 0, 77), true);
    layer->setCard(note);
    layer->open();
    layer->closeWith(screen);
    // A reader learns of it and reads it out.
    QAccessibleEvent alert(note, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
    return note;
}

QDialog *dialog(QWidget *parent, const QString &title, int width)
{
    auto *d = new QDialog(parent ? parent->window() : nullptr);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setModal(true);
    d->setWindowTitle(title);
    d->setMinimumWidth(width);
    return d;
}

void clearLayout(QLayout *layout)
{
    // A row's own control may be what asked for the new rows, and is still emitting its
    // signal: the old rows go once that event is over, hidden meanwhile.
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
}

} // namespace payroll_parts
