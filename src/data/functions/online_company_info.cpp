/*
 * Fetches the company record and its logo from the server for Online printouts, and remembers the
 * last record read. load() refreshes that memory on success and falls back on it otherwise;
 * cached() consults it without a request, and forget() empties it. header() chains load() and
 * loadLogo(), so its logo request starts only once a record is known. The Crud passed in must
 * outlive the tasks, which hold it by reference.
 */
#include "data/functions/online_company_info.h"

#include "core/constant/link_api.h"
#include "core/functions/translate_database.h"
#include "platform/console.h"

namespace online_company {
namespace {

struct LastRead {
    QString server;  // the company belongs to the server it was read from
    std::optional<CompanyInfoModel> company;
};

// The single record shared by load(), cached() and forget(); it lives as long as the process.
LastRead &lastRead()
{
    static LastRead last;
    return last;
}

std::optional<CompanyInfoModel> readFrom(const QString &server)
{
    // A record read from another server is ignored, so one server's company is not printed for
    // another.
    return lastRead().server == server ? lastRead().company : std::nullopt;
}

} // namespace

QCoro::Task<std::optional<CompanyInfoModel>> load(Crud &crud)
{
    const QString url = AppLink::companyInfoView();
    const RequestResult result = co_await crud.getData(url);
    if (isSuccessReply(result)) {
        const Json data = replyOf(result)->value("data", Json());
        // The emptiness test must precede front(), which is undefined on an empty array.
        if (data.is_array() && !data.empty() && data.front().is_object()) {
            std::optional<CompanyInfoModel> read;
            try {
                read = CompanyInfoModel::fromJson(data.front());
            } catch (const std::exception &e) {
                console::line(QStringLiteral("⚠️ Company information unreadable: ") + QString::fromUtf8(e.what()));
            }
            if (read) {
                // The server address is stored with the record, because readFrom() compares it
                // before handing the record out.
                lastRead() = LastRead{AppLink::server(), read};
                co_return read;
            }
        }
    }
    console::line(QStringLiteral("⚠️ Company information not loaded; the last one read is used"));
    std::optional<CompanyInfoModel> standIn = readFrom(AppLink::server());
    co_return standIn;
}

// The record is taken by value, so the coroutine owns it while suspended.
QCoro::Task<std::optional<QByteArray>> loadLogo(Crud &crud, CompanyInfoModel company)
{
    const QString name = company.logo.value_or(QString()).trimmed();
    if (name.isEmpty())
        co_return std::nullopt;
    const QString url = AppLink::imageStatic() + QStringLiteral("/logo/") + name;
    // Without a web address in front, the joined text is only a path, and no request is made.
    if (!url.startsWith(QLatin1String("http")))
        co_return std::nullopt;
    const BytesResult result = co_await crud.getBytes(url);
    // get_if gives null when the result holds no bytes; an empty body also counts as no logo.
    if (const QByteArray *bytes = std::get_if<QByteArray>(&result); bytes && !bytes->isEmpty())
        co_return *bytes;
    co_return std::nullopt;
}

// Gives nothing when the address in use differs from the one the record was read from.
std::optional<CompanyInfoModel> cached()
{
    return readFrom(AppLink::server());
}

void forget()
{
    lastRead() = LastRead{};
}

QCoro::Task<document_company::Header> header(Crud &crud)
{
    document_company::Header header;
    auto loading = load(crud);
    const std::optional<CompanyInfoModel> info = co_await loading;
    if (!info)
        co_return header;
    header.company.name = translateDatabase(info->nameAr.value_or(QString()), info->nameEn.value_or(QString()));
    header.company.address = info->address.value_or(QString());
    header.company.phone = info->phone.value_or(QString());
    header.company.taxNumber = info->taxNumber.value_or(QString());
    header.company.returnDays = info->returnDate.value_or(QString());
    auto fetching = loadLogo(crud, *info);
    const std::optional<QByteArray> bytes = co_await fetching;
    // Bytes that are not a readable picture leave the logo null, and the texts are still returned.
    if (bytes)
        header.logo.loadFromData(*bytes);
    co_return header;
}

} // namespace online_company
