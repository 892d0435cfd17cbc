#pragma once

#include "data/functions/document_company.h"
#include "data/model/expenses_model.h"
#include "platform/pdf_document.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QDateTime>
#include <QImage>

#include <optional>
#include <vector>

// The printed expenses report: the expenses the list shows, with its filters, their count
// and total, on A4 pages.
namespace expenses_report {

struct Input {
    std::vector<ExpensesModel> expenses;
    std::optional<QDate> fromDate;
    std::optional<QDate> toDate;
    std::optional<QString> category;
    DocumentCompany company;
    QString email;
    QImage logo;
    QImage currency;
    QDateTime printedAt;
};

double totalOf(const Input &input);
pdf::Document document(const Input &input);

// Reads the company off the interface thread and prints: the print dialog when
// "auto_print" is on, else the shared file. A cancelled dialog is no success.
QCoro::Task<void> print(Input input);
// Prints with the company the input holds (Online reads it from the server).
QCoro::Task<void> output(Input input);

} // namespace expenses_report
