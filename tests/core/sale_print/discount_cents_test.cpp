// A sale with a discount shows the same cents wherever it goes: what the cart charges and
// stores (Local and Online), the invoices list, the receipt and the A4 invoice after the
// sale and on reprint, their QR code, and the signed e-invoice with its QR. Every place is
// compared with one hand computation: the net with VAT less the discount, to the cent; its
// taxable part is the net ÷ 1.15 to the cent, the VAT 15 % of that, and the discount what
// the lines lose before VAT, so subtotal − discount + VAT is the net.
#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "controller/local_controller/local_sales_cart_controller/local_sales_print_cart.h"
#include "controller/local_controller/local_sales_cart_controller/local_sales_print_run.h"
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_reprint.h"
#include "controller/online_controller/online_sales_controller/online_sales_cart_controller.h"
#include "core/functions/money.h"
#include "data/data_source/local/sales_invoice_data/local_sales_invoice_data.h"
#include "platform/clock.h"
#include "platform/registry.h"
#include "sale_print_fixture.h"
#include "support/cart_items.h"
#include "support/cart_shop.h"
#include "support/coro_wait.h"
#include "support/counter_day.h"
#include "support/online_cart_shop.h"
#include "support/zatca_authority.h"
#include "support/zatca_seller.h"
#include "zatca_settings/zatca_crypto.h"
#include "zatca_settings/zatca_invoice_document.h"
#include "zatca_settings/zatca_station.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace {

struct Line {
    qint64 id;
    const char *ar, *en, *unit;
    qint64 quantity;
    double price;
    double mint;   // the add-on's quantity on the line (Mint at 1.00)
};

struct Case {
    const char *name;
    std::vector<Line> lines;
    const char *discountPercent;
    bool roundDown;
    // By hand.
    const char *subtotal, *discount, *vat, *net;
};

const Line kTeaBoxes{1, "شاي", "Tea", "علبة", 2, 12.5, 0};
const Line kTeaBoxesWithMint{1, "شاي", "Tea", "علبة", 2, 12.5, 2};
const Line kWater{3, "ماء", "Water", "قارورة", 1, 1.15, 0};
const Line kDates{4, "تمر", "Dates", "كيلو", 1, 33.33, 0};
const Line kCoffeeCups{2, "قهوة", "Coffee", "كوب", 2, 7.25, 0};
const Line kWaters{3, "ماء", "Water", "قارورة", 5, 1.15, 0};
const Line kJuices{5, "عصير", "Juice", "علبة", 5, 4.35, 0};
const Line kFiftyWaters{3, "ماء", "Water", "قارورة", 50, 18.40, 0};
const Line kTwelveCups{2, "قهوة", "Coffee", "كوب", 12, 50.39, 0};
const Line kFourWaters{3, "ماء", "Water", "قارورة", 4, 0.62, 0};

// 59.48 × 1.15 × 95 % = 64.9819 → 64.98; ÷ 1.15 = 56.504 → 56.50; VAT 8.475 → 8.48.
// 27 × 1.15 × 90 % = 27.945 → 27.95; ÷ 1.15 → 24.30; VAT 3.645 → 3.65 (the discount of
// 3.105 on the amount with VAT). Rounded down: 64.00 → 55.65 and 8.3475 → 8.35.
// 75.33 × 1.15 × 75 % = 64.972125 → 64.97, which no taxable amount makes up with its VAT
// to the cent (56.50 + 8.48, 56.49 + 8.47): 56.50 and 8.47, a cent within the authority's
// rounding of the VAT, so the e-invoice needs no rounding line and its QR says 64.97.
// 920 × 1.15 × 50 % = 529.00 exactly (528.99999… in binary): rounded down it stays 529.00,
// 460.00 + 69.00. 604.68 × 1.15 × 35.55 % = 247.208301 → 247.21, split from 247.21 (not
// from 247.2083): 214.97 and 32.24. 2.48 × 1.15 × 28 % = 0.79856 → 0.80: 0.70 and 0.10.
const std::vector<Case> kCases = {
    {"5 % off tea, water and dates", {kTeaBoxes, kWater, kDates}, "5", false, "59.48", "2.98", "8.48", "64.98"},
    {"10 % off two boxes with mint", {kTeaBoxesWithMint}, "10", false, "27.00", "2.70", "3.65", "27.95"},
    {"5 % off, rounded down", {kTeaBoxes, kWater, kDates}, "5", true, "59.48", "3.83", "8.35", "64.00"},
    {"25 % off to a net no VAT makes up", {kCoffeeCups, kWaters, kDates, kJuices}, "25", false, "75.33", "18.83", "8.47",
     "64.97"},
    {"50 % off a whole net, rounded down", {kFiftyWaters}, "50", true, "920.00", "460.00", "69.00", "529.00"},
    {"64.45 % off twelve cups", {kTwelveCups}, "64.45", false, "604.68", "389.71", "32.24", "247.21"},
    {"72 % off four waters", {kFourWaters}, "72", false, "2.48", "1.78", "0.10", "0.80"},
};

void ringUp(LocalSalesCartController &cart, const Case &c)
{
    for (const Line &l : c.lines) {
        std::vector<InvoiceAddonsModel> addons;
        if (l.mint > 0)
            addons.emplace_back(QStringLiteral("نعناع"), 1.0, l.mint);
        cart.addToCart(cartItem(l.id, l.ar, l.en), l.quantity, QString::fromUtf8(l.unit), l.price, addons, l.mint);
    }
    cart.taxPercentController()->setText(QStringLiteral("15"));
    cart.discountPercentController()->setText(QString::fromLatin1(c.discountPercent));
    cart.setRoundDown(c.roundDown);
}

// The figure stands alone in the text (64.98 is not read inside 164.98 or 64.985).
bool shows(const QString &text, const char *figure)
{
    const QRegularExpression alone(QStringLiteral("(?<![\\d.])%1(?![\\d])").arg(QRegularExpression::escape(QLatin1String(figure))));
    return alone.match(text).hasMatch();
}

void expectFigures(const QString &text, const Case &c)
{
    for (const char *figure : {c.subtotal, c.discount, c.vat, c.net})
        EXPECT_TRUE(shows(text, figure)) << figure << " not in: " << text.toStdString();
}

class DiscountCents : public SalePrintFixture {
protected:
    DiscountCents()
    {
        Clock::install(&clock);
        SaleSuccessPresenter::install(&presenter);
    }
    ~DiscountCents() override
    {
        Registry::instance().remove<LocalSalesCartController>();
        SaleSuccessPresenter::install(nullptr);
        Clock::install(nullptr);
    }

    // The e-invoice of the sale as the cart signs it.
    zatca_document::Document eInvoice(const SaleSnapshot &s)
    {
        zatca_document::Document d;
        d.invoiceId = QStringLiteral("17");
        d.uuid = QStringLiteral("3cf5ee18-ee25-44ea-a444-2c37ba7f28be");
        d.issueTime = clock.now();
        d.items = LocalSalesCartController::lineMaps(s.lines);
        d.taxAmount = s.taxAmount();
        d.totalAmount = s.finalAmount();
        d.taxPercent = s.taxPercent();
        d.pih = QString::fromLatin1(ZatcaStation::kFirstPreviousHash);
        return d;
    }

    FixedClock clock{QDateTime(QDate(2026, 12, 19), QTime(19, 40))};
    RecordingPresenterFor<SaleSuccessPresenter, LocalSalesCartController, SavedSaleNotice> presenter;
};

} // namespace

TEST_F(DiscountCents, EveryPlaceOfTheCounterDayShopShowsTheHandComputedCents)
{
    if (!counter_day::load(db))
        GTEST_SKIP() << "no counter_day fixture";
    counter_day::KeepsLanguage keeps;
    setLanguage(QStringLiteral("en"));
    db.store().setBool(QStringLiteral("auto_print"), false);
    const bool authority = !zatca_authority::folder().isEmpty();
    const QByteArray key = authority ? zatca_crypto::generatePrivateKeyPem() : QByteArray();
    const zatca_crypto::Certificate certificate =
        authority ? zatca_crypto::readCertificate(zatca_authority::certificateFor(key)) : zatca_crypto::Certificate();
    std::vector<QString> documents;

    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        Registry::instance().remove<LocalSalesCartController>();
        LocalSalesCartController *cart = Registry::instance().put(std::make_unique<LocalSalesCartController>());
        ringUp(*cart, c);

        // What the counter charges: the bottom bar and the payment dialog's due.
        EXPECT_EQ(money_round::text(cart->totalAmount()), QLatin1String(c.subtotal));
        EXPECT_EQ(money_round::text(cart->discountAmount()), QLatin1String(c.discount));
        EXPECT_EQ(money_round::text(cart->taxAmount()), QLatin1String(c.vat));
        EXPECT_EQ(money_round::text(cart->finalAmount()), QLatin1String(c.net));
        cart->setSelectedNetworkOrCashPayment(QStringLiteral("cash_payment"));
        cart->receivedAmountController()->setText(QLatin1String(c.net));
        EXPECT_EQ(cart->remainingAmount(), 0);

        // The receipt and the A4 invoice after the sale, with their QR code.
        const SaleSnapshot sale = cart->snapshot();
        for (const QString paper : {QStringLiteral("حراري"), QStringLiteral("A4")}) {
            SCOPED_TRACE(paper.toStdString());
            db.store().setString(QStringLiteral("paper_size"), paper);
            printer.jobs.clear();
            coro::wait(sale_print::printSale(sale_print::saleDocumentData(sale, QStringLiteral("17"), clock.now()),
                                             sale_print::departmentLines(sale), clock.now()));
            ASSERT_FALSE(printer.jobs.empty());
            const QByteArray pdf = printer.jobs[0].kind == RecordingPrintService::Job::Share
                                       ? printer.jobs[0].pdf
                                       : rendered(printer.jobs[0].document);
            expectFigures(doctools::pdfText(pdf, 1).simplified(), c);
            const QMap<int, QString> records = qrRecordsAmong(symbolsOf(pdf));
            EXPECT_EQ(records.value(4), QLatin1String(c.net));
            EXPECT_EQ(records.value(5), QLatin1String(c.vat));
        }

        // The signed e-invoice and its QR code.
        const zatca_document::Amounts a = zatca_document::amountsOf(eInvoice(sale));
        EXPECT_EQ(money_round::text(a.lineTotal), QLatin1String(c.subtotal));
        EXPECT_EQ(money_round::text(a.tax), QLatin1String(c.vat));
        EXPECT_EQ(money_round::text(a.taxInclusive), QLatin1String(c.net));
        EXPECT_EQ(money_round::text(a.payable), QLatin1String(c.net));
        EXPECT_EQ(money_round::text(a.allowance), QLatin1String(c.discount));
        EXPECT_EQ(a.rounding, 0);
        if (authority) {
            const zatca_document::Signed s =
                zatca_document::sign(eInvoice(sale), zatcaSellerSettings(), key, certificate, clock.now());
            const QMap<int, QString> qr = qrRecords(s.qrCode);
            EXPECT_EQ(qr.value(4), QLatin1String(c.net));
            EXPECT_EQ(qr.value(5), QLatin1String(c.vat));
            EXPECT_EQ(zatca_authority::schemaErrors(s.xml), QString());
            documents.push_back(s.xml);
        }

        // Stored, then shown in the invoices list and printed again.
        const size_t savedBefore = presenter.shown.size();
        coro::wait(cart->saveInvoice());
        ASSERT_EQ(presenter.shown.size(), savedBefore + 1)
            << (dialogs.snacks.empty() ? QString() : dialogs.snacks.back().message).toStdString();
        const QString number = presenter.shown.back().invoiceNumber;
        EXPECT_EQ(money_round::text(presenter.shown.back().finalAmount), QLatin1String(c.net));
        const Json read = LocalSalesInvoiceData().getInvoiceById(number.toLongLong());
        ASSERT_EQ(read.value("status", ""), "success") << read.dump();
        const SalesInvoiceModel stored = SalesInvoiceModel::fromJson(read["data"]);
        EXPECT_EQ(money_round::text(stored.totalAmount.value_or(-1)), QLatin1String(c.subtotal));
        EXPECT_EQ(money_round::text(stored.discountAmount.value_or(-1)), QLatin1String(c.discount));
        EXPECT_EQ(money_round::text(stored.taxAmount.value_or(-1)), QLatin1String(c.vat));
        EXPECT_EQ(money_round::text(stored.finalAmount.value_or(-1)), QLatin1String(c.net));
        for (const QString paper : {QStringLiteral("حراري"), QStringLiteral("A4")}) {
            SCOPED_TRACE(("reprint " + paper).toStdString());
            db.store().setString(QStringLiteral("paper_size"), paper);
            printer.jobs.clear();
            EXPECT_TRUE(coro::wait(printSavedSalesInvoice(stored)));
            ASSERT_FALSE(printer.jobs.empty());
            const QByteArray pdf = printer.jobs.back().kind == RecordingPrintService::Job::Share
                                       ? printer.jobs.back().pdf
                                       : rendered(printer.jobs.back().document);
            expectFigures(textOf(pdf), c);
            const QMap<int, QString> records = qrRecordsAmong(symbolsOf(pdf));
            EXPECT_EQ(records.value(4), QLatin1String(c.net));
            EXPECT_EQ(records.value(5), QLatin1String(c.vat));
        }
    }
    if (!authority || !zatca_authority::rulesAvailable())
        return;
    const std::vector<QStringList> errors = zatca_authority::ruleErrors(documents);
    for (size_t i = 0; i < documents.size(); ++i)
        EXPECT_EQ(errors[i], QStringList()) << kCases[i].name << "\n" << documents[i].toStdString();
}

namespace {

const QString kSalePath = QStringLiteral("/api/sales_invoice/add_sales_invoice.php");

struct OnlineShop : OnlineCartShop<SaleSuccessPresenter, LocalSalesCartController, SavedSaleNotice, OnlineSalesCartController> {
    OnlineShop() : OnlineCartShop(kSalePath) { registerOnlineCart(); }
};

} // namespace

// The Online counter posts the same cents the Local one stores.
TEST(DiscountCentsOnline, TheServerGetsTheHandComputedCents)
{
    for (const Case &c : kCases) {
        SCOPED_TRACE(c.name);
        OnlineShop s;
        ringUp(*s.cart, c);
        EXPECT_EQ(money_round::text(s.cart->taxAmount()), QLatin1String(c.vat));
        EXPECT_EQ(money_round::text(s.cart->finalAmount()), QLatin1String(c.net));
        coro::wait(s.cart->saveInvoice());
        ASSERT_EQ(s.savePosts(), 1);
        const QUrlQuery form(QString::fromUtf8(s.lastSave().body));
        const auto field = [&](const char *name) {
            return money_round::text(form.queryItemValue(QLatin1String(name), QUrl::FullyDecoded).toDouble());
        };
        EXPECT_EQ(field("total_amount"), QLatin1String(c.subtotal));
        EXPECT_EQ(field("discount_amount"), QLatin1String(c.discount));
        EXPECT_EQ(field("tax_amount"), QLatin1String(c.vat));
        EXPECT_EQ(field("final_amount"), QLatin1String(c.net));
    }
}

// A sale given away whole is still a standard-rated sale on its e-invoice, with nothing
// taxable and no VAT; a sale with the VAT switched off stays outside it, whatever percent
// the field holds.
TEST(DiscountCentsEInvoice, AWholeDiscountKeepsTheSalesVatCategory)
{
    const struct {
        bool taxOn;
        double percent;
        const char *category;
    } cases[] = {{true, 15, "S"}, {false, 0, "O"}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.category);
        SaleSnapshot sale;
        sale.lines.emplace_back(cartItem(1, "شاي", "Tea"), 2, 12.5, std::nullopt);
        sale.taxEnabled = k.taxOn;
        sale.taxPercentText = QStringLiteral("15");
        sale.discountPercentText = QStringLiteral("100");
        zatca_document::Document d;
        d.invoiceId = QStringLiteral("17");
        d.items = LocalSalesCartController::lineMaps(sale.lines);
        d.taxAmount = sale.taxAmount();
        d.totalAmount = sale.finalAmount();
        d.taxPercent = LocalSalesCartController::eInvoicePercent(sale);
        const zatca_document::Amounts a = zatca_document::amountsOf(d);
        EXPECT_EQ(a.percent, k.percent);
        EXPECT_EQ(money_round::text(a.allowance), "25.00");
        EXPECT_EQ(a.taxExclusive, 0);
        EXPECT_EQ(a.tax, 0);
        EXPECT_EQ(a.payable, 0);
        const QString xml = zatca_document::render(d, zatcaSellerSettings(), QString(), QString());
        EXPECT_TRUE(xml.contains(QStringLiteral(R"(<cbc:ID schemeID="UN/ECE 5305" schemeAgencyID="6">%1</cbc:ID>)")
                                     .arg(QLatin1String(k.category))))
            << xml.toStdString();
    }
}
