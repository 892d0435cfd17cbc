#include "controller/local_controller/local_sales_invoice_controller/sales_invoice_list_print.h"

#include "controller/local_controller/local_sales_cart_controller/local_sales_print_context.h"
#include "controller/local_controller/local_sales_cart_controller/sales_invoice_document_parts.h"
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_view_controller.h"
#include "core/functions/custom_default_dialogs.h"
#include "core/services/my_services.h"
#include "dynamic_currency_image/load_dynamic_currency_image.h"
#include "platform/console.h"
#include "platform/print_output.h"
#include "platform/settings_store.h"
#include "platform/translator.h"

#include <QPointer>

#include <exception>
#include <stdexcept>

using namespace pdf;
using sales_document::datePart;
using sales_document::money;
using sales_document::parts::amountWithSign;
using sales_document::parts::label;

namespace sales_invoice_list {

namespace {

const QColor kDark{0x37, 0x47, 0x4F};
const QColor kHeading{0x42, 0x42, 0x42};
const QColor kGrey{0x75, 0x75, 0x75};
const QColor kLineGrey{0xBD, 0xBD, 0xBD};
const QColor kLightGrey{0xEE, 0xEE, 0xEE};
const QColor kNearWhite{0xFA, 0xFA, 0xFA};

constexpr double kThermalWidthMm = 58;

// The payment as the shop reads it on paper, not the stored word.
QString paymentOf(const SalesInvoiceModel &invoice)
{
    return sales_document::paymentWord(invoice.selectedPaymentMethod.value_or(QString()),
                                       invoice.selectedNetworkOrCashPayment.value_or(QString()));
}

Block centred(const QString &text, double size, bool bold = false, const QColor &color = {})
{
    return label(text, size, bold, color, Align::Center);
}

Block cell(const QString &text, double size, bool bold = false, const QColor &color = {})
{
    return centred(text, size, bold, color);
}

bool english()
{
    return Translator::instance().language() == QLatin1String("en");
}

// A label and its value read in the language's own order: on English paper the label
// stands first at the left ("Number : 2"), on Arabic paper first at the right.
Block labelled(Block labelBlock, Block value, double gap = 4)
{
    if (english())
        return row({value, hspace(gap), labelBlock}, {.main = MainAxis::End, .cross = CrossAxis::Center});
    return row({labelBlock, hspace(gap), value}, {.cross = CrossAxis::Center});
}

// The two ends of a summary line, the label at the reading start.
Block ends(Block labelBlock, Block value)
{
    if (english())
        return row({value, labelBlock}, {.main = MainAxis::SpaceBetween});
    return row({labelBlock, value}, {.main = MainAxis::SpaceBetween});
}

// A date after Arabic words keeps its own left-to-right order.
QString dateText(const QDateTime &date)
{
    return QChar(0x200E) + date.toString(QStringLiteral("yyyy-MM-dd")) + QChar(0x200E);
}

} // namespace

QString periodText(const ListInput &input)
{
    if (!input.fromDate || !input.toDate)
        return {};
    return trKey("271") + QLatin1Char(' ') + dateText(*input.fromDate) + QLatin1Char(' ') + trKey("272") + QLatin1Char(' ')
           + dateText(*input.toDate);
}

double totalOf(const ListInput &input)
{
    double total = 0;
    for (const SalesInvoiceModel &invoice : input.invoices)
        total += invoice.finalAmount.value_or(0.0);
    return total;
}

Block _buildFilteredInvoicesHeader(const ListInput &input, const SalesDocumentContext &context)
{
    std::vector<Block> title{box(label(trKey("463"), 14, true, Qt::white, Align::Center),
                                 {.padding = QMarginsF(10, 8, 10, 8), .fillWidth = true, .background = kDark, .radius = 4})};
    const QString period = periodText(input);
    if (!period.isEmpty()) {
        title.push_back(spacer(8));
        Block bar = box({.width = 3, .height = 12, .background = kDark});
        Block dates = expanded(labelled(label(trKey("183"), 8, true), label(period, 8)));
        // The bar leads the line on the reading side.
        title.push_back(box(english() ? row({dates, hspace(6), bar}) : row({bar, hspace(6), dates}),
                            {.padding = QMarginsF(8, 5, 8, 5), .fillWidth = true, .background = kLightGrey,
                             .border = {0.5, kLineGrey}, .radius = 3}));
    }
    // The logo's place stays blank when the shop has none.
    std::vector<Block> company{box(context.logo.isNull() ? Block() : image(context.logo, 50, 50),
                                   {.width = 50, .height = 50})};
    if (!context.company.name.isEmpty()) {
        company.push_back(spacer(6));
        company.push_back(centred(context.company.name, 12, true));
    }
    if (!context.company.address.isEmpty())
        company.push_back(centred(context.company.address, 7, false, kGrey));
    Block companyBox = box(column(std::move(company), {.cross = CrossAxis::Center}),
                           {.padding = QMarginsF(8, 8, 8, 8), .border = {0.8, kLineGrey}, .radius = 6});
    return column({row({expanded(column(std::move(title), {.cross = CrossAxis::Stretch}), 3), hspace(20),
                        expanded(companyBox, 2)},
                       {.cross = CrossAxis::Start}),
                   spacer(8), divider(2, kHeading), spacer(12)},
                  {.cross = CrossAxis::Stretch});
}

Block _buildFilteredInvoicesTable(const ListInput &input, const SalesDocumentContext &context)
{
    std::vector<TableRow> rows;
    TableRow heading{.background = kHeading};
    for (const char *key : {"231", "280", "281", "444", "418", "45"})
        heading.cells.push_back(cell(trKey(key), 10, true, Qt::white));
    rows.push_back(std::move(heading));
    int index = 0;
    for (const SalesInvoiceModel &invoice : input.invoices) {
        TableRow line{.background = index++ % 2 == 0 ? QColor(Qt::white) : kNearWhite};
        line.cells = {cell(datePart(invoice.createdAt), 9),
                      row({amountWithSign(money(invoice.finalAmount.value_or(0)), context.currency, 9, true, 14)},
                          {.main = MainAxis::Center}),
                      cell(paymentOf(invoice), 9),
                      cell(invoice.deliveryNumber.value_or(QString()), 9),
                      cell(invoice.customerName.value_or(QString()), 9),
                      cell(QString::number(invoice.id.value_or(0)), 9)};
        rows.push_back(std::move(line));
    }
    // The sum stands under the amounts, its label beside it.
    rows.push_back(TableRow{{Block(),
                             row({amountWithSign(money(totalOf(input)), context.currency, 10, true, 10)},
                                 {.main = MainAxis::Center}),
                             cell(trKey("198"), 10, true)},
                            kLightGrey});
    TableStyle style;
    style.outer = {0.5, kLineGrey};
    style.inner = {0.3, kLineGrey};
    style.radius = 4;
    style.cellPadding = QMarginsF(6, 6, 6, 6);
    style.headerRows = 1;
    return table({ColumnWidth::flex(2), ColumnWidth::flex(1.5), ColumnWidth::flex(2), ColumnWidth::flex(1.5),
                  ColumnWidth::flex(2), ColumnWidth::flex(1)},
                 std::move(rows), style);
}

Block _buildThermalInvoiceRow(const QString &labelText, const QString &value)
{
    return labelled(label(labelText, 8, true), label(value, 8));
}

Block _buildThermalFilteredInvoices(const ListInput &input, const SalesDocumentContext &context)
{
    std::vector<Block> names;
    if (!context.company.name.isEmpty())
        names.push_back(centred(context.company.name, 12, true));
    if (!context.company.address.isEmpty())
        names.push_back(centred(context.company.address, 8));
    std::vector<Block> top;
    std::vector<Block> brand;
    if (!context.logo.isNull())
        brand = {image(context.logo, 45, 45), hspace(8)};
    brand.push_back(expanded(column(std::move(names), {.cross = CrossAxis::Stretch})));
    top.push_back(row(std::move(brand), {.main = MainAxis::Center}));
    top.push_back(spacer(8));
    top.push_back(box(centred(trKey("463"), 13, true),
                      {.padding = QMarginsF(4, 4, 4, 4), .fillWidth = true, .border = {1}, .radius = 4}));
    const QString period = periodText(input);
    if (!period.isEmpty()) {
        top.push_back(spacer(6));
        top.push_back(box(column({centred(trKey("231"), 8, true), spacer(2), centred(period, 9)},
                                 {.cross = CrossAxis::Stretch}),
                          {.padding = QMarginsF(4, 4, 4, 4), .fillWidth = true, .border = {0.8}, .radius = 4}));
    }
    Block header = box(column(std::move(top), {.cross = CrossAxis::Stretch}),
                       {.padding = QMarginsF(8, 8, 8, 8), .fillWidth = true, .border = {1.5}, .radius = 8});

    std::vector<Block> listed{centred(trKey("284"), 10, true), divider(0.5, Qt::black, 4)};
    for (size_t i = 0; i < input.invoices.size(); ++i) {
        const SalesInvoiceModel &invoice = input.invoices[i];
        listed.push_back(_buildThermalInvoiceRow(trKey("175"), QString::number(invoice.id.value_or(0))));
        if (!invoice.customerName.value_or(QString()).isEmpty())
            listed.push_back(_buildThermalInvoiceRow(trKey("418"), *invoice.customerName));
        if (!invoice.deliveryNumber.value_or(QString()).isEmpty())
            listed.push_back(_buildThermalInvoiceRow(trKey("444"), *invoice.deliveryNumber));
        listed.push_back(_buildThermalInvoiceRow(trKey("187"), paymentOf(invoice)));
        listed.push_back(_buildThermalInvoiceRow(trKey("183"), datePart(invoice.createdAt)));
        listed.push_back(labelled(label(trKey("285"), 8, true),
                                  amountWithSign(money(invoice.finalAmount.value_or(0)), context.currency, 8, false, 12)));
        if (i + 1 < input.invoices.size())
            listed.push_back(divider(0.3, Qt::black, 6));
    }
    Block invoices = box(column(std::move(listed), {.cross = CrossAxis::Stretch, .spacing = 1}),
                         {.padding = QMarginsF(8, 8, 8, 8), .fillWidth = true, .border = {1.2}, .radius = 6});

    Block summary = box(column({ends(label(trKey("286"), 9, true), label(QString::number(input.invoices.size()), 9)),
                                spacer(6), divider(0.8), spacer(4),
                                ends(label(trKey("287"), 10, true),
                                     amountWithSign(money(totalOf(input)), context.currency, 10, true, 14))},
                               {.cross = CrossAxis::Stretch}),
                        {.padding = QMarginsF(8, 8, 8, 8), .fillWidth = true, .border = {1.2}, .radius = 6});

    return box(column({header, spacer(8), invoices, spacer(8), summary, spacer(5),
                       sales_document::parts::reprintFooter(context, false, false)},
                      {.cross = CrossAxis::Stretch}),
               {.padding = QMarginsF(8, 5, 8, 5), .fillWidth = true});
}

pdf::Document listDocument(const ListInput &input, const SalesDocumentContext &context, bool thermal)
{
    pdf::Document document;
    document.title = trKey("463");
    Section section;
    section.theme.face = FontFace::BoldOnly;
    section.theme.direction = Qt::RightToLeft;
    if (thermal) {
        section.format = PageFormat::roll(kThermalWidthMm);
        section.body = {_buildThermalFilteredInvoices(input, context)};
        document.addPage(std::move(section));
    } else {
        section.format = PageFormat::a4(15);
        const Block header = _buildFilteredInvoicesHeader(input, context);
        section.header = [header](const PageContext &) { return header; };
        section.body = {_buildFilteredInvoicesTable(input, context), spacer(20),
                        sales_document::parts::reprintFooter(context, true, false)};
        document.addFlow(std::move(section));
    }
    return document;
}

bool isThermal(const SettingsStore &store)
{
    return store.string(QStringLiteral("paper_size"), QStringLiteral("A4")) == QStringLiteral("حراري");
}

pdf::PageFormat dialogFormat(const SettingsStore &store)
{
    if (!isThermal(store))
        return PageFormat::a4(mm(20));
    return PageFormat::roll(store.string(QStringLiteral("thermal_paper_size")) == QLatin1String("80mm") ? 72 : 50);
}

} // namespace sales_invoice_list

QCoro::Task<> LocalSalesInvoiceViewControllerImp::printFilteredInvoices()
{
    if (m_isPrintingList)
        co_return;
    QPointer<LocalSalesInvoiceViewControllerImp> alive(this);
    setPrintingList(true);
    QString failure;
    try {
        MyServices *services = m_myServices ? m_myServices : MyServices::find();
        if (!services)
            throw std::runtime_error("No settings");
        SettingsStore &store = services->store();
        const bool thermal = sales_invoice_list::isThermal(store);
        sales_invoice_list::ListInput input{m_filteredInvoices, m_fromDate, m_toDate};
        SalesDocumentContext context;
        QString logoPath;
        context.company = sale_print::readCompany(&logoPath);
        context.logo = sale_print::loadLogo(logoPath);
        context.currency = loadDynamicCurrencyImage().image;
        context.readSettings(store, services->lang());
        pdf::Document document = sales_invoice_list::listDocument(input, context, thermal);
        // Arguments of an awaited call are named first: GCC 12 mishandles temporaries
        // inside a co_await expression.
        printing::Output options{.shareFileName = trKey("463") + QStringLiteral(".pdf"),
                                 .dialogFormat = sales_invoice_list::dialogFormat(store),
                                 .jobName = trKey("463")};
        QCoro::Task<printing::Outcome> output = printing::output(store, std::move(document), std::move(options));
        co_await output;
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    if (!failure.isEmpty()) {
        console::line(QStringLiteral("❌ Error printing the sales invoices list: ") + failure);
        CustomDefaultDialogs::error(trKey("105"), trKey("1012"));
    }
    if (alive)
        setPrintingList(false);
}
