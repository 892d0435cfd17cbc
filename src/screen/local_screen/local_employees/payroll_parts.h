#pragma once

#include "widget/general/custom_data_table.h"

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QString>

#include <functional>

class QDialog;
class QLabel;
class QLayout;
class QToolButton;
class QWidget;

// Small parts the employee and payroll screens share.
class QHBoxLayout;

namespace payroll_parts {

// A statistics card: the icon and value in the colour, the currency sign after the value
// when asked, the caption in grey under them, on a light wash of the colour.
// Made in `parent`, the widget it goes into (when known): its style is then worked out once,
// not again as it moves in.
QWidget *statCard(const QString &caption, const QString &value, const QString &icon, const QColor &colour,
                  bool withCurrency, QWidget *parent = nullptr);
// The same card showing a new caption and value.
void updateStatCard(QWidget *card, const QString &caption, const QString &value);
struct StatCardSpec {
    const char *caption;   // translation key
    QString value;
    const char *icon;
    QColor colour;
    bool currency;
};
// The row's cards made at the first call and then only given their new figures.
void fillStatCards(QHBoxLayout *row, const QList<StatCardSpec> &cards);
// A small rounded tag: the text in the colour on a 10 % wash with a thin border.
QLabel *badge(const QString &text, const QColor &colour);
// A small icon button in a tinted rounded box; its tooltip is also its accessible name.
QToolButton *actionButton(const QString &icon, const QColor &colour, const QString &tip, std::function<void()> action);
// The same two in a table's drawn rows.
CellPart drawnBadge(const QString &text, const QColor &colour, const QFont &bold);
CellPart drawnAction(const QString &icon, const QColor &colour, const QString &tip, std::function<void()> action);
// The chosen currency sign as a picture, for drawn rows.
QPixmap currencySign(int size);
// A centred text cell.
QLabel *cell(const QString &text, const QColor &colour = QColor(), bool bold = false);
// A card with a light border and rounded corners around the widget, made in `parent` as
// a statistics card is.
QWidget *card(QWidget *content, QWidget *parent = nullptr);
// A success told in white on green, in a modal card over the screen's window that has no
// button: a click beside it closes it, as does leaving the screen. Returns the card.
QWidget *successMessage(QWidget *screen, const QString &title, const QString &text);
// The dialog every payroll dialog starts from: modal, deleted when closed.
QDialog *dialog(QWidget *parent, const QString &title, int width);
// Empties a layout that is filled again at once; its widgets are hidden at once and
// deleted once the event being answered is over.
void clearLayout(QLayout *layout);

} // namespace payroll_parts
