#pragma once

#include "widget/general/ui_texts.h"

#include <QColor>
#include <QString>

class QIcon;
class QLabel;
class QPushButton;
class QLineEdit;
class QWidget;
class TextController;

// Small pieces shared by the cart views and the sale dialogs.
namespace sales_cart_parts {

using ui_texts::money;

// Keeps a line edit and a controller's text in step both ways.
void bind(QLineEdit *edit, TextController *controller);

// A rounded box with a coloured tint and border; the caller fills its layout.
QWidget *tintedBox(const QColor &color, QWidget *parent, int borderWidth = 1, double tint = 0.08);
void setBoxColour(QWidget *box, const QColor &color, int borderWidth = 1, double tint = 0.08);

// A button whose icon and text stay together in the middle in either direction.
QPushButton *iconButton(const QIcon &icon, const QString &text, QWidget *parent);

// "#rrggbb" for style sheets.
QString css(const QColor &color);

} // namespace sales_cart_parts
