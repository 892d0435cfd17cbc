/*
 * Keeps the allowances, departments and positions in two tables built in code and answers lookups
 * on them by id. The public methods go through the file-local helpers: entry builds the maps,
 * findDepartment and textOf serve the searches. Each table is created at its first use and stays
 * unchanged afterwards, so no setup call is needed. Lists and entries are handed out as copies,
 * which callers may alter without touching the tables. Searches compare ids exactly, case
 * included, and stop at the first match.
 */
#include "data/model/static_employee_data.h"

namespace {

// A row of the department table. It is filled by position in the braces, so the order of these
// fields is part of the table's format: nameAr and nameEn have the same type, and swapping them
// would still compile but exchange the languages.
struct Department {
    // The three pointers refer to string literals, which live as long as the program, so nothing
    // here owns or frees them.
    const char *id;
    const char *nameAr;
    const char *nameEn;
    // Ready-made maps with "id", "name_ar" and "name_en", in the order they are offered.
    std::vector<Json> positions;
};

// Builds a map from key and text pairs, for both the tables and the department list. The texts are
// copied into the map, so the result doesn't depend on the pointers passed in. A key given twice
// would keep its last value.
Json entry(std::initializer_list<std::pair<const char *, const char *>> pairs)
{
    // Starts as an explicit object, so that an empty list of pairs would give {} and not null.
    Json out = Json::object();
    for (const auto &[key, value] : pairs)
        out[key] = value;
    return out;
}

// Gives the one shared allowance table by reference, so searches run over it without copying its
// maps. The ids must stay unique, since getAllowanceById would never reach a second entry with the
// same id. "type" is "fixed" or "percentage"; the table holds no amounts or rates.
const std::vector<Json> &allowanceTable()
{
    // A function-local static is built once, at the first call, and C++ guards that step when
    // several threads arrive together. Later calls only return the reference.
    static const std::vector<Json> table = {
        entry({{"id", "housing_allowance"}, {"name_ar", "بدل سكن"}, {"name_en", "Housing Allowance"}, {"type", "fixed"}, {"description_ar", "بدل السكن الشهري للموظف"}}),
        entry({{"id", "transportation_allowance"}, {"name_ar", "بدل مواصلات"}, {"name_en", "Transportation Allowance"}, {"type", "fixed"}, {"description_ar", "بدل المواصلات والتنقل"}}),
        entry({{"id", "food_allowance"}, {"name_ar", "بدل طعام"}, {"name_en", "Food Allowance"}, {"type", "fixed"}, {"description_ar", "بدل الوجبات اليومية"}}),
        entry({{"id", "phone_allowance"}, {"name_ar", "بدل هاتف"}, {"name_en", "Phone Allowance"}, {"type", "fixed"}, {"description_ar", "بدل الهاتف والاتصالات"}}),
        entry({{"id", "internet_allowance"}, {"name_ar", "بدل إنترنت"}, {"name_en", "Internet Allowance"}, {"type", "fixed"}, {"description_ar", "بدل الإنترنت للعمل من المنزل"}}),
        entry({{"id", "family_allowance"}, {"name_ar", "بدل عائلي"}, {"name_en", "Family Allowance"}, {"type", "fixed"}, {"description_ar", "بدل الأسرة والأطفال"}}),
        entry({{"id", "education_allowance"}, {"name_ar", "بدل تعليمي"}, {"name_en", "Education Allowance"}, {"type", "fixed"}, {"description_ar", "بدل تعليم الأطفال"}}),
        entry({{"id", "medical_allowance"}, {"name_ar", "بدل طبي"}, {"name_en", "Medical Allowance"}, {"type", "fixed"}, {"description_ar", "بدل الرعاية الطبية"}}),
        entry({{"id", "overtime_allowance"}, {"name_ar", "بدل ساعات إضافية"}, {"name_en", "Overtime Allowance"}, {"type", "percentage"}, {"description_ar", "بدل العمل الإضافي"}}),
        entry({{"id", "night_shift_allowance"}, {"name_ar", "بدل عمل ليلي"}, {"name_en", "Night Shift Allowance"}, {"type", "percentage"}, {"description_ar", "بدل العمل في الفترة الليلية"}}),
        entry({{"id", "weekend_allowance"}, {"name_ar", "بدل عمل نهاية الأسبوع"}, {"name_en", "Weekend Allowance"}, {"type", "percentage"}, {"description_ar", "بدل العمل في عطلة نهاية الأسبوع"}}),
        entry({{"id", "holiday_allowance"}, {"name_ar", "بدل عمل العطل الرسمية"}, {"name_en", "Holiday Allowance"}, {"type", "percentage"}, {"description_ar", "بدل العمل في العطل الرسمية"}}),
        entry({{"id", "sales_commission"}, {"name_ar", "عمولة مبيعات"}, {"name_en", "Sales Commission"}, {"type", "percentage"}, {"description_ar", "عمولة على المبيعات المحققة"}}),
        entry({{"id", "performance_bonus"}, {"name_ar", "مكافأة أداء"}, {"name_en", "Performance Bonus"}, {"type", "fixed"}, {"description_ar", "مكافأة الأداء المتميز"}}),
        entry({{"id", "language_allowance"}, {"name_ar", "بدل لغة"}, {"name_en", "Language Allowance"}, {"type", "fixed"}, {"description_ar", "بدل إتقان لغات أجنبية"}}),
        entry({{"id", "certification_allowance"}, {"name_ar", "بدل شهادات مهنية"}, {"name_en", "Certification Allowance"}, {"type", "fixed"}, {"description_ar", "بدل الحصول على شهادات مهنية"}}),
        entry({{"id", "experience_allowance"}, {"name_ar", "بدل خبرة"}, {"name_en", "Experience Allowance"}, {"type", "fixed"}, {"description_ar", "بدل سنوات الخبرة"}}),
        entry({{"id", "location_allowance"}, {"name_ar", "بدل موقع"}, {"name_en", "Location Allowance"}, {"type", "fixed"}, {"description_ar", "بدل العمل في مواقع نائية"}}),
        entry({{"id", "risk_allowance"}, {"name_ar", "بدل خطر"}, {"name_en", "Risk Allowance"}, {"type", "percentage"}, {"description_ar", "بدل العمل في بيئة خطرة"}}),
        entry({{"id", "responsibility_allowance"}, {"name_ar", "بدل مسؤولية"}, {"name_en", "Responsibility Allowance"}, {"type", "fixed"}, {"description_ar", "بدل المسؤوليات الإضافية"}}),
        entry({{"id", "tool_allowance"}, {"name_ar", "بدل أدوات"}, {"name_en", "Tool Allowance"}, {"type", "fixed"}, {"description_ar", "بدل استخدام الأدوات الشخصية"}}),
        entry({{"id", "uniform_allowance"}, {"name_ar", "بدل زي موحد"}, {"name_en", "Uniform Allowance"}, {"type", "fixed"}, {"description_ar", "بدل الزي الموحد"}}),
        entry({{"id", "cleaning_allowance"}, {"name_ar", "بدل تنظيف"}, {"name_en", "Cleaning Allowance"}, {"type", "fixed"}, {"description_ar", "بدل تنظيف الملابس"}}),
        entry({{"id", "travel_allowance"}, {"name_ar", "بدل سفر"}, {"name_en", "Travel Allowance"}, {"type", "fixed"}, {"description_ar", "بدل السفر والمهام الخارجية"}}),
    };
    return table;
}

// Gives the shared department table, built once in the same way as the allowances. Positions are
// nested in their department, so a position is found only through the department that holds it.
// The order of the rows is the order getDepartmentsList answers.
const std::vector<Department> &departmentTable()
{
    // Adding a department means one row here with its positions; the list and the lookups pick it
    // up with no other change. A new position needs both "id" and "name_ar", because
    // getPositionName reads them with a call that throws when a key is absent.
    static const std::vector<Department> table = {
        {"financial_affairs", "الشؤون المالية", "Financial Affairs", {
            entry({{"id", "chief_accountant"}, {"name_ar", "محاسب أول"}, {"name_en", "Chief Accountant"}}),
            entry({{"id", "accountant"}, {"name_ar", "محاسب"}, {"name_en", "Accountant"}}),
            entry({{"id", "assistant_accountant"}, {"name_ar", "مساعد محاسب"}, {"name_en", "Assistant Accountant"}}),
            entry({{"id", "financial_analyst"}, {"name_ar", "محلل مالي"}, {"name_en", "Financial Analyst"}}),
            entry({{"id", "auditor"}, {"name_ar", "مراجع حسابات"}, {"name_en", "Auditor"}}),
            entry({{"id", "cashier"}, {"name_ar", "أمين صندوق"}, {"name_en", "Cashier"}}),
            entry({{"id", "budget_specialist"}, {"name_ar", "أخصائي ميزانية"}, {"name_en", "Budget Specialist"}}),
        }},
        {"human_resources", "الموارد البشرية", "Human Resources", {
            entry({{"id", "hr_manager"}, {"name_ar", "مدير الموارد البشرية"}, {"name_en", "HR Manager"}}),
            entry({{"id", "hr_specialist"}, {"name_ar", "أخصائي موارد بشرية"}, {"name_en", "HR Specialist"}}),
            entry({{"id", "recruitment_specialist"}, {"name_ar", "أخصائي توظيف"}, {"name_en", "Recruitment Specialist"}}),
            entry({{"id", "training_coordinator"}, {"name_ar", "منسق تدريب"}, {"name_en", "Training Coordinator"}}),
            entry({{"id", "payroll_specialist"}, {"name_ar", "أخصائي رواتب"}, {"name_en", "Payroll Specialist"}}),
            entry({{"id", "employee_relations"}, {"name_ar", "علاقات الموظفين"}, {"name_en", "Employee Relations"}}),
        }},
        {"it_department", "تقنية المعلومات", "Information Technology", {
            entry({{"id", "it_manager"}, {"name_ar", "مدير تقنية المعلومات"}, {"name_en", "IT Manager"}}),
            entry({{"id", "software_developer"}, {"name_ar", "مطور برمجيات"}, {"name_en", "Software Developer"}}),
            entry({{"id", "system_administrator"}, {"name_ar", "مدير أنظمة"}, {"name_en", "System Administrator"}}),
            entry({{"id", "network_administrator"}, {"name_ar", "مدير شبكات"}, {"name_en", "Network Administrator"}}),
            entry({{"id", "database_administrator"}, {"name_ar", "مدير قواعد بيانات"}, {"name_en", "Database Administrator"}}),
            entry({{"id", "technical_support"}, {"name_ar", "دعم فني"}, {"name_en", "Technical Support"}}),
            entry({{"id", "web_developer"}, {"name_ar", "مطور مواقع"}, {"name_en", "Web Developer"}}),
            entry({{"id", "mobile_developer"}, {"name_ar", "مطور تطبيقات الجوال"}, {"name_en", "Mobile Developer"}}),
        }},
        {"sales_marketing", "المبيعات والتسويق", "Sales & Marketing", {
            entry({{"id", "sales_manager"}, {"name_ar", "مدير المبيعات"}, {"name_en", "Sales Manager"}}),
            entry({{"id", "sales_representative"}, {"name_ar", "مندوب مبيعات"}, {"name_en", "Sales Representative"}}),
            entry({{"id", "marketing_manager"}, {"name_ar", "مدير التسويق"}, {"name_en", "Marketing Manager"}}),
            entry({{"id", "marketing_specialist"}, {"name_ar", "أخصائي تسويق"}, {"name_en", "Marketing Specialist"}}),
            entry({{"id", "digital_marketing"}, {"name_ar", "تسويق رقمي"}, {"name_en", "Digital Marketing"}}),
            entry({{"id", "customer_service"}, {"name_ar", "خدمة عملاء"}, {"name_en", "Customer Service"}}),
            entry({{"id", "business_development"}, {"name_ar", "تطوير الأعمال"}, {"name_en", "Business Development"}}),
        }},
        {"operations", "العمليات والإنتاج", "Operations & Production", {
            entry({{"id", "operations_manager"}, {"name_ar", "مدير العمليات"}, {"name_en", "Operations Manager"}}),
            entry({{"id", "production_supervisor"}, {"name_ar", "مشرف إنتاج"}, {"name_en", "Production Supervisor"}}),
            entry({{"id", "quality_control"}, {"name_ar", "مراقب جودة"}, {"name_en", "Quality Control"}}),
            entry({{"id", "warehouse_manager"}, {"name_ar", "مدير المستودع"}, {"name_en", "Warehouse Manager"}}),
            entry({{"id", "logistics_coordinator"}, {"name_ar", "منسق لوجستي"}, {"name_en", "Logistics Coordinator"}}),
            entry({{"id", "maintenance_technician"}, {"name_ar", "فني صيانة"}, {"name_en", "Maintenance Technician"}}),
        }},
        {"administration", "الإدارة العامة", "General Administration", {
            entry({{"id", "general_manager"}, {"name_ar", "مدير عام"}, {"name_en", "General Manager"}}),
            entry({{"id", "executive_assistant"}, {"name_ar", "مساعد إداري تنفيذي"}, {"name_en", "Executive Assistant"}}),
            entry({{"id", "administrative_assistant"}, {"name_ar", "مساعد إداري"}, {"name_en", "Administrative Assistant"}}),
            entry({{"id", "office_manager"}, {"name_ar", "مدير مكتب"}, {"name_en", "Office Manager"}}),
            entry({{"id", "receptionist"}, {"name_ar", "موظف استقبال"}, {"name_en", "Receptionist"}}),
            entry({{"id", "secretary"}, {"name_ar", "سكرتير"}, {"name_en", "Secretary"}}),
        }},
        {"legal_compliance", "الشؤون القانونية والامتثال", "Legal & Compliance", {
            entry({{"id", "legal_advisor"}, {"name_ar", "مستشار قانوني"}, {"name_en", "Legal Advisor"}}),
            entry({{"id", "compliance_officer"}, {"name_ar", "مسؤول امتثال"}, {"name_en", "Compliance Officer"}}),
            entry({{"id", "contracts_specialist"}, {"name_ar", "أخصائي عقود"}, {"name_en", "Contracts Specialist"}}),
        }},
        {"procurement", "المشتريات والتوريد", "Procurement & Supply", {
            entry({{"id", "procurement_manager"}, {"name_ar", "مدير المشتريات"}, {"name_en", "Procurement Manager"}}),
            entry({{"id", "buyer"}, {"name_ar", "مشتري"}, {"name_en", "Buyer"}}),
            entry({{"id", "supplier_relations"}, {"name_ar", "علاقات الموردين"}, {"name_en", "Supplier Relations"}}),
            entry({{"id", "inventory_specialist"}, {"name_ar", "أخصائي مخزون"}, {"name_en", "Inventory Specialist"}}),
        }},
        {"security_safety", "الأمن والسلامة", "Security & Safety", {
            entry({{"id", "security_manager"}, {"name_ar", "مدير الأمن"}, {"name_en", "Security Manager"}}),
            entry({{"id", "security_officer"}, {"name_ar", "ضابط أمن"}, {"name_en", "Security Officer"}}),
            entry({{"id", "safety_officer"}, {"name_ar", "مسؤول سلامة"}, {"name_en", "Safety Officer"}}),
        }},
        {"facilities", "المرافق والخدمات", "Facilities & Services", {
            entry({{"id", "facilities_manager"}, {"name_ar", "مدير المرافق"}, {"name_en", "Facilities Manager"}}),
            entry({{"id", "maintenance_supervisor"}, {"name_ar", "مشرف صيانة"}, {"name_en", "Maintenance Supervisor"}}),
            entry({{"id", "cleaning_supervisor"}, {"name_ar", "مشرف نظافة"}, {"name_en", "Cleaning Supervisor"}}),
            entry({{"id", "driver"}, {"name_ar", "سائق"}, {"name_en", "Driver"}}),
        }},
    };
    return table;
}

// Searches the table in order and answers a pointer into it, or nullptr for an unknown id. The
// caller must check for nullptr but must not delete the pointer; it stays valid because the table
// is static and const.
const Department *findDepartment(const QString &id)
{
    // Looping by reference matters here: the address of a by-value copy would dangle after the
    // return.
    for (const Department &d : departmentTable())
        if (id == QLatin1String(d.id))
            return &d;
    return nullptr;
}

// Reads a text of a table entry as a QString, decoding it as UTF-8, which the Arabic names need.
// The key must be present and hold a text, otherwise the Json call throws. The parameter hides the
// entry function inside this body.
QString textOf(const Json &entry, const char *key)
{
    return QString::fromStdString(entry.at(key).get<std::string>());
}

} // namespace

// Returning by value copies the whole table, so a caller that needs a single allowance does better
// with getAllowanceById.
std::vector<Json> StaticEmployeeData::getAllowancesList()
{
    return allowanceTable();
}

// Builds new maps at each call from the names alone. The positions are left out and are fetched by
// department id through getPositionsForDepartment.
std::vector<Json> StaticEmployeeData::getDepartmentsList()
{
    std::vector<Json> out;
    for (const Department &d : departmentTable())
        out.push_back(entry({{"id", d.id}, {"name_ar", d.nameAr}, {"name_en", d.nameEn}}));
    return out;
}

// Compares the id with each entry in table order and copies the match out. For example,
// "food_allowance" is found at the third entry, while "Food_Allowance" runs through the table and
// gives nothing.
std::optional<Json> StaticEmployeeData::getAllowanceById(const QString &id)
{
    // A null id is answered before the search. An empty but non-null one goes through the loop and
    // also finds nothing, as no entry has an empty id.
    if (id.isNull())
        return std::nullopt;
    for (const Json &allowance : allowanceTable())
        if (textOf(allowance, "id") == id)
            return allowance;
    return std::nullopt;
}

// Copies the positions out of the table, so the result stays usable whatever the caller does with
// it.
std::vector<Json> StaticEmployeeData::getPositionsForDepartment(const QString &departmentId)
{
    const Department *department = findDepartment(departmentId);
    // An unknown department gives the same empty list as a department without positions would; a
    // caller that must tell them apart can't do so from this result.
    return department ? department->positions : std::vector<Json>{};
}

// Looks only inside the given department. "financial_affairs" with "cashier" gives "أمين صندوق",
// but "procurement" with "cashier" gives back "cashier", because that position belongs to another
// department.
QString StaticEmployeeData::getPositionName(const QString &departmentId, const QString &positionId)
{
    // The list is a temporary, which the range-for keeps alive until the loop ends. For an unknown
    // department it is empty, so the loop is skipped and the id is returned below.
    for (const Json &position : getPositionsForDepartment(departmentId))
        if (textOf(position, "id") == positionId)
            return textOf(position, "name_ar");
    // Falling back to the id gives a stored position that is not in the table something to show,
    // instead of an empty text.
    return positionId;
}

// Answers "الشؤون المالية" for "financial_affairs". An id outside the table comes back unchanged,
// so the result alone doesn't tell whether the department was found.
QString StaticEmployeeData::getDepartmentName(const QString &departmentId)
{
    const Department *department = findDepartment(departmentId);
    // nameAr is a raw UTF-8 literal, so it has to be decoded as such; Latin-1, enough for the ids,
    // would garble the Arabic.
    return department ? QString::fromUtf8(department->nameAr) : departmentId;
}
