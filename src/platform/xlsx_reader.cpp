// Reading side of platform/spreadsheet.h: the zip through minizip over memory, the
// parts through QXmlStreamReader.
#include "platform/spreadsheet.h"

#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <minizip/unzip.h>

#include <cstring>
#include <stdexcept>

namespace xlsx {
namespace {

// Carries a ReadError from deep inside the parsing up to read(), which catches it. A throw that
// gives just a text is reported as NotWorkbook; limits and far cells pass their own fault.
struct Failure : std::runtime_error {
    explicit Failure(const QString &text, ReadFault fault = ReadFault::NotWorkbook, QString sheet = {},
                     QString cell = {})
        : std::runtime_error(text.toStdString()), error{fault, text, std::move(sheet), std::move(cell)}
    {
    }
    ReadError error;
};

// A megabyte is 1048576 bytes here, shown with one decimal: 1572864 bytes give "1.5".
QString megabytes(qint64 bytes)
{
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1);
}

// minizip reads the archive from a byte array through these callbacks.
struct MemoryStream {
    // Borrowed, not copied: the array must outlive the archive that reads it.
    const QByteArray *bytes;
    qint64 pos = 0;
};

// There is nothing to open. The opaque pointer is already the MemoryStream, and returning it makes
// it the stream argument of the callbacks below.
voidpf ZCALLBACK memOpen(voidpf opaque, const void *, int)
{
    return opaque;
}

uLong ZCALLBACK memRead(voidpf, voidpf stream, void *buf, uLong size)
{
    auto *s = static_cast<MemoryStream *>(stream);
    // A read is cut to what is left: with 10 bytes and pos at 8, a request for 4 copies 2 and
    // answers 2. At the end it answers 0 and copies nothing.
    const qint64 left = s->bytes->size() - s->pos;
    const qint64 n = std::min<qint64>(qint64(size), std::max<qint64>(left, 0));
    if (n > 0)
        std::memcpy(buf, s->bytes->constData() + s->pos, size_t(n));
    s->pos += n;
    return uLong(n);
}

uLong ZCALLBACK memWrite(voidpf, voidpf, const void *, uLong)
{
    return 0;
}

ZPOS64_T ZCALLBACK memTell(voidpf, voidpf stream)
{
    return ZPOS64_T(static_cast<MemoryStream *>(stream)->pos);
}

long ZCALLBACK memSeek(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto *s = static_cast<MemoryStream *>(stream);
    qint64 base = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET: base = 0; break;
    case ZLIB_FILEFUNC_SEEK_CUR: base = s->pos; break;
    case ZLIB_FILEFUNC_SEEK_END: base = s->bytes->size(); break;
    default: return -1;
    }
    const qint64 target = base + qint64(offset);
    // A target equal to the size is allowed, because minizip seeks to the end to learn the
    // archive's length. One outside the array fails and leaves pos where it was.
    if (target < 0 || target > s->bytes->size())
        return -1;
    s->pos = target;
    return 0;
}

// The stream is a member of ZipArchive, so closing releases nothing.
int ZCALLBACK memClose(voidpf, voidpf)
{
    return 0;
}

int ZCALLBACK memError(voidpf, voidpf)
{
    return 0;
}

// Owns the minizip handle, which keeps a pointer to this object's m_stream. That is why copying is
// deleted: a copy would close the same handle a second time and still read through the first
// object. Entries are read one at a time, since the handle has a single current file.
class ZipArchive {
public:
    explicit ZipArchive(const QByteArray &bytes) : m_stream{&bytes}
    {
        zlib_filefunc64_def funcs{};
        funcs.zopen64_file = memOpen;
        funcs.zread_file = memRead;
        funcs.zwrite_file = memWrite;
        funcs.ztell64_file = memTell;
        funcs.zseek64_file = memSeek;
        funcs.zclose_file = memClose;
        funcs.zerror_file = memError;
        funcs.opaque = &m_stream;
        m_zip = unzOpen2_64("memory", &funcs);
    }
    ~ZipArchive()
    {
        if (m_zip)
            unzClose(m_zip);
    }
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    // To be checked before entry() is called, which uses the handle without testing it.
    bool isOpen() const { return m_zip != nullptr; }

    // The entry's bytes; nothing when it is absent. A damaged entry throws, and so does
    // one that unpacks beyond `cap` bytes (its stated size may lie: the bytes are counted).
    std::optional<QByteArray> entry(const QString &name, qint64 cap)
    {
        const QByteArray utf8 = name.toUtf8();
        if (unzLocateFile(m_zip, utf8.constData(), 0) != UNZ_OK)
            return std::nullopt;
        const auto tooLarge = [&] {
            return Failure(QStringLiteral("The part %1 unpacks to more than %2 MB").arg(name, megabytes(cap)),
                           ReadFault::PartTooLarge);
        };
        // An entry that states too large a size is refused before anything is unpacked. If the
        // query fails, the size stays 0 and the count in the loop below decides.
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(m_zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) == UNZ_OK
            && info.uncompressed_size > ZPOS64_T(cap))
            throw tooLarge();
        if (unzOpenCurrentFile(m_zip) != UNZ_OK)
            throw Failure(QStringLiteral("Cannot open the part %1").arg(name));
        QByteArray out;
        // The stated size is followed up to the cap or 64 MB, whichever is less, so a false size
        // cannot force a huge allocation. Longer entries grow as they are appended.
        out.reserve(int(std::min<qint64>(qint64(info.uncompressed_size), std::min<qint64>(cap, 64LL << 20))));
        char buf[65536];
        int n = 0;
        while ((n = unzReadCurrentFile(m_zip, buf, sizeof buf)) > 0) {
            // Tested before appending, so out never passes the cap: with a cap of 100000, a second
            // full buffer would make 131072 bytes and throws instead.
            if (qint64(out.size()) + n > cap) {
                unzCloseCurrentFile(m_zip);
                throw tooLarge();
            }
            out.append(buf, n);
        }
        const int closed = unzCloseCurrentFile(m_zip);   // checks the CRC
        // The loop ends on 0 at the end of the data or on a negative error, while a wrong checksum
        // shows up at closing, so both results count.
        if (n < 0 || closed != UNZ_OK)
            throw Failure(QStringLiteral("The part %1 is damaged").arg(name));
        return out;
    }

private:
    MemoryStream m_stream;
    unzFile m_zip = nullptr;
};

// atEnd() also turns true when the XML is broken, so a reading loop can stop early without a sign.
// This check after the loop tells that from a real end.
void checkXml(const QXmlStreamReader &xml, const QString &part)
{
    if (xml.hasError())
        throw Failure(QStringLiteral("Broken part %1: %2").arg(part, xml.errorString()));
}

// Compares names without their prefix, so "r:id" is found as "id" whatever prefix the file uses.
// Answers a null string when there is none.
QString localAttribute(const QXmlStreamAttributes &attrs, QStringView name)
{
    for (const auto &a : attrs)
        if (a.name() == name)
            return a.value().toString();
    return QString();
}

// Turns a relationship's target into an entry name: "xl" with "worksheets/sheet1.xml" gives
// "xl/worksheets/sheet1.xml", and "xl" with "../data.xml" gives "data.xml". A leading slash starts
// from the archive's root, and a ".." with no folder left to remove is ignored.
QString joinPath(const QString &baseDir, const QString &target)
{
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    QStringList parts = baseDir.isEmpty() ? QStringList() : baseDir.split(QLatin1Char('/'));
    for (const QString &p : target.split(QLatin1Char('/'))) {
        if (p == QLatin1String("..")) {
            if (!parts.isEmpty())
                parts.removeLast();
        } else if (p != QLatin1String(".") && !p.isEmpty()) {
            parts.append(p);
        }
    }
    return parts.join(QLatin1Char('/'));
}

// Relationship id → target path of a .rels part.
QHash<QString, QString> readRelationships(const QByteArray &data, const QString &part, const QString &baseDir)
{
    QHash<QString, QString> out;
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("Relationship")) {
            const auto attrs = xml.attributes();
            out.insert(attrs.value(QLatin1String("Id")).toString(),
                       joinPath(baseDir, attrs.value(QLatin1String("Target")).toString()));
        }
    }
    checkXml(xml, part);
    return out;
}

// Finds the workbook part by the ending of its relationship type, so the address in front of it
// does not matter. Without that part or that relationship, the customary path is answered, and the
// caller finds out whether it exists.
QString officeDocumentPath(ZipArchive &zip, const ReadLimits &limits)
{
    const auto rels = zip.entry(QStringLiteral("_rels/.rels"), limits.maxPartBytes);
    if (rels) {
        QXmlStreamReader xml(*rels);
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("Relationship")
                && xml.attributes().value(QLatin1String("Type")).endsWith(QLatin1String("/officeDocument")))
                return joinPath(QString(), xml.attributes().value(QLatin1String("Target")).toString());
        }
        checkXml(xml, QStringLiteral("_rels/.rels"));
    }
    return QStringLiteral("xl/workbook.xml");
}

// Builds the list that cells of type "s" index into. Each closed item adds one entry, even an
// empty one, because leaving one out would shift the index of those after it. An item split into
// formatted runs has several texts, which are joined: "Ab" and "cd" give "Abcd".
QStringList readSharedStrings(const QByteArray &data, const QString &part, const ReadLimits &limits)
{
    QStringList out;
    QXmlStreamReader xml(data);
    QString current;
    bool inItem = false;
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("si")) {
                inItem = true;
                current.clear();
            } else if (xml.name() == QLatin1String("rPh")) {
                // A phonetic run spells out how the text is read and is not part of the cell's
                // value, so its texts are kept out while this depth is above 0.
                ++phonetic;
            } else if (xml.name() == QLatin1String("t") && inItem && phonetic == 0) {
                current += xml.readElementText();
            }
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("si")) {
                if (out.size() >= limits.maxCells)
                    throw Failure(QStringLiteral("The part %1 holds more than %2 texts").arg(part).arg(limits.maxCells),
                                  ReadFault::TooManyCells);
                out.append(current);
                inItem = false;
            } else if (xml.name() == QLatin1String("rPh")) {
                --phonetic;
            }
        }
    }
    checkXml(xml, part);
    return out;
}

// "AB12" → column 27, row 11 (both from 0). Answers false for a malformed reference.
bool parseReference(QStringView ref, int *row, int *column)
{
    int col = 0;
    int i = 0;
    while (i < ref.size() && ref[i].isLetter()) {
        // isLetter() accepts letters of other scripts too, so the range is tested after it.
        const char16_t ch = ref[i].toUpper().unicode();
        if (ch < u'A' || ch > u'Z')
            return false;
        // Letters count from 1: A is 1, Z is 26, and AB is 1 * 26 + 2 = 28, which becomes 27 when
        // 1 is taken off at the end. The limit is tested after each letter, so a long run of them
        // cannot overflow col.
        col = col * 26 + (ch - u'A' + 1);
        if (col > 16384)
            return false;
        ++i;
    }
    // Both parts are required: "12" has no column and "AB" has no row. The outputs are written
    // after the last check, so a malformed reference leaves them as they were.
    if (i == 0 || i == ref.size())
        return false;
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    if (!ok || r < 1 || r > 1048576)
        return false;
    *row = r - 1;
    *column = col - 1;
    return true;
}

// Up to 18 digits fit a 64-bit integer whatever they are, so such a value stays exact. Longer
// digit runs and forms such as "2.5" or "1e3" become decimals, and what is no number at all is
// kept as text.
Cell numberCell(const QString &raw)
{
    static const QRegularExpression integer(QStringLiteral("^-?\\d{1,18}$"));
    if (integer.match(raw).hasMatch())
        return Cell::integer(raw.toLongLong());
    bool ok = false;
    const double d = raw.toDouble(&ok);
    return ok ? Cell::decimal(d) : Cell::text(raw);
}

// The cells a sheet holds, gaps included, counted across the workbook.
struct CellBudget {
    qint64 left = 0;
};

// Walks the sheet once and keeps its own position, because row numbers and cell references may be
// left out: a row without a number follows the last one, and a cell without a reference follows
// the cell before it. Every cell with a value is charged to the budget before it is placed. The
// budget comes by reference, so what one sheet spends is gone for the next.
void readSheet(const QByteArray &data, const QString &part, const QStringList &shared, Sheet &sheet,
               CellBudget &budget)
{
    QXmlStreamReader xml(data);
    int rowIndex = -1;
    int nextColumn = 0;
    std::vector<int> widths;   // the cells held by each row so far
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("row")) {
            const QString r = xml.attributes().value(QLatin1String("r")).toString();
            if (r.isEmpty()) {
                ++rowIndex;
            } else {
                bool ok = false;
                const int n = r.toInt(&ok);
                if (!ok || n < 1 || n > 1048576)
                    throw Failure(QStringLiteral("Broken part %1: bad row number %2").arg(part, r));
                rowIndex = n - 1;
            }
            nextColumn = 0;
            continue;
        }
        if (xml.name() != QLatin1String("c"))
            continue;

        const auto attrs = xml.attributes();
        // A cell that comes before any row counts as being in row 0. A reference, when there is
        // one, replaces both row and column.
        int row = rowIndex < 0 ? 0 : rowIndex;
        int column = nextColumn;
        const QString ref = attrs.value(QLatin1String("r")).toString();
        if (!ref.isEmpty() && !parseReference(ref, &row, &column))
            throw Failure(QStringLiteral("Broken part %1: bad cell reference %2").arg(part, ref));
        // A reference cannot get this far right, but a column counted on from the previous cell
        // can.
        if (column > 16383)
            throw Failure(QStringLiteral("Broken part %1: a row runs past the last column").arg(part));
        // Moved on before the value is known, so an empty cell still takes up its place for a
        // following one without a reference.
        nextColumn = column + 1;
        const QString type = attrs.value(QLatin1String("t")).toString();

        // The value: <v> for most kinds, <is><t> for inline strings.
        QString value;
        bool hasValue = false;
        // Runs to the end of this cell. Other children, such as a formula, are passed over, so a
        // formula cell yields its stored result.
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isEndElement() && xml.name() == QLatin1String("c"))
                break;
            if (xml.isStartElement()) {
                if (xml.name() == QLatin1String("v")) {
                    value = xml.readElementText();
                    hasValue = true;
                } else if (xml.name() == QLatin1String("t") && type == QLatin1String("inlineStr")) {
                    // Added rather than assigned, since an inline string may be split into several
                    // runs.
                    value += xml.readElementText();
                    hasValue = true;
                }
            }
        }
        // A cell without a value (formatting only) holds nothing and widens nothing.
        if (!hasValue)
            continue;

        // What placing the cell costs: the rows down to it and the gap before it in its row.
        const qint64 newRows = std::max<qint64>(0, qint64(row) + 1 - qint64(widths.size()));
        // With 2 rows held, a first cell at E5 adds 3 rows and 5 cells and costs 8. G5 after it
        // costs 2, for F and G, and B5 then costs nothing because the row already reaches past it.
        const qint64 width = size_t(row) < widths.size() ? widths[size_t(row)] : 0;
        const qint64 cost = newRows + std::max<qint64>(0, qint64(column) + 1 - width);
        if (cost > budget.left) {
            const QString at = ref.isEmpty() ? QStringLiteral("R%1C%2").arg(row + 1).arg(column + 1) : ref;
            // A single step of more than 1024 is blamed on the cell, which is named by its
            // reference or by its position, as in R5C7. A smaller one means that the budget was
            // used up bit by bit.
            if (cost > 1024)
                throw Failure(QStringLiteral("The sheet \"%1\" has a cell (%2) far past its data").arg(sheet.name(), at),
                              ReadFault::FarCell, sheet.name(), at);
            throw Failure(QStringLiteral("The sheet \"%1\" holds too many cells to read").arg(sheet.name()),
                          ReadFault::TooManyCells, sheet.name());
        }
        budget.left -= cost;
        // Grown once the cost is accepted, so a refused far row takes no memory.
        if (newRows > 0)
            widths.resize(size_t(row) + 1, 0);
        widths[size_t(row)] = std::max(widths[size_t(row)], column + 1);

        Cell cell;
        if (type == QLatin1String("s")) {
            bool ok = false;
            const int index = value.toInt(&ok);
            // Without a shared strings part the list is empty, and any index ends here.
            if (!ok || index < 0 || index >= shared.size())
                throw Failure(QStringLiteral("Broken part %1: unknown shared string %2").arg(part, value));
            cell = Cell::text(shared.at(index));
        } else if (type == QLatin1String("b")) {
            cell = Cell::boolean(value.trimmed() == QLatin1String("1"));
        } else if (type == QLatin1String("str") || type == QLatin1String("inlineStr") || type == QLatin1String("e")
                   || type == QLatin1String("d")) {
            // Formula texts, inline strings, error codes and dates written as text are kept as
            // they stand, spaces included.
            cell = Cell::text(value);
        } else {
            // Also the way for a cell that states no type, which is how plain numbers usually
            // come.
            cell = numberCell(value.trimmed());
        }
        sheet.setCell(row, column, cell);
    }
    checkXml(xml, part);
}

// Follows the parts in the order they depend on each other: the package names the workbook, the
// workbook's relationships turn ids into paths, and the shared strings are loaded before the
// sheets whose cells point into them. A missing workbook, relationships or sheet part throws,
// while a missing shared strings part leaves the list empty.
Workbook readWorkbook(const QByteArray &bytes, const ReadLimits &limits)
{
    ZipArchive zip(bytes);
    if (!zip.isOpen())
        throw Failure(QStringLiteral("The file is not an XLSX workbook"));

    const qint64 cap = limits.maxPartBytes;
    const QString bookPath = officeDocumentPath(zip, limits);
    const auto book = zip.entry(bookPath, cap);
    if (!book)
        throw Failure(QStringLiteral("The file is not an XLSX workbook (no %1)").arg(bookPath));
    const int slash = bookPath.lastIndexOf(QLatin1Char('/'));
    const QString baseDir = slash < 0 ? QString() : bookPath.left(slash);
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". For a workbook at the root slash is
    // -1, so mid(0) takes the whole name.
    const QString relsPath = (baseDir.isEmpty() ? QString() : baseDir + QLatin1Char('/'))
                             + QStringLiteral("_rels/") + bookPath.mid(slash + 1) + QStringLiteral(".rels");
    const auto relsData = zip.entry(relsPath, cap);
    if (!relsData)
        throw Failure(QStringLiteral("The file is not an XLSX workbook (no %1)").arg(relsPath));
    const QHash<QString, QString> rels = readRelationships(*relsData, relsPath, baseDir);

    CellBudget budget{limits.maxCells};
    QStringList shared;
    {
        // The map built above holds ids and targets but no types, so the same part is read again
        // to find the shared strings by type.
        QXmlStreamReader probe(*relsData);
        QString sharedPath;
        while (!probe.atEnd()) {
            probe.readNext();
            if (probe.isStartElement() && probe.name() == QLatin1String("Relationship")
                && probe.attributes().value(QLatin1String("Type")).endsWith(QLatin1String("/sharedStrings")))
                sharedPath = joinPath(baseDir, probe.attributes().value(QLatin1String("Target")).toString());
        }
        if (!sharedPath.isEmpty()) {
            if (const auto data = zip.entry(sharedPath, cap))
                shared = readSharedStrings(*data, sharedPath, limits);
        }
    }

    Workbook workbook;
    QXmlStreamReader xml(*book);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("sheet"))
            continue;
        const auto attrs = xml.attributes();
        const QString name = attrs.value(QLatin1String("name")).toString();
        // The sheet's own "sheetId" is a different name, so it is not mistaken for the
        // relationship id.
        const QString id = localAttribute(attrs, u"id");
        const QString path = rels.value(id);
        if (path.isEmpty())
            throw Failure(QStringLiteral("The sheet \"%1\" has no part").arg(name));
        const auto data = zip.entry(path, cap);
        if (!data)
            throw Failure(QStringLiteral("The sheet \"%1\" is missing (%2)").arg(name, path));
        Sheet &sheet = workbook.addSheet(name);
        readSheet(*data, path, shared, sheet, budget);
    }
    checkXml(xml, bookPath);
    return workbook;
}

} // namespace

// Turns the exceptions of the reading code into an empty result. error and details may each be
// null; they are filled on failure and left untouched on success. Exceptions other than the two
// kinds caught here go on to the caller.
std::optional<Workbook> read(const QByteArray &bytes, QString *error, const ReadLimits &limits, ReadError *details)
{
    try {
        return readWorkbook(bytes, limits);
    } catch (const Failure &e) {
        if (error)
            *error = e.error.message;
        if (details)
            *details = e.error;
        return std::nullopt;
    } catch (const std::bad_alloc &) {
        const QString text = QStringLiteral("The workbook is too large to read");
        if (error)
            *error = text;
        // Running out of memory is reported with the same fault as a spent cell budget, without a
        // sheet or cell.
        if (details)
            *details = ReadError{ReadFault::TooManyCells, text, {}, {}};
        return std::nullopt;
    }
}

} // namespace xlsx
