/*
 * Holds the fixed table of selectable countries and keeps the chosen one in the settings store. A
 * choice is saved as a full copy of its record, and reading it back rebuilds that copy without
 * consulting the table. The key array ties both JSON directions to the member order of the struct.
 * The icon path inside the record is an application asset path, which assetResource turns into a
 * Qt resource name before a file is opened.
 */
#include "dynamic_currency_image/country_currency_model.h"

#include "core/services/my_services.h"
#include "platform/console.h"

#include <stdexcept>

namespace {

// The order is a contract: position i here must match member i of CountryCurrency and entry i of
// the array in toJson. Index 3, for example, is currencyCode in all three places. All the members
// are QString, so swapping two entries would still compile and mix up the values silently.
constexpr const char *kKeys[] = {"countryCode",    "countryNameAr",  "countryNameEn",  "currencyCode",
                                 "currencyNameAr", "currencyNameEn", "currencySymbol", "iconAssetPath"};

// Strict lookup: a missing key and a value of another type, null included, both throw and name the
// key. An empty text is accepted.
QString field(const Json &json, const char *key)
{
    const auto it = json.find(key);
    if (it == json.end())
        throw std::runtime_error(std::string("missing key ") + key);
    if (!it->is_string())
        throw std::runtime_error(std::string("key ") + key + " is not a text");
    return QString::fromStdString(it->get<std::string>());
}

// Builds one table record from UTF-8 literals. The icon path is derived from the currency code and
// not passed in, so "SAR" gives "assets/currencies/sar.png"; changing a code in the table
// therefore also changes which picture is looked up.
CountryCurrency row(const char *code, const char *nameAr, const char *nameEn, const char *currency,
                    const char *currencyAr, const char *currencyEn, const char *symbol)
{
    const QString currencyCode = QString::fromUtf8(currency);
    return CountryCurrency{QString::fromUtf8(code),       QString::fromUtf8(nameAr),     QString::fromUtf8(nameEn),
                           currencyCode,                  QString::fromUtf8(currencyAr), QString::fromUtf8(currencyEn),
                           QString::fromUtf8(symbol),
                           QStringLiteral("assets/currencies/") + currencyCode.toLower() + QStringLiteral(".png")};
}

} // namespace

CountryCurrency CountryCurrency::fromJson(const Json &json)
{
    if (!json.is_object())
        throw std::runtime_error("the stored country is not an object");
    // Braced initialisation evaluates its parts from left to right, so when several keys are bad
    // the exception names the first one in kKeys order.
    return CountryCurrency{field(json, kKeys[0]), field(json, kKeys[1]), field(json, kKeys[2]), field(json, kKeys[3]),
                           field(json, kKeys[4]), field(json, kKeys[5]), field(json, kKeys[6]), field(json, kKeys[7])};
}

Json CountryCurrency::toJson() const
{
    const QString values[] = {countryCode,    countryNameAr,  countryNameEn,  currencyCode,
                              currencyNameAr, currencyNameEn, currencySymbol, iconAssetPath};
    Json out = Json::object();
    // The bound has to equal the length of both kKeys and values; a ninth member means changing
    // all three along with fromJson.
    for (int i = 0; i < 8; ++i)
        out[kKeys[i]] = values[i].toStdString();
    return out;
}

const QList<CountryCurrency> &countryCurrencies()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference. The symbol does not identify a row: CNY and JPY both use the same sign.
    static const QList<CountryCurrency> table = {
        row("SA", "السعودية", "Saudi Arabia", "SAR", "ريال سعودي", "Saudi Riyal", "ر.س"),
        row("AE", "الإمارات", "UAE", "AED", "درهم إماراتي", "UAE Durham", "د.إ"),
        row("EG", "مصر", "Egypt", "EGP", "جنيه مصري", "Egyptian Pound", "ج.م"),
        row("JO", "الأردن", "Jordan", "JOD", "دينار أردني", "Jordanian Dinar", "د.ا"),
        row("KW", "الكويت", "Kuwait", "KWD", "دينار كويتي", "Kuwaiti Dinar", "د.ك"),
        row("QA", "قطر", "Qatar", "QAR", "ريال قطري", "Qatari Riyal", "ر.ق"),
        row("BH", "البحرين", "Bahrain", "BHD", "دينار بحريني", "Bahrain Dinar", "د.ب"),
        row("OM", "عمان", "Oman", "OMR", "ريال عماني", "Omani Rial", "ر.ع"),
        row("IQ", "العراق", "Iraq", "IQD", "دينار عراقي", "Iraqi Dinar", "د.ع"),
        row("LB", "لبنان", "Lebanon", "LBP", "ليرة لبنانية", "Lebanese Pound", "ل.ل"),
        row("SY", "سوريا", "Syria", "SYP", "ليرة سورية", "Syrian Pound", "ل.س"),
        row("MA", "المغرب", "Morocco", "MAD", "درهم مغربي", "Moroccan Durham", "د.م"),
        row("TN", "تونس", "Tunisia", "TND", "دينار تونسي", "Tunisian Dinar", "د.ت"),
        row("DZ", "الجزائر", "Algeria", "DZD", "دينار جزائري", "Algerian Dinar", "د.ج"),
        row("LY", "ليبيا", "Libya", "LYD", "دينار ليبي", "Libyan Dinar", "د.ل"),
        row("SD", "السودان", "Sudan", "SDG", "جنيه سوداني", "Sudanese Pound", "ج.س"),
        row("YE", "اليمن", "Yemen", "YER", "ريال يمني", "Yemeni Rial", "ر.ي"),
        row("PS", "فلسطين", "Palestine", "PHG", "جنيه فلسطيني", "Palestine PHG", "ج.ف"),
        row("US", "الولايات المتحدة", "United States", "USD", "دولار أمريكي", "US Dollar", "$"),
        row("GB", "المملكة المتحدة", "United Kingdom", "GBP", "جنيه إسترليني", "British Pound", "£"),
        row("EU", "منطقة اليورو", "Eurozone", "EUR", "يورو", "Euro", "€"),
        row("TR", "تركيا", "Turkey", "TRY", "ليرة تركية", "Turkish Lira", "₺"),
        row("IN", "الهند", "India", "INR", "روبية هندية", "Indian Rupee", "₹"),
        row("CN", "الصين", "China", "CNY", "يوان صيني", "Chinese Yuan", "¥"),
        row("JP", "اليابان", "Japan", "JPY", "ين ياباني", "Japanese Yen", "¥"),
        row("CA", "كندا", "Canada", "CAD", "دولار كندي", "Canadian Dollar", "C$"),
        row("AU", "أستراليا", "Australia", "AUD", "دولار أسترالي", "Australian Dollar", "A$"),
        row("CH", "سويسرا", "Switzerland", "CHF", "فرنك سويسري", "Swiss Franc", "CHF"),
        row("RU", "روسيا", "Russia", "RUB", "روبل روسي", "Russian Ruble", "₽"),
    };
    return table;
}

// Answers nothing in three cases: no services object exists yet, nothing was stored, or the stored
// text cannot be turned into a record. Only the last one can write a console line. Since the
// record comes from the stored copy, a later edit to the table does not reach a choice saved
// before it.
std::optional<CountryCurrency> readSelectedCountry(const QString &consoleLine)
{
    MyServices *services = MyServices::find();
    if (!services)
        return std::nullopt;
    const std::optional<QString> stored = services->store().getString(QStringLiteral("selected_country"));
    if (!stored)
        return std::nullopt;
    // Broken JSON and a well-formed record with a bad key are both caught here, so callers need no
    // handling of their own for a damaged setting.
    try {
        return CountryCurrency::fromJson(json::parse(*stored));
    } catch (const std::exception &e) {
        if (!consoleLine.isEmpty())
            console::line(consoleLine + QString::fromUtf8(e.what()));
        return std::nullopt;
    }
}

void saveSelectedCountry(const CountryCurrency &country)
{
    // Without a services object the choice is dropped silently, and the caller gets no sign of it.
    if (MyServices *services = MyServices::find())
        services->store().setString(QStringLiteral("selected_country"), json::dump(country.toJson()));
}

QString assetResource(const QString &assetPath)
{
    static const QString prefix = QStringLiteral("assets/");
    // The prefix is cut only at the start and with exact case. A path without it is kept whole, so
    // "svg/a.png" becomes ":/svg/a.png".
    if (assetPath.startsWith(prefix))
        return QStringLiteral(":/") + assetPath.mid(prefix.size());
    return QStringLiteral(":/") + assetPath;
}
