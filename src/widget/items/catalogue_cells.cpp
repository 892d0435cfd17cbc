/*
 * Builds small cell widgets without a parent, so the caller must place them somewhere that takes
 * ownership.
 */
#include "widget/items/catalogue_cells.h"

#include "widget/general/kit_icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace catalogue_cells {

QLabel *cellText(const QString &text)
{
    auto *label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QToolButton *iconButton(const QString &icon, const QColor &colour, const QString &tip, std::function<void()> action)
{
    auto *b = new QToolButton;
    b->setIcon(kit_icons::icon(icon, colour, 20));
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    // With the button as context, the connection and the action stored in it end together with the
    // button.
    QObject::connect(b, &QToolButton::clicked, b, std::move(action));
    return b;
}


} // namespace catalogue_cells
