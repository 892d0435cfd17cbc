/*
 * Builds the small widgets, restyles them and ties line edits to their controllers, keeping no
 * state of its own beyond the signal connections it makes.
 */
#include "widget/local_sales_cart/sales_cart_parts.h"

#include "controller/form_controls.h"
#include "platform/translator.h"
#include "widget/general/icon_text_button.h"
#include "widget/general/kit_style_cart.h"
#include "widget/general/ui_texts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace sales_cart_parts {

void bind(QLineEdit *edit, TextController *controller)
{
    if (!edit || !controller)
        return;
    // The controller's text wins at the start, replacing whatever the edit held.
    edit->setText(controller->text());
    QPointer<TextController> c(controller);
    // textEdited comes from the user's typing and not from setText(), so a change made by the
    // controller is not sent back. The comparisons also spare the edit a needless setText(), which
    // would move the cursor.
    QObject::connect(edit, &QLineEdit::textEdited, controller, [c](const QString &text) {
        if (c && c->text() != text)
            c->setText(text);
    });
    QObject::connect(controller, &TextController::textChanged, edit, [edit](const QString &text) {
        if (edit->text() != text)
            edit->setText(text);
    });
}

QPushButton *iconButton(const QIcon &icon, const QString &text, QWidget *parent)
{
    auto *button = new IconTextButton(parent);
    button->setIcon(icon);
    button->setText(text);
    return button;
}

void setBoxColour(QWidget *box, const QColor &color, int borderWidth, double tint)
{
    box->setStyleSheet(kit_style::tintedBoxSheet(color, borderWidth, tint));
}

QWidget *tintedBox(const QColor &color, QWidget *parent, int borderWidth, double tint)
{
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("tintedBox"));
    // Asks Qt to draw the style sheet's background on a plain widget.
    box->setAttribute(Qt::WA_StyledBackground);
    setBoxColour(box, color, borderWidth, tint);
    return box;
}

void clearList(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->setObjectName(QStringLiteral("retired"));
            w->deleteLater();
        }
        // takeAt() hands over the item, so it is deleted here; its widget survives until
        // deleteLater() runs.
        delete item;
    }
}

void addNotice(QBoxLayout *layout, QWidget *parent, QWidget *icon, const QString &text)
{
    auto *box = new QWidget(parent);
    auto *c = new QVBoxLayout(box);
    c->setContentsMargins(0, 40, 0, 40);
    // The layout makes the icon a child of the box, so clearing the list removes both together.
    c->addWidget(icon, 0, Qt::AlignHCenter);
    auto *label = new QLabel(text, box);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(kit_style::greyTextSheet());
    c->addWidget(label);
    layout->addWidget(box);
}

} // namespace sales_cart_parts
