/*
 * Writes zip files from named parts, and from them a small workbook that holds just the sheets
 * under test. catalogueZip() supplies the workbook and relationship parts and hands everything to
 * zipOfParts(), which builds the archive on disk and returns its bytes.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <minizip/zip.h>

#include <utility>
#include <vector>

// A zip with the given parts, as another spreadsheet program (or a hostile file) might
// write it.
inline QByteArray zipOfParts(const std::vector<std::pair<QByteArray, QByteArray>> &parts)
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("book.xlsx")));
    zipFile zip = zipOpen64(path.constData(), 0);
    for (const auto &[name, data] : parts) {
        // Names go in as given and in the given order, with no check of their form.
        zipOpenNewFileInZip64(zip, name.constData(), nullptr, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 9, 0);
        zipWriteInFileInZip(zip, data.constData(), unsigned(data.size()));
        zipCloseFileInZip(zip);
    }
    // Closing writes the zip's central directory, so the file can be read back only after this.
    zipClose(zip, nullptr);
    QFile f(QFile::decodeName(path));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// A catalogue workbook whose three sheets are given as raw sheet XML.
inline QByteArray catalogueZip(const QByteArray &categories, const QByteArray &items, const QByteArray &units)
{
    // A sheet is found in steps: the name "items" has rId2, whose target worksheets/i.xml is
    // relative to xl/. There is no shared strings part, so the sheets must carry their texts
    // inline.
    return zipOfParts({
        {"xl/workbook.xml", "<workbook><sheets><sheet name=\"categories\" r:id=\"rId1\" xmlns:r=\"urn:r\"/>"
                            "<sheet name=\"items\" r:id=\"rId2\" xmlns:r=\"urn:r\"/>"
                            "<sheet name=\"items_units\" r:id=\"rId3\" xmlns:r=\"urn:r\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels", "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/c.xml\"/>"
                                       "<Relationship Id=\"rId2\" Target=\"worksheets/i.xml\"/>"
                                       "<Relationship Id=\"rId3\" Target=\"worksheets/u.xml\"/></Relationships>"},
        {"xl/worksheets/c.xml", categories},
        {"xl/worksheets/i.xml", items},
        {"xl/worksheets/u.xml", units},
    });
}
