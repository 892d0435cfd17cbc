#pragma once

#include "widget/general/ui_texts.h"

#include <QColor>
#include <QString>

class QBoxLayout;
class QIcon;
class QLayout;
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

// Empties a picker's list. The old rows hide and are renamed at once but go later: the
// click that rebuilt the list may still be running in one of them.
void clearList(QLayout *layout);

// The list's loading or empty notice: the icon centred over a grey text.
void addNotice(QBoxLayout *layout, QWidget *parent, QWidget *icon, const QString &text);

} // namespace sales_cart_parts
