#pragma once

#include "platform/json.h"
#include "support/loopback_server.h"

#include <QUrl>
#include <QUrlQuery>

#include <mutex>
#include <vector>

// The returns endpoint of one side as the business server answers it, keeping every return
// it is sent: the invoice's search (its record saying whether it has returns, when the side's
// server says so), the branch's returns list, a return's details and the submission. Any
// read can be made to fail with HTTP 500.
class ReturnsEndpoint {
public:
    ReturnsEndpoint(LoopbackServer &server, const QString &path, Json invoice, Json items, bool tellsHasReturns)
        : m_server(server), m_path(path), m_invoice(std::move(invoice)), m_items(std::move(items)),
          m_tellsHasReturns(tellsHasReturns)
    {
        server.respond(path, [this](const LoopbackServer::Request &r) { return answer(r); });
    }
    ~ReturnsEndpoint() { m_server.respond(m_path, nullptr); }
    ReturnsEndpoint(const ReturnsEndpoint &) = delete;
    ReturnsEndpoint &operator=(const ReturnsEndpoint &) = delete;

    void failSearch(bool on) { std::lock_guard lock(m_mutex); m_searchFails = on; }
    void failList(bool on) { std::lock_guard lock(m_mutex); m_listFails = on; }
    void failDetails(bool on) { std::lock_guard lock(m_mutex); m_detailsFail = on; }
    // A return's details give its unit price as a column of cents keeps it (77014.105 reads
    // 77014.11), not as it was sent.
    void keepPricesToTheCent(bool on) { std::lock_guard lock(m_mutex); m_pricesToTheCent = on; }
    // A return's details name the invoice line each of its lines returns ("original_item_id").
    void giveLineIds(bool on) { std::lock_guard lock(m_mutex); m_lineIds = on; }
    // A return another station sent, kept as its posted fields.
    void keep(Json posted) { std::lock_guard lock(m_mutex); m_kept.push_back(std::move(posted)); }
    // The returns kept, each as its posted fields.
    std::vector<Json> kept() const { std::lock_guard lock(m_mutex); return m_kept; }

private:
    static Json fieldsOf(const QByteArray &body)
    {
        QByteArray text = body;
        text.replace('+', "%20");
        Json out = Json::object();
        for (const auto &[key, value] : QUrlQuery(QString::fromUtf8(text)).queryItems(QUrl::FullyDecoded))
            out[key.toStdString()] = value.toStdString();
        return out;
    }
    Json header(std::size_t n) const
    {
        const Json &r = m_kept[n];
        return Json{{"id", 41 + qint64(n)},
                    {"created_at", "2026-03-05 14:30:00"},
                    {"final_return_amount", std::stod(r["final_return_amount"].get<std::string>())},
                    {"total_return_amount", r["total_return_amount"]},
                    {"tax_return_percent", r["tax_return_percent"]},
                    {"original_invoice_number", m_invoice["id"]},
                    {"original_invoice_amount", m_invoice["final_amount"]},
                    {"items_count", Json::parse(r["return_items"].get<std::string>()).size()}};
    }
    // Half a cent up, as a decimal column rounds the text it is given.
    static Json toTheCent(const Json &price)
    {
        const QString text = price.is_string() ? QString::fromStdString(price.get<std::string>()) : QString::fromStdString(price.dump());
        const qint64 thousandths = qRound64(text.toDouble() * 1000);
        return QString::number(double((thousandths + 5) / 10) / 100, 'f', 2).toStdString();
    }
    static LoopbackServer::Reply failed()
    {
        return {.status = 500, .body = "<html>Internal Server Error</html>", .contentType = "text/html"};
    }
    LoopbackServer::Reply answer(const LoopbackServer::Request &request)
    {
        const Json fields = fieldsOf(request.body);
        std::lock_guard lock(m_mutex);
        Json out{{"status", "success"}};
        if (fields.contains("invoice_barcode")) {
            if (m_searchFails)
                return failed();
            out["invoice"] = m_invoice;
            if (m_tellsHasReturns)
                out["invoice"]["has_returns"] = m_kept.empty() ? 0 : 1;
            out["items"] = m_items;
        } else if (fields.contains("get_returns")) {
            if (m_listFails)
                return failed();
            out["data"] = Json::array();
            for (std::size_t n = 0; n < m_kept.size(); ++n)
                out["data"].push_back(header(n));
        } else if (fields.contains("return_id")) {
            const std::size_t n = std::size_t(std::stoll(fields["return_id"].get<std::string>()) - 41);
            if (m_detailsFail || n >= m_kept.size())
                return failed();
            out["return_info"] = header(n);
            out["return_details"] = Json::array();
            for (const Json &l : Json::parse(m_kept[n]["return_items"].get<std::string>())) {
                Json line{{"product_name", l["product_name"]},
                          {"unit", l["unit"]},
                          {"unit_price", m_pricesToTheCent ? toTheCent(l["unit_price"]) : l["unit_price"]},
                          {"return_quantity", l["return_quantity"]},
                          {"return_amount", l["return_amount"]}};
                if (m_lineIds)
                    line["original_item_id"] = l["original_item_id"];
                out["return_details"].push_back(std::move(line));
            }
        } else if (fields.contains("original_invoice_id")) {
            m_kept.push_back(fields);
            out["message"] = "تم";
            out["return_invoice_id"] = std::to_string(40 + m_kept.size());
            out["created_at"] = "2026-03-05 14:30:00";
        }
        return {200, QByteArray::fromStdString(out.dump())};
    }

    LoopbackServer &m_server;
    QString m_path;
    mutable std::mutex m_mutex;
    Json m_invoice, m_items;
    bool m_tellsHasReturns;
    bool m_searchFails = false;
    bool m_listFails = false;
    bool m_detailsFail = false;
    bool m_pricesToTheCent = false;
    bool m_lineIds = false;
    std::vector<Json> m_kept;
};
