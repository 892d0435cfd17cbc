#include "controller/local_controller/local_sales_cart_controller/local_sales_print_context.h"

#include "core/functions/translate_database.h"
#include "core/services/my_services.h"
#include "data/data_source/local/company_info_data/local_company_info_data.h"
#include "data/model/company_info_model.h"
#include "dynamic_currency_image/load_dynamic_currency_image.h"
#include "platform/console.h"
#include "zatca_settings/zatca_qr_service.h"

#include <QFile>

namespace sale_print {

SalesDocumentCompany readCompany(QString *logoPath)
{
    const SqlRows rows = LocalCompanyInfoData().getData();
    SalesDocumentCompany company;
    if (rows.empty()) {
        if (logoPath)
            logoPath->clear();
        return company;
    }
    const CompanyInfoModel info = CompanyInfoModel::fromJson(rows.front());
    company.name = translateDatabase(info.nameAr.value_or(QString()), info.nameEn.value_or(QString()));
    company.address = info.address.value_or(QString());
    company.phone = info.phone.value_or(QString());
    company.taxNumber = info.taxNumber.value_or(QString());
    company.returnDays = info.returnDate.value_or(QString());
    if (logoPath)
        *logoPath = info.logo.value_or(QString());
    return company;
}

QImage loadLogo(const QString &path)
{
    if (path.trimmed().isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QImage::fromData(file.readAll());
}

QString invoiceQrText(const SalesDocumentCompany &company, double taxAmount, double finalAmount,
                      const QDateTime &invoiceTime)
{
    if (company.taxNumber.trimmed().isEmpty())
        console::line(QStringLiteral("⚠️ لا يوجد رقم ضريبي للشركة، يُبنى رمز QR محلياً"));
    return ZatcaQRService::generateQRCode(company.name, company.taxNumber, invoiceTime,
                                          ZatcaQRService::amountText(finalAmount),
                                          ZatcaQRService::amountText(taxAmount));
}

std::optional<QDateTime> savedInvoiceTime(const QString &createdAt)
{
    if (createdAt.trimmed().isEmpty())
        return std::nullopt;
    return field::parseDateTime(createdAt);
}

SalesDocumentContext loadContext(const SalesDocumentData &data, const QDateTime &invoiceTime)
{
    SalesDocumentContext context;
    QString logoPath;
    context.company = readCompany(&logoPath);
    context.logo = loadLogo(logoPath);
    context.currency = loadDynamicCurrencyImage().image;
    context.qrText = data.signedQrText ? *data.signedQrText
                                       : invoiceQrText(context.company, data.taxAmount, data.finalAmount, invoiceTime);
    if (MyServices *services = MyServices::find())
        context.readSettings(services->store(), services->lang());
    return context;
}

} // namespace sale_print
