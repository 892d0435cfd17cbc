/*
 * Exercises the xlsx reader and writer from both ends: workbooks built through the API are written
 * to bytes and read back, and packages assembled by hand show what read accepts and refuses. Bytes
 * travel in memory, with a temporary file just where minizip needs a path. The hand-made packages
 * grow in layers: rowsOfCells makes sheet XML, oneSheetBook wraps it in a minimal set of parts and
 * zipOf packs them. The tables of bad input check the error text as well as the failed result, and
 * the one with limits also compares the fault code.
 */
#include "platform/spreadsheet.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <minizip/unzip.h>
#include <minizip/zip.h>

namespace {

using xlsx::Cell;
using xlsx::CellStyle;

// A zip with the given parts, as another spreadsheet program might write it.
QByteArray zipOf(const std::vector<std::pair<const char *, QByteArray>> &parts)
{
    // minizip opens archives by path, hence a real file. The directory is deleted when the
    // function returns; f is declared later, so it is destroyed and closed first, and the caller
    // gets the bytes themselves.
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("book.xlsx")));
    zipFile zip = zipOpen64(path.constData(), 0);
    for (const auto &[name, data] : parts) {
        // Parts are deflated at level 6, so a long run of one byte packs to very little. The check
        // on packed size in the limits test depends on that.
        zipOpenNewFileInZip64(zip, name, nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6, 0);
        zipWriteInFileInZip(zip, data.constData(), unsigned(data.size()));
        zipCloseFileInZip(zip);
    }
    // zipClose writes the central directory at the end of the file, so it has to come before the
    // file is read back.
    zipClose(zip, nullptr);
    QFile f(QFile::decodeName(path));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

TEST(Spreadsheet, WrittenWorkbookReadsBack)
{
    const CellStyle header{true, QColor("#FFFFFF"), QColor("#4F46E5")};
    xlsx::Workbook book;
    // Each sheet reference is used up before the next addSheet, so the test does not depend on a
    // reference staying valid while the book grows.
    xlsx::Sheet &categories = book.addSheet(QStringLiteral("categories"));
    categories.appendRow({Cell::text(QStringLiteral("name_ar"), header), Cell::text(QStringLiteral("name_en"), header)});
    categories.appendRow({Cell::text(QStringLiteral("مشروبات")), Cell::text(QStringLiteral("Drinks"))});
    xlsx::Sheet &units = book.addSheet(QStringLiteral("وحدات الأصناف"));
    units.appendRow({Cell::text(QStringLiteral("unit_price"), header), Cell::text(QStringLiteral("quantity"), header)});
    units.appendRow({Cell::decimal(12.5), Cell::integer(7)});
    units.appendRow({Cell::decimal(0), Cell::integer(-3)});
    units.setCell(4, 2, Cell::text(QStringLiteral("  spaced  ")));   // leaves row 3 blank
    book.addSheet(QStringLiteral("empty"));

    QString error;
    const auto bytes = xlsx::write(book, &error);
    // An ASSERT, as the lines below dereference the result; error is streamed to show why the
    // write failed.
    ASSERT_TRUE(bytes) << error;
    EXPECT_TRUE(bytes->startsWith("PK"));

    const auto read = xlsx::read(*bytes, &error);
    ASSERT_TRUE(read) << error;
    ASSERT_EQ(read->sheets().size(), 3u);
    EXPECT_EQ(read->sheets()[0].name(), QStringLiteral("categories"));
    EXPECT_EQ(read->sheets()[1].name(), QStringLiteral("وحدات الأصناف"));
    EXPECT_EQ(read->sheets()[2].rowCount(), 0);

    const xlsx::Sheet *c = read->sheet(QStringLiteral("categories"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->cell(0, 0).toText(), QStringLiteral("name_ar"));
    EXPECT_EQ(c->cell(1, 0).toText(), QStringLiteral("مشروبات"));
    EXPECT_EQ(c->cell(1, 1).kind(), Cell::Kind::Text);

    const xlsx::Sheet *u = read->sheet(QStringLiteral("وحدات الأصناف"));
    ASSERT_TRUE(u);
    // Indices count from 0: the three appended rows are 0 to 2, and setCell(4, 2) lands in the
    // fifth row and third column. That gives 5 rows, and the column count is that of the widest
    // row, 3.
    EXPECT_EQ(u->rowCount(), 5);
    EXPECT_EQ(u->columnCount(), 3);
    std::vector<size_t> widths;
    for (const auto &row : u->rows())
        widths.push_back(row.size());
    EXPECT_EQ(widths, (std::vector<size_t>{2, 2, 2, 0, 3}));   // each row as wide as its own cells
    EXPECT_EQ(u->cell(1, 0).kind(), Cell::Kind::Decimal);
    EXPECT_EQ(u->cell(1, 0).toText(), QStringLiteral("12.5"));
    EXPECT_EQ(u->cell(1, 1).kind(), Cell::Kind::Integer);
    EXPECT_EQ(u->cell(1, 1).toText(), QStringLiteral("7"));
    // Just the text of the decimal 0 is checked, not its kind as with 12.5: a zero has no fraction
    // to tell a decimal from an integer.
    EXPECT_EQ(u->cell(2, 0).toText(), QStringLiteral("0"));
    EXPECT_EQ(u->cell(2, 1).integerValue(), -3);
    EXPECT_TRUE(u->cell(3, 0).isEmpty());
    // Blanks at both ends must survive the trip through XML; trimming on either side would lose
    // them.
    EXPECT_EQ(u->cell(4, 2).toText(), QStringLiteral("  spaced  "));
    // Rows end at 4 and columns at 2, so (9, 9) lies outside the sheet: reading there gives an
    // empty cell, not a failure.
    EXPECT_TRUE(u->cell(9, 9).isEmpty());
}

TEST(Spreadsheet, StylesAndColoursAreWritten)
{
    xlsx::Workbook book;
    book.addSheet(QStringLiteral("items")).appendRow(
        {Cell::text(QStringLiteral("name_ar"), CellStyle{true, QColor("#FFFFFF"), QColor("#10B981")})});
    const auto bytes = xlsx::write(book);
    ASSERT_TRUE(bytes);
    // The style part holds the bold font, the white font colour and the solid fill.
    QTemporaryDir dir;
    QFile f(dir.filePath(QStringLiteral("b.xlsx")));
    f.open(QIODevice::WriteOnly);
    f.write(*bytes);
    // Closing flushes the bytes to disk before minizip opens the same path with a handle of its
    // own.
    f.close();
    unzFile zip = unzOpen64(QFile::encodeName(f.fileName()).constData());
    ASSERT_TRUE(zip);
    ASSERT_EQ(unzLocateFile(zip, "xl/styles.xml", 0), UNZ_OK);
    unzOpenCurrentFile(zip);
    // Room for 65,536 bytes, filled by one read. The resize then cuts the array to the count the
    // read returns, so the searches below see the part without the zero padding.
    QByteArray styles(1 << 16, '\0');
    styles.resize(unzReadCurrentFile(zip, styles.data(), styles.size()));
    unzCloseCurrentFile(zip);
    unzClose(zip);
    EXPECT_TRUE(styles.contains("<b/>"));
    // Colours are written with the alpha byte in front: #10B981 becomes FF10B981, and opaque white
    // becomes eight Fs.
    EXPECT_TRUE(styles.contains("FFFFFFFF"));
    EXPECT_TRUE(styles.contains("FF10B981"));
    EXPECT_TRUE(styles.contains("patternType=\"solid\""));
}

TEST(Spreadsheet, BadSheetNamesAreRefused)
{
    // Each name breaks one rule: a slash, square brackets, and 32 characters where Excel allows a
    // sheet name 31. A new book and error for each name keep the refusals apart.
    for (const QString &name : {QStringLiteral("a/b"), QStringLiteral("x[1]"), QString(32, QLatin1Char('s'))}) {
        xlsx::Workbook book;
        book.addSheet(name);
        QString error;
        EXPECT_FALSE(xlsx::write(book, &error)) << name;
        EXPECT_FALSE(error.isEmpty()) << name;
    }
    xlsx::Workbook twice;
    twice.addSheet(QStringLiteral("items"));
    twice.addSheet(QStringLiteral("items"));
    // A repeated sheet name is refused, and so is a book without sheets. The error pointer may be
    // left out.
    EXPECT_FALSE(xlsx::write(twice));
    EXPECT_FALSE(xlsx::write(xlsx::Workbook()));
}

TEST(Spreadsheet, CorruptOrForeignFilesAreRefused)
{
    xlsx::Workbook book;
    book.addSheet(QStringLiteral("items")).appendRow({Cell::text(QStringLiteral("x"))});
    const QByteArray good = *xlsx::write(book);

    QByteArray flipped = good;
    // Damage the compressed data of the sheet, just after its local header's name.
    const int sheetData = int(good.indexOf("xl/worksheets/sheet1.xml")) + 24;
    // indexOf gives -1 when the name is absent, which makes sheetData 23. A real match lies past
    // offset 0, as header bytes precede the name, so it gives more than 24, the length of the
    // name.
    ASSERT_GT(sheetData, 24);
    // Changes 20 bytes, starting 4 past the name. XOR with a nonzero value alters each of them,
    // while the file keeps its length, unlike in the truncated case.
    for (int i = sheetData + 4; i < sheetData + 24; ++i)
        flipped[i] = char(flipped[i] ^ 0x5A);

    // The inputs get further into the reader one after another: no zip at all, a zip cut in half
    // and so without the directory at its end, a sound zip without a workbook part, and last a
    // package whose workbook and relationship both resolve, which leaves the unclosed sheet XML as
    // the reason to fail.
    const struct {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"text", QByteArray("name_ar,name_en\nشاي,Tea\n")},
        {"old xls header", QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(512, '\0')},
        {"truncated", good.left(good.size() / 2)},
        {"damaged", flipped},
        {"zip without workbook", zipOf({{"hello.txt", "hello"}})},
        {"broken sheet xml", zipOf({{"xl/workbook.xml", "<workbook><sheets><sheet name=\"s\" r:id=\"rId1\" "
                                                        "xmlns:r=\"urn:r\"/></sheets></workbook>"},
                                    {"xl/_rels/workbook.xml.rels",
                                     "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/s.xml\"/></Relationships>"},
                                    {"xl/worksheets/s.xml", "<worksheet><sheetData><row><c>"}})},
    };
    for (const auto &c : cases) {
        QString error;
        EXPECT_FALSE(xlsx::read(c.bytes, &error)) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
    }
}

TEST(Spreadsheet, ReadsWhatOtherProgramsWrite)
{
    // Inline strings, rich-text shared strings, absolute targets, cells and rows without
    // references, booleans and formula strings.
    const QByteArray workbook =
        "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
        "<sheet name=\"الفئات\" sheetId=\"1\" r:id=\"rId7\"/></sheets></workbook>";
    // The sheet is reached through r:id: rId7 picks the relationship with that Id. Its target
    // starts with a slash and counts from the package root, while sharedStrings.xml is relative to
    // the xl folder.
    const QByteArray rels =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId7\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
        "Target=\"/xl/worksheets/data.xml\"/>"
        "<Relationship Id=\"rId8\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
        "Target=\"sharedStrings.xml\"/></Relationships>";
    // Entry 1 consists of two runs, ع and صير, which join to عصير. The rPh element is a phonetic
    // guide whose text must not be added.
    const QByteArray shared =
        "<sst><si><t>plain</t></si><si><r><t>ع</t></r><r><rPr><b/></rPr><t>صير</t></r>"
        "<rPh><t>ignored</t></rPh></si></sst>";
    // A cell without a reference follows the one before it. The first row fills A to C; row 3
    // starts at B3, its next cell falls on C3, and E3 and F3 are named. D3 and the whole of row 2
    // stay empty.
    const QByteArray sheet =
        "<worksheet><sheetData>"
        "<row><c t=\"s\"><v>1</v></c><c t=\"inlineStr\"><is><t>inline</t></is></c><c><v>5</v></c></row>"
        "<row r=\"3\"><c r=\"B3\" t=\"b\"><v>1</v></c><c t=\"str\"><f>A1</f><v>formula</v></c>"
        "<c r=\"E3\" t=\"s\"><v>0</v></c><c r=\"F3\"><v>1.5E+2</v></c></row>"
        "</sheetData></worksheet>";
    const QByteArray file = zipOf({{"xl/workbook.xml", workbook},
                                   {"xl/_rels/workbook.xml.rels", rels},
                                   {"xl/sharedStrings.xml", shared},
                                   {"xl/worksheets/data.xml", sheet}});
    QString error;
    const auto book = xlsx::read(file, &error);
    ASSERT_TRUE(book) << error;
    const xlsx::Sheet *s = book->sheet(QStringLiteral("الفئات"));
    ASSERT_TRUE(s);
    // The last row is 3 and the last column F, which gives 3 and 6 although row 2 is missing from
    // the XML.
    EXPECT_EQ(s->rowCount(), 3);
    EXPECT_EQ(s->columnCount(), 6);
    EXPECT_EQ(s->cell(0, 0).toText(), QStringLiteral("عصير"));
    EXPECT_EQ(s->cell(0, 1).toText(), QStringLiteral("inline"));
    EXPECT_EQ(s->cell(0, 2).toText(), QStringLiteral("5"));
    EXPECT_TRUE(s->cell(1, 0).isEmpty());
    // A boolean 1 is read as the text "true".
    EXPECT_EQ(s->cell(2, 1).toText(), QStringLiteral("true"));
    EXPECT_EQ(s->cell(2, 2).toText(), QStringLiteral("formula"));
    EXPECT_EQ(s->cell(2, 4).toText(), QStringLiteral("plain"));
    // 1.5E+2 stays a Decimal although its value is whole, and its text is written out without the
    // exponent.
    EXPECT_EQ(s->cell(2, 5).kind(), Cell::Kind::Decimal);
    EXPECT_EQ(s->cell(2, 5).toText(), QStringLiteral("150"));
}

// A workbook of one sheet "s" with the given sheet XML (and shared strings, when given).
QByteArray oneSheetBook(const QByteArray &sheetXml, const QByteArray &sharedXml = {})
{
    QByteArray rels = "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/s.xml\"/>";
    // The shared strings relationship and part are added under the same condition, so a package
    // has both or neither.
    if (!sharedXml.isEmpty())
        rels += "<Relationship Id=\"rId2\" Type=\"http://x/relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>";
    rels += "</Relationships>";
    std::vector<std::pair<const char *, QByteArray>> parts{
        {"xl/workbook.xml", "<workbook><sheets><sheet name=\"s\" r:id=\"rId1\" xmlns:r=\"urn:r\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels", rels},
        {"xl/worksheets/s.xml", sheetXml}};
    if (!sharedXml.isEmpty())
        parts.push_back({"xl/sharedStrings.xml", sharedXml});
    return zipOf(parts);
}

// Neither rows nor cells carry references, so the reader has to count positions itself. A cell
// takes 15 bytes and a row of ten takes 161.
QByteArray rowsOfCells(int rows, int columns)
{
    QByteArray xml = "<worksheet><sheetData>";
    for (int r = 0; r < rows; ++r) {
        xml += "<row>";
        for (int c = 0; c < columns; ++c)
            xml += "<c><v>1</v></c>";
        xml += "</row>";
    }
    return xml + "</sheetData></worksheet>";
}

TEST(Spreadsheet, HostileWorkbooksAreRefusedWithinTheirLimits)
{
    // The first number caps the unpacked bytes of a part at 262,144; the second caps cells, and
    // likewise shared strings, at 10,000.
    const xlsx::ReadLimits small{256 * 1024, 10'000};
    // Row 1 is left open, so a case can add cells to it or close it and start another row.
    const QByteArray header = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>name</t></is></c>";
    // The count cases stay below the size cap, so the count has to trip: 10,001 empty strings take
    // some 50,000 bytes, and 1,001 rows of 10 make 10,010 cells in about 161,000. XFD1048576 is
    // the last cell of the xlsx grid; row 2,000,000,000 is outside the grid though it still fits a
    // signed 32-bit integer. The words field is a piece of the error text that must appear.
    const struct {
        const char *name;
        QByteArray bytes;
        xlsx::ReadFault fault;
        const char *words;
    } cases[] = {
        {"a cell in the last column of the last row", oneSheetBook(header + "</row><row r=\"1048576\">"
                                                                            "<c r=\"XFD1048576\"><v>1</v></c></row></sheetData></worksheet>"),
         xlsx::ReadFault::FarCell, "XFD1048576"},
        {"a cell far along the first row", oneSheetBook(header + "<c r=\"XFD1\"><v>1</v></c></row></sheetData></worksheet>"),
         xlsx::ReadFault::FarCell, "far past its data"},
        {"a row numbered two thousand million",
         oneSheetBook("<worksheet><sheetData><row r=\"2000000000\"><c><v>1</v></c></row></sheetData></worksheet>"),
         xlsx::ReadFault::NotWorkbook, "bad row number"},
        {"a sheet that unpacks beyond the cap",
         oneSheetBook("<worksheet><sheetData>" + QByteArray(400 * 1024, ' ') + "</sheetData></worksheet>"),
         xlsx::ReadFault::PartTooLarge, "s.xml unpacks to more than"},
        {"shared strings that unpack beyond the cap",
         oneSheetBook(rowsOfCells(1, 1), "<sst>" + QByteArray(400 * 1024, ' ') + "</sst>"),
         xlsx::ReadFault::PartTooLarge, "sharedStrings.xml"},
        {"more shared strings than cells allowed",
         oneSheetBook(rowsOfCells(1, 1), "<sst>" + QByteArray("<si/>").repeated(10'001) + "</sst>"),
         xlsx::ReadFault::TooManyCells, "texts"},
        {"more cells than allowed", oneSheetBook(rowsOfCells(1001, 10)), xlsx::ReadFault::TooManyCells, "too many cells"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Packed, each case is under 4 KiB: the file size gives no hint, so the limits must apply
        // to what comes out of the zip.
        EXPECT_LT(c.bytes.size(), 4096);
        QString error;
        xlsx::ReadError details;
        EXPECT_FALSE(xlsx::read(c.bytes, &error, small, &details));
        EXPECT_EQ(details.fault, c.fault);
        EXPECT_TRUE(error.contains(QString::fromLatin1(c.words))) << error.toStdString();
    }

    // Within the limits: stray formatting far out holds nothing, and rows keep their own width.
    QString error;
    const auto book = xlsx::read(oneSheetBook(header + "<c r=\"C1\"><v>2</v></c></row><row r=\"2\"><c r=\"A2\"><v>3</v></c>"
                                                       "<c r=\"XFD1048576\" s=\"1\"/></row></sheetData></worksheet>"),
                                 &error, small);
    ASSERT_TRUE(book) << error.toStdString();
    const xlsx::Sheet &s = book->sheets()[0];
    // The far cell has a style but no value and adds neither row nor column. Row 1 reaches C1 and
    // is 3 wide with B1 empty; row 2 ends at A2 and is 1 wide.
    EXPECT_EQ(s.rowCount(), 2);
    EXPECT_EQ(s.rows()[0].size(), 3u);
    EXPECT_EQ(s.rows()[1].size(), 1u);
    // 9,000 cells in about 145,000 bytes stay under both limits.
    EXPECT_TRUE(xlsx::read(oneSheetBook(rowsOfCells(900, 10)), &error, small)) << error.toStdString();
}

} // namespace
