#pragma once

// Header only: a returns endpoint of the business server that keeps every return of one
// invoice it is sent, for returns made in parts.

#include "platform/json.h"
#include "support/loopback_server.h"
#include "support/online_replies.h"

#include <QByteArray>
#include <QString>

#include <vector>

class KeptReturns {
public:
    // `invoice` is the invoice's record and `items` its lines, as the search answers them;
    // its returns are numbered from `firstNumber` on.
    KeptReturns(LoopbackServer &server, QString path, Json invoice, Json items, qint64 firstNumber = 41)
        : m_server(server), m_path(std::move(path)), m_invoice(std::move(invoice)), m_items(std::move(items)),
          m_first(firstNumber), m_seen(server.requests().size())
    {
        serve();
    }

    // Keeps the returns sent since the last call, then answers as a server holding them:
    // the search with the invoice saying whether it has returns, the list with them, each
    // return's details with its lines, and a submission with the next return's number.
    void serve()
    {
        const std::vector<LoopbackServer::Request> sent = m_server.requests();
        for (size_t i = m_seen; i < sent.size(); ++i)
            if (sent[i].path == m_path && sent[i].body.startsWith("original_invoice_id="))
                keep(sent[i].body);
        m_seen = sent.size();

        Json invoice = m_invoice;
        invoice["has_returns"] = m_list.empty() ? 0 : 1;
        const Json body{{"status", "success"}, {"return_invoice_id", std::to_string(nextId())},
                        {"invoice", invoice},   {"items", m_items},
                        {"data", m_list},       {"has_previous_return", false}};
        m_server.reply(m_path, online_test::reply(QByteArray::fromStdString(body.dump())));
        for (size_t i = 0; i < m_list.size(); ++i)
            m_server.reply(m_path, "return_id=" + QByteArray::number(m_list[i]["id"].get<qint64>()),
                           online_test::reply(QByteArray::fromStdString(
                               Json{{"status", "success"}, {"return_info", m_list[i]}, {"return_details", m_details[i]}}.dump())));
    }

    size_t kept() const { return m_list.size(); }

private:
    qint64 nextId() const { return m_first + qint64(m_list.size()); }

    void keep(const QByteArray &body)
    {
        Json row{{"id", nextId()}, {"created_at", "2026-03-05T14:30:00"}, {"original_invoice_number", m_invoice["id"]}};
        Json lines = Json::array();
        for (const auto &[key, value] : online_test::fieldsOf(body)) {
            if (key == QLatin1String("return_items"))
                lines = Json::parse(value.toStdString());
            else if (key == QLatin1String("total_return_amount") || key == QLatin1String("final_return_amount")
                     || key == QLatin1String("tax_return_percent"))
                row[key.toStdString()] = value.toStdString();
        }
        row["items_count"] = lines.size();
        m_list.push_back(row);
        m_details.push_back(lines);
    }

    LoopbackServer &m_server;
    QString m_path;
    Json m_invoice;
    Json m_items;
    Json m_list = Json::array();
    std::vector<Json> m_details;
    qint64 m_first;
    size_t m_seen;
};
