/*
 * Builds the framed strip at the top of a printed stock list: one row with the logo, the centred
 * names and the print time. block() assembles it from the values it is given, with centred()
 * shaping the middle lines and stamp() the time, and keeps no state between calls.
 */
#include "controller/local_controller/local_stock_controller/stock_list_heading.h"

#include "platform/translator.h"

using namespace pdf;

namespace stock_heading {

namespace {

const QColor kLine{0x9E, 0x9E, 0x9E};

Block centred(const QString &s, double size, bool bold = false)
{
    return text(s, {.size = size, .bold = bold}, {.align = Align::Center});
}

} // namespace

QString stamp(const QDateTime &at)
{
    return QStringLiteral("%1-%2-%3 %4:%5")
        .arg(at.date().day())
        .arg(at.date().month())
        .arg(at.date().year())
        .arg(at.time().hour())
        .arg(at.time().minute());
}

Block block(const DocumentCompany &company, const QImage &logo, const QString &title, const QDateTime &printedAt)
{
    // Without a logo the box still takes its 60 by 60 space, so the names stand in the same place
    // either way.
    Block picture = box(logo.isNull() ? Block() : image(logo, 60, 60), {.width = 60, .height = 60});
    std::vector<Block> lines;
    if (!company.name.isEmpty())
        lines.push_back(centred(company.name, 18, true));
    // The number is held left to right inside the right-to-left line.
    if (!company.taxNumber.isEmpty())
        lines.push_back(centred(trKey("184") + QChar(0x202A) + company.taxNumber + QChar(0x202C), 10));
    // The gap parts the company's lines from the title; with neither a name nor a tax number the
    // title stands alone.
    if (!lines.empty())
        lines.push_back(spacer(5));
    lines.push_back(centred(title, 14));
    Block names = column(std::move(lines), {.cross = CrossAxis::Center});
    Block date = text(trKey("183") + QChar(0x202A) + stamp(printedAt) + QChar(0x202C), {.size = 10});
    return column({box(row({picture, expanded(names), date}, {.main = MainAxis::SpaceBetween, .cross = CrossAxis::Center}),
                       {.padding = QMarginsF(8, 6, 8, 6), .fillWidth = true, .border = {0.8, kLine}}),
                   spacer(10)},
                  {.cross = CrossAxis::Stretch});
}

} // namespace stock_heading
