#include "screen/local_screen/local_employees/payroll_parts.h"

#include "dynamic_currency_image/ui/dynamic_currency_image.h"
#include "platform/translator.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style.h"

#include <QDialog>
#include <QFrame>
#include <QTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace payroll_parts {

namespace {

QString rgba(const QColor &c, double alpha)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(alpha);
}

} // namespace

QWidget *statCard(const QString &caption, const QString &value, const QString &icon, const QColor &colour,
                  bool withCurrency)
{
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("statCard"));
    card->setStyleSheet(QStringLiteral("#statCard { border-radius: 12px; background: qlineargradient(x1:0, y1:0, x2:1, y2:1, "
                                       "stop:0 %1, stop:1 white); border: 1px solid %2; }")
                            .arg(rgba(colour, 0.12), rgba(colour, 0.25)));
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
    number->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    line->addWidget(number);
    if (withCurrency)
        line->addWidget(new DynamicCurrencyImage(26, 26));
    line->addStretch(1);
    v->addLayout(line);
    auto *text = new QLabel(caption);
    text->setObjectName(QStringLiteral("statCaption"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("color: #616161;"));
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
                                    card.currency),
                           1);
    }
}

QLabel *badge(const QString &text, const QColor &colour)
{
    auto *label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %1; border-radius: 10px; "
                                        "padding: 2px 8px; font-weight: bold; }")
                             .arg(colour.name(), rgba(colour, 0.1)));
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
    b->setStyleSheet(QStringLiteral("QToolButton { background: %1; border-radius: 6px; padding: 4px; }").arg(rgba(colour, 0.1)));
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
    QString css;
    if (colour.isValid())
        css += QStringLiteral("color: %1;").arg(colour.name());
    if (bold)
        css += QStringLiteral("font-weight: bold;");
    label->setStyleSheet(css);
    return label;
}

QWidget *card(QWidget *content)
{
    auto *frame = new QFrame;
    frame->setObjectName(QStringLiteral("payrollCard"));
    frame->setStyleSheet(QStringLiteral("#payrollCard { background: white; border: 1px solid #E0E0E0; border-radius: 12px; }"));
    auto *v = new QVBoxLayout(frame);
    v->setContentsMargins(12, 12, 12, 12);
    v->addWidget(content);
    return frame;
}

QWidget *successMessage(QWidget *screen, const QString &title, const QString &text)
{
    if (!screen)
        return nullptr;
    auto *note = new QFrame(screen);
    note->setObjectName(QStringLiteral("payrollSuccess"));
    note->setAttribute(Qt::WA_TransparentForMouseEvents);
    note->setAccessibleName(title + QLatin1Char(' ') + text);
    note->setStyleSheet(QStringLiteral("#payrollSuccess { background: #43A047; border-radius: 12px; } QLabel { color: white; }"));
    auto *v = new QVBoxLayout(note);
    v->setContentsMargins(16, 10, 16, 10);
    auto *heading = new QLabel(title, note);
    heading->setFont(kit_style::font(14, QFont::Bold));
    v->addWidget(heading);
    auto *body = new QLabel(text, note);
    body->setWordWrap(true);
    v->addWidget(body);
    const int width = qMin(420, qMax(0, screen->width() - 24));
    note->setFixedWidth(width);
    note->adjustSize();
    note->move((screen->width() - width) / 2, 12);
    note->raise();
    note->show();
    QTimer::singleShot(kNoticeMs, note, &QObject::deleteLater);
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

QString buttonStyle(const QColor &colour)
{
    return QStringLiteral("QPushButton { background: %1; color: white; border-radius: 8px; padding: 8px 12px; "
                          "font-weight: bold; } QPushButton:disabled { background: #9E9E9E; }")
        .arg(colour.name());
}

void clearLayout(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

} // namespace payroll_parts
