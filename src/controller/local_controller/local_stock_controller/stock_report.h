#pragma once

#include "core/functions/document_company.h"
#include "data/data_source/local/stock_data/local_stock_data.h"
#include "data/model/stock_model.h"
#include "platform/pdf_document.h"
#include "platform/settings_store.h"

#include <QCoroTask>
#include <QDateTime>
#include <QImage>

#include <vector>

// The A4 stock report: the entries the stock screen lists, under its four figures.
namespace stock_report {

struct Input {
    std::vector<StockModel> rows;
    StockFigures figures;
    double lowThreshold = 10;
    DocumentCompany company;
    QImage logo;
    QDateTime printedAt;
    // The hint under the figures: Online it names the transfer log too.
    const char *noteKey = "1452";
};

pdf::Document document(const Input &input);

// Stamps the print time, prints or shares the report and says so; a failure throws.
QCoro::Task<void> output(SettingsStore &store, Input input);

// Logs a failed print and tells the user.
void tellFailure(const QString &failure);

// "5-3-2025 9:7": no leading zeros.
QString headerDate(const QDateTime &at);

} // namespace stock_report
