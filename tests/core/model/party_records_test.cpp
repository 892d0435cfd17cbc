/*
 * Checks how customers, suppliers, the company, branches and managers are read from JSON maps and
 * written back, and how a manager's type decides permissions and a display label. Most tests parse
 * a literal with j(), call fromJson and compare fields or the dumped text. The last test works on
 * the process-wide Translator, so it saves the tables and language first and puts them back at the
 * end.
 */
#include "data/model/branches_model.h"
#include "data/model/company_info_model.h"
#include "data/model/customers_model.h"
#include "data/model/managers_model.h"
#include "data/model/supplier_model.h"
#include "platform/translator.h"

#include <gtest/gtest.h>

namespace {

Json j(const char *text)
{
    return Json::parse(text);
}

TEST(PartyRecords, CustomersAndSuppliers)
{
    // Id, building number and balance may arrive as numbers and are kept as text.
    const CustomersModel c = CustomersModel::fromJson(j(R"({"id":7,"name":"سالم","building_number":1234,"balance":0.0,"date":"2025-01-01"})"));
    EXPECT_EQ(c.id, QStringLiteral("7"));
    EXPECT_EQ(c.branchId, std::nullopt);
    EXPECT_EQ(c.buildingNumber, QStringLiteral("1234"));
    // The decimal part survives the change to text, so 0.0 gives "0.0" and not "0".
    EXPECT_EQ(c.balance, QStringLiteral("0.0"));
    EXPECT_EQ(CustomersModel::fromJson(j(R"({"balance":150.0})")).balance, QStringLiteral("150.0"));
    EXPECT_EQ(CustomersModel::fromJson(Json::object()).id, QStringLiteral("null"));
    // A phone gets no such conversion: a number there fails the read, although building_number
    // accepts one.
    EXPECT_THROW(CustomersModel::fromJson(j(R"({"phone":5551234})")), ReadError);

    EXPECT_THROW(SupplierModel::fromJson(j(R"({"phone":5551234})")), ReadError);
    const SupplierModel s = SupplierModel::fromJson(j(R"({"id":"3","branch_id":2,"name":"مورد","balance":-12.5})"));
    EXPECT_EQ(s.branchId, QStringLiteral("2"));
    EXPECT_EQ(s.balance, QStringLiteral("-12.5"));
    // The missing address is written as a JSON null, but the missing date is written as the quoted
    // text "null". The branch id that was read as the number 2 goes out as the text "2".
    EXPECT_EQ(json::dump(s.toJson()),
              QStringLiteral(R"({"id":"3","branch_id":"2","name":"مورد","address":null,"phone":null,"tax_number":null,"email":null,"balance":"-12.5","date":"null"})"));
}

TEST(PartyRecords, CompanyAndBranches)
{
    const CompanyInfoModel info = CompanyInfoModel::fromJson(j(R"({"id":1,"name_ar":"متجر","return_date":"7","logo":"logo.png"})"));
    EXPECT_EQ(info.returnDate, QStringLiteral("7"));
    // The input has four keys and the output ten, so fields that were not supplied are still
    // written.
    EXPECT_EQ(info.toJson().size(), 10u);
    EXPECT_THROW(CompanyInfoModel::fromJson(j(R"({"return_date":7})")), ReadError);

    // A placeholder branch built with some fields only.
    BranchesModel all;
    all.id = QStringLiteral("0");
    all.nameAr = QStringLiteral("كل الفروع");
    all.nameEn = QStringLiteral("All branches");
    EXPECT_EQ(json::dump(all.toJson()),
              QStringLiteral(R"({"id":"0","name_ar":"كل الفروع","name_en":"All branches","location_ar":null,"location_en":null,"date":null})"));
}

TEST(PartyRecords, ManagersFlagsDatesAndWriting)
{
    // The flags arrive in mixed forms. true, "TRUE", "1" and 1 switch a permission on, while "yes"
    // and 1.0 leave it off without failing the read.
    const ManagersModel m = ManagersModel::fromJson(j(R"({"id":4,"user_name":"ali","password":"secret1","user_type":"stock",
        "can_view_all_branches":true,"can_transfer_stock":"TRUE","can_update_stock":"1","can_add_items":1,
        "can_delete_items":"yes","is_active":1.0,"created_at":"2024-02-30","updated_at":"31/12/2024"})"));
    EXPECT_TRUE(m.canViewAllBranches);
    EXPECT_TRUE(m.canTransferStock);
    EXPECT_TRUE(m.canUpdateStock);
    EXPECT_TRUE(m.canAddItems);
    EXPECT_FALSE(m.canDeleteItems);
    EXPECT_FALSE(m.isActive);
    ASSERT_TRUE(m.createdAt.has_value());
    // Days past the end of a month roll over: February 2024 has 29 days, so the 30th becomes 1
    // March. With no zone in the text the time is local.
    EXPECT_EQ(m.createdAt->date(), QDate(2024, 3, 1));
    EXPECT_EQ(m.createdAt->timeSpec(), Qt::LocalTime);
    // A date in an unsupported layout gives no value here instead of a read error.
    EXPECT_EQ(m.updatedAt, std::nullopt);

    // Flags go out as the text "1" or "0", whatever form they were read in, and the rolled-over
    // date is written in its corrected form.
    EXPECT_EQ(json::dump(m.toJson()),
              QStringLiteral(R"({"id":"4","user_name":"ali","name":null,"password":"secret1","user_type":"stock","branch_id":null,"branch_name_ar":null,"branch_name_en":null,"can_view_all_branches":"1","can_transfer_stock":"1","can_update_stock":"1","can_add_items":"1","can_delete_items":"0","is_active":"0","created_at":"2024-03-01T00:00:00.000","updated_at":null})"));
    // The password is part of toJson but is left out of toString.
    EXPECT_EQ(m.toString(), QStringLiteral("ManagersModel{id: 4, userName: ali, name: null, userType: stock, branchId: null}"));

    const ManagersModel none = ManagersModel::fromJson(Json::object());
    EXPECT_FALSE(none.canViewAllBranches || none.isActive);
}

TEST(PartyRecords, DefaultPermissionsByUserType)
{
    // Permissions are JSON booleans here, unlike the "1" and "0" texts that toJson writes for the
    // same keys.
    EXPECT_EQ(ManagersModel::getDefaultPermissions(QStringLiteral("admin")),
              j(R"({"can_view_all_branches":true,"can_transfer_stock":true,"can_update_stock":true,"can_add_items":true,"can_delete_items":true})"));
    EXPECT_EQ(ManagersModel::getDefaultPermissions(QStringLiteral("stock")),
              j(R"({"can_view_all_branches":true,"can_transfer_stock":true,"can_update_stock":true,"can_add_items":false,"can_delete_items":false})"));
    // The match is case-sensitive, so "Admin" gets nothing. "warehouse" also gets nothing,
    // although it has its own label in the next test.
    const Json none = j(R"({"can_view_all_branches":false,"can_transfer_stock":false,"can_update_stock":false,"can_add_items":false,"can_delete_items":false})");
    for (const char *type : {"Admin", "cashier", "warehouse", ""})
        EXPECT_EQ(ManagersModel::getDefaultPermissions(QString::fromUtf8(type)), none) << type;
}

TEST(PartyRecords, UserTypeLabelsFollowTheLanguage)
{
    Translator &tr = Translator::instance();
    // The tables are held as a copy, so the setTables call below cannot change what is restored
    // later.
    const auto oldTables = tr.tables();
    const QString oldLanguage = tr.language();
    // Labels are looked up by numeric text keys: "admin" uses "2", "stock" uses "381", "warehouse"
    // uses "1546", and other types fall back to "1".
    tr.setTables({{QStringLiteral("en"), {{QStringLiteral("1"), QStringLiteral("Cashier")},
                                          {QStringLiteral("2"), QStringLiteral("System Administrator")},
                                          {QStringLiteral("381"), QStringLiteral("Stock Admin")},
                                          {QStringLiteral("1546"), QStringLiteral("Warehouse Administrator")}}}});
    tr.setLanguage(QStringLiteral("en"));
    // A null type leaves userType as a new ManagersModel has it, which tests a manager with no
    // type set.
    auto label = [](const char *type) {
        ManagersModel m;
        if (type)
            m.userType = QString::fromUtf8(type);
        return m.getUserTypeDisplayName();
    };
    EXPECT_EQ(label("admin"), QStringLiteral("System Administrator"));
    EXPECT_EQ(label("stock"), QStringLiteral("Stock Admin"));
    EXPECT_EQ(label("warehouse"), QStringLiteral("Warehouse Administrator"));
    EXPECT_EQ(label("cashier"), QStringLiteral("Cashier"));
    EXPECT_EQ(label("manager"), QStringLiteral("Cashier"));
    EXPECT_EQ(label(nullptr), QStringLiteral("Cashier"));
    // The checks above are EXPECTs, which do not leave the function on a mismatch, so this restore
    // still runs and later tests see the old language.
    tr.setTables(oldTables);
    tr.setLanguage(oldLanguage);
}

} // namespace
