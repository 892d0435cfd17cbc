/*
 * Gathers what a sale's document needs beyond its own data: company, logo, currency image, QR text
 * and settings. loadContext settles the company first, because the seller check and a locally
 * built QR both read it. A signed QR takes precedence over the local one.
 */
#include "controller/local_controller/local_sales_cart_controller/local_sales_print_context.h"

#include "core/functions/money.h"
#include "data/functions/document_company.h"
#include "core/services/my_services.h"
#include "data/model/read_rules.h"
#include "dynamic_currency_image/load_dynamic_currency_image.h"
#include "platform/console.h"
#include "zatca_settings/zatca_database.h"
#include "zatca_settings/zatca_qr_service.h"


namespace sale_print {

SalesDocumentCompany readCompany(QString *logoPath)
{
    return document_company::read(logoPath);
}

QImage loadLogo(const QString &path)
{
    return document_company::loadLogo(path);
}

QString invoiceQrText(const SalesDocumentCompany &company, double taxAmount, double finalAmount,
                      const QDateTime &invoiceTime)
{
    // A blank tax number only logs a line and the code is still built; loadContext runs its seller
    // check only for sales with tax.
    if (company.taxNumber.trimmed().isEmpty())
        console::line(QStringLiteral("⚠️ لا يوجد رقم ضريبي للشركة، يُبنى رمز QR محلياً"));
    // The total goes before the tax here, the reverse of this function's own parameters; both are
    // doubles, so a swap would still compile.
    return ZatcaQRService::generateQRCode(company.name, company.taxNumber, invoiceTime,
                                          money_round::text(finalAmount),
                                          money_round::text(taxAmount));
}

std::optional<QDateTime> savedInvoiceTime(const QString &createdAt)
{
    // Blank text answers no time, leaving the fallback to the caller.
    if (createdAt.trimmed().isEmpty())
        return std::nullopt;
    return field::parseDateTime(createdAt);
}

SalesDocumentContext loadContext(const SalesDocumentData &data, const QDateTime &invoiceTime,
                                 const std::optional<document_company::Header> &company)
{
    SalesDocumentContext context;
    // A header passed in is used as it is, sparing a second read of company and logo.
    if (company) {
        context.company = company->company;
        context.logo = company->logo;
    } else {
        QString logoPath;
        context.company = readCompany(&logoPath);
        context.logo = loadLogo(logoPath);
    }
    if (data.taxAmount > 0)
        document_company::requireSeller(context.company);
    context.currency = loadDynamicCurrencyImage().image;
    // A sale signed as an e-invoice prints the stored document's QR (the cleared copy's for a
    // standard invoice), first print and reprint alike.
    std::optional<QString> signedQr = data.signedQrText;
    // signedQrRead with no text means the lookup was already done and found nothing, as when
    // printInvoice ran it on the database worker, so it is not repeated here.
    if (!signedQr && !data.signedQrRead && !data.invoiceNumber.isEmpty())
        signedQr = ZatcaDatabase().printedQr(QString::fromLatin1(ZatcaDatabase::kInvoiceKind), data.invoiceNumber);
    context.qrText = signedQr ? *signedQr : invoiceQrText(context.company, data.taxAmount, data.finalAmount, invoiceTime);
    // With no services registered, the context keeps its default settings.
    if (MyServices *services = MyServices::find())
        context.readSettings(services->store(), services->lang());
    return context;
}

} // namespace sale_print
