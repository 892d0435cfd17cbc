#include "controller/online_controller/online_returns_controller/online_returns_invoice_add_controller.h"
#include "controller/online_controller/online_returns_controller/online_returns_invoice_view_controller.h"
#include "core/functions/money.h"
#include "data/functions/online_company_info.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "support/coro_wait.h"
#include "support/kept_returns.h"
#include "support/loopback_server.h"
#include "support/online_connection.h"
#include "support/online_replies.h"
#include "support/returns_endpoint.h"

#include "../sale_print/sale_print_fixture.h"

#include <QMap>

#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace {

const QString kSales = QStringLiteral("/api/sales_invoice/returns_sales_invoice.php");
const QString kPurchases = QStringLiteral("/api/purchases_invoice/returns_purchases_invoice.php");
const QString kCompany = QStringLiteral("/api/company_info/viewcompanyinfo.php");

// A signed-in cashier of Online mode against a server on loopback that keeps every return
// of an invoice it is sent.
class OnlineReturnParts : public SalePrintFixture {
protected:
    FixedClock clock{QDateTime(QDate(2026, 3, 5), QTime(14, 30))};
    LoopbackServer server;

    OnlineReturnParts()
    {
        Clock::install(&clock);
        connectToLoopback(server, 400ms);
        online_company::forget();
        db.store().setString("id", "4");
        server.reply(kCompany, online_test::reply(R"({"status":"success","data":[{"id":"1","name_ar":"متجر الندى",
            "name_en":"Nada Shop","address":"Riyadh","phone":"0500000000","tax_number":"300000000000003","logo":""}]})"));
    }
    ~OnlineReturnParts() override
    {
        Registry::instance().remove<Crud>();
        Clock::install(nullptr);
    }

    std::vector<LoopbackServer::Request> submissions(const QString &path) const
    {
        std::vector<LoopbackServer::Request> out;
        for (const auto &r : server.requests())
            if (r.path == path && r.body.startsWith("original_invoice_id="))
                out.push_back(r);
        return out;
    }

    static QMap<QString, QString> fieldsOf(const LoopbackServer::Request &sent)
    {
        QMap<QString, QString> fields;
        for (const auto &[key, value] : online_test::fieldsOf(sent.body))
            fields[key] = value;
        return fields;
    }

    // The return screen's controller of one side, the invoice searched for.
    LocalReturnsInvoiceAddController &opened(bool purchase)
    {
        LocalReturnsInvoiceAddController *c = nullptr;
        if (purchase)
            c = Registry::instance().put(std::make_unique<OnlineReturnsPurchasesInvoiceAddControllerImp>());
        else
            c = Registry::instance().put(std::make_unique<OnlineReturnsSalesInvoiceAddControllerImp>());
        c->onInit();
        coro::wait(c->searchInvoiceByBarcode(QStringLiteral("8")));
        return *c;
    }
    static void closed(bool purchase)
    {
        if (purchase)
            Registry::instance().remove<OnlineReturnsPurchasesInvoiceAddControllerImp>();
        else
            Registry::instance().remove<OnlineReturnsSalesInvoiceAddControllerImp>();
    }
};

Json invoiceLine(int id, double quantity, double price, double total)
{
    return {{"id", id}, {"invoice_id", 8}, {"product_name", "صنف"}, {"quantity", quantity},
            {"unit_price", price}, {"total_price", total}, {"unit", nullptr}};
}

} // namespace

// A purchase returned in parts gives back what the purchase charged, figured as it was:
// each part its lines' VAT and the discount of them with that VAT, at the purchase's
// percents, no figure more than remains of the purchase's and the last exactly what
// remains. Identical lines give identical parts; a purchase without a discount gives none
// back; screen, paper and the row sent state the same, and the parts come to the purchase.
TEST_F(OnlineReturnParts, APurchaseReturnedInPartsGivesBackWhatItCharged)
{
    setLanguage(QStringLiteral("en"));
    struct Part {
        std::vector<int> pieces;   // per bought line
        const char *lines, *vat, *discount, *net;
    };
    const struct {
        const char *name;
        std::vector<Json> items;
        double lines, discountPercent, vat, discount, net;
        std::vector<Part> parts;
    } cases[] = {
        // 200.00 + 30.00 with half of it off: each line is 100.00 + 15.00 less 57.50.
        {"2 × 100.00 at 15 % with 50 % off, one line at a time",
         {invoiceLine(80, 1, 100, 100), invoiceLine(81, 1, 100, 100)}, 200, 50, 30, 115, 115,
         {{{1, 0}, "100.00", "15.00", "57.50", "57.50"}, {{0, 1}, "100.00", "15.00", "57.50", "57.50"}}},
        // 151.05 + 22.66 (22.6575) with 90 % of 173.71 off: 156.34, 17.37 paid. A piece is
        // 50.35 + 7.55 less 52.11 (90 % of 57.90); the last what remains.
        {"3 × 50.35 at 15 % with 90 % off, a piece a part", {invoiceLine(80, 3, 50.35, 151.05)}, 151.05, 90, 22.66,
         156.34, 17.37,
         {{{1}, "50.35", "7.55", "52.11", "5.79"},
          {{1}, "50.35", "7.55", "52.11", "5.79"},
          {{1}, "50.35", "7.56", "52.12", "5.79"}}},
        // As the purchase form posted it before it kept cents: 0.105, 0.01575 of VAT, 0.12075.
        // The purchase has no discount, so no part states one; 0.12 was paid, 0.01 of it VAT.
        {"3 × 0.035 kept below the cent, a piece a part", {invoiceLine(80, 3, 0.035, 0.105)}, 0.105, 0, 0.01575, 0,
         0.12075,
         {{{1}, "0.04", "0.01", "0.00", "0.05"}, {{1}, "0.03", "0.00", "0.00", "0.03"}, {{1}, "0.04", "0.00", "0.00", "0.04"}}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.name);
        const Json invoice{{"id", 8}, {"branch_id", "2"}, {"supplier_name", "مؤسسة النور"}, {"supplier_tax_number", ""},
                           {"created_at", "2026-03-01 09:00:00"}, {"selected_payment_method", "cash"},
                           {"total_amount", k.lines}, {"tax_percent", 15}, {"discount_percent", k.discountPercent},
                           {"tax_amount", k.vat}, {"discount_amount", k.discount}, {"final_amount", k.net},
                           {"paid_amount", k.net}, {"remaining_amount", 0}};
        KeptReturns kept(server, kPurchases, invoice, Json(k.items));
        qint64 lines = 0, vat = 0, discount = 0, net = 0;
        for (const Part &part : k.parts) {
            kept.serve();
            LocalReturnsInvoiceAddController &c = opened(true);
            ASSERT_TRUE(c.returnedInvoice());
            for (size_t i = 0; i < part.pieces.size(); ++i)
                for (int piece = 0; piece < part.pieces[i]; ++piece)
                    piece == 0 ? c.addToReturn(80 + qint64(i)) : c.increaseReturnQuantity(80 + qint64(i));
            const ReturnAmounts shown = c.returnAmounts();
            const QStringList figures{part.lines, part.vat, part.discount, part.net};
            EXPECT_EQ((QStringList{money_round::text(shown.total), money_round::text(shown.tax),
                                   money_round::text(shown.discount), money_round::text(shown.net)}),
                      figures);
            EXPECT_EQ(money_round::text(shown.total + shown.tax - shown.discount), money_round::text(shown.net));
            printer.jobs.clear();
            dialogs.answer = true;
            coro::wait(c.processReturn());
            closed(true);
            ASSERT_EQ(printer.jobs.size(), 1u);
            const QString paper = textOf(printer.jobs[0].pdf);
            for (const char *figure : {part.lines, part.vat, part.net})
                EXPECT_TRUE(paper.contains(QLatin1String(figure))) << figure << "\n" << paper.toStdString();
            if (QLatin1String(part.discount) != QLatin1String("0.00"))
                EXPECT_TRUE(paper.contains(QLatin1String(part.discount))) << paper.toStdString();

            const QMap<QString, QString> row = fieldsOf(submissions(kPurchases).back());
            EXPECT_EQ(row["total_return_amount"], QLatin1String(part.lines));
            EXPECT_EQ(row["final_return_amount"], QLatin1String(part.net));
            const auto cents = [](const char *figure) { return qRound64(QString::fromLatin1(figure).toDouble() * 100); };
            lines += cents(part.lines);
            vat += cents(part.vat);
            discount += cents(part.discount);
            net += cents(part.net);
        }
        // Together what the purchase charged, as its figures stand to the cent.
        const auto purchase = [](double figure) { return qRound64(money_round::cents(figure) * 100); };
        EXPECT_EQ(lines, purchase(k.lines));
        EXPECT_EQ(net, purchase(k.net));
        EXPECT_EQ(lines + vat - discount, net);
        if (k.discountPercent > 0) {
            EXPECT_EQ(vat, purchase(k.vat));
            EXPECT_EQ(discount, purchase(k.discount));
        } else {
            EXPECT_EQ(discount, 0);
        }
    }
}

// What is left of a weighed line is the decimal the screen counts: 1.001 kg with one back
// leaves 0.001, 11.467 with eleven back 0.467, shown, on the paper and sent as such, on
// both sides.
TEST_F(OnlineReturnParts, TheRestOfAWeighedLineIsTheDecimalItWasCountedIn)
{
    setLanguage(QStringLiteral("en"));
    const struct {
        double quantity;
        int first;   // pieces of the first return
        double rest;
        const char *restText;
    } cases[] = {{1.001, 1, 0.001, "0.001"}, {11.467, 11, 0.467, "0.467"}};
    for (const bool purchase : {false, true})
        for (const auto &k : cases) {
            SCOPED_TRACE(std::string(purchase ? "purchase " : "sale ") + k.restText);
            const QString path = purchase ? kPurchases : kSales;
            const double total = money_round::cents(k.quantity * 10);
            Json invoice{{"id", 8}, {"branch_id", "2"}, {"created_at", "2026-03-04 10:00:00"},
                         {"selected_payment_method", "cash"}, {"total_amount", total}, {"tax_percent", 0},
                         {"discount_percent", 0}, {"tax_amount", 0}, {"discount_amount", 0}, {"final_amount", total},
                         {"paid_amount", total}, {"remaining_amount", 0}};
            invoice[purchase ? "supplier_name" : "customer_name"] = nullptr;
            KeptReturns kept(server, path, invoice, Json::array({invoiceLine(80, k.quantity, 10, total)}));
            const size_t before = submissions(path).size();
            {
                LocalReturnsInvoiceAddController &c = opened(purchase);
                ASSERT_TRUE(c.returnedInvoice());
                c.addToReturn(80);
                for (int more = 1; more < k.first; ++more)
                    c.increaseReturnQuantity(80);
                dialogs.answer = true;
                coro::wait(c.processReturn());
                closed(purchase);
            }
            kept.serve();
            LocalReturnsInvoiceAddController &c = opened(purchase);
            ASSERT_TRUE(c.returnedInvoice());
            ASSERT_EQ(c.invoiceItems().size(), 1u);
            EXPECT_EQ(c.invoiceItems()[0].returnable(), k.rest);
            c.addToReturn(80);
            ASSERT_TRUE(c.pickOf(80));
            EXPECT_EQ(c.pickOf(80)->quantity, k.rest);
            // The paper, which prints the quantity whole, carries no binary digits either.
            const ReturnDocumentData paper = c.documentData(QStringLiteral("42"));
            ASSERT_EQ(paper.lines.size(), 1u);
            EXPECT_EQ(paper.lines[0].quantity, k.rest);
            dialogs.answer = true;
            coro::wait(c.processReturn());
            closed(purchase);
            const auto sent = submissions(path);
            ASSERT_EQ(sent.size(), before + 2);
            const Json returned = Json::parse(fieldsOf(sent.back())["return_items"].toStdString());
            ASSERT_EQ(returned.size(), 1u);
            EXPECT_EQ(returned[0]["return_quantity"].get<double>(), k.rest) << returned.dump();
        }
}

// Each part of a purchase returned in parts is reprinted from the history with the VAT and
// discount it gave back, as the purchase's returns before it bounded it.
TEST_F(OnlineReturnParts, APurchasesPartsReprintWhatEachGaveBack)
{
    setLanguage(QStringLiteral("en"));
    db.store().setString("id", "12");
    db.store().setString("selected_branch_id", "2");
    db.store().setString("userType", "user");
    server.reply(QStringLiteral("/api/managers/viewmanagers.php"),
                 online_test::reply(R"({"status":"success","data":[{"id":12,"name":"Amina","user_type":"user","branch_id":2}]})"));
    server.reply(QStringLiteral("/api/branches/viewbranches.php"),
                 online_test::reply(R"({"status":"success","data":[{"id":2,"name_ar":"الرئيسي","name_en":"Main"}]})"));
    // 151.05 + 22.66 with 90 % off: 17.37; a piece is 50.35 + 7.55 less 52.11, the last
    // 50.35 + 7.56 less 52.12.
    const Json invoice{{"id", 8}, {"branch_id", "2"}, {"supplier_name", "مؤسسة النور"}, {"supplier_tax_number", ""},
                       {"created_at", "2026-03-01 09:00:00"}, {"selected_payment_method", "cash"},
                       {"total_amount", 151.05}, {"tax_percent", 15}, {"discount_percent", 90}, {"tax_amount", 22.66},
                       {"discount_amount", 156.34}, {"final_amount", 17.37}, {"paid_amount", 17.37},
                       {"remaining_amount", 0}};
    ReturnsEndpoint endpoint(server, kPurchases, invoice, Json::array({invoiceLine(80, 3, 50.35, 151.05)}), false);
    {
        OnlineReturnsPurchasesInvoiceAddControllerImp add;
        add.onInit();
        for (int part = 0; part < 3; ++part) {
            coro::wait(add.searchInvoiceByBarcode(QStringLiteral("8")));
            ASSERT_TRUE(add.returnedInvoice());
            add.addToReturn(80);
            ASSERT_TRUE(coro::wait(add._submitReturn()));
        }
    }
    ASSERT_EQ(endpoint.kept().size(), 3u);
    OnlineReturnsPurchasesInvoiceViewControllerImp history;
    coro::wait(history.ensureBranchesInitialized());
    const struct {
        QString id;
        const char *vat, *discount;
    } rows[] = {{QStringLiteral("41"), "7.55", "52.11"}, {QStringLiteral("42"), "7.55", "52.11"},
                {QStringLiteral("43"), "7.56", "52.12"}};
    for (const auto &r : rows) {
        SCOPED_TRACE(r.id.toStdString());
        printer.jobs.clear();
        ASSERT_TRUE(coro::wait(history.getReturnDetails(r.id)));
        ASSERT_TRUE(coro::wait(history._handlePrintReturnDetails()));
        ASSERT_EQ(printer.jobs.size(), 1u);
        const QString paper = textOf(printer.jobs[0].pdf);
        for (const char *figure : {"50.35", r.vat, r.discount, "5.79"})
            EXPECT_TRUE(paper.contains(QLatin1String(figure))) << figure << "\n" << paper.toStdString();
    }
}
