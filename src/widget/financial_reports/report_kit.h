#pragma once

#include "controller/financial_reports/financial_reports_source.h"
#include "platform/json.h"

#include <QColor>
#include <QString>

#include <functional>
#include <vector>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QTableWidget;
class QVBoxLayout;
class QWidget;

// The small parts every financial report view is made of: cards, tinted entry boxes,
// figures with the currency sign, the two stat-card kinds and the notice a view shows
// when its figures are not those of the chosen period.
namespace report_kit {

namespace colour {
inline const QColor green{0x4C, 0xAF, 0x50}, lightGreen{0x8B, 0xC3, 0x4A}, blue{0x21, 0x96, 0xF3}, orange{0xFF, 0x98, 0x00},
    red{0xF4, 0x43, 0x36}, purple{0x9C, 0x27, 0xB0}, grey{0x9E, 0x9E, 0x9E}, teal{0x00, 0x96, 0x88}, indigo{0x3F, 0x51, 0xB5},
    cyan{0x00, 0xBC, 0xD4}, brown{0x79, 0x55, 0x48}, amber{0xFF, 0xC1, 0x07}, greyText{0x75, 0x75, 0x75},
    darkGreen{0x38, 0x8E, 0x3C}, darkBlue{0x19, 0x76, 0xD2}, darkRed{0xD3, 0x2F, 0x2F}, darkPurple{0x7B, 0x1F, 0xA2},
    darkIndigo{0x30, 0x3F, 0x9F}, darkAmber{0xFF, 0xA0, 0x00}, darkOrange{0xF5, 0x7C, 0x00}, darkTeal{0x00, 0x79, 0x6B},
    accent{0x34, 0x98, 0xDB};
// A hue lightened towards white: 0.9 gives the pale "50" tint, 0.6 the "200" border.
QColor tint(const QColor &c, double towardsWhite);
} // namespace colour

// Reading a report map: missing or unreadable values are 0 or empty, as the PDFs read them.
double number(const Json &map, const char *key);
QString text(const Json &map, const char *key);
// The value as it comes ("0" when missing); whole numbers without a point.
QString count(const Json &map, const char *key);
const Json &list(const Json &map, const char *key);
const Json &object(const Json &map, const char *key);
QString money(double value);            // two decimals, no grouping
QString money(const Json &map, const char *key);
QString oneDecimal(double value);
QString whole(double value);            // rounded, no point
// The "selected_payment_method" of an entry: cash, credit (deferred), network; a value
// this system does not know is shown as sent, none as "Not Specified".
QString paymentChoice(const Json &entry);
// "label : value".
QString labelled(const QString &label, const QString &value);
// Figures keep their left-to-right order inside a right-to-left line.
QString ltr(const QString &text);

// While one lives, the kit's widgets get their style sheets only when the outermost one
// ends, on the finished tree: a sheet set on a loose widget is worked out again each time
// the widget goes into a layout, which made a view of a few hundred widgets hold the
// interface thread for a tenth of a second. A sheet set directly meanwhile is kept.
class SheetsAtEnd {
public:
    SheetsAtEnd();
    ~SheetsAtEnd();
    SheetsAtEnd(const SheetsAtEnd &) = delete;
    SheetsAtEnd &operator=(const SheetsAtEnd &) = delete;
};
// Sets the sheet now, or when the outermost SheetsAtEnd ends.
void setSheet(QWidget *widget, const QString &sheet);

// While one lives, the entries that addEntries() is given are left to steps, a few rows
// each, that the screen runs in turns of their own after the view is in place: so no
// turn builds hundreds of widgets. Without one, the entries are added at once.
class EntriesInTurns {
public:
    explicit EntriesInTurns(std::vector<std::function<void()>> &steps);
    ~EntriesInTurns();
    EntriesInTurns(const EntriesInTurns &) = delete;
    EntriesInTurns &operator=(const EntriesInTurns &) = delete;

private:
    std::vector<std::function<void()>> *m_outer;
};
// Copies of the first `limit` rows of a list.
std::vector<Json> rowsOf(const Json &rows, std::size_t limit = std::size_t(-1));
// An entry made of each row, added to the card in the rows' order. The rows are copies:
// a later step reads no map that a new load may have replaced.
void addEntries(QVBoxLayout *card, std::vector<Json> rows, std::function<QWidget *(const Json &)> entry);

QLabel *label(const QString &text, int pointSize = 10, bool bold = false, const QColor &colour = {});
// A figure followed by the currency sign of the given side.
QWidget *amount(const QString &figure, int pointSize, const QColor &colour, bool bold = true, int currencySide = 20);
// A table cell holding a figure followed by the currency sign.
void amountCell(QTableWidget *table, int row, int column, const QString &figure, const QColor &colour = {}, bool bold = false);
// A white card with rounded corners; its content goes into `inside`.
QWidget *card(QVBoxLayout *&inside, const QColor &background = Qt::white, const QColor &border = QColor(0xE2, 0xE8, 0xF0));
// A box tinted in the hue, bordered in a deeper shade of it.
QWidget *entryBox(QVBoxLayout *&inside, const QColor &hue);
// An icon and a bold title in one colour.
QWidget *titleRow(const QString &icon, const QString &title, const QColor &colour, int pointSize = 13);
// Two ends of one line: `start` at the reading start, `end` at the other end.
QWidget *ends(QWidget *start, QWidget *end);
// Widgets side by side, each taking an equal share of the width (a null one leaves its share empty).
QWidget *equalRow(const std::vector<QWidget *> &parts, int spacing = 12);
// Rows of two equal cards.
QWidget *pairs(const std::vector<QWidget *> &cards);
// Texts spread over the width of one line, in grey.
QWidget *spread(const std::vector<QString> &texts, int pointSize = 9);
// A rounded badge with white (or the given) text on a colour.
QLabel *badge(const QString &text, const QColor &background, const QColor &textColour = Qt::white, int radius = 12);

// The report stat card: icon, title, value and the currency sign when asked for.
QWidget *statCard(const QString &title, const QString &value, const QColor &colour, const QString &icon, bool currency);
// The performance summary card: icon, value over title.
QWidget *summaryCard(const QString &title, const QString &value, const QColor &colour, const QString &icon);

// What a view says above its figures when they are not the chosen period's (or branch's): never loaded,
// failed (old figures kept) or loaded for another period. Null when they are current.
QWidget *notice(const FinancialReportsSource::Report &report, bool periodless = false);

// The centred "Report Period: from To to" line of the advanced views.
QWidget *periodBanner(const QString &text, const QColor &background = QColor(0xE3, 0xF2, 0xFD),
                      const QColor &colour = colour::darkBlue);
QString reportPeriodText(const Json &period);

} // namespace report_kit
