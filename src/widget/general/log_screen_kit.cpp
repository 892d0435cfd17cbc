/*
 * Assembles the shared parts of a log screen and hands the pieces back for the caller to fill. A
 * screen makes its strip of figures first, then passes it with its filter row to assemble, which
 * adds the two buttons, wraps the table in its status overlay and puts all of it in a frame over
 * the page. The labels and the Parts struct hold plain pointers to widgets that the Qt parent tree
 * owns. After a language change retranslate writes the button and search texts again through those
 * pointers.
 */
#include "widget/general/log_screen_kit.h"

#include "widget/general/handling_data_view.h"
#include "platform/translator.h"
#include "widget/general/main_layout_frame.h"
#include "widget/general/custom_table_view_screen.h"
#include "widget/general/kit_icons.h"
#include "widget/general/kit_style_forms.h"
#include "widget/items/catalogue_cells.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace log_screen_kit {

// Both arrays must have room for count labels. The strip has no parent yet, so it belongs to the
// caller until a layout takes it.
QFrame *figureStrip(const QString &objectName, const Figure *figures, int count, QLabel **values, QLabel **names)
{
    auto *strip = new QFrame;
    strip->setObjectName(objectName);
    // The id selector keeps the frame off the child labels, which a bare rule would reach as well.
    strip->setStyleSheet(kit_style::framedSheet(QLatin1Char('#') + objectName, QStringLiteral("white"), QStringLiteral("#E2E8F0"), 10));
    auto *row = new QHBoxLayout(strip);
    for (int i = 0; i < count; ++i) {
        auto *item = new QWidget;
        auto *h = new QHBoxLayout(item);
        auto *icon = new QLabel;
        icon->setPixmap(kit_icons::pixmap(QString::fromLatin1(figures[i].icon), 20, figures[i].colour));
        auto *v = new QVBoxLayout;
        values[i] = new QLabel(QStringLiteral("0"));
        values[i]->setFont(kit_style::font(16, QFont::Bold));
        values[i]->setStyleSheet(kit_style::textColorSheet(figures[i].colour));
        // Left empty here: the caller writes the name, and writes it again when the language
        // changes.
        names[i] = new QLabel;
        names[i]->setStyleSheet(kit_style::greyTextSheet());
        v->addWidget(values[i]);
        v->addWidget(names[i]);
        h->addWidget(icon);
        h->addLayout(v);
        // Equal stretch gives the figures equal shares of the strip.
        row->addWidget(item, 1);
    }
    return strip;
}

QLabel *badge(const QString &text, const QColor &fg, const QColor &bg, const QColor &frame)
{
    auto *l = new QLabel(text);
    l->setAlignment(Qt::AlignCenter);
    l->setFont(kit_style::font(9, QFont::Bold));
    l->setStyleSheet(kit_style::logBadgeSheet(fg, bg, frame));
    return l;
}

CellPart badgePart(const QString &text, const QColor &fg, const QColor &bg, const QColor &frame)
{
    return table_cells::badge(text, fg, bg, QMargins(8, 2, 8, 2), 8, kit_style::font(9, QFont::Bold), frame);
}

// The page must not have a layout yet, as Qt does not install a second one. The refresh action
// serves both the button and the overlay's reading again.
Parts assemble(QWidget *page, QWidget *figures, QHBoxLayout *filters, MainLayoutFrame::Maker frame,
               const StatusRequest &status,
               const std::function<void(const QString &)> &search, const std::function<void()> &refresh,
               const std::function<void()> &reset)
{
    Parts parts;
    parts.refresh = catalogue_cells::iconButton(QStringLiteral("refresh"), kit_style::kAccentBlue, trKey("775"), refresh);
    parts.reset = catalogue_cells::iconButton(QStringLiteral("cancel"), kit_style::kGreyText, trKey("1435"), reset);
    filters->addWidget(parts.refresh);
    filters->addWidget(parts.reset);

    parts.table = new CustomTableViewScreen(search, {}, QString(), true, false, {}, {});
    // The overlay takes the table in, so the column below gets the overlay and not the table
    // itself.
    parts.overlay = new HandlingDataView(status, parts.table);
    parts.overlay->setReadAgain(refresh);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(10);
    column->addWidget(figures);
    column->addLayout(filters);
    // The only stretch in the column: spare height goes to the table, while the strip and the
    // filters keep theirs.
    column->addWidget(parts.overlay, 1);
    // The maker passed in decides which kind of frame surrounds the content; it gets no parent
    // here, and the page's layout adopts it below.
    parts.frame = frame(content, FrameOptions{true, QString(), {}, nullptr}, nullptr);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(parts.frame);
    return parts;
}

// Needs the parts of a finished assemble, since the pointers are used unchecked. The key of the
// search text comes in only here, so call this once after building too.
void retranslate(const Parts &parts, const char *searchKey)
{
    parts.refresh->setToolTip(trKey("775"));
    parts.refresh->setAccessibleName(trKey("775"));
    parts.reset->setToolTip(trKey("1435"));
    parts.reset->setAccessibleName(trKey("1435"));
    parts.table->searchField()->setPlaceholderText(trKey(searchKey));
    parts.table->searchField()->setAccessibleName(trKey(searchKey));
}

} // namespace log_screen_kit
