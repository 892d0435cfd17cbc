#pragma once

#include "controller/local_controller/local_party/party_side.h"
#include "data/functions/document_company.h"
#include "data/data_source/local/local_party_writes.h"
#include "platform/pdf_document.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QImage>
#include <QString>

#include <vector>

class SettingsStore;

// The printed customer and supplier lists: A4 pages with a table, or one thermal roll.
namespace party_list_print {

struct PartyLine {
    QString id;
    QString name;
    QString phone;
    QString taxNumber;
    double balance = 0;
};

struct Input {
    const PartySide *side = nullptr;
    std::vector<PartyLine> parties;
    DocumentCompany company;
    QImage logo;       // null: the frame stays empty
    QImage currency;
    QDateTime printedAt;
    bool thermal = false;
};

// The sum of the printed balances, as printed (cents).
double totalOf(const Input &input);

pdf::Document document(const Input &input);

// Reads every party matching the query and the company off the interface thread, builds
// the document and sends it out by the print settings. A failure (no printer, no file)
// shows "105" with its reason.
QCoro::Task<void> print(const PartySide &side, PartyQuery query);
// The same printout of parties already read (the Online lists, with the server's company).
QCoro::Task<void> printParties(const PartySide &side, std::vector<PartyLine> parties, DocumentCompany company,
                               QImage logo);

} // namespace party_list_print
