#pragma once

#include "data/functions/document_company.h"
#include "platform/pdf_document.h"

#include <QDateTime>
#include <QImage>
#include <QString>

// The heading the printed stock lists share (the stock screen's report and the warehouse's
// inventory): the logo, the company's name and VAT number over the list's title, and the
// time it was printed.
namespace stock_heading {

pdf::Block block(const DocumentCompany &company, const QImage &logo, const QString &title, const QDateTime &printedAt);

// "5-3-2025 9:7": no leading zeros.
QString stamp(const QDateTime &at);

} // namespace stock_heading
