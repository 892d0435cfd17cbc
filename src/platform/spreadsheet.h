#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>

#include <optional>
#include <vector>

// XLSX workbooks: a small in-memory model, written with libxlsxwriter and read with
// minizip and QXmlStreamReader (shared strings and sheet XML; styles are not read back).
namespace xlsx {

struct CellStyle {
    bool bold = false;
    QColor fontColor;   // invalid: the default
    QColor fillColor;   // invalid: no fill
    bool operator==(const CellStyle &o) const
    {
        return bold == o.bold && fontColor == o.fontColor && fillColor == o.fillColor;
    }
};

class Cell {
public:
    enum class Kind { Empty, Text, Integer, Decimal, Boolean };

    Cell() = default;
    static Cell text(const QString &value, std::optional<CellStyle> style = {});
    static Cell integer(qint64 value, std::optional<CellStyle> style = {});
    static Cell decimal(double value, std::optional<CellStyle> style = {});
    static Cell boolean(bool value);

    Kind kind() const { return m_kind; }
    bool isEmpty() const { return m_kind == Kind::Empty; }
    bool isNumber() const { return m_kind == Kind::Integer || m_kind == Kind::Decimal; }
    qint64 integerValue() const { return m_integer; }
    double decimalValue() const { return m_kind == Kind::Integer ? double(m_integer) : m_decimal; }
    const std::optional<CellStyle> &style() const { return m_style; }

    // The value as text: text as stored, integers in decimal digits, decimals in their
    // shortest form ("12.5"), booleans "true"/"false", empty cells "".
    QString toText() const;

private:
    Kind m_kind = Kind::Empty;
    QString m_text;
    qint64 m_integer = 0;
    double m_decimal = 0;
    bool m_bool = false;
    std::optional<CellStyle> m_style;
};

class Sheet {
public:
    explicit Sheet(QString name = {}) : m_name(std::move(name)) {}

    QString name() const { return m_name; }

    void setCell(int row, int column, Cell cell);
    void appendRow(std::vector<Cell> cells);

    // An empty cell outside the written area.
    const Cell &cell(int row, int column) const;
    int rowCount() const { return int(m_rows.size()); }
    // The widest row; each row holds only as many cells as reach its last written one.
    int columnCount() const;
    const std::vector<std::vector<Cell>> &rows() const { return m_rows; }

private:
    QString m_name;
    std::vector<std::vector<Cell>> m_rows;
};

class Workbook {
public:
    // Appends a sheet; the name must be unique, at most 31 characters, none of []:*?/\.
    Sheet &addSheet(const QString &name);
    Sheet *sheet(const QString &name);
    const Sheet *sheet(const QString &name) const;
    std::vector<Sheet> &sheets() { return m_sheets; }
    const std::vector<Sheet> &sheets() const { return m_sheets; }

private:
    std::vector<Sheet> m_sheets;
};

// Encodes the workbook as .xlsx bytes. Answers nothing and sets `error` when it fails
// (an invalid or repeated sheet name, no sheet, a write failure).
std::optional<QByteArray> write(const Workbook &workbook, QString *error = nullptr);

// What a read may take: a file of a few kilobytes can unpack to gigabytes, or name a
// cell a million rows down, so both the unpacked parts and the cells held are bounded.
struct ReadLimits {
    qint64 maxPartBytes = 200LL * 1024 * 1024;   // one unpacked part (sheet, shared strings)
    qint64 maxCells = 2'000'000;                 // cells held (gaps included) and shared strings
};

// Why a read failed.
enum class ReadFault {
    None,
    NotWorkbook,    // not a zip, an old .xls, a damaged zip or part, broken XML
    PartTooLarge,   // a part unpacks beyond maxPartBytes
    FarCell,        // a cell reference lies far past the data (padding beyond maxCells)
    TooManyCells,   // more cells or shared strings than maxCells
};

struct ReadError {
    ReadFault fault = ReadFault::None;
    QString message;   // English, names the part, sheet or cell
    QString sheet;     // the sheet concerned, when one is
    QString cell;      // the cell reference concerned (FarCell)
};

// Decodes .xlsx bytes. A file that is not a readable XLSX workbook (an old .xls, a
// corrupt zip, missing parts) or that goes beyond the limits answers nothing and sets
// `error` (and `details`).
std::optional<Workbook> read(const QByteArray &bytes, QString *error = nullptr, const ReadLimits &limits = {},
                             ReadError *details = nullptr);

} // namespace xlsx
