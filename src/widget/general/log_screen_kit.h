#pragma once

#include "core/class/status_request.h"
#include "widget/general/custom_data_table.h"
#include "widget/general/main_layout_frame.h"

#include <QColor>
#include <QString>

#include <functional>

class CustomTableViewScreen;
class HandlingDataView;
class QFrame;
class QHBoxLayout;
class QLabel;
class QToolButton;
class QWidget;


// The one layout of the stock log screens (adjustments, transfers): a strip of figures, a row of
// filters with refresh and reset, and the searchable table in the mode's main frame.
namespace log_screen_kit {

struct Figure {
    const char *icon;
    QColor colour;
};

// A white strip of `count` figures; fills `values` and `names` with its labels.
QFrame *figureStrip(const QString &objectName, const Figure *figures, int count, QLabel **values, QLabel **names);

// A rounded coloured label; `frame` defaults to the background.
QLabel *badge(const QString &text, const QColor &fg, const QColor &bg, const QColor &frame = {});
// The same badge drawn in a table cell.
CellPart badgePart(const QString &text, const QColor &fg, const QColor &bg, const QColor &frame = {});

struct Parts {
    MainLayoutFrame *frame = nullptr;
    HandlingDataView *overlay = nullptr;
    CustomTableViewScreen *table = nullptr;
    QToolButton *refresh = nullptr;
    QToolButton *reset = nullptr;
};

// Adds refresh and reset to `filters`, builds the table with its overlay under the strip and the
// filters, and lays the frame `frame` makes over the whole of `page`.
Parts assemble(QWidget *page, QWidget *figures, QHBoxLayout *filters, MainLayoutFrame::Maker frame,
               const StatusRequest &status,
               const std::function<void(const QString &)> &search, const std::function<void()> &refresh,
               const std::function<void()> &reset);

// Texts of refresh, reset and the search field.
void retranslate(const Parts &parts, const char *searchKey);

} // namespace log_screen_kit
