#pragma once

#include "data/functions/document_company.h"
#include "platform/json.h"
#include "platform/pdf_document.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QImage>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class SettingsStore;

// The printed closings: one closing (A4 or a 58 mm roll) and the closings list (A4
// landscape or a 58 mm roll).
namespace closure_print {

// A stored amount as a number: absent 0, a number itself, a numeric text its value.
double amount(const Json &row, const char *key);

// The sales figures of a closing row.
struct Figures {
    double cash = 0, network = 0, credit = 0, exchange = 0, cashReturns = 0, exchangeReturns = 0;
    double totalSales() const { return cash + network + credit + exchange; }
    double totalReturns() const { return cashReturns + exchangeReturns; }
    // Cash, network and exchange sales less the returns (credit left out).
    double netWithoutCredit() const { return cash + network + exchange - totalReturns(); }
    double netWithCredit() const { return netWithoutCredit() + credit; }
    static Figures of(const Json &row);
};

// The label of a net-sales row ("671", "672") naming the exchange sales it also sums.
QString netLabel(const char *key);
// The closing's cash difference as its figures print: the actual cash less the expected
// cash, each to the cent.
double difference(const Json &row);
// "+2.50", "-5.00", "0.00": money, a plus above 0.
QString differenceText(double difference);
// The closing's own time: its creation, else its shift end, as "yyyy-MM-dd HH:mm".
QString closingTime(const Json &row);

struct ClosureInput {
    Json closure = Json::object();
    qint64 id = 0;
    DocumentCompany company;
    QImage logo;
    QImage currency;
    bool thermal = false;
};
pdf::Document closureDocument(const ClosureInput &input);

struct HistoryFilters {
    QString cashier;
    QString closureNumber;
    QString from;   // yyyy-MM-dd, empty when not set
    QString to;
};
struct HistoryInput {
    std::vector<Json> closures;
    Json totals = Json::object();
    HistoryFilters filters;
    bool filtered = false;
    DocumentCompany company;
    QImage logo;
    QImage currency;
    QDateTime printedAt;
    bool thermal = false;
    // The closings carry their branch ("branch_name_ar", "branch_name_en"): a branch
    // column on A4 and a branch line on the roll.
    bool withBranch = false;
};
pdf::Document historyDocument(const HistoryInput &input);

// Where a print finds the company header; nothing stops the print with a message. Without
// one the station's database is read off the interface thread.
using CompanyReader = std::function<QCoro::Task<std::optional<document_company::Header>>()>;

// Prints one closing again by the print settings. Reports the outcome by snackbar:
// success, nothing on a cancelled dialog, the failure otherwise.
QCoro::Task<void> printClosure(Json closure, qint64 id, CompanyReader company = {});
// Prints the closings list: the print dialog when "auto_print" is on, else the shared file.
QCoro::Task<void> printHistory(HistoryInput input, CompanyReader company = {});

} // namespace closure_print
