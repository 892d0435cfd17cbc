/*
 * Prints barcode labels from the local items list and inspects what reaches the printer. A label
 * takes one of two paths, chosen by the stored print settings: a PDF handed to the print service,
 * or lines sent over the Bluetooth printer's channel. The fixture puts recorders at both ends, so
 * the tests can decode the PDF pages and compare the channel calls in order. The rules for the
 * number of copies are checked apart, without a fixture.
 */
#include "catalogue_fixture.h"

#include "controller/local_controller/items/local_view_items_controller.h"
#include "platform/message_channel.h"
#include "platform/pdf_render.h"
#include "platform/print_service.h"
#include "platform/registry.h"
#include "platform/thermal_printer_channel.h"
#include "platform/translator.h"
#include "support/document_tools.h"
#include "support/first_read.h"

namespace {

// Installs both recorders before the list is created and removes them when the test ends.
class ItemLabels : public CatalogueTest {
protected:
    ItemLabels()
    {
        // The service is given the address of a member of this fixture, which is why the
        // destructor has to take it out again.
        PrintService::install(&printService);
        MessageChannels::setHost(QString::fromLatin1(ThermalPrinterChannel::kChannel), host);
        list = Registry::instance().put(std::make_unique<LocalViewItemsControllerImp>());
        EXPECT_TRUE(first_read::wait(*list));
    }
    ~ItemLabels() override
    {
        // Runs before the members are destroyed, so neither global hook is left holding a recorder
        // of a finished test.
        PrintService::install(nullptr);
        MessageChannels::setHost(QString::fromLatin1(ThermalPrinterChannel::kChannel), nullptr);
    }

    // The texts sent to the Bluetooth printer, feeds as "¶" and the cut as "✂".
    QStringList printed() const
    {
        // Keeps the order of the calls and skips other methods, so a connection check does not
        // appear between the printed lines.
        QStringList out;
        for (const auto &c : host->calls) {
            if (c.method == QLatin1String("printCustom"))
                out << c.argument.toMap().value(QStringLiteral("text")).toString();
            else if (c.method == QLatin1String("printNewLine"))
                out << QStringLiteral("¶");
            else if (c.method == QLatin1String("paperCut"))
                out << QStringLiteral("✂");
        }
        return out;
    }

    RecordingPrintService printService;
    // Shared, because the channel registration holds it as well as the fixture, which reads the
    // recorded calls and sets the replies.
    std::shared_ptr<RecordingChannelHost> host = std::make_shared<RecordingChannelHost>();
    LocalViewItemsControllerImp *list = nullptr;
};

} // namespace

// Page 1 is checked for its bars and page 2 for its text, so together they show that a second copy
// is a full label.
TEST_F(ItemLabels, PdfLabelsCarryAReadableCode128OnePagePerCopy)
{
    const QString code = QStringLiteral("6221234567890");
    // The arguments are code, name, item id and copies. The function is static, so the list
    // controller plays no part here.
    const pdf::Rendered rendered = pdf::render(LocalViewItemsControllerImp::barcodeLabels(code, QStringLiteral("شاي أخضر"),
                                                                                         QStringLiteral("17"), 2));
    ASSERT_TRUE(rendered.ok()) << rendered.error;
    const QList<QSizeF> sizes = doctools::pdfPageSizes(rendered.bytes);
    ASSERT_EQ(sizes.size(), 2);
    // 58 mm at 72 points to the inch: 58 / 25.4 × 72 = 164.41.
    EXPECT_NEAR(sizes[0].width(), 164.41, 1);   // 58 mm
    // The page is drawn and its symbol decoded, which proves the bars can be read; finding the
    // digits as text would not. Exactly one symbol is expected.
    EXPECT_EQ(doctools::decodeSymbols(doctools::pdfPageImage(rendered.bytes, 1, 300)), QStringList{code});
    const QString page2 = doctools::pdfText(rendered.bytes, 2);
    EXPECT_TRUE(page2.contains(QStringLiteral("شاي"))) << page2;
    EXPECT_TRUE(page2.contains(QStringLiteral("#17"))) << page2;
    EXPECT_TRUE(page2.contains(trKey("1865"))) << page2;

    // One copy: no copy line.
    const pdf::Rendered single =
        pdf::render(LocalViewItemsControllerImp::barcodeLabels(code, QStringLiteral("Tea"), QStringLiteral("17"), 1));
    EXPECT_FALSE(doctools::pdfText(single.bytes).contains(trKey("1865")));
}

// Walks through share, dialog, cancelled dialog and failed print in turn. Jobs pile up in the
// recorder, while the snacks are emptied where one message is to be compared.
TEST_F(ItemLabels, RoutedByThePrintSettingsWithTheCopyCountAsGiven)
{
    // Differs from the 3 copies asked for below, so a label that followed the receipt's setting
    // would show up as two pages.
    db.store().setInt("number_of_copies", 2);
    // Without auto-print the file is shared under the item's id.
    coro::wait(list->printBarcode(QStringLiteral("123456"), QStringLiteral("شاي"), QStringLiteral("Tea"),
                                  QStringLiteral("17"), 3));
    ASSERT_EQ(printService.jobs.size(), 1u);
    EXPECT_EQ(printService.jobs[0].kind, RecordingPrintService::Job::Share);
    EXPECT_EQ(printService.jobs[0].fileName, QStringLiteral("barcode_17.pdf"));
    // One job with three pages, not three jobs.
    EXPECT_EQ(doctools::pdfPageSizes(printService.jobs[0].pdf).size(), 3);
    EXPECT_EQ(snackTexts(), QStringList{trKey("24") + "|" + trKey("1868") + " 3 " + trKey("1869")});
    // The receipt's copy count is not touched.
    EXPECT_EQ(db.store().getInt("number_of_copies"), 2);

    // Auto-print opens the print dialog; a network printer type is still the PDF label.
    db.store().setBool("auto_print", true);
    // Only the Bluetooth type leaves the PDF path in these tests; Network does not.
    db.store().setString("printer_type", "Network");
    coro::wait(list->printBarcode(QStringLiteral("123456"), QStringLiteral("شاي"), QStringLiteral("Tea"),
                                  QStringLiteral("17"), 1));
    ASSERT_EQ(printService.jobs.size(), 2u);
    EXPECT_EQ(printService.jobs[1].kind, RecordingPrintService::Job::Dialog);

    // The dialog closed without printing: no "printed" message, the cancel is told.
    dialogs.snacks.clear();
    printService.dialogAccepts = false;
    coro::wait(list->printBarcode(QStringLiteral("123456"), QStringLiteral("شاي"), QStringLiteral("Tea"),
                                  QStringLiteral("17"), 1));
    EXPECT_EQ(snackTexts(), QStringList{trKey("483") + "|" + trKey("1728")});
    // Accepting again, so that the next message can come only from the failing print and not from
    // a cancel.
    printService.dialogAccepts = true;

    // A failing print is reported.
    dialogs.snacks.clear();
    // The service's own error text is appended to the translated message after a colon.
    printService.failWith = QStringLiteral("no paper");
    coro::wait(list->printBarcode(QStringLiteral("123456"), QStringLiteral("شاي"), QStringLiteral("Tea"),
                                  QStringLiteral("17"), 1));
    EXPECT_EQ(snackTexts(), QStringList{trKey("105") + "|" + trKey("1870") + " : no paper"});
}

// Compares the whole sequence of lines, feeds and cut for two copies, then the limits: a name that
// just fits, a single copy and a printer that is not connected.
TEST_F(ItemLabels, BluetoothLabelsInBlocksSeparatedByDashes)
{
    db.store().setString("printer_type", "Bluetooth");
    host->replies.insert(QStringLiteral("isConnected"), true);
    // One letter more than the 32 that fit on a line, so the name breaks into 32 letters and a
    // remaining single one.
    const QString name = QString(33, QChar(u'ب'));
    coro::wait(list->printBarcode(QStringLiteral("999"), name, QStringLiteral("Tea"), QStringLiteral("5"), 2));
    const QString rule(32, QChar(u'='));
    const QString id = trKey("99") + QStringLiteral(": #5");
    // One label: rule, item id, the name in two pieces, the code, rule. The same block serves both
    // copies.
    const QStringList block = {"¶", rule, "¶", id, "¶", QString(32, QChar(u'ب')), "ب", "¶", "Barcode:", "999", "¶", rule};
    QStringList expected = block;
    // Between copies come the copy line and a dashed separator. The last copy has two feeds and
    // the cut instead, so the paper is cut once for the whole job.
    expected << QStringLiteral("نسخة 1 من 2") << "¶" << QStringLiteral("- - - - - - - - - - - - - - - -") << "¶";
    expected << block << QStringLiteral("نسخة 2 من 2") << "¶" << "¶" << "✂";
    EXPECT_EQ(printed(), expected);
    EXPECT_EQ(snackTexts(), QStringList{trKey("24") + "|" + trKey("1871") + " 2 " + trKey("1872")});

    // A name of 32 characters is one large line; an offline printer prints nothing.
    host->calls.clear();
    // Exactly 32 letters: no second piece, so the full line appears once.
    coro::wait(list->printBarcode(QStringLiteral("999"), QString(32, QChar(u'ب')), {}, QStringLiteral("5"), 1));
    EXPECT_EQ(printed().count(QString(32, QChar(u'ب'))), 1);
    EXPECT_FALSE(printed().contains(QStringLiteral("نسخة 1 من 1")));
    host->calls.clear();
    dialogs.snacks.clear();
    // Replaces the earlier reply for the same method, so the next print finds the printer offline.
    host->replies.insert(QStringLiteral("isConnected"), false);
    coro::wait(list->printBarcode(QStringLiteral("999"), name, {}, QStringLiteral("5"), 1));
    EXPECT_TRUE(printed().isEmpty());
    EXPECT_EQ(snackTexts(), QStringList{trKey("105") + "|" + trKey("1530")});
}

// Reading and refusing are separate steps: readCopies turns the text into a number, and
// copiesRefusal judges that number.
TEST(ItemLabelCopies, TheCopiesFieldRules)
{
    struct Case {
        const char *text;
        int copies;
        // A translation key rather than the translated text; empty means the count is accepted.
        const char *refusal;
    };
    // Text that is no whole number, such as abc, 2.5 or nothing, falls back to 1 and passes. Real
    // numbers are kept even when out of range: 0 and -3 are refused as too few, 150 as too many,
    // and 100 is still allowed.
    for (const Case &c : {Case{"5", 5, ""}, Case{"abc", 1, ""}, Case{"", 1, ""}, Case{"0", 0, "1877"},
                          Case{"-3", -3, "1877"}, Case{"150", 150, "1878"}, Case{"100", 100, ""}, Case{"2.5", 1, ""}}) {
        EXPECT_EQ(LocalViewItemsControllerImp::readCopies(QString::fromUtf8(c.text)), c.copies) << c.text;
        EXPECT_EQ(LocalViewItemsControllerImp::copiesRefusal(c.copies), QString::fromUtf8(c.refusal)) << c.text;
    }
}
