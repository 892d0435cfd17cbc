#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

// The command-line tools that read documents back: zbarimg for symbols, poppler for PDF.
namespace doctools {

// The symbols zbarimg finds in the picture, one text per symbol ("" when none).
QStringList decodeSymbols(const QImage &image);

// pdftotext of the PDF bytes (one page when `page` > 0), NFKC-normalised so that Arabic
// presentation forms compare equal to plain letters, without direction marks.
QString pdfText(const QByteArray &pdf, int page = 0, bool layout = false);

// Page sizes in points from pdfinfo, one per page.
QList<QSizeF> pdfPageSizes(const QByteArray &pdf);

// Renders one page with pdftoppm at the resolution given (dots per inch).
QImage pdfPageImage(const QByteArray &pdf, int page, int dpi = 150);

// Keeps the PDF as <name>.pdf, with `withPicture` also its first page as <name>.png, in the
// folder MORVITH_KEEP_PDF names, for a person to look at; nothing when it is unset.
void keepPdf(const QByteArray &pdf, const QString &name, bool withPicture = false);

} // namespace doctools
