#pragma once

#include "platform/pdf_document.h"

#include <QByteArray>
#include <QFuture>
#include <QString>

class QPagedPaintDevice;

// Lays a document out and writes it. Safe on any thread (the document's own functions,
// headers, footers and canvases, run on the rendering thread).
namespace pdf {

struct Rendered {
    QByteArray bytes;   // the PDF file
    int pageCount = 0;
    QString error;      // why the document could not be built; empty on success
    bool ok() const { return error.isEmpty(); }
};

Rendered render(const Document &document);

// Renders on the worker pool.
QFuture<Rendered> renderAsync(Document document);

// Renders and writes the file; answers the error, empty on success.
QString save(const Document &document, const QString &path);

// Paints the pages onto another paged device (a printer), each page with its own
// size. Answers the error, empty on success.
QString renderTo(const Document &document, QPagedPaintDevice &device, int *pageCount = nullptr);

} // namespace pdf
