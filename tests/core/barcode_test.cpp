/*
 * Round-trips text through the barcode renderer and an independent decoder, then tests the
 * renderer's sizes and refusals on their own. The parameterised test draws a symbol with
 * barcode::render, hands the picture to doctools::decodeSymbols and compares the text that comes
 * back. The plain tests cover pixel width by scale, data a symbology cannot encode, and the vector
 * form. No state is shared between them.
 */
#include "platform/barcode.h"
#include "support/document_tools.h"

#include <gtest/gtest.h>

namespace {

struct SymbolCase {
    const char *name;
    barcode::Symbology symbology;
    const char *data;
    // Kept apart from data because a symbology may change the text: Code 39 has no lower-case
    // letters, so "inv-7" reads back as "INV-7".
    const char *decoded;
};

class BarcodeRoundTrip : public ::testing::TestWithParam<SymbolCase> {};

TEST_P(BarcodeRoundTrip, ZbarReadsBackTheData)
{
    const SymbolCase &c = GetParam();
    const barcode::Image symbol = barcode::render(c.symbology, QString::fromUtf8(c.data));
    ASSERT_TRUE(symbol.ok()) << symbol.error;
    // Comparing with a one-entry list also fails when the decoder finds no symbol or more than
    // one.
    EXPECT_EQ(doctools::decodeSymbols(symbol.image), QStringList{QString::fromUtf8(c.decoded)});
}

INSTANTIATE_TEST_SUITE_P(
    Symbols, BarcodeRoundTrip,
    ::testing::Values(
        SymbolCase{"QrOfAnInvoicePayload", barcode::Symbology::QrCode,
                   "AQNhYmMCAzEyMwMYMjAyNC0wMS0wMVQwMDowMDowMC4wMDBaBAQxLjE1BQQwLjE1",
                   "AQNhYmMCAzEyMwMYMjAyNC0wMS0wMVQwMDowMDowMC4wMDBaBAQxLjE1BQQwLjE1"},
        SymbolCase{"QrOfArabicText", barcode::Symbology::QrCode, "فاتورة ضريبية 15%", "فاتورة ضريبية 15%"},
        SymbolCase{"Code128OfAnItemBarcode", barcode::Symbology::Code128, "6281234567890", "6281234567890"},
        SymbolCase{"Code128KeepsLowerCase", barcode::Symbology::Code128, "Item-42a", "Item-42a"},
        SymbolCase{"Code39OfAnInvoiceNumber", barcode::Symbology::Code39, "125", "125"},
        SymbolCase{"Code39UpperCases", barcode::Symbology::Code39, "inv-7", "INV-7"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Barcode, ScaleOneIsTwoPixelsPerModule)
{
    // A one-character QR is version 1: 21 modules and a quiet zone of 4 on each side.
    const barcode::Image small = barcode::render(barcode::Symbology::QrCode, QStringLiteral("A"));
    ASSERT_TRUE(small.ok());
    // 21 + 8 is 29 modules, so 58 pixels at scale 1 and 116 at scale 2.
    EXPECT_EQ(small.image.width(), (21 + 8) * 2);
    barcode::Options big;
    big.scale = 2.0;
    EXPECT_EQ(barcode::render(barcode::Symbology::QrCode, QStringLiteral("A"), big).image.width(), (21 + 8) * 4);
}

TEST(Barcode, DataTheSymbologyCannotHoldIsAnError)
{
    const struct {
        barcode::Symbology symbology;
        QString data;
    } cases[] = {
        {barcode::Symbology::Code39, QStringLiteral("A@B")},
        {barcode::Symbology::Code39, QStringLiteral("رقم")},
        {barcode::Symbology::Code128, QStringLiteral("رقم")},
        {barcode::Symbology::QrCode, QString()},
        {barcode::Symbology::Code128, QString(200, QLatin1Char('9'))},
    };
    // A refusal must show in each form: not ok, a reason given, a null picture, and no vector
    // either.
    for (const auto &c : cases) {
        const barcode::Image image = barcode::render(c.symbology, c.data);
        EXPECT_FALSE(image.ok()) << c.data;
        EXPECT_FALSE(image.error.isEmpty()) << c.data;
        EXPECT_TRUE(image.image.isNull()) << c.data;
        EXPECT_FALSE(barcode::vector(c.symbology, c.data).ok()) << c.data;
    }
}

TEST(Barcode, VectorBarsFillTheSymbolBox)
{
    const barcode::Vector qr = barcode::vector(barcode::Symbology::QrCode, QStringLiteral("A"));
    ASSERT_TRUE(qr.ok()) << qr.error;
    EXPECT_DOUBLE_EQ(qr.size.width(), qr.size.height());
    QRectF bounds;
    // The union of the bars gives the area really drawn, to compare with the declared size.
    for (const QRectF &r : qr.bars)
        bounds |= r;
    // No quiet zone in the vector form: the finder patterns touch the edges.
    EXPECT_NEAR(bounds.left(), 0, 1e-6);
    EXPECT_NEAR(bounds.right(), qr.size.width(), 1e-6);
}

} // namespace
