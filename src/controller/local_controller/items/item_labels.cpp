/*
 * Prints barcode labels for one item and vets the copy count that goes with them. printBarcode
 * reads the printer type and the auto-print option, then takes one of two ways: a PDF built by
 * barcodeLabels and printed or shared, or lines sent one by one to the Bluetooth channel. Neither
 * way checks the count, so readCopies and copiesRefusal belong before the call. Both ways tell the
 * user the outcome through dialogs, and the awaiting code gets no result. Members are read only
 * before the first suspension; later steps use the coroutine's own parameters and locals.
 */
#include "controller/local_controller/items/item_labels.h"

#include "core/functions/custom_default_dialogs.h"
#include "platform/number_text.h"
#include "core/functions/translate_database.h"
#include "core/services/my_services.h"
#include "platform/console.h"
#include "platform/print_output.h"
#include "platform/thermal_printer_channel.h"
#include "platform/translator.h"

#include <climits>

namespace {

constexpr const char *kRule = "================================";
constexpr const char *kDashes = "- - - - - - - - - - - - - - - -";
// The longest piece of a name sent to the Bluetooth printer as one line, counted in QString
// characters.
constexpr int kLineWidth = 32;

} // namespace

// The parsed value is wider than int, so the range is checked before the cast. "12" gives 12,
// while "abc" and "5000000000" both give 1 instead of a wrapped number. Zero and negative numbers
// pass through, for copiesRefusal to turn down.
int ItemLabels::readCopies(const QString &text)
{
    const auto copies = number_text::parseWhole(text);
    return copies && *copies >= INT_MIN && *copies <= INT_MAX ? int(*copies) : 1;
}

// Accepts 1 to kMaxLabelCopies, both ends included: 0 and -3 answer "1877", 101 answers "1878",
// 100 is accepted. The answer is a translation key, not a text to show as it is.
QString ItemLabels::copiesRefusal(int copies)
{
    if (copies <= 0)
        return QStringLiteral("1877");
    if (copies > kMaxLabelCopies)
        return QStringLiteral("1878");
    return {};
}

int ItemLabels::savedCopies() const
{
    return services ? int(services->store().integer(QStringLiteral("number_of_copies"), 1)) : 1;
}

// Uses no settings and no printer, so the same arguments lay out the same labels for printing and
// for sharing. The caller picks the name's language beforehand. A count below 1 skips the loop and
// gives a document without pages.
pdf::Document ItemLabels::barcodeLabels(const QString &barcode, const QString &name,
                                                         const QString &id, int copies)
{
    using namespace pdf;
    const QColor ruleColour(0xBD, 0xBD, 0xBD);
    Document document;
    document.title = QStringLiteral("barcode_") + id;
    for (int copy = 1; copy <= copies; ++copy) {
        Section page;
        page.format = PageFormat::roll(58, 5);
        page.theme.face = FontFace::BoldOnly;
        page.bodyCross = CrossAxis::Center;
        const TextOptions centred{Align::Center, 0, Qt::RightToLeft};
        std::vector<Block> &b = page.body;
        b.push_back(divider(1, ruleColour, 1));
        b.push_back(spacer(5));
        b.push_back(text(trKey("99") + QStringLiteral(" : #") + id, TextStyle{10, true, false, QColor(0x61, 0x61, 0x61)},
                         centred));
        b.push_back(spacer(5));
        BoxStyle namePadding;
        namePadding.padding = QMarginsF(0, 5, 0, 5);
        b.push_back(box(text(name, TextStyle{12, true}, TextOptions{Align::Center, 3, Qt::RightToLeft}), namePadding));
        b.push_back(spacer(5));
        SymbolStyle symbolStyle;
        symbolStyle.drawText = true;
        symbolStyle.textStyle.size = 9;
        b.push_back(symbol(barcode::Symbology::Code128, barcode, 150, 50, symbolStyle));
        b.push_back(spacer(5));
        TextStyle codeStyle{9, true};
        codeStyle.letterSpacing = 1;
        // The code is set left to right, unlike the other texts of the label, so that its
        // characters keep their order beside the Arabic ones.
        b.push_back(text(barcode, codeStyle, TextOptions{Align::Center, 0, Qt::LeftToRight}));
        b.push_back(spacer(5));
        b.push_back(divider(1, ruleColour, 1));
        // A single label carries no numbering. With copies = 3 the second page shows 2 and 3 here.
        if (copies >= 2) {
            BoxStyle above;
            above.padding = QMarginsF(0, 3, 0, 0);
            b.push_back(box(text(trKey("1865") + QStringLiteral(" %1 ").arg(copy) + trKey("271")
                                     + QStringLiteral(" %1").arg(copies),
                                 TextStyle{7, true, false, QColor(0x75, 0x75, 0x75)}, centred),
                            above));
        }
        b.push_back(spacer(10));
        // b refers into page, so nothing may be added through it after this move; the next copy
        // starts with a new Section.
        document.addFlow(std::move(page));
    }
    return document;
}

QCoro::Task<> ItemLabels::printBarcode(QString barcode, QString nameAr, QString nameEn, QString id,
                                                        int copies) const
{
    // Without services the type falls back to "PDF", the same default as for an unset option. Any
    // stored value other than "Bluetooth" also takes the PDF way.
    const QString type = services ? services->store().string(QStringLiteral("printer_type"), QStringLiteral("PDF"))
                                  : QStringLiteral("PDF");
    const bool autoPrint = services && services->store().boolean(QStringLiteral("auto_print"), false);
    try {
        if (type == QLatin1String("Bluetooth"))
            co_await _printBarcodeThermalBluetooth(barcode, nameAr, nameEn, id, copies);
        else
            co_await _printBarcodeThermalPDF(barcode, nameAr, nameEn, id, copies, autoPrint);
    } catch (const std::exception &e) {
        // Both printing methods catch standard exceptions inside their own try blocks. This one
        // tells of what is thrown outside them, for example while the Bluetooth channel is being
        // fetched.
        CustomDefaultDialogs::error(trKey("105"), trKey("1864") + QStringLiteral(": ") + QString::fromUtf8(e.what()));
    }
}

QCoro::Task<> ItemLabels::_printBarcodeThermalPDF(QString barcode, QString nameAr, QString nameEn,
                                                                   QString id, int copies, bool autoPrint) const
{
    try {
        const pdf::Document document = barcodeLabels(barcode, translateDatabase(nameAr, nameEn), id, copies);
        if (autoPrint) {
            // A false answer ends here with a warning, so the success message below is shown only
            // after the dialog reported a print.
            if (!printing::printWithDialog(document, pdf::PageFormat::roll(58), QStringLiteral("barcode_") + id)) {
                CustomDefaultDialogs::warning(trKey("483"), trKey("1728"));
                co_return;
            }
            CustomDefaultDialogs::success(trKey("24"), trKey("1866") + QStringLiteral(" %1 ").arg(copies) + trKey("1867"));
        } else {
            // document is a local of this coroutine and therefore stays alive for as long as the
            // sharing is awaited.
            co_await printing::share(document, QStringLiteral("barcode_") + id + QStringLiteral(".pdf"));
            CustomDefaultDialogs::success(trKey("24"), trKey("1868") + QStringLiteral(" %1 ").arg(copies) + trKey("1869"));
        }
    } catch (const std::exception &e) {
        const QString error = QString::fromUtf8(e.what());
        CustomDefaultDialogs::error(trKey("105"), trKey("1870") + QStringLiteral(" : ") + error);
        console::line(QStringLiteral("PDF Barcode print error: ") + error);
    }
}

QCoro::Task<> ItemLabels::_printBarcodeThermalBluetooth(QString barcode, QString nameAr,
                                                                         QString nameEn, QString id, int copies) const
{
    // The member is read before the first co_await, and nothing after it touches this object, so
    // the print doesn't depend on the ItemLabels living on.
    ThermalPrinterChannel &channel = printer ? *printer : ThermalPrinterChannel::instance();
    try {
        const std::optional<bool> connected = co_await channel.isConnected();
        // The answer has three states: true goes on, while false and no answer at all are both
        // told as not connected.
        if (connected != true) {
            CustomDefaultDialogs::error(trKey("105"), trKey("1530"));
            co_return;
        }
        const QString name = translateDatabase(nameAr, nameEn);
        const QString rule = QString::fromLatin1(kRule);
        for (int i = 1; i <= copies; ++i) {
            co_await channel.printNewLine();
            co_await channel.printCustom(rule, 0, 1);
            co_await channel.printNewLine();
            co_await channel.printCustom(trKey("99") + QStringLiteral(": #") + id, 1, 1);
            co_await channel.printNewLine();
            if (name.size() <= kLineWidth) {
                co_await channel.printCustom(name, 2, 1);
            } else {
                // mid() stops at the end of the text, so the last piece may be shorter: a name of
                // 70 characters goes out as 32, 32 and 6. The pieces are cut by count alone and
                // may split a word. They are sent with 1 where a short name gets 2.
                for (int at = 0; at < name.size(); at += kLineWidth)
                    co_await channel.printCustom(name.mid(at, kLineWidth), 1, 1);
            }
            co_await channel.printNewLine();
            co_await channel.printCustom(QStringLiteral("Barcode:"), 1, 0);
            co_await channel.printCustom(barcode, 3, 1);
            co_await channel.printNewLine();
            co_await channel.printCustom(rule, 0, 1);
            if (copies > 1)
                co_await channel.printCustom(QStringLiteral("نسخة %1 من %2").arg(i).arg(copies), 0, 1);
            co_await channel.printNewLine();
            // The dashes stand only between copies: three labels get two dashed lines.
            if (i != copies) {
                co_await channel.printCustom(QString::fromLatin1(kDashes), 0, 1);
                co_await channel.printNewLine();
            }
        }
        co_await channel.printNewLine();
        // The one cut comes after the loop, so all copies leave the printer as a single strip with
        // the dashes marking where they part.
        co_await channel.paperCut();
        CustomDefaultDialogs::success(trKey("24"), trKey("1871") + QStringLiteral(" %1 ").arg(copies) + trKey("1872"));
    } catch (const std::exception &e) {
        const QString error = QString::fromUtf8(e.what());
        CustomDefaultDialogs::error(trKey("105"), trKey("1864") + QStringLiteral(": ") + error);
        console::line(QStringLiteral("Bluetooth barcode print error: ") + error);
    }
}
