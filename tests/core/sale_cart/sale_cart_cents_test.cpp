#include "controller/local_controller/local_sales_cart_controller/local_sales_cart_controller.h"
#include "core/functions/money.h"
#include "support/test_env.h"
#include "support/zatca_authority.h"
#include "support/zatca_seller.h"
#include "support/zatca_support.h"
#include "zatca_settings/zatca_crypto.h"
#include "zatca_settings/zatca_invoice_document.h"
#include "zatca_settings/zatca_station.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <algorithm>
#include <map>
#include <vector>

namespace {

ItemsModel item(int id)
{
    ItemsModel m;
    m.itemsId = QString::number(id);
    m.itemsNameAr = QStringLiteral("صنف");
    m.itemsNameEn = QStringLiteral("Item");
    return m;
}

struct Line {
    double price;
    qint64 quantity;
    double addons;
    const char *charged;   // by hand: price × quantity + add-ons, to the cent
};

// A cart as the cashier rings it up, and what a hand computation in decimals gives:
// each line to the cent, their sum, that with tax less the discount percent to the cent
// (down to a whole amount with "Change Discount"), the VAT of the net's taxable part.
struct Case {
    const char *name;
    std::vector<Line> lines;
    bool taxOn;
    const char *discount;
    bool roundDown;
    const char *subtotal, *tax, *discountAmount, *net;
};

const std::vector<Case> &cases()
{
    static const std::vector<Case> all = {
        // "Change Discount" on a net that is already whole keeps it (binary gives 528.99999…).
        {"25 × 18.40 rounded down", {{18.40, 25, 0, "460.00"}}, true, "0", true, "460.00", "69.00", "0.00", "529.00"},
        {"50 × 9.20 rounded down", {{9.20, 50, 0, "460.00"}}, true, "0", true, "460.00", "69.00", "0.00", "529.00"},
        {"50 × 16.40 rounded down", {{16.40, 50, 0, "820.00"}}, true, "0", true, "820.00", "123.00", "0.00", "943.00"},
        {"25 × 36.80 rounded down", {{36.80, 25, 0, "920.00"}}, true, "0", true, "920.00", "138.00", "0.00", "1058.00"},
        {"50 × 18.40 at 50 % rounded down", {{18.40, 50, 0, "920.00"}}, true, "50", true, "920.00", "69.00", "460.00", "529.00"},
        {"25 × 18.40 without rounding", {{18.40, 25, 0, "460.00"}}, true, "0", false, "460.00", "69.00", "0.00", "529.00"},
        // A fraction is still taken off: 114.99 gives 114.
        {"a net of 114.99 rounded down", {{99.99, 1, 0, "99.99"}}, true, "0", true, "99.99", "14.87", "0.86", "114.00"},
        // The VAT comes from the net as charged, the cent the e-invoice states.
        {"12 × 50.39 at 64.45 %", {{50.39, 12, 0, "604.68"}}, true, "64.45", false, "604.68", "32.24", "389.71", "247.21"},
        {"4 × 0.62 at 72 %", {{0.62, 4, 0, "2.48"}}, true, "72", false, "2.48", "0.10", "1.78", "0.80"},
        // 0.01 % of 115.00 is 0.0115: one cent off, 99.99 of the net taxable.
        {"one cent off 100.00", {{100.00, 1, 0, "100.00"}}, true, "0.01", false, "100.00", "15.00", "0.01", "114.99"},
        {"one cent off 100.00 without tax", {{100.00, 1, 0, "100.00"}}, false, "0.01", false, "100.00", "0.00", "0.01",
         "99.99"},
        // Three-decimal prices: each line to the cent, the subtotal their sum.
        {"3 × 1.235", {{1.235, 3, 0, "3.71"}}, true, "0", false, "3.71", "0.56", "0.00", "4.27"},
        {"7 × 2.675 without tax", {{2.675, 7, 0, "18.73"}}, false, "0", false, "18.73", "0.00", "0.00", "18.73"},
        {"7 × 0.005 without tax", {{0.005, 7, 0, "0.04"}}, false, "0", false, "0.04", "0.00", "0.00", "0.04"},
        {"two three-decimal lines", {{1.235, 3, 0, "3.71"}, {2.675, 7, 0, "18.73"}}, false, "0", false, "22.44", "0.00", "0.00",
         "22.44"},
        {"a three-decimal add-on", {{10.00, 2, 0.125, "20.13"}, {1.235, 3, 0, "3.71"}}, true, "10", false, "23.84", "3.22",
         "2.39", "24.67"},
    };
    return all;
}

QString money(double amount)
{
    return money_round::text(amount);
}

void ringUp(LocalSalesCartController &cart, const Case &c)
{
    int id = 1;
    for (const Line &l : c.lines)
        cart.addToCart(item(id++), l.quantity, std::nullopt, l.price, {}, l.addons);
    cart.setTaxEnabled(c.taxOn);
    cart.taxPercentController()->setText(c.taxOn ? QStringLiteral("15") : QStringLiteral("0"));
    cart.discountPercentController()->setText(QString::fromLatin1(c.discount));
    cart.setRoundDown(c.roundDown);
}

zatca_document::Document documentOf(const LocalSalesCartController &cart)
{
    zatca_document::Document d;
    d.invoiceId = QStringLiteral("INV-1");
    d.uuid = QStringLiteral("3cf5ee18-ee25-44ea-a444-2c37ba7f28be");
    d.issueTime = QDateTime(QDate(2024, 3, 5), QTime(10, 15, 30), QTimeZone::utc());
    d.items = cart.lineMaps();
    d.taxAmount = cart.taxAmount();
    d.totalAmount = cart.finalAmount();
    d.taxPercent = LocalSalesCartController::eInvoicePercent(cart.snapshot());
    d.pih = QString::fromLatin1(ZatcaStation::kFirstPreviousHash);
    return d;
}

} // namespace

// The cart's amounts, its kept copy's and the line maps it saves and e-invoices are the
// hand computation's cents; the e-invoice split from them states the same VAT and net.
TEST(SaleCartCents, EveryCartChargesTheCentsOfAHandComputation)
{
    for (const Case &c : cases()) {
        SCOPED_TRACE(c.name);
        TestEnv env;
        LocalSalesCartController cart;
        cart.onInit();
        ringUp(cart, c);

        EXPECT_EQ(money(cart.totalAmount()), c.subtotal);
        EXPECT_EQ(money(cart.taxAmount()), c.tax);
        EXPECT_EQ(money(cart.discountAmount()), c.discountAmount);
        EXPECT_EQ(money(cart.finalAmount()), c.net);
        // The amounts are the cents themselves, not an amount printing as them.
        EXPECT_EQ(cart.finalAmount(), money_round::cents(cart.finalAmount()));
        EXPECT_EQ(cart.taxAmount(), money_round::cents(cart.taxAmount()));
        const SaleSnapshot kept = cart.snapshot();
        EXPECT_EQ(kept.finalAmount(), cart.finalAmount());
        EXPECT_EQ(kept.taxAmount(), cart.taxAmount());
        EXPECT_EQ(kept.discountAmount(), cart.discountAmount());

        const Json maps = cart.lineMaps();
        ASSERT_EQ(maps.size(), c.lines.size());
        double sum = 0;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(json::formNumber(maps[i]["total_price"].get<double>()),
                      json::formNumber(QString::fromLatin1(c.lines[i].charged).toDouble()));
            EXPECT_EQ(money(cart.cartItems()[i].total()), c.lines[i].charged);
            sum += maps[i]["total_price"].get<double>();
        }
        EXPECT_EQ(money(sum), c.subtotal);

        const zatca_document::Amounts a = zatca_document::amountsOf(documentOf(cart));
        EXPECT_EQ(money(a.tax), c.tax);
        EXPECT_EQ(money(a.allowance), c.discountAmount);
        EXPECT_EQ(money(a.payable), c.net);
    }
}

namespace {

} // namespace

// Signed as the cart hands the sale over, the QR code states the receipt's net and VAT.
TEST(SaleCartCents, TheSignedQrStatesTheReceiptsNetAndVat)
{
    if (zatca_authority::folder().isEmpty())
        GTEST_SKIP() << "the tax authority's public material is not beside the checkout";
    const QByteArray key = zatca_crypto::generatePrivateKeyPem();
    const zatca_crypto::Certificate certificate = zatca_crypto::readCertificate(zatca_authority::certificateFor(key));
    const ZatcaSettings seller = zatcaSellerSettings();
    for (const Case &c : cases()) {
        if (!c.taxOn)
            continue;
        SCOPED_TRACE(c.name);
        TestEnv env;
        LocalSalesCartController cart;
        cart.onInit();
        ringUp(cart, c);
        const zatca_document::Document d = documentOf(cart);
        const zatca_document::Signed s = zatca_document::sign(d, seller, key, certificate, d.issueTime.addSecs(2));
        const std::map<int, QByteArray> qr = qrRecords(s.qrCode);
        EXPECT_EQ(qr.at(4), QByteArray(c.net));
        EXPECT_EQ(qr.at(5), QByteArray(c.tax));
    }
}
