// The salary e-mails of the payroll data source: the two HTML builders and the send.
#include "data/data_source/local/employee_data/local_employee_data.h"

#include "core/functions/money.h"
#include "core/services/database.h"
#include "data/data_source/local/local_fields.h"
#include "data/model/static_employee_data.h"
#include "platform/clock.h"
#include "platform/console.h"

#include <stdexcept>
#include <string>

using local_fields::member;

namespace {

// Both label lists below fill this struct by position, and each field is a plain const char
// pointer. Swapping two entries still compiles and prints the wrong word, so a new field must take
// the same place here, in kNoticeAr and in kNoticeEn. An entry left off the end would be a null
// pointer.
struct NoticeLabels {
    const char *title, *month, *hello, *sentence, *detailsHeading, *employeeCode, *department, *position, *basicSalary,
        *allowances, *deductions, *allowanceDetails, *deductionDetails, *netSalary, *paySoon, *contact, *automatic,
        *rights, *deductionFallback, *allowanceFallback, *reason;
};

// These texts go into the page body as they stand; only the title is also escaped, for the head's
// title element. A label that needs "&" or "<" in the body would have to be written as HTML.
const NoticeLabels kNoticeAr = {
    "🔔 إشعار صرف الراتب", "الشهر", "مرحباً", "نود إبلاغك بأنه تم تنزيل راتبك لشهر", "📊 تفاصيل الراتب",
    "الرمز الوظيفي", "القسم", "الوظيفة", "الراتب الأساسي", "البدلات", "الخصومات", "📈 تفاصيل البدلات الثابتة",
    "📉 تفاصيل الخصومات", "صافي الراتب", "✅ سيتم صرف الراتب خلال الأيام القادمة",
    "📧 للاستفسار، يرجى التواصل مع قسم الموارد البشرية", "هذه رسالة تلقائية، يرجى عدم الرد عليها", "جميع الحقوق محفوظة",
    "خصم", "بدل", "السبب"};

const NoticeLabels kNoticeEn = {
    "🔔 Salary Payment Notification", "Month", "Hello", "We are pleased to inform you that your salary for the month of",
    "📊 Salary Details", "Employee Code", "Department", "Position", "Basic Salary", "Allowances", "Deductions",
    "📈 Fixed Allowance Details", "📉 Deduction Details", "Net Salary", "✅ Your salary will be paid in the coming days",
    "📧 For inquiries, please contact the HR department", "This is an automated message, please do not reply",
    "All rights reserved", "Deduction", "Allowance", "Reason"};

// Filled by position too, so the field order must match kReportAr and kReportEn. `net` heads the
// last column, while `total` names the closing row of the table.
struct ReportLabels {
    const char *title, *month, *year, *employeeCount, *totalSalaries, *averageSalary, *detailsHeading, *code, *name,
        *department, *basic, *allowances, *deductions, *net, *total, *created;
};

const ReportLabels kReportAr = {"📊 تقرير رواتب الموظفين", "الشهر", "السنة", "عدد الموظفين", "إجمالي الرواتب",
                                "متوسط الراتب", "📋 تفاصيل الرواتب", "الرمز", "الاسم", "القسم", "الأساسي", "البدلات",
                                "الخصومات", "الصافي", "الإجمالي", "تم إنشاء هذا التقرير تلقائياً في"};

const ReportLabels kReportEn = {"📊 Employee Salary Report", "Month", "Year", "Number of Employees", "Total Salaries",
                                "Average Salary", "📋 Salary Details", "Code", "Name", "Department", "Basic", "Allowances",
                                "Deductions", "Net", "Total", "This report was automatically created on"};

QString t(const char *text)
{
    // The literals hold Arabic and emoji as UTF-8 bytes, so they are decoded explicitly. Nothing
    // is escaped here, so this is for the constants of this file; database values go through
    // esc().
    return QString::fromUtf8(text);
}

// Stored texts go into the mail escaped: a name can never become markup.
QString esc(const Json &value)
{
    // Turns "A & B" into "A &amp; B". Escape once, at the moment of insertion: a second pass would
    // show the entity itself to the reader.
    return sqlvalue::text(value).toHtmlEscaped();
}

// An amount with two decimals; anything but a number is an error.
QString money(const Json &value, const char *what)
{
    // The test is on the JSON type, not the content, so the text "1500" is refused just like null.
    // `what` ends up in the exception, for example "not a number: net_salary", and the whole mail
    // is abandoned rather than sent with a wrong amount.
    if (!value.is_number())
        throw std::runtime_error(std::string("not a number: ") + what);
    return money_round::text(value.get<double>());
}

// For months, years and counts. Unlike money() it does not refuse a value that is no number: 3 and
// 3.9 both give "3", since a real is cut toward zero, and a text is printed escaped.
QString whole(const Json &value)
{
    if (value.is_number_integer())
        return QString::number(value.get<qint64>());
    if (value.is_number())
        return QString::number(static_cast<qint64>(value.get<double>()));
    return esc(value);
}

// The English name of the built-in department or position stored by its Arabic name;
// any other text as it stands.
QString englishBuiltInName(const QString &storedArabic)
{
    // Gives an empty text for a key that is absent or holds something other than a string, so
    // incomplete list entries can be compared without throwing.
    const auto field = [](const Json &entry, const char *key) {
        const auto it = entry.find(key);
        return it != entry.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
    };
    // An empty name must leave here: field() also answers empty for an entry without "name_ar", so
    // the comparison below could match such an entry and print its English name.
    if (storedArabic.isEmpty())
        return storedArabic;
    // Each department is put in front of its own positions and the first match wins, so a
    // department's name is found before an equal name among its positions. An entry whose English
    // name is empty is passed over and the search goes on.
    for (const Json &department : StaticEmployeeData::getDepartmentsList()) {
        std::vector<Json> entries = StaticEmployeeData::getPositionsForDepartment(field(department, "id"));
        entries.insert(entries.begin(), department);
        for (const Json &entry : entries)
            if (field(entry, "name_ar") == storedArabic && !field(entry, "name_en").isEmpty())
                return field(entry, "name_en");
    }
    // Names the lists do not hold, such as a department typed in by hand, stay in their stored
    // language even in an English mail. The result is not escaped; the caller does that.
    return storedArabic;
}

QString documentStart(bool arabic, const QString &title)
{
    // Expects a plain title and escapes it itself. All values go in through one arg() call, which
    // fills the places in a single pass, so a "%1" inside a value would not be taken for a place.
    return QStringLiteral("<!DOCTYPE html>\n<html dir=\"%1\" lang=\"%2\">\n<head>\n<meta charset=\"UTF-8\">\n"
                          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">\n"
                          "<title>%3</title>\n</head>\n")
        .arg(arabic ? QStringLiteral("rtl") : QStringLiteral("ltr"), arabic ? QStringLiteral("ar") : QStringLiteral("en"),
             title.toHtmlEscaped());
}

// The head, the page and the white card every salary mail sits in.
QString mailStart(bool arabic, const QString &title, int width)
{
    // Leaves the body and the card div open; each builder must end with the matching closing tags.
    // The arg() calls bind to the last literal alone, so the document head is not scanned again.
    return documentStart(arabic, title)
        + QStringLiteral("<body style=\"margin:0;padding:20px;background:#f4f4f7;font-family:Tahoma,Arial,sans-serif;\">\n")
        + QStringLiteral("<div style=\"max-width:%1px;margin:0 auto;background:#ffffff;border-radius:10px;overflow:hidden;"
                         "text-align:%2;\">\n")
              .arg(width)
              .arg(arabic ? QStringLiteral("right") : QStringLiteral("left"));
}

const char *kGreen = "#28a745";
const char *kRed = "#dc3545";
// The plain colour comes first for mail programs that ignore gradients. Its percent signs are
// followed by punctuation, not digits, so the later arg() calls of the report header do not take
// them for places.
const char *kViolet = "background:#667eea;background:linear-gradient(135deg,#667eea 0%,#764ba2 100%);color:#ffffff;";

// The word the screens name a failed message's reason by.
QString mailFaultWord(MailFault fault)
{
    // The switch has no default, which lets a compiler warn when a new MailFault is not listed.
    // Other, and a value outside the enum, reach the return at the end.
    switch (fault) {
    case MailFault::Account: return QStringLiteral("account");
    case MailFault::Address: return QStringLiteral("address");
    case MailFault::Connection: return QStringLiteral("connection");
    case MailFault::Certificate: return QStringLiteral("certificate");
    case MailFault::Secure: return QStringLiteral("secure");
    case MailFault::Login: return QStringLiteral("login");
    case MailFault::Refused: return QStringLiteral("refused");
    case MailFault::Other: break;
    }
    return QStringLiteral("other");
}

} // namespace

// Turns the mail service's exceptions into a plain false, so one refused message does not stop a
// caller that is sending several. The sender address is passed on as it is, even when empty.
bool LocalEmployeeData::sendEmail(const QString &senderAddress, const QString &html, const QString &subject,
                                  const QString &recipient)
{
    try {
        MailMessage message;
        message.senderAddress = senderAddress;
        message.senderName = QString::fromUtf8(kMailSenderName);
        message.recipient = recipient;
        message.subject = subject;
        message.html = html;
        const QString report = m_mail->send(message);
        console::line(QStringLiteral("✅ تم إرسال البريد: ") + report);
        return true;
    } catch (const MailError &e) {
        console::line(QStringLiteral("❌ خطأ في إرسال البريد: ") + QString::fromUtf8(e.what()));
        // Only the first fault is kept, and a later success does not clear it here. If three
        // messages fail by connection, login and certificate, the word stays "connection".
        if (m_firstMailFault.isEmpty())
            m_firstMailFault = mailFaultWord(e.fault());
        return false;
    } catch (const std::exception &e) {
        console::line(QStringLiteral("❌ خطأ في إرسال البريد: ") + QString::fromUtf8(e.what()));
        // This handler takes failures that carry no MailFault, hence the fixed word. It has to
        // stay below the MailError handler, which is the one that can ask for the fault.
        if (m_firstMailFault.isEmpty())
            m_firstMailFault = mailFaultWord(MailFault::Other);
        return false;
    }
}

// Totals come from `figures` and are not added up from the two lists, so keeping them in agreement
// is the caller's part. An amount that is no number throws from any section, and no partial page
// is returned.
QString LocalEmployeeData::createEmployeeSalaryEmailTemplate(const Json &allowances, const Json &deductions,
                                                             const Json &employee, const QString &lang, const Json &figures)
{
    // Exactly "ar" selects Arabic; any other text gives the English notice.
    const bool ar = lang == QLatin1String("ar");
    const NoticeLabels &l = ar ? kNoticeAr : kNoticeEn;
    const QString start = ar ? QStringLiteral("right") : QStringLiteral("left");
    // English amounts carry the currency; Arabic ones a blank alone.
    const QString unit = ar ? QStringLiteral(" ") : QStringLiteral(" SAR");
    // Month and year are printed unpadded, so 3 and 2025 appear as "3/2025" in both the header and
    // the sentence.
    const QString month = whole(member(figures, "salary_month"));
    const QString year = whole(member(figures, "salary_year"));
    const QString basic = money(member(figures, "basic_salary"), "basic_salary");
    const QString allowanceTotal = money(member(figures, "allowances"), "allowances");
    const QString deductionTotal = money(member(figures, "deductions"), "deductions");
    const QString net = money(member(figures, "net_salary"), "net_salary");
    const Json nameEn = member(employee, "name_en");
    // An employee whose English name is null is greeted by the Arabic one, even in the English
    // notice.
    const QString name = ar || nameEn.is_null() ? esc(member(employee, "name_ar")) : esc(nameEn);

    // `value` must arrive ready as HTML, already escaped, while the colon after the label is added
    // here. The value is aligned to the side opposite the text's start, which puts it at the far
    // edge of the row.
    auto row = [&](const char *label, const QString &value, const QString &style = {}) {
        return QStringLiteral("<tr><td style=\"padding:8px 0;color:#555555;\">%1:</td>"
                              "<td style=\"padding:8px 0;font-weight:bold;text-align:%2;%3\">%4</td></tr>\n")
            .arg(t(label), ar ? QStringLiteral("left") : QStringLiteral("right"), style, value);
    };

    QString html = mailStart(ar, t(l.title), 600);
    // 1. Header
    html += QStringLiteral("<div style=\"%1padding:24px;text-align:center;\">\n<h1 style=\"margin:0;font-size:22px;\">%2</h1>\n"
                           "<p style=\"margin:8px 0 0;\">%3: %4/%5</p>\n</div>\n")
                .arg(t(kViolet), t(l.title), t(l.month), month, year);
    html += QStringLiteral("<div style=\"padding:24px;\">\n");
    // 2, 3. Greeting and sentence
    html += QStringLiteral("<p>%1 <strong>%2</strong>,</p>\n").arg(t(l.hello), name);
    html += QStringLiteral("<p>%1 <strong>%2/%3</strong>.</p>\n").arg(t(l.sentence), month, year);
    // 4. Details
    html += QStringLiteral("<h3 style=\"color:#333333;\">%1</h3>\n<table style=\"width:100%;border-collapse:collapse;\">\n")
                .arg(t(l.detailsHeading));
    html += row(l.employeeCode, esc(member(employee, "employee_code")));
    // A built-in department or position is stored by its Arabic name.
    const auto builtIn = [ar](const Json &stored) {
        // The lookup needs the raw stored text, so escaping comes after it; an escaped "&amp;"
        // would no longer equal the list's "&".
        return ar ? esc(stored) : englishBuiltInName(sqlvalue::text(stored)).toHtmlEscaped();
    };
    html += row(l.department, builtIn(member(employee, "department_name")));
    html += row(l.position, builtIn(member(employee, "position_name")));
    html += row(l.basicSalary, basic + unit);
    // The sign is part of the text, so the totals are expected as positive amounts: 250.5 becomes
    // "+250.50 SAR" in English, and a deduction of the same size "-250.50 SAR".
    html += row(l.allowances, QStringLiteral("+") + allowanceTotal + unit, QStringLiteral("color:%1;").arg(t(kGreen)));
    html += row(l.deductions, QStringLiteral("-") + deductionTotal + unit, QStringLiteral("color:%1;").arg(t(kRed)));
    html += QStringLiteral("</table>\n");
    // 5. Fixed allowances
    QString fixedLines;
    // Anything but an array counts as no allowances. The lines are collected first because entries
    // that are not "fixed" are skipped, and the heading may appear only when at least one line
    // remains.
    if (allowances.is_array()) {
        for (const Json &a : allowances) {
            if (sqlvalue::text(member(a, "allowance_type")) != QLatin1String("fixed"))
                continue;
            // The built-in allowance's name in the notice's language; a generic word for
            // an id the list does not know.
            const auto known = StaticEmployeeData::getAllowanceById(sqlvalue::text(member(a, "allowance_id")));
            const QString label = known ? esc(member(*known, ar ? "name_ar" : "name_en")) : t(l.allowanceFallback);
            fixedLines += QStringLiteral("<div style=\"padding:8px 12px;margin:6px 0;background:#eafaf1;border-radius:6px;\">"
                                         "<strong>%1</strong> <span style=\"color:%2;float:%3;\">+%4%5</span></div>\n")
                              .arg(label, t(kGreen), ar ? QStringLiteral("left") : QStringLiteral("right"),
                                   money(member(a, "allowance_amount"), "allowance_amount"), unit);
        }
    }
    if (!fixedLines.isEmpty())
        html += QStringLiteral("<h3 style=\"color:#333333;\">%1</h3>\n").arg(t(l.allowanceDetails)) + fixedLines;
    // 6. Deductions
    if (deductions.is_array() && !deductions.empty()) {
        html += QStringLiteral("<h3 style=\"color:#333333;\">%1</h3>\n").arg(t(l.deductionDetails));
        for (const Json &d : deductions) {
            const Json typeName = member(d, ar ? "deduction_name_ar" : "deduction_name_en");
            const QString label = typeName.is_null() ? t(l.deductionFallback) : esc(typeName);
            // "%2" stands twice and both places get the red, for the border and for the amount.
            // The border lies on the side where the text starts: right in Arabic, left in English.
            // The outer div stays open so that the reason can sit inside the same box.
            html += QStringLiteral("<div style=\"padding:8px 12px;margin:6px 0;background:#fff8e1;border-%1:4px solid %2;"
                                   "border-radius:6px;\"><strong>%3</strong> <span style=\"color:%2;float:%4;\">-%5%6</span>")
                        .arg(start, t(kRed), label, ar ? QStringLiteral("left") : QStringLiteral("right"),
                             money(member(d, "deduction_amount"), "deduction_amount"), unit);
            const Json reason = member(d, "deduction_reason");
            if (!reason.is_null())
                html += QStringLiteral("<div style=\"font-size:12px;color:#777777;margin-top:4px;\">%1: %2</div>")
                            .arg(t(l.reason), esc(reason));
            html += QStringLiteral("</div>\n");
        }
    }
    // 7. Total
    html += QStringLiteral("<div style=\"margin:20px 0;padding:16px;background:#f0f4ff;border-radius:8px;text-align:center;\">"
                           "<div style=\"color:#555555;\">%1</div>"
                           "<div style=\"font-size:28px;font-weight:bold;color:#333333;\">%2%3</div></div>\n")
                .arg(t(l.netSalary), net, unit);
    // 8. Paragraph
    html += QStringLiteral("<p>%1<br>%2</p>\n").arg(t(l.paySoon), t(l.contact));
    // Closes the padded block opened after the header; the footer lies outside it but still inside
    // the card.
    html += QStringLiteral("</div>\n");
    // 9. Footer
    html += QStringLiteral("<div style=\"padding:16px;background:#f8f9fa;color:#888888;font-size:12px;text-align:center;\">"
                           "<p style=\"margin:0 0 6px;\">%1</p><p style=\"margin:0;\">© %2 %3</p></div>\n")
                .arg(t(l.automatic))
                .arg(Clock::current().now().date().year())
                .arg(t(l.rights));
    html += QStringLiteral("</div>\n</body>\n</html>\n");
    return html;
}

// Lays out figures already worked out: the rows come from `details`, the cards and the totals row
// from `summary`, and nothing is summed or averaged here. An amount in either that is no number
// throws and gives up the whole report. Amounts carry no currency in either language.
QString LocalEmployeeData::createCompanySalaryReportTemplate(const QString &lang, int month, const Json &details,
                                                             const Json &summary, int year)
{
    const bool ar = lang == QLatin1String("ar");
    const ReportLabels &l = ar ? kReportAr : kReportEn;
    const QString align = ar ? QStringLiteral("right") : QStringLiteral("left");

    auto card = [&](const QString &value, const char *label) {
        return QStringLiteral("<td style=\"width:33%;padding:8px;\"><div style=\"background:#f0f4ff;border-radius:8px;"
                              "padding:16px;text-align:center;\"><div style=\"font-size:24px;font-weight:bold;color:#333333;\">"
                              "%1</div><div style=\"color:#555555;\">%2</div></div></td>\n")
            .arg(value, t(label));
    };
    // A template used for each body cell: the first place is extra style, the second the content.
    // Cells without style must still pass an empty QString, or the content would land in the style
    // attribute. arg() returns a new string, so the template itself stays unchanged.
    const QString cell = QStringLiteral("<td style=\"padding:8px;border-bottom:1px solid #eeeeee;%1\">%2</td>");
    // Browsers centre th cells by default, so the side is set here; the td cells inherit theirs
    // from the card.
    const QString head = QStringLiteral("<th style=\"padding:10px;text-align:%1;\">%2</th>");

    QString html = mailStart(ar, t(l.title), 900);
    // 1. Header
    html += QStringLiteral("<div style=\"%1padding:24px;text-align:center;\">\n<h1 style=\"margin:0;font-size:24px;\">%2</h1>\n"
                           "<p style=\"margin:8px 0 0;\">%3: %4 / %5: %6</p>\n</div>\n")
                .arg(t(kViolet), t(l.title), t(l.month))
                .arg(month)
                .arg(t(l.year))
                .arg(year);
    html += QStringLiteral("<div style=\"padding:24px;\">\n");
    // 2. Cards
    html += QStringLiteral("<table style=\"width:100%;border-collapse:collapse;\"><tr>\n");
    html += card(whole(member(summary, "employee_count")), l.employeeCount);
    html += card(money(member(summary, "total_salaries"), "total_salaries"), l.totalSalaries);
    html += card(money(member(summary, "average_salary"), "average_salary"), l.averageSalary);
    html += QStringLiteral("</tr></table>\n");
    // 3. Details table
    html += QStringLiteral("<h3 style=\"color:#333333;\">%1</h3>\n").arg(t(l.detailsHeading));
    html += QStringLiteral("<table style=\"width:100%;border-collapse:collapse;font-size:14px;\">\n"
                           "<tr style=\"background:#667eea;color:#ffffff;\">");
    // These seven headings must keep the order of the seven cells written per employee below; the
    // totals row relies on the same layout.
    for (const char *label : {l.code, l.name, l.department, l.basic, l.allowances, l.deductions, l.net})
        html += head.arg(align, t(label));
    html += QStringLiteral("</tr>\n");
    // Without an array the table still appears, with its headings and the totals row alone.
    if (details.is_array()) {
        for (const Json &d : details) {
            // The name keys here are "employee_name" and "employee_name_en", not the notice's
            // "name_ar" and "name_en"; the fallback to the first when the English one is null is
            // the same.
            const Json nameEn = member(d, "employee_name_en");
            const QString name = ar || nameEn.is_null() ? esc(member(d, "employee_name")) : esc(nameEn);
            html += QStringLiteral("<tr>");
            html += cell.arg(QString(), esc(member(d, "employee_code")));
            html += cell.arg(QString(), name);
            // Printed as handed in, in both languages; the built-in name lookup of the notice is
            // not applied here.
            html += cell.arg(QString(), esc(member(d, "department_name")));
            html += cell.arg(QString(), money(member(d, "basic_salary"), "basic_salary"));
            html += cell.arg(QStringLiteral("color:%1;").arg(t(kGreen)),
                             QStringLiteral("+") + money(member(d, "allowances"), "allowances"));
            html += cell.arg(QStringLiteral("color:%1;").arg(t(kRed)),
                             QStringLiteral("-") + money(member(d, "deductions"), "deductions"));
            html += cell.arg(QStringLiteral("font-weight:bold;"), money(member(d, "net_salary"), "net_salary"));
            html += QStringLiteral("</tr>\n");
        }
    }
    // 4. Totals
    html += QStringLiteral("<tr style=\"background:#f8f9fa;font-weight:bold;\">"
                           "<td colspan=\"3\" style=\"padding:10px;\">%1</td>")
                .arg(t(l.total));
    html += cell.arg(QString(), money(member(summary, "total_basic"), "total_basic"));
    html += cell.arg(QStringLiteral("color:%1;").arg(t(kGreen)),
                     QStringLiteral("+") + money(member(summary, "total_allowances"), "total_allowances"));
    html += cell.arg(QStringLiteral("color:%1;").arg(t(kRed)),
                     QStringLiteral("-") + money(member(summary, "total_deductions"), "total_deductions"));
    // The sum under the net column is "total_salaries", the same figure as on the second card.
    html += cell.arg(QString(), money(member(summary, "total_salaries"), "total_salaries"));
    // Ends the table and the padded block opened before the cards; the card itself is closed after
    // the footer.
    html += QStringLiteral("</tr>\n</table>\n</div>\n");
    // 5. Footer
    html += QStringLiteral("<div style=\"padding:16px;background:#f8f9fa;color:#888888;font-size:12px;text-align:center;\">"
                           "%1 %2</div>\n")
                .arg(t(l.created), Clock::current().now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    html += QStringLiteral("</div>\n</body>\n</html>\n");
    return html;
}
