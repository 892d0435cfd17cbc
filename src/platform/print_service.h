#pragma once

#include "platform/pdf_document.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <stdexcept>
#include <vector>

// A printing failure; what() is the UTF-8 text shown to the user.
struct PrintError : std::runtime_error {
    explicit PrintError(const QString &text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromUtf8(what()); }
};

struct PrinterInfo {
    QString name;
    bool isDefault = false;
};

// The system's printers and the ways a document leaves the application. The window
// installs the real one (CUPS through Qt PrintSupport); tests install the recording fake.
class PrintService {
public:
    virtual ~PrintService() = default;

    virtual QList<PrinterInfo> printers() = 0;

    // Prints the document on the named printer without asking; each page keeps its own
    // size. Throws PrintError when the printer is unknown or the document fails.
    virtual void printDirect(const QString &printerName, const pdf::Document &document,
                             const QString &jobName = QStringLiteral("Document")) = 0;

    // Opens the system print dialog with the page format offered, and prints the document
    // on the printer chosen. Answers false when the user cancels. Throws PrintError when
    // the document fails.
    virtual bool printWithDialog(const pdf::Document &document, const pdf::PageFormat &format,
                                 const QString &jobName = QStringLiteral("Document")) = 0;

    // Hands a PDF file to the user: saved under the file name and opened with the
    // desktop's viewer. Answers the saved path; throws PrintError when it cannot be saved.
    virtual QString sharePdf(const QByteArray &pdf, const QString &fileName) = 0;

    // The printer the last print dialog printed on; empty when none did (or the system
    // cannot tell).
    virtual QString lastDialogPrinter() const { return {}; }

    static PrintService *current();
    static void install(PrintService *service);
};

// The file name made safe for the documents folder: no folders, no control characters.
QString safePdfFileName(const QString &fileName);

// Saves the bytes as paths::documents()/<safe name> and opens the file with the desktop.
// Answers the path; throws PrintError when the file cannot be written (the opening
// itself is not checked: a desktop without a PDF viewer still has the file).
QString saveAndOpenPdf(const QByteArray &pdf, const QString &fileName);

// Records every request (tests). Printers, the dialog's answer and failures are preset.
class RecordingPrintService : public PrintService {
public:
    struct Job {
        enum Kind { Direct, Dialog, Share } kind;
        QString printer;          // direct
        QString jobName;          // direct and dialog
        pdf::PageFormat format;   // dialog
        pdf::Document document;   // direct and dialog
        QByteArray pdf;           // share
        QString fileName;         // share
    };

    QList<PrinterInfo> installed;
    bool dialogAccepts = true;
    QString dialogChooses;   // the printer a dialog that accepts prints on
    QString failWith;   // when set, every print or share throws PrintError with it
    std::vector<Job> jobs;

    QList<PrinterInfo> printers() override { return installed; }
    void printDirect(const QString &printerName, const pdf::Document &document, const QString &jobName) override;
    bool printWithDialog(const pdf::Document &document, const pdf::PageFormat &format, const QString &jobName) override;
    QString sharePdf(const QByteArray &pdf, const QString &fileName) override;
    QString lastDialogPrinter() const override { return m_lastDialogPrinter; }

    int count(Job::Kind kind) const;

private:
    QString m_lastDialogPrinter;
};
