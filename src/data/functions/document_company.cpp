/*
 * Builds the seller block of a printed document from the local company record and its logo file.
 * load() runs read() first, because the logo path comes out of the same row as the texts, then
 * loadLogo() on that path. loadOnWorker() does the same work off the caller's thread, and
 * requireSeller() is a separate check that the caller must make itself.
 */
#include "data/functions/document_company.h"

#include "core/functions/translate_database.h"
#include "core/services/sqlite_service.h"
#include "data/data_source/local/company_info_data/local_company_info_data.h"
#include "data/model/company_info_model.h"
#include "platform/translator.h"

#include <QFile>
#include <QFuture>

#include <QCoro/QCoroFuture>

#include <exception>
#include <optional>

namespace document_company {

DocumentCompany read(QString *logoPath)
{
    const SqlRows rows = LocalCompanyInfoData().getData();
    DocumentCompany company;
    // Cleared before the early return, so a reused string does not keep an earlier path when there
    // is no row.
    if (logoPath)
        logoPath->clear();
    if (rows.empty())
        return company;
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
    // Trimming serves only this test; the file is opened with the path as given. Bytes that do not
    // decode as a picture also yield a null image.
    if (path.trimmed().isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QImage::fromData(file.readAll());
}

Header load()
{
    Header header;
    QString logoPath;
    header.company = read(&logoPath);
    header.logo = loadLogo(logoPath);
    return header;
}

void requireSeller(const DocumentCompany &company)
{
    const bool name = !company.name.trimmed().isEmpty();
    const bool vat = !company.taxNumber.trimmed().isEmpty();
    if (name && vat)
        return;
    // With both texts blank the combined key is chosen; with a name but a blank VAT number,
    // "seller_missing_vat". Texts of spaces alone count as blank.
    throw MissingSeller(trKey(!name && !vat ? "seller_missing_name_and_vat" : !name ? "seller_missing_name" : "seller_missing_vat"));
}

QStringList textKeys()
{
    return {QStringLiteral("seller_missing_name_and_vat"), QStringLiteral("seller_missing_name"),
            QStringLiteral("seller_missing_vat")};
}

QCoro::Task<Header> loadOnWorker()
{
    // One of the two members is set: the header on success, the exception on failure.
    struct Read {
        std::optional<Header> header;
        std::exception_ptr error;
    };
    QFuture<Read> reading = SqliteService::run([] {
        Read read;
        try {
            read.header = load();
        } catch (...) {
            // Kept as a value, so the caller gets the exception with its original type.
            read.error = std::current_exception();
        }
        return read;
    });
    Read read = co_await reading;
    if (read.error)
        std::rethrow_exception(read.error);
    // The error is tested first because the header is empty after a failure.
    co_return std::move(*read.header);
}

} // namespace document_company
