/*
 * Holds the process-wide print service pointer, saves shared PDFs to the documents folder and
 * implements a service that records jobs instead of printing them. The recording methods throw
 * when failWith is set, before a job is added, so a failed call leaves no trace in jobs.
 */
#include "platform/print_service.h"

#include "platform/paths.h"

#include <QDir>
#include <QSaveFile>

namespace {
PrintService *g_service = nullptr;
}

PrintService *PrintService::current()
{
    return g_service;
}

void PrintService::install(PrintService *service)
{
    g_service = service;
}

// Makes a single file name out of any text, so it cannot lead into another folder: "../a/b"
// becomes ".._a_b", loses its leading dots and ends as "_a_b.pdf".
QString safePdfFileName(const QString &fileName)
{
    QString name;
    for (const QChar ch : fileName) {
        if (ch == QLatin1Char('/') || ch == QLatin1Char('\\') || ch.category() == QChar::Other_Control)
            name += QLatin1Char('_');
        else
            name += ch;
    }
    name = name.trimmed();
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    // Tested after trimming and dot removal, since a name such as "..." is empty only by then.
    if (name.isEmpty())
        name = QStringLiteral("document.pdf");
    if (!name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        name += QStringLiteral(".pdf");
    return name;
}

QString saveAndOpenPdf(const QByteArray &pdf, const QString &fileName)
{
    const QString dir = paths::documents();
    if (!QDir().mkpath(dir))
        throw PrintError(QStringLiteral("Cannot create the folder %1").arg(dir));
    const QString path = QDir(dir).filePath(safePdfFileName(fileName));
    // QSaveFile replaces the target only on commit, so a failed write keeps an earlier file of the
    // same name.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size() || !file.commit())
        throw PrintError(QStringLiteral("Cannot save %1: %2").arg(path, file.errorString()));
    // Opened only after the commit, when the complete file is in place.
    paths::openWithDesktop(path);
    return path;
}

void RecordingPrintService::printDirect(const QString &printerName, const pdf::Document &document,
                                        const QString &jobName)
{
    if (!failWith.isEmpty())
        throw PrintError(failWith);
    Job job{Job::Direct};
    job.printer = printerName;
    job.jobName = jobName;
    job.document = document;
    jobs.push_back(job);
}

bool RecordingPrintService::printWithDialog(const pdf::Document &document, const pdf::PageFormat &format,
                                            const QString &jobName)
{
    if (!failWith.isEmpty())
        throw PrintError(failWith);
    Job job{Job::Dialog};
    job.jobName = jobName;
    job.format = format;
    job.document = document;
    // A dismissed dialog is recorded too, with no printer, and leaves the last chosen printer as
    // it was.
    job.printer = dialogAccepts ? dialogChooses : QString();
    jobs.push_back(job);
    if (dialogAccepts)
        m_lastDialogPrinter = dialogChooses;
    return dialogAccepts;
}

QString RecordingPrintService::sharePdf(const QByteArray &pdf, const QString &fileName)
{
    if (!failWith.isEmpty())
        throw PrintError(failWith);
    Job job{Job::Share};
    job.pdf = pdf;
    job.fileName = fileName;
    jobs.push_back(job);
    // Answers just the cleaned name; no file is written.
    return safePdfFileName(fileName);
}

int RecordingPrintService::count(Job::Kind kind) const
{
    return int(std::count_if(jobs.begin(), jobs.end(), [kind](const Job &j) { return j.kind == kind; }));
}
