// A sale signed and reported to the tax authority, opened on the sales invoices screen
// within its 24 hours: no road of the lines table changes it, in either language, and
// the stored sale still says what its e-invoice says.
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_view_controller.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/sales_invoice_data/local_sales_invoice_data.h"
#include "platform/translator.h"
#include "screen/local_screen/local_sales_invoice/local_sales_invoice_view.h"
#include "support/first_read.h"
#include "support/invoice_lines.h"
#include "support/sales_invoices_fixture.h"
#include "support/zatca_authority.h"
#include "support/zatca_fake_gateway.h"
#include "support/zatca_seller.h"
#include "support/zatca_support.h"
#include "widget/general/overlay_layer.h"
#include "widget/sales_invoice/local/local_add_invoice_line_dialog.h"
#include "widget/sales_invoice/local/local_invoice_details_section.h"
#include "zatca_settings/zatca_database.h"
#include "zatca_settings/zatca_invoice_service.h"
#include "zatca_settings/zatca_station.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoro/QCoroTask>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

namespace {

// 2 × 9.99 coffee at 15 %: 19.98 + 3.00 = 22.98, signed and reported; on the screen.
// `split`: the two coffees on two lines (a line can then be deleted).
struct ReportedSaleOnScreen : SavedSales {
    // Built before the constructor body, so the texts are in the asked language from the first
    // call on. As the first member it is also destroyed after the window and the gateway.
    ZatcaScopedTexts texts;
    ZatcaFakeGateway gateway;
    qint64 coffee = 0, invoice = 0;
    QWidget window;
    LocalSalesInvoiceView *view = nullptr;

    ReportedSaleOnScreen(const QString &language, bool split) : texts(language)
    {
        t.env().services().setLang(language);
        // The service's host is the fake gateway's from here on, so it has to be set before
        // processInvoice sends anything.
        t.store().setString(ZatcaAPIService::kHostKey, gateway.host());
        ZatcaSettings settings = zatcaSellerSettings();
        // The certificate is issued for the private key the station makes over this same store, so
        // the key and the certificate belong together.
        settings.csid = QString::fromLatin1(zatca_authority::certificateFor(ZatcaStation(t.store()).makePrivateKey()).toBase64());
        settings.secret = QStringLiteral("S");
        settings.isActive = true;
        // processInvoice is handed no seller settings, so they have to be saved before it runs.
        ZatcaDatabase().saveSettings(settings);
        gateway.reply("/e-invoicing/developer-portal/compliance", {401});
        gateway.setDefaultReply({200, R"({"reportingStatus":"REPORTED"})"});

        coffee = t.addItem(category, "قهوة", "Coffee");
        t.addStock(coffee, "default", 10);
        // Stored as the sales screen stores it: in cents.
        invoice = t.db().insert("INSERT INTO sales_invoices (total_amount, tax_percent, discount_percent, tax_amount, "
                                "discount_amount, final_amount, selected_payment_method, selected_network_or_cash_payment, "
                                "created_at) VALUES (19.98, 15, 0, 3.00, 0, 22.98, 'cash', 'cash_payment', ?)",
                                {localIsoTimestamp(hoursAgo(1))});
        Json items = Json::array();
        // Either way the lines add up to the 19.98 of the sale's row: one line of 2 × 9.99, or two
        // of 1 × 9.99. The JSON repeats what addLine is given, so the document and the table
        // describe the same goods.
        for (int i = 0; i < (split ? 2 : 1); ++i) {
            addLine(invoice, coffee, "قهوة", split ? 1 : 2, 9.99);
            items.push_back({{"product_id", std::to_string(coffee)}, {"product_name", "قهوة"}, {"quantity", split ? 1 : 2},
                             {"unit_price", 9.99}, {"total_price", split ? 9.99 : 19.98}, {"unit", ""},
                             {"addons", Json::array()}, {"addons_price", 0}});
        }
        ZatcaInvoiceService service;
        // Tax and total are read back from the sale's row rather than written out again, so the
        // document is made from the very amounts the tests later compare it with.
        const Json reported = QCoro::waitFor(service.processInvoice(QString::number(invoice), items, QStringLiteral("Hope Store"),
                                                                    stored("tax_amount"), stored("final_amount")));
        // A fatal assertion cannot be used in a constructor, so a failed setup is recorded here
        // and the test body still runs.
        EXPECT_EQ(reported.value("success", false), true) << reported.dump();
        EXPECT_EQ(documentTotal(), QStringLiteral("22.98"));

        window.resize(1280, 900);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        // The view is made only after the sale is reported, so its first read already meets an
        // invoice with an e-invoice.
        view = new LocalSalesInvoiceView(&window);
        layout->addWidget(view);
        window.show();
        EXPECT_TRUE(first_read::wait(*view->controller()));
        EXPECT_TRUE(first_read::waitCard(*view->controller()));
        QApplication::processEvents();
    }
    ~ReportedSaleOnScreen()
    {
        // Deleted by hand while the window, the gateway and the base fixture still stand; Qt takes
        // it off the window's children, so it is not deleted twice. Pending events then run before
        // the members go.
        delete view;
        QApplication::processEvents();
    }

    double stored(const char *column)
    {
        // The column name is joined into the SQL text, so pass a literal column name here; the id
        // is bound.
        return sqlvalue::number(t.db().queryValue(std::string("SELECT ") + column + " FROM sales_invoices WHERE id = ?", {invoice}));
    }
    // What the authority holds as the sale's total.
    QString documentTotal()
    {
        const QString xml = sqlvalue::text(
            t.db().queryValue("SELECT xml FROM zatca_documents WHERE kind = 'invoice' AND invoiceId = ?", {QString::number(invoice)}));
        // The start mark leaves out the closing bracket because the element carries attributes.
        // What is found reads like currencyID="SAR">22.98, and the part after the first bracket is
        // the amount.
        return textBetween(xml, QStringLiteral("<cbc:PayableAmount"), QStringLiteral("</cbc:PayableAmount>")).section('>', 1);
    }
    LocalInvoiceDetailsSection *lines() { return view->detailsSection(); }
    template <class T>
    T *openCard()
    {
        // Null means either that no layer is open or that the card is of another type; the roads
        // rely on this to skip a dialog that did not open.
        const QList<OverlayLayer *> layers = OverlayLayer::openLayers(&window);
        return layers.isEmpty() ? nullptr : qobject_cast<T *>(layers.front()->card());
    }
    bool told(const QString &message)
    {
        for (const auto &snack : dialogs.snacks)
            if (snack.message == message)
                return true;
        return false;
    }
};

// One road of the lines table, pressed as a user presses it; when its dialog opens, it is
// filled in and saved.
struct Road {
    const char *name;
    bool split;
    // Returns void because the fatal assertions in the roads need it; one that fails ends the
    // road, not the test that called it.
    std::function<void(ReportedSaleOnScreen &)> take;
};

const Road kRoads[] = {
    {"quantity 3", false,
     [](ReportedSaleOnScreen &s) {
         ASSERT_TRUE(invoice_lines_test::click(s.lines(), 0, "32"));
         // A refusal may come at the press, before a dialog opens, or at the save; the road goes
         // as far as the screen lets it.
         if (auto *edit = s.openCard<LocalCustomQuantityPriceEditDialog>()) {
             edit->quantityField()->setText("3");
             edit->saveButton()->click();
         }
     }},
    {"price 12", false,
     [](ReportedSaleOnScreen &s) {
         ASSERT_TRUE(invoice_lines_test::click(s.lines(), 0, "32"));
         if (auto *edit = s.openCard<LocalCustomQuantityPriceEditDialog>()) {
             edit->priceField()->setText("12");
             edit->saveButton()->click();
         }
     }},
    {"added line", false,
     [](ReportedSaleOnScreen &s) {
         s.lines()->addItemButton()->click();
         if (auto *add = s.openCard<LocalCustomAddInvoiceItemDialog>()) {
             // The products arrive after the dialog opens, and front() needs at least one of them,
             // so both are checked first.
             ASSERT_TRUE(QTest::qWaitFor([add] { return !add->isLoading(); }, 5000));
             ASSERT_FALSE(add->products().empty());
             add->chooseItem(add->products().front());
             add->quantityField()->setText("1");
             add->priceField()->setText("9.99");
             add->saveButton()->click();
         }
     }},
    {"deleted line", true,
     [](ReportedSaleOnScreen &s) {
         ASSERT_TRUE(invoice_lines_test::click(s.lines(), 1, "34"));
         if (auto *card = s.openCard<InvoiceDialogCard>())
             card->findChild<QPushButton *>(QStringLiteral("delete"))->click();
     }},
};

} // namespace

TEST(SalesInvoiceEInvoiced, NoLineRoadChangesASaleTheAuthorityHolds)
{
    for (const char *language : {"ar", "en"}) {
        for (const Road &road : kRoads) {
            SCOPED_TRACE(std::string(language) + ": " + road.name);
            ReportedSaleOnScreen s(QString::fromLatin1(language), road.split);
            // The sale is one hour old and still open to changes, so the refusal below is not the
            // age lock's.
            ASSERT_FALSE(s.view->controller()->editLocked());
            const qint64 lines = s.t.count("sales_invoice_details");
            s.dialogs.snacks.clear();
            road.take(s);
            // Refused on the spot, in the words that name the return as the way.
            const QString refusal = trKey("sales_lines_einvoiced");
            // The wording is checked besides the key, since comparing trKey with itself would
            // accept any text.
            EXPECT_TRUE(refusal.contains(QString::fromUtf8(language == std::string("ar") ? "مرتجع" : "return")))
                << refusal.toStdString();
            EXPECT_TRUE(QTest::qWaitFor([&] { return s.told(refusal); }, 5000));
            EXPECT_TRUE(OverlayLayer::openLayers(&s.window).isEmpty());
            // A write that slipped through would run on the worker pool; draining it and then the
            // event queue lets such a change reach the database and the screen before the checks.
            SqliteService::workerPool().waitForDone();
            QApplication::processEvents();
            // The stored sale, the card and the authority's document still agree.
            EXPECT_NEAR(s.stored("final_amount"), 22.98, 1e-9);
            EXPECT_EQ(s.documentTotal(), QStringLiteral("22.98"));
            EXPECT_EQ(s.t.count("sales_invoice_details"), lines);
            EXPECT_NEAR(s.view->controller()->currentInvoice()->finalAmount.value_or(0), 22.98, 1e-9);
        }
    }
}

// The shop's file refuses the three changes itself, whatever asks for them (a screen
// that read the invoice before its e-invoice was made): for a sale whose document is
// signed, and for one the resend is still to sign from its queue row.
TEST(SalesInvoiceEInvoiced, TheShopsFileRefusesTheChangesItself)
{
    for (const bool onlyQueued : {false, true}) {
        SCOPED_TRACE(onlyQueued ? "only an unsigned queue row" : "its signed document");
        ReportedSaleOnScreen s(QStringLiteral("en"), true);
        if (onlyQueued) {
            // With the signed document gone and one pending row without a document id in the
            // queue, the refusal has to rest on that row.
            s.t.db().execute("DELETE FROM zatca_documents");
            s.t.db().execute("DELETE FROM zatca_queue");
            s.t.db().insert("INSERT INTO zatca_queue (invoiceId, sellerName, totalAmount, taxAmount, items, invoiceType, "
                            "status, retryCount, createdAt, documentId, facts) VALUES (?, '', 22.98, 3, '[]', 'simplified', "
                            "'pending', 0, '2026-03-05T10:00:00.000', NULL, '{\"kind\":388}')",
                            {QString::number(s.invoice)});
        }
        const qint64 line = sqlvalue::integer(
            s.t.db().queryValue("SELECT id FROM sales_invoice_details WHERE invoice_id = ? ORDER BY id LIMIT 1", {s.invoice}));
        // Called directly, without the view, so no check in the screen can give the answer.
        LocalSalesInvoiceData data;
        // The braced list is evaluated in full, left to right, before the loop starts: all three
        // changes have been tried by the first check.
        for (const Json &answer : {data.updateInvoiceItem(line, 3, 9.99), data.deleteInvoiceItem(line),
                                   data.addItemToInvoice(s.invoice, QString::number(s.coffee), QStringLiteral("قهوة"), 1,
                                                         9.99, 0, 9.99, QString(), Json::array())}) {
            EXPECT_EQ(answer.value("status", ""), "error") << answer.dump();
            EXPECT_EQ(answer.value("message", ""), trKey("sales_lines_einvoiced").toStdString());
        }
        EXPECT_NEAR(s.stored("final_amount"), 22.98, 1e-9);
        EXPECT_EQ(s.t.count("sales_invoice_details"), 2);
    }
}
