/*
 * Builds and reads the in-memory workbook: cells tagged with their kind, in rows that grow as they
 * are written, in sheets found by name.
 */
#include "platform/spreadsheet.h"

#include <QLocale>

namespace xlsx {

Cell Cell::text(const QString &value, std::optional<CellStyle> style)
{
    Cell c;
    c.m_kind = Kind::Text;
    c.m_text = value;
    c.m_style = std::move(style);
    return c;
}

Cell Cell::integer(qint64 value, std::optional<CellStyle> style)
{
    Cell c;
    c.m_kind = Kind::Integer;
    c.m_integer = value;
    c.m_style = std::move(style);
    return c;
}

Cell Cell::decimal(double value, std::optional<CellStyle> style)
{
    Cell c;
    c.m_kind = Kind::Decimal;
    c.m_decimal = value;
    c.m_style = std::move(style);
    return c;
}

Cell Cell::boolean(bool value)
{
    Cell c;
    c.m_kind = Kind::Boolean;
    c.m_bool = value;
    return c;
}

QString Cell::toText() const
{
    switch (m_kind) {
    case Kind::Empty: return QString();
    case Kind::Text: return m_text;
    case Kind::Integer: return QString::number(m_integer);
    // The shortest digits that read back as the same double: 12.5 gives "12.5", while 2.0 gives
    // "2", the same text as the integer 2.
    case Kind::Decimal: return QString::number(m_decimal, 'g', QLocale::FloatingPointShortest);
    case Kind::Boolean: return m_bool ? QStringLiteral("true") : QStringLiteral("false");
    }
    return QString();
}

void Sheet::setCell(int row, int column, Cell cell)
{
    // Must come before the casts to size_t, which would turn -1 into a huge index.
    if (row < 0 || column < 0)
        return;
    // Grows only as far as needed: on an empty sheet, setCell(4, 2, ...) leaves rows 0 to 3
    // without cells and gives row 4 three.
    if (size_t(row) >= m_rows.size())
        m_rows.resize(size_t(row) + 1);
    auto &r = m_rows[size_t(row)];
    if (size_t(column) >= r.size())
        r.resize(size_t(column) + 1);
    r[size_t(column)] = std::move(cell);
}

void Sheet::appendRow(std::vector<Cell> cells)
{
    m_rows.push_back(std::move(cells));
}

const Cell &Sheet::cell(int row, int column) const
{
    // Static, so the reference answered for a place outside the rows outlives the call.
    static const Cell empty;
    if (row < 0 || column < 0 || size_t(row) >= m_rows.size())
        return empty;
    const auto &r = m_rows[size_t(row)];
    return size_t(column) < r.size() ? r[size_t(column)] : empty;
}

int Sheet::columnCount() const
{
    size_t width = 0;
    for (const auto &r : m_rows)
        width = std::max(width, r.size());
    return int(width);
}

Sheet &Workbook::addSheet(const QString &name)
{
    m_sheets.emplace_back(name);
    // The reference holds only until the next addSheet(), which may move the sheets in memory.
    return m_sheets.back();
}

Sheet *Workbook::sheet(const QString &name)
{
    // Names are compared exactly, case included, and the first match is taken.
    for (auto &s : m_sheets)
        if (s.name() == name)
            return &s;
    return nullptr;
}

const Sheet *Workbook::sheet(const QString &name) const
{
    for (const auto &s : m_sheets)
        if (s.name() == name)
            return &s;
    return nullptr;
}

} // namespace xlsx
