#pragma once

#include "platform/print_service.h"

#include <QCoro/QCoroTask>

#include <QImage>
#include <QString>
#include <QStringList>

// The company block every printed document carries, read from the first company_info
// row (lowest id). A shop that has not entered its company yet still prints: the texts
// are empty and the logo's place stays blank.
struct DocumentCompany {
    QString name;         // in the interface language
    QString address;
    QString phone;
    QString taxNumber;
    QString returnDays;   // the return period as entered
};

namespace document_company {

// The company texts; `logoPath` receives the stored logo path ("" without a row).
DocumentCompany read(QString *logoPath = nullptr);

// The picture of the logo file; null when the path is empty or the file cannot be read.
QImage loadLogo(const QString &path);

// Both at once, as a print needs them.
struct Header {
    DocumentCompany company;
    QImage logo;
};
Header load();
// load() on the database worker; its failure is raised again to the caller.
QCoro::Task<Header> loadOnWorker();

// A tax invoice names its seller: one printed without the company's name or VAT number
// (and a QR carrying neither) is refused with this, which says what to fill in.
struct MissingSeller : PrintError {
    using PrintError::PrintError;
};
// Throws MissingSeller when the company's name or VAT number is empty.
void requireSeller(const DocumentCompany &company);
// The keys of its messages in the translation tables.
QStringList textKeys();

} // namespace document_company
