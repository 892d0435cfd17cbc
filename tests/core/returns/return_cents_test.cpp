#include "controller/local_controller/local_returns_sales_invoice_controller/local_returns_sales_invoice_add_controller.h"
#include "controller/local_controller/local_returns_sales_invoice_controller/local_returns_sales_invoice_view_controller.h"
#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "core/functions/money.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "support/cart_items.h"
#include "support/coro_wait.h"
#include "support/zatca_authority.h"
#include "support/zatca_fake_gateway.h"
#include "support/zatca_seller.h"
#include "support/zatca_support.h"
#include "zatca_settings/zatca_invoice_document.h"
#include "zatca_settings/zatca_invoice_service.h"
#include "zatca_settings/zatca_station.h"

#include "../sale_print/sale_print_fixture.h"

#include <QRegularExpression>

namespace {

struct SoldLine {
    double quantity;
    double price;
    const char *total;   // the line as the counter charged it
};

// A sale as the counter stored it, and a return of some of its lines, worked out by hand
// in decimals: each returned line its share of the sold line to the cent, the subtotal
// their sum, the net the invoice's net in the same share, the VAT that of the net's
// taxable part, the discount what the lines lose to that part.
struct Return {
    const char *name;
    std::vector<SoldLine> sold;
    double percent;              // as stored; VAT charged only when `vat` of the sale is
    const char *saleVat;
    const char *saleNet;
    std::vector<int> pieces;     // per sold line: 0 not returned, else pieces back (1 = the first pick)
    QStringList lines;           // by hand
    const char *subtotal;
    const char *discount;
    const char *vat;
    const char *net;
    bool standardRate;           // the credit note's category: S with the rate, or O
    bool addOns = false;         // the sold line had add-ons: the note charges its share of them
};

const Return kReturns[] = {
    // 124.805 and 38.77785: 163.59, with VAT 188.1285, 10 % off 169.32 (147.23 taxable).
    {"fractional lines of a discounted sale, all back",
     {{0.25, 499.22, "124.81"}, {0.333, 116.45, "38.78"}}, 15, "22.09", "169.32",
     {1, 1}, {"124.81", "38.78"}, "163.59", "16.36", "22.09", "169.32", true},
    // 31.24 / 3 = 10.41333; a sale without VAT keeps the rate it was not charged at.
    {"a piece of a line with add-ons, VAT off",
     {{3, 9.995, "31.24"}}, 15, "0", "31.24",
     {1}, {"10.41"}, "10.41", "0.00", "0.00", "10.41", false, true},
    {"a sale whose VAT came to nothing", {{1, 0.03, "0.03"}}, 15, "0", "0.03",
     {1}, {"0.03"}, "0.03", "0.00", "0.00", "0.03", true},
    // 23.23 with VAT 26.7145: 26.71. The two pieces back are 19.98 with their VAT of 2.997.
    {"two pieces of a sale without a discount", {{2, 9.99, "19.98"}, {1, 3.25, "3.25"}}, 15, "3.48", "26.71",
     {2, 0}, {"19.98"}, "19.98", "0.00", "3.00", "22.98", true},
    // 0.01 % of 115.00 is one cent: the sale's discount comes back with it.
    {"a sale with one cent off, all back", {{1, 100, "100.00"}}, 15, "15.00", "114.99",
     {1}, {"100.00"}, "100.00", "0.01", "15.00", "114.99", true},
    // 18.73 × 2 / 7 = 5.35143; 5.35 × 24.52 / 22.44 = 5.8459: 5.85, 5.09 taxable.
    {"two of seven at a three-decimal price, 5 % off",
     {{7, 2.675, "18.73"}, {3, 1.235, "3.71"}}, 15, "3.20", "24.52",
     {2, 0}, {"5.35"}, "5.35", "0.26", "0.76", "5.85", true},
    // 2 × 1.0048 = 2.0096: 2.01. One back is 1.005, a cent over the 1.00 of its price.
    {"one of two at a price a hair under a half cent", {{2, 1.0048, "2.01"}}, 15, "0.30", "2.31",
     {1}, {"1.01"}, "1.01", "0.00", "0.15", "1.16", true},
    // Stored with its VAT on the lines and 10 % off the amount with VAT: all back gives
    // back that VAT and that discount.
    {"a whole sale whose VAT was on its lines before the discount", {{1, 100, "100.00"}}, 15, "15.00", "103.50",
     {1}, {"100.00"}, "100.00", "11.50", "15.00", "103.50", true},
    // 51.37 at 0.03 % off: 59.06, VAT 7.70, 0.01 off. The first line's share of the net is
    // 53.56, whose own VAT of 6.99 would take 0.02 off, more than the sale's whole discount.
    {"one line of a sale with a cent off", {{1, 46.59, "46.59"}, {1, 4.78, "4.78"}}, 15, "7.70", "59.06",
     {1, 0}, {"46.59"}, "46.59", "0.01", "6.98", "53.56", true},
};

class ReturnCents : public SalePrintFixture {
protected:
    FixedClock clock{QDateTime(QDate(2026, 3, 5), QTime(14, 30))};

    ReturnCents()
    {
        Clock::install(&clock);
        db.store().setString("id", "1");
    }
    ~ReturnCents() override { Clock::install(nullptr); }

    qint64 sell(const Return &r)
    {
        double total = 0;
        for (const SoldLine &l : r.sold)
            total += QString::fromLatin1(l.total).toDouble();
        const double vat = QString::fromLatin1(r.saleVat).toDouble();
        const double net = QString::fromLatin1(r.saleNet).toDouble();
        const qint64 id = db.db().insert(
            "INSERT INTO sales_invoices (total_amount, tax_percent, discount_percent, tax_amount, discount_amount, "
            "final_amount, selected_payment_method, selected_network_or_cash_payment, created_at) "
            "VALUES (?, ?, 0, ?, ?, ?, 'cash', 'cash_payment', '2026-03-04T10:00:00.000')",
            {money_round::cents(total), r.percent, vat, money_round::cents(total + vat - net), net});
        const qint64 category = db.addCategory();
        for (const SoldLine &l : r.sold) {
            const qint64 item = db.addItem(category, "صنف", "Item");
            db.addStock(item, "default", 10);
            db.db().insert("INSERT INTO sales_invoice_details (invoice_id, product_id, product_name, quantity, unit_price, "
                           "total_price, unit) VALUES (?, ?, 'صنف', ?, ?, ?, '')",
                           {id, QString::number(item), l.quantity, l.price, QString::fromLatin1(l.total).toDouble()});
        }
        return id;
    }

    // E-invoicing on, every document reported to `gateway`.
    void reportTo(ZatcaFakeGateway &gateway)
    {
        gateway.setDefaultReply({200, R"({"reportingStatus":"REPORTED"})"});
        db.store().setString(ZatcaAPIService::kHostKey, gateway.host());
        ZatcaSettings settings = zatcaSellerSettings();
        settings.csid = QString::fromLatin1(zatca_authority::certificateFor(ZatcaStation(db.store()).makePrivateKey()).toBase64());
        settings.secret = QStringLiteral("S");
        settings.isActive = true;
        ZatcaDatabase().saveSettings(settings);
    }

    static QString lastDocument(const ZatcaFakeGateway &gateway)
    {
        return QString::fromUtf8(QByteArray::fromBase64(QByteArray::fromStdString(
            Json::parse(gateway.lastRequest().body.toStdString())["invoice"].get<std::string>())));
    }

    static QString vatCategory(const QString &document)
    {
        return textBetween(document, QStringLiteral("<cac:TaxSubtotal>"), QStringLiteral("</cac:TaxSubtotal>"));
    }

    static void expectPaper(const QByteArray &pdf, const Return &r, bool taxed)
    {
        const QString text = textOf(pdf);
        for (const char *figure : {r.subtotal, r.net})
            EXPECT_TRUE(text.contains(QLatin1String(figure))) << figure << "\n" << text;
        if (QLatin1String(r.discount) != QLatin1String("0.00"))
            EXPECT_TRUE(text.contains(QLatin1String(r.discount))) << r.discount << "\n" << text;
        else
            EXPECT_FALSE(text.contains(QStringLiteral("Discount"))) << text;
        if (taxed) {
            EXPECT_TRUE(text.contains(QLatin1String(r.vat))) << r.vat << "\n" << text;
            const QMap<int, QString> qr = qrRecordsAmong(symbolsOf(pdf));
            EXPECT_EQ(qr.value(4), QLatin1String(r.net));
            EXPECT_EQ(qr.value(5), QLatin1String(r.vat));
        }
    }
};

} // namespace

// Returns of fractional quantities, of add-ons, of a sale without VAT and of one whose VAT
// came to nothing: the stored row, the return's paper and its QR, the credit note and its
// QR, and the reprint all state the same cents, the note with no rounding line, and the
// note passes the schema and the authority's rules.
TEST_F(ReturnCents, EveryPaperOfAReturnStatesItsOwnCents)
{
    addCompany();
    setLanguage(QStringLiteral("en"));
    ZatcaFakeGateway gateway;
    reportTo(gateway);

    std::vector<QString> notes;
    for (const Return &r : kReturns) {
        SCOPED_TRACE(r.name);
        const bool taxed = QString::fromLatin1(r.saleVat).toDouble() != 0;
        const qint64 sale = sell(r);
        Registry::instance().put(std::make_unique<LocalReturnsSalesInvoiceAddControllerImp>());
        auto &c = *Registry::instance().find<LocalReturnsSalesInvoiceAddControllerImp>();
        coro::wait(c.searchInvoiceByBarcode(QString::number(sale)));
        ASSERT_TRUE(c.returnedInvoice());
        for (size_t i = 0; i < r.pieces.size(); ++i) {
            if (r.pieces[i] == 0)
                continue;
            c.addToReturn(c.invoiceItems().at(i).id);
            for (int more = 1; more < r.pieces[i]; ++more)
                c.increaseReturnQuantity(c.invoiceItems().at(i).id);
        }
        printer.jobs.clear();
        dialogs.answer = true;
        const size_t sent = gateway.requests().size();
        coro::wait(c.processReturn());
        Registry::instance().remove<LocalReturnsSalesInvoiceAddControllerImp>();

        // Stored.
        const SqlRow header = db.db().queryFirst(
            "SELECT * FROM returns_sales_invoices WHERE original_invoice_id = ?", {sale});
        ASSERT_FALSE(header.is_null());
        EXPECT_EQ(money_round::text(sqlvalue::number(header["total_return_amount"])), QLatin1String(r.subtotal));
        EXPECT_EQ(sqlvalue::number(header["total_return_amount"]), QString::fromLatin1(r.subtotal).toDouble());
        EXPECT_EQ(sqlvalue::number(header["final_return_amount"]), QString::fromLatin1(r.net).toDouble());
        QStringList stored;
        for (const SqlRow &line : db.db().query(
                 "SELECT return_amount FROM returns_sales_invoice_details WHERE return_invoice_id = ? ORDER BY id",
                 {header["id"]}))
            stored << QString::number(sqlvalue::number(line["return_amount"]), 'g', 17);
        QStringList expectedLines;
        for (const QString &l : r.lines)
            expectedLines << QString::number(l.toDouble(), 'g', 17);
        EXPECT_EQ(stored, expectedLines);

        // The return's paper.
        ASSERT_EQ(printer.jobs.size(), 1u);
        expectPaper(printer.jobs[0].pdf, r, taxed);

        // The credit note.
        ASSERT_GT(gateway.requests().size(), sent);
        const QString note = QString::fromUtf8(QByteArray::fromBase64(QByteArray::fromStdString(
            Json::parse(gateway.lastRequest().body.toStdString())["invoice"].get<std::string>())));
        const QString lines = note.mid(note.indexOf(QStringLiteral("<cac:InvoiceLine>")));
        const QString totals =
            textBetween(note, QStringLiteral("<cac:LegalMonetaryTotal>"), QStringLiteral("</cac:LegalMonetaryTotal>"));
        EXPECT_EQ(xmlValues(lines, QStringLiteral("cbc:LineExtensionAmount")), r.lines);
        EXPECT_FALSE(note.contains(QStringLiteral("PayableRoundingAmount"))) << note.toStdString();
        // No charge the sale's line never had.
        if (!r.addOns)
            EXPECT_FALSE(note.contains(QStringLiteral("<cbc:ChargeIndicator>true"))) << note.toStdString();
        EXPECT_EQ(xmlValues(totals, QStringLiteral("cbc:LineExtensionAmount")), QStringList{r.subtotal});
        EXPECT_EQ(xmlValues(totals, QStringLiteral("cbc:AllowanceTotalAmount")), QStringList{r.discount});
        EXPECT_EQ(xmlValues(note, QStringLiteral("cbc:TaxAmount")).mid(0, 2), (QStringList{r.vat, r.vat}));
        EXPECT_EQ(xmlValues(totals, QStringLiteral("cbc:PayableAmount")), QStringList{r.net});
        const QString subtotal = textBetween(note, QStringLiteral("<cac:TaxSubtotal>"), QStringLiteral("</cac:TaxSubtotal>"));
        if (r.standardRate) {
            EXPECT_TRUE(subtotal.contains(QStringLiteral(">S</cbc:ID>"))) << subtotal.toStdString();
            EXPECT_EQ(xmlValues(subtotal, QStringLiteral("cbc:Percent")), QStringList{QStringLiteral("15.00")});
        } else {
            EXPECT_TRUE(subtotal.contains(QStringLiteral(">O</cbc:ID>"))) << subtotal.toStdString();
        }
        const QMap<int, QString> noteQr = qrRecords(zatca_document::qrOf(note));
        EXPECT_EQ(noteQr.value(4), QLatin1String(r.net));
        EXPECT_EQ(noteQr.value(5), QLatin1String(r.vat));
        // Checked against the schema where the authority's public material is at hand.
        if (zatca_authority::schemaAvailable())
            EXPECT_EQ(zatca_authority::schemaErrors(note), QString()) << note.toStdString();
        notes.push_back(note);

        // The reprint.
        printer.jobs.clear();
        LocalReturnsSalesInvoiceViewControllerImp view;
        ASSERT_TRUE(coro::wait(view.getReturnDetails(sqlvalue::text(header["id"]))));
        ASSERT_TRUE(coro::wait(view._handlePrintReturnDetails()));
        ASSERT_EQ(printer.jobs.size(), 1u);
        expectPaper(printer.jobs[0].pdf, r, taxed);
    }
    if (!zatca_authority::rulesAvailable())
        GTEST_SKIP() << "Java with Saxon-HE is needed for the authority's rule sets";
    const std::vector<QStringList> errors = zatca_authority::ruleErrors(notes);
    for (size_t i = 0; i < notes.size(); ++i)
        EXPECT_EQ(errors[i], QStringList()) << kReturns[i].name << "\n" << notes[i].toStdString();
    // Nor a line the authority warns about: its net is its quantity times its price, to
    // the cent, with its add-ons.
    const std::vector<QStringList> warnings = zatca_authority::ruleWarnings(notes);
    for (size_t i = 0; i < notes.size(); ++i)
        if (!kReturns[i].addOns)
            EXPECT_EQ(warnings[i].filter(QRegularExpression(QStringLiteral("^BR-KSA-(20|EN16931-11):"))), QStringList())
                << kReturns[i].name << "\n" << notes[i].toStdString();
}

// A sale rung up with VAT off keeps the rate typed in its record; at a net of a few cents
// its VAT would come to nothing at that rate as well. Its invoice was not subject to VAT,
// and neither is the credit note of its return.
TEST_F(ReturnCents, TheCreditNoteOfASaleWithVatOffIsNotSubjectToVat)
{
    addCompany();
    setLanguage(QStringLiteral("en"));
    ZatcaFakeGateway gateway;
    reportTo(gateway);
    const qint64 item = db.addItem(db.addCategory(), "صنف", "Item");
    db.addStock(item, "default", 10);
    auto *cart = Registry::instance().put(std::make_unique<LocalSalesCartController>());
    cart->addToCart(cartItem(item, "صنف", "Item"), 1, std::nullopt, 0.02);
    cart->setTaxEnabled(false);
    coro::wait(cart->saveInvoice());
    Registry::instance().remove<LocalSalesCartController>();
    const SqlRow sale = db.db().queryFirst("SELECT * FROM sales_invoices ORDER BY id DESC LIMIT 1");
    ASSERT_FALSE(sale.is_null());
    EXPECT_EQ(sqlvalue::number(sale["tax_percent"]), 15);
    const QString invoice = lastDocument(gateway);
    EXPECT_TRUE(vatCategory(invoice).contains(QStringLiteral(">O</cbc:ID>"))) << invoice.toStdString();

    Registry::instance().put(std::make_unique<LocalReturnsSalesInvoiceAddControllerImp>());
    auto &c = *Registry::instance().find<LocalReturnsSalesInvoiceAddControllerImp>();
    coro::wait(c.searchInvoiceByBarcode(sqlvalue::text(sale["id"])));
    ASSERT_TRUE(c.returnedInvoice());
    c.addToReturn(c.invoiceItems().at(0).id);
    dialogs.answer = true;
    const size_t sent = gateway.requests().size();
    coro::wait(c.processReturn());
    Registry::instance().remove<LocalReturnsSalesInvoiceAddControllerImp>();
    ASSERT_GT(gateway.requests().size(), sent);
    const QString note = lastDocument(gateway);
    EXPECT_TRUE(note.contains(QStringLiteral(">381</cbc:InvoiceTypeCode>"))) << note.toStdString();
    EXPECT_TRUE(vatCategory(note).contains(QStringLiteral(">O</cbc:ID>"))) << note.toStdString();
    EXPECT_FALSE(note.contains(QStringLiteral("<cbc:Percent>"))) << note.toStdString();
    if (!zatca_authority::rulesAvailable())
        GTEST_SKIP() << "Java with Saxon-HE is needed for the authority's rule sets";
    EXPECT_EQ(zatca_authority::ruleErrors({note}).front(), QStringList()) << note.toStdString();
}

// Returns left without their credit notes (the station killed before signing them) get
// them from the walk: each states the cents the return gave back, as the note made at its
// save would.
TEST_F(ReturnCents, ACreditNoteMadeLaterStatesWhatTheReturnGaveBack)
{
    addCompany();
    setLanguage(QStringLiteral("en"));
    std::vector<qint64> returnIds;
    for (const Return &r : kReturns) {
        const qint64 sale = sell(r);
        Registry::instance().put(std::make_unique<LocalReturnsSalesInvoiceAddControllerImp>());
        auto &c = *Registry::instance().find<LocalReturnsSalesInvoiceAddControllerImp>();
        coro::wait(c.searchInvoiceByBarcode(QString::number(sale)));
        ASSERT_TRUE(c.returnedInvoice()) << r.name;
        for (size_t i = 0; i < r.pieces.size(); ++i) {
            if (r.pieces[i] == 0)
                continue;
            c.addToReturn(c.invoiceItems().at(i).id);
            for (int more = 1; more < r.pieces[i]; ++more)
                c.increaseReturnQuantity(c.invoiceItems().at(i).id);
        }
        dialogs.answer = true;
        coro::wait(c.processReturn());
        Registry::instance().remove<LocalReturnsSalesInvoiceAddControllerImp>();
        returnIds.push_back(sqlvalue::integer(
            db.db().queryValue("SELECT id FROM returns_sales_invoices WHERE original_invoice_id = ?", {sale}), 0));
    }

    ZatcaFakeGateway gateway;
    reportTo(gateway);
    // Each left to the walk, as a kill leaves the rows it made while e-invoicing was on.
    db.db().execute("UPDATE zatca_unreported SET salesFrom = 1, returnsFrom = 1 WHERE id = 1");
    clock.advanceSecs(2 * 3600);
    ASSERT_GT(SqliteService::run([] { return ZatcaInvoiceService::queueUnreported(ZatcaInvoiceService().settlingTime()); })
                  .result(),
              0);
    ZatcaInvoiceService service;
    coro::wait(service.processPendingInvoices());
    SqliteService::workerPool().waitForDone();

    std::vector<QString> notes;
    for (const auto &request : gateway.requests()) {
        if (!request.path.contains("/invoices/"))
            continue;
        const QString document = QString::fromUtf8(QByteArray::fromBase64(
            QByteArray::fromStdString(Json::parse(request.body.toStdString())["invoice"].get<std::string>())));
        if (document.contains(QStringLiteral(">381</cbc:InvoiceTypeCode>")))
            notes.push_back(document);
    }
    for (size_t n = 0; n < std::size(kReturns); ++n) {
        const Return &r = kReturns[n];
        SCOPED_TRACE(r.name);
        // Named by the return's number ahead of its date; the sale's comes after.
        const QString id = QStringLiteral("<cbc:ID>%1</cbc:ID>").arg(returnIds[n]);
        const auto it = std::find_if(notes.begin(), notes.end(), [&](const QString &note) {
            return note.section(QStringLiteral("<cbc:IssueDate>"), 0, 0).contains(id);
        });
        ASSERT_NE(it, notes.end());
        const QString totals =
            textBetween(*it, QStringLiteral("<cac:LegalMonetaryTotal>"), QStringLiteral("</cac:LegalMonetaryTotal>"));
        EXPECT_EQ(xmlValues(*it, QStringLiteral("cbc:TaxAmount")).mid(0, 2), (QStringList{r.vat, r.vat}));
        EXPECT_EQ(xmlValues(totals, QStringLiteral("cbc:PayableAmount")), QStringList{r.net});
        EXPECT_EQ(qrRecords(zatca_document::qrOf(*it)).value(5), QLatin1String(r.vat));
    }
}
