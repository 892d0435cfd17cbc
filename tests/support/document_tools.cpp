/*
 * Reads documents back by running command-line tools on files in a temporary folder and turning
 * their output into Qt values. Each reader makes its own QTemporaryDir, which is deleted when the
 * function returns, so whatever is needed from it must be loaded by then. The tools have to be
 * found on the PATH.
 */
#include "support/document_tools.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QTemporaryDir>

namespace doctools {
namespace {

QByteArray run(const QString &program, const QStringList &args, int *exitCode = nullptr)
{
    QProcess p;
    p.start(program, args);
    // Blocks the calling thread for at most 60 seconds. A program that could not start leaves the
    // output empty, which the readers below turn into an empty result.
    p.waitForFinished(60000);
    if (exitCode)
        *exitCode = p.exitCode();
    return p.readAllStandardOutput();
}

QString writeTemp(QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

} // namespace

QStringList decodeSymbols(const QImage &image)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("symbol.png"));
    image.save(path);
    const QString out = QString::fromUtf8(run(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), path}));
    QStringList lines = out.split(QLatin1Char('\n'));
    // The output ends in a newline, so "A\nB\n" splits into A, B and an empty text, which is
    // dropped here. No output at all splits into one empty text and ends as an empty list.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString pdfText(const QByteArray &pdf, int page, bool layout)
{
    QTemporaryDir dir;
    const QString path = writeTemp(dir, QStringLiteral("doc.pdf"), pdf);
    QStringList args;
    // Page 3 becomes "-f 3 -l 3"; with 0 no range is passed and the whole document is read.
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    if (layout)
        args << QStringLiteral("-layout");
    // The last "-" sends the text to standard output, where run() collects it.
    args << QStringLiteral("-enc") << QStringLiteral("UTF-8") << path << QStringLiteral("-");
    QString text = QString::fromUtf8(run(QStringLiteral("pdftotext"), args)).normalized(QString::NormalizationForm_KC);
    // pdftotext wraps right-to-left runs in direction marks.
    static const QRegularExpression marks(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
    return text.remove(marks);
}

QList<QSizeF> pdfPageSizes(const QByteArray &pdf)
{
    QTemporaryDir dir;
    const QString path = writeTemp(dir, QStringLiteral("doc.pdf"), pdf);
    // With a page range pdfinfo prints a numbered size line for each page, the form the pattern
    // below needs; without one it prints a single "Page size" line. Pages past 9999 are not
    // listed.
    const QString out = QString::fromUtf8(run(QStringLiteral("pdfinfo"),
        {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("9999"), path}));
    QList<QSizeF> sizes;
    static const QRegularExpression re(QStringLiteral("Page\\s+\\d+ size:\\s+([0-9.]+) x ([0-9.]+) pts"));
    auto it = re.globalMatch(out);
    while (it.hasNext()) {
        const auto m = it.next();
        // "Page    1 size: 595.28 x 841.89 pts" becomes QSizeF(595.28, 841.89).
        sizes.append(QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()));
    }
    return sizes;
}

QImage pdfPageImage(const QByteArray &pdf, int page, int dpi)
{
    QTemporaryDir dir;
    const QString path = writeTemp(dir, QStringLiteral("doc.pdf"), pdf);
    const QString prefix = dir.filePath(QStringLiteral("page"));
    // With -singlefile the picture is named exactly prefix.png; otherwise pdftoppm adds the page
    // number to the name and the load below would not find it.
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                     QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                     QString::number(page), QStringLiteral("-singlefile"), path, prefix});
    // The pixels are read here, before the folder goes; if no picture was written the image is
    // null.
    return QImage(prefix + QStringLiteral(".png"));
}

void keepPdf(const QByteArray &pdf, const QString &name, bool withPicture)
{
    const QString dir = qEnvironmentVariable("MORVITH_KEEP_PDF");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    QFile f(dir + QLatin1Char('/') + name + QStringLiteral(".pdf"));
    if (f.open(QIODevice::WriteOnly))
        f.write(pdf);
    if (withPicture)
        pdfPageImage(pdf, 1, 150).save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace doctools
