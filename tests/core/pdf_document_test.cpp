#include "platform/pdf_document.h"
#include "platform/pdf_render.h"
#include "support/document_tools.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPainter>

#include <cmath>

namespace {

using namespace pdf;

// Keeps a copy of a rendered document for looking at it (MORVITH_KEEP_PDF=folder).
void keep(const QByteArray &bytes, const QString &name)
{
    const QString dir = qEnvironmentVariable("MORVITH_KEEP_PDF");
    if (dir.isEmpty())
        return;
    QFile f(dir + QLatin1Char('/') + name);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

QImage logo()
{
    QImage img(120, 120, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x15, 0x65, 0xC0));
    p.setPen(Qt::NoPen);
    p.drawEllipse(10, 10, 100, 100);
    p.setBrush(Qt::white);
    p.drawRect(45, 35, 30, 50);
    return img;
}

Block cell(const QString &t, bool bold = false, double size = 7)
{
    return text(t, {.size = size, .bold = bold}, {.align = Align::Center});
}

Document sampleInvoice(int lines)
{
    Document doc;
    Section s;
    s.format = PageFormat::a4(50);
    s.theme.face = FontFace::BoldOnly;
    const QImage pic = logo();
    s.header = [pic](const PageContext &) {
        return column(
            {symbol(barcode::Symbology::Code39, QStringLiteral("125"), 120, 50, {.drawText = true}),
             spacer(5),
             row({image(pic, 50, 50), hspace(12),
                  expanded(column({text(QStringLiteral("شركة الأمل للتجارة"), {.size = 14, .bold = true}),
                                   text(QStringLiteral("الرياض، شارع الملك فهد"), {.size = 8}),
                                   text(QStringLiteral("0501234567"), {.size = 8})},
                                  {.cross = CrossAxis::Start})),
                  hspace(12),
                  column({text(QStringLiteral("فاتورة ضريبية مبسطة"), {.size = 12, .bold = true}),
                          text(QStringLiteral("#125"), {.size = 10}),
                          text(QStringLiteral("2024-03-01 09:05"), {.size = 8}),
                          text(QStringLiteral("الرقم الضريبي : 300000000000003"), {.size = 7})},
                         {.cross = CrossAxis::End})}),
             spacer(8), divider(0.5), spacer(8)},
            {.cross = CrossAxis::Stretch});
    };
    std::vector<TableRow> rows;
    rows.push_back({{cell(QStringLiteral("الإجمالي"), true), cell(QStringLiteral("السعر"), true),
                     cell(QStringLiteral("الكمية"), true), cell(QStringLiteral("الوحدة"), true),
                     cell(QStringLiteral("الصنف"), true), cell(QStringLiteral("#"), true)}});
    for (int i = 1; i <= lines; ++i)
        rows.push_back({{cell(QStringLiteral("%1.00").arg(i * 3)), cell(QStringLiteral("3.00")), cell(QString::number(i)),
                         cell(QStringLiteral("حبة")), cell(i % 2 ? QStringLiteral("عصير برتقال طازج") : QStringLiteral("Orange juice")),
                         cell(QString::number(i))},
                        i % 2 ? QColor() : QColor(0xF5, 0xF5, 0xF5)});
    TableStyle ts = TableStyle::grid(0.3);
    ts.headerRows = 1;
    ts.cellPadding = QMarginsF(3, 3, 3, 3);
    s.body = {
        box(row({text(QStringLiteral("العميل : "), {.size = 8, .bold = true}), text(QStringLiteral("محمد أحمد"), {.size = 8}),
                 hspace(12), text(QStringLiteral("طريقة الدفع : كاش"), {.size = 8})}),
            {.padding = QMarginsF(4, 4, 4, 4), .border = {0.3}}),
        spacer(8),
        table({ColumnWidth::flex(1.5), ColumnWidth::flex(1), ColumnWidth::flex(1), ColumnWidth::flex(1),
               ColumnWidth::flex(3), ColumnWidth::flex(0.5)},
              rows, ts),
        spacer(8),
        row({box(column({row({text(QStringLiteral("المجموع الفرعي"), {.size = 8}), text(QStringLiteral("100.00"), {.size = 8})},
                              {.main = MainAxis::SpaceBetween}),
                          divider(0.5),
                          row({text(QStringLiteral("الصافي"), {.size = 9, .bold = true}), text(QStringLiteral("115.00"), {.size = 9, .bold = true})},
                              {.main = MainAxis::SpaceBetween})},
                         {.cross = CrossAxis::Stretch}),
                 {.padding = QMarginsF(6, 6, 6, 6), .width = 180, .border = {0.3}}),
             stack({box({.width = 90, .height = 90, .border = {1.5}, .shape = Shape::Circle}),
                    box({.width = 74, .height = 74, .border = {0.5}, .shape = Shape::Circle}),
                    column({text(QStringLiteral("مدفوع"), {.size = 14, .bold = true}),
                            text(QStringLiteral("115.00"), {.size = 10, .bold = true}),
                            text(QStringLiteral("2024-03-01"), {.size = 7})})}),
             box(symbol(barcode::Symbology::QrCode, QStringLiteral("AQNhYmMCAzEyMwMYMjAyNC0wMS0wMVQwMDowMDowMC4wMDBaBAQxLjE1BQQwLjE1"), 60, 60),
                 {.padding = QMarginsF(2, 2, 2, 2), .border = {0.3}})},
            {.main = MainAxis::SpaceBetween}),
        spacer(8),
        column({text(QStringLiteral("شكراً لتعاملكم معنا"), {.size = 9, .bold = true}),
                text(QStringLiteral("Thank you for your business"), {.size = 9}),
                text(QStringLiteral("للاستفسار : 0501234567"), {.size = 8})}),
    };
    doc.addFlow(s);
    return doc;
}

Document sampleReceipt()
{
    Document doc;
    Section s;
    s.format = PageFormat::roll(72);
    s.theme.face = FontFace::BoldOnly;
    std::vector<Block> body;
    body.push_back(row({image(logo(), 30, 30), hspace(6),
                        column({text(QStringLiteral("شركة الأمل"), {.size = 10, .bold = true}), text(QStringLiteral("0501234567"), {.size = 7})})},
                       {.main = MainAxis::Center}));
    body.push_back(text(QStringLiteral("فاتورة ضريبية مبسطة"), {.size = 9, .bold = true}, {.align = Align::Center}));
    body.push_back(text(QStringLiteral("#57"), {.size = 8}, {.align = Align::Center}));
    for (int i = 0; i < 3; ++i)
        body.push_back(box(column({row({expanded(text(QStringLiteral("شاي أخضر كبير"), {.size = 8, .bold = true})),
                                         text(QStringLiteral("7.50"), {.size = 8})}),
                                    text(QStringLiteral("3 × 2.50 (حبة)"), {.size = 7})},
                                   {.cross = CrossAxis::Stretch}),
                           {.padding = QMarginsF(3, 2, 3, 2), .margin = QMarginsF(0, 1, 0, 1), .border = {0.3}}));
    body.push_back(box(symbol(barcode::Symbology::QrCode, QStringLiteral("AQNhYmMCAzEyMw=="), 60, 60),
                       {.padding = QMarginsF(3, 3, 3, 3), .border = {0.3}, .alignment = Alignment{}}));
    // A reprint stamp: rings, eight dots at their offsets and the centred texts.
    std::vector<Block> stamp{box({.width = 100, .height = 100, .border = {3}, .shape = Shape::Circle}),
                             box({.width = 84, .height = 84, .border = {2}, .shape = Shape::Circle})};
    for (int i = 0; i < 8; ++i) {
        const double a = i * M_PI / 4;
        stamp.push_back(positioned(48 + 38 * std::cos(a), 48 + 38 * std::sin(a),
                                   box({.width = 4, .height = 4, .background = Qt::black, .radius = 2})));
    }
    stamp.push_back(column({text(QStringLiteral("مدفوع جزئياً"), {.size = 12, .bold = true}),
                            text(QStringLiteral("40.00"), {.size = 10, .bold = true})}));
    body.push_back(row({stack(stamp)}, {.main = MainAxis::Center}));
    body.push_back(canvas(196, 6, [](QPainter &p, const QRectF &r) {
        p.setPen(QPen(Qt::black, 0.5, Qt::DashLine));
        p.drawLine(QPointF(r.left(), r.center().y()), QPointF(r.right(), r.center().y()));
    }));
    body.push_back(text(QStringLiteral("- - - - - - - - - - - - -"), {.size = 6}, {.align = Align::Center}));
    s.body = {box(column(body, {.cross = CrossAxis::Stretch, .spacing = 3}), {.padding = QMarginsF(4, 4, 4, 4)})};
    doc.addPage(s);
    return doc;
}

// Text with its white space made single blanks.
QString plain(const QString &text)
{
    return text.simplified();
}

TEST(PdfDocument, InvoiceAndReceiptReadBack)
{
    const Rendered a4 = render(sampleInvoice(80));
    ASSERT_TRUE(a4.ok()) << a4.error;
    keep(a4.bytes, QStringLiteral("invoice.pdf"));
    EXPECT_GT(a4.pageCount, 1);
    EXPECT_EQ(doctools::pdfPageSizes(a4.bytes).value(0), QSizeF(595, 842));

    // Arabic and English both come back; the fonts are embedded.
    const QString first = plain(doctools::pdfText(a4.bytes, 1));
    for (const char *expected : {"شركة الأمل للتجارة", "فاتورة ضريبية مبسطة", "عصير برتقال طازج", "Orange juice",
                                 "الرقم الضريبي", "300000000000003", "العميل", "محمد أحمد"})
        EXPECT_TRUE(first.contains(QString::fromUtf8(expected))) << expected << "\n" << first;
    const QString last = plain(doctools::pdfText(a4.bytes, a4.pageCount));
    for (const char *expected : {"لتعاملكم معنا", "Thank you for your business", "مدفوع", "115.00"})
        EXPECT_TRUE(last.contains(QString::fromUtf8(expected))) << expected << "\n" << last;
    EXPECT_TRUE(a4.bytes.contains("NotoSansArabic-Bold"));
    EXPECT_TRUE(a4.bytes.contains("NotoSans-Bold"));

    const Rendered roll = render(sampleReceipt());
    ASSERT_TRUE(roll.ok()) << roll.error;
    keep(roll.bytes, QStringLiteral("receipt.pdf"));
    EXPECT_EQ(roll.pageCount, 1);
    const QString receipt = plain(doctools::pdfText(roll.bytes));
    EXPECT_TRUE(receipt.contains(QStringLiteral("شاي أخضر كبير"))) << receipt;
    EXPECT_TRUE(receipt.contains(QStringLiteral("#57"))) << receipt;
    EXPECT_TRUE(receipt.contains(QStringLiteral("40.00"))) << receipt;
}

TEST(PdfDocument, RollPagesAreAsTallAsTheirContent)
{
    const struct {
        double widthMm;
        double points;
    } rolls[] = {{58, 164.41}, {72, 204.09}, {80, 226.77}, {50, 141.73}};
    for (const auto &r : rolls) {
        EXPECT_NEAR(PageFormat::roll(r.widthMm).width, r.points, 0.01);
        for (int lines : {3, 30}) {
            std::vector<Block> body;
            for (int i = 0; i < lines; ++i)
                body.push_back(text(QStringLiteral("سطر %1").arg(i + 1), {.size = 8}));
            Document doc;
            doc.addPage({.format = PageFormat::roll(r.widthMm), .body = body});
            const Rendered out = render(doc);
            ASSERT_TRUE(out.ok()) << out.error;
            const QList<QSizeF> sizes = doctools::pdfPageSizes(out.bytes);
            ASSERT_EQ(sizes.size(), 1);
            EXPECT_NEAR(sizes[0].width(), r.points, 1.0);
            // One line of 8 pt text (Noto Sans Arabic lines are 2.1 em) per line.
            EXPECT_NEAR(sizes[0].height(), lines * 8 * 2.1, lines * 0.5 + 1);
            EXPECT_TRUE(doctools::pdfText(out.bytes).contains(QStringLiteral("سطر %1").arg(lines)));
        }
    }
}

TEST(PdfDocument, LongTableRepeatsItsHeadingAndNumbersThePages)
{
    std::vector<TableRow> rows{{{text(QStringLiteral("Amount")), text(QStringLiteral("الصنف")), text(QStringLiteral("#"))},
                                QColor(0xE0, 0xE0, 0xE0)}};
    for (int i = 1; i <= 150; ++i)
        rows.push_back({{text(QStringLiteral("%1.50").arg(i)), text(QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0'))),
                         text(QString::number(i))}});
    TableStyle style = TableStyle::grid(0.5, Qt::gray);
    style.headerRows = 1;
    style.cellPadding = QMarginsF(2, 2, 2, 2);

    Document doc;
    doc.addFlow({.format = PageFormat::a4(15),
                 .header = [](const PageContext &) { return text(QStringLiteral("تقرير المخزون"), {.size = 14}); },
                 .footer = [](const PageContext &c) {
                     return text(QStringLiteral("Page %1 of %2").arg(c.pageNumber).arg(c.pageCount), {.size = 10},
                                 {.align = Align::Left, .direction = Qt::LeftToRight});
                 },
                 .body = {table({ColumnWidth::points(80), ColumnWidth::flex(), ColumnWidth::points(30)}, rows, style)}});
    const Rendered out = render(doc);
    ASSERT_TRUE(out.ok()) << out.error;
    ASSERT_GE(out.pageCount, 3);
    QString all;
    for (int p = 1; p <= out.pageCount; ++p) {
        const QString page = doctools::pdfText(out.bytes, p);
        EXPECT_TRUE(page.contains(QStringLiteral("تقرير المخزون"))) << p;
        EXPECT_TRUE(page.contains(QStringLiteral("Amount"))) << p;
        EXPECT_TRUE(page.contains(QStringLiteral("Page %1 of %2").arg(p).arg(out.pageCount))) << p;
        all += page;
    }
    // Every row once, none lost at a page break.
    for (int i = 1; i <= 150; ++i)
        EXPECT_EQ(all.count(QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0'))), 1) << i;
}

TEST(PdfDocument, LongParagraphFlowsOverPages)
{
    QStringList lines;
    for (int i = 1; i <= 160; ++i)
        lines << QStringLiteral("L%1").arg(i, 3, 10, QLatin1Char('0'));
    Document doc;
    doc.addFlow({.format = PageFormat::a4Landscape(56.69), .body = {text(lines.join(QLatin1Char('\n')))}});
    const Rendered out = render(doc);
    ASSERT_TRUE(out.ok()) << out.error;
    EXPECT_GE(out.pageCount, 4);
    EXPECT_EQ(doctools::pdfPageSizes(out.bytes).value(0), QSizeF(842, 595));
    const QString all = doctools::pdfText(out.bytes);
    for (const QString &l : lines)
        EXPECT_EQ(all.count(l), 1) << l;
}

TEST(PdfDocument, MaxLinesCutsTheRest)
{
    Document doc;
    doc.addPage({.format = PageFormat::roll(58),
                 .body = {text(QStringLiteral("one\ntwo\nthree\nfour"), {}, {.maxLines = 2})}});
    const QString out = doctools::pdfText(render(doc).bytes);
    EXPECT_TRUE(out.contains(QStringLiteral("two")));
    EXPECT_FALSE(out.contains(QStringLiteral("three")));
}

TEST(PdfDocument, SymbolsOnThePageDecode)
{
    Document doc;
    doc.addPage({.format = PageFormat::a4(40),
                 .body = {symbol(barcode::Symbology::QrCode, QStringLiteral("AQNhYmMCAzEyMw=="), 60, 60),
                          spacer(30),
                          symbol(barcode::Symbology::Code128, QStringLiteral("6281234567890"), 150, 50,
                                 {.drawText = true}),
                          spacer(30),
                          symbol(barcode::Symbology::Code39, QStringLiteral("inv-7"), 120, 50, {.drawText = true})},
                 .bodyCross = CrossAxis::Center});
    const Rendered out = render(doc);
    ASSERT_TRUE(out.ok()) << out.error;
    keep(out.bytes, QStringLiteral("symbols.pdf"));
    QStringList found = doctools::decodeSymbols(doctools::pdfPageImage(out.bytes, 1, 300));
    found.sort();
    EXPECT_EQ(found, (QStringList{QStringLiteral("6281234567890"), QStringLiteral("AQNhYmMCAzEyMw=="),
                                  QStringLiteral("INV-7")}));
    // The data under the linear symbols, in the document's font.
    const QString text = doctools::pdfText(out.bytes);
    EXPECT_TRUE(text.contains(QStringLiteral("6281234567890")));
    EXPECT_TRUE(text.contains(QStringLiteral("INV-7")));
}

TEST(PdfDocument, FailuresComeBackAsTheRenderError)
{
    Document badSymbol;
    badSymbol.addPage({.body = {symbol(barcode::Symbology::Code39, QStringLiteral("رقم"), 120, 50)}});
    const Rendered a = render(badSymbol);
    EXPECT_FALSE(a.ok());
    EXPECT_TRUE(a.error.contains(QStringLiteral("barcode"))) << a.error;
    EXPECT_TRUE(a.bytes.isEmpty());

    Document noLogo;
    noLogo.addFlow({.header = [](const PageContext &) -> Block { throw DocumentError(QStringLiteral("no logo")); },
                    .body = {text(QStringLiteral("x"))}});
    EXPECT_EQ(render(noLogo).error, QStringLiteral("no logo"));

    EXPECT_FALSE(render(Document()).ok());
}

TEST(PdfDocument, RendersOnAWorker)
{
    const Rendered out = renderAsync(sampleInvoice(30)).result();
    ASSERT_TRUE(out.ok()) << out.error;
    EXPECT_EQ(out.pageCount, render(sampleInvoice(30)).pageCount);
    EXPECT_TRUE(doctools::pdfText(out.bytes).contains(QStringLiteral("شركة الأمل للتجارة")));
}

} // namespace
