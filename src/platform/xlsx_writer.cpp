// Writing side of platform/spreadsheet.h, through libxlsxwriter.
#include "platform/spreadsheet.h"

#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <utility>

namespace xlsx {
namespace {

// Packs the colour as 0xRRGGBB, the layout lxw_color_t uses, and drops alpha. QColor(255, 128, 0)
// gives 0xFF0000 | 0x8000 | 0 = 0xFF8000.
lxw_color_t rgb(const QColor &c)
{
    return lxw_color_t((c.red() << 16) | (c.green() << 8) | c.blue());
}

class FormatCache {
public:
    explicit FormatCache(lxw_workbook *book) : m_book(book) {}

    // Finds or creates the format for a style by linear search, so equal styles share one
    // lxw_format and the cost per cell grows with the number of distinct styles. A cell without a
    // style gets nullptr, which libxlsxwriter takes as default formatting.
    lxw_format *get(const std::optional<CellStyle> &style)
    {
        if (!style)
            return nullptr;
        for (const auto &[s, f] : m_formats)
            if (s == *style)
                return f;
        lxw_format *f = workbook_add_format(m_book);
        if (style->bold)
            format_set_bold(f);
        if (style->fontColor.isValid())
            format_set_font_color(f, rgb(style->fontColor));
        if (style->fillColor.isValid()) {
            // With a solid pattern, the background colour becomes the visible fill of the cell.
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, rgb(style->fillColor));
        }
        m_formats.emplace_back(*style, f);
        return f;
    }

private:
    lxw_workbook *m_book;
    // The workbook owns these format pointers, so they are valid only until it is closed or freed.
    std::vector<std::pair<CellStyle, lxw_format *>> m_formats;
};

QString lxwError(lxw_error e)
{
    return QString::fromUtf8(lxw_strerror(e));
}

lxw_error writeCell(lxw_worksheet *ws, int r, int c, const Cell &cell, lxw_format *format)
{
    switch (cell.kind()) {
    case Cell::Kind::Empty:
        // A styled empty cell still needs a blank record to carry its fill or font; an unstyled
        // one is left out of the sheet.
        return format ? worksheet_write_blank(ws, lxw_row_t(r), lxw_col_t(c), format) : LXW_NO_ERROR;
    case Cell::Kind::Text: {
        // The named array keeps the UTF-8 bytes alive for the duration of the write call.
        const QByteArray utf8 = cell.toText().toUtf8();
        return worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), utf8.constData(), format);
    }
    case Cell::Kind::Integer:
    case Cell::Kind::Decimal:
        return worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), cell.decimalValue(), format);
    case Cell::Kind::Boolean:
        return worksheet_write_boolean(ws, lxw_row_t(r), lxw_col_t(c), cell.toText() == QLatin1String("true"), format);
    }
    return LXW_NO_ERROR;
}

} // namespace

// Returns the bytes of a complete .xlsx file, or nullopt with the reason in error when that
// pointer is not null. The library writes to a path, so the result passes through a temporary
// folder.
std::optional<QByteArray> write(const Workbook &workbook, QString *error)
{
    auto fail = [error](const QString &text) -> std::optional<QByteArray> {
        if (error)
            *error = text;
        return std::nullopt;
    };
    if (workbook.sheets().empty())
        return fail(QStringLiteral("The workbook has no sheet"));

    // Deletes the folder when the function returns, on success and failure alike, so the file must
    // be read into memory before then.
    QTemporaryDir dir;
    if (!dir.isValid())
        return fail(QStringLiteral("Cannot create a temporary folder: ") + dir.errorString());
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("book.xlsx")));
    // Not const because options.tmpdir is a plain char *; the library's own scratch files go to
    // the same folder.
    QByteArray tmp = QFile::encodeName(dir.path());
    lxw_workbook_options options{};
    options.tmpdir = tmp.data();
    lxw_workbook *book = workbook_new_opt(path.constData(), &options);
    if (!book)
        return fail(QStringLiteral("Cannot create the workbook"));

    // One cache serves all sheets, since formats belong to the workbook and not to a worksheet.
    FormatCache formats(book);
    for (const Sheet &sheet : workbook.sheets()) {
        const QByteArray name = sheet.name().toUtf8();
        // Checked before adding because workbook_add_worksheet reports failure only as a null
        // pointer, without a reason.
        const lxw_error valid = workbook_validate_sheet_name(book, name.constData());
        if (valid != LXW_NO_ERROR) {
            // Every early return before workbook_close has to free the book itself.
            lxw_workbook_free(book);
            return fail(QStringLiteral("Sheet \"%1\": %2").arg(sheet.name(), lxwError(valid)));
        }
        lxw_worksheet *ws = workbook_add_worksheet(book, name.constData());
        if (!ws) {
            lxw_workbook_free(book);
            return fail(QStringLiteral("Cannot add the sheet \"%1\"").arg(sheet.name()));
        }
        const auto &rows = sheet.rows();
        for (size_t r = 0; r < rows.size(); ++r) {
            for (size_t c = 0; c < rows[r].size(); ++c) {
                const Cell &cell = rows[r][c];
                const lxw_error e = writeCell(ws, int(r), int(c), cell, formats.get(cell.style()));
                if (e != LXW_NO_ERROR) {
                    lxw_workbook_free(book);
                    return fail(QStringLiteral("Sheet \"%1\", row %2, column %3: %4")
                                    .arg(sheet.name()).arg(r).arg(c).arg(lxwError(e)));
                }
            }
        }
    }

    // The file is assembled on disk only here. The call also frees the book even when it fails, so
    // neither book nor the cached formats may be used afterwards.
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR)
        return fail(QStringLiteral("Cannot write the workbook: ") + lxwError(closed));
    QFile file(QFile::decodeName(path));
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("Cannot read the written workbook: ") + file.errorString());
    return file.readAll();
}

} // namespace xlsx
