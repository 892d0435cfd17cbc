#pragma once

#include "data/functions/document_company.h"
#include "core/services/my_services.h"
#include "data/data_source/local/stock_data/local_stock_data.h"
#include "data/model/stock_model.h"
#include "platform/pdf_document.h"
#include "platform/settings_store.h"

#include <QCoroTask>
#include <QDateTime>
#include <QImage>
#include <QPointer>

#include <functional>
#include <optional>
#include <stdexcept>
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

// The stock screen's print: `isPrinting` on while it runs (a second press does nothing),
// `gather` reading the rows and the company (nothing: the screen went meanwhile), then
// the report out by the print settings; a failure is told.
template <class Screen>
QCoro::Task<void> print(Screen *screen, std::function<QCoro::Task<std::optional<Input>>()> gather)
{
    if (screen->isPrinting)
        co_return;
    screen->isPrinting = true;
    screen->update();
    QPointer<Screen> self(screen);
    QString failure;
    try {
        MyServices *services = MyServices::find();
        if (!services)
            throw std::runtime_error("No settings");
        QCoro::Task<std::optional<Input>> gathering = gather();
        std::optional<Input> input = co_await std::move(gathering);
        if (!input)
            co_return;
        QCoro::Task<void> printed = output(services->store(), std::move(*input));
        co_await printed;
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!failure.isEmpty())
        tellFailure(failure);
    if (self) {
        self->isPrinting = false;
        self->update();
    }
}

// "5-3-2025 9:7": no leading zeros.
QString headerDate(const QDateTime &at);

} // namespace stock_report
