#include "data/data_source/remote/branches_data/online_branches_data.h"
#include "data/data_source/remote/company_info_data/company_info_data.h"
#include "data/data_source/remote/customers_data/online_customers_data.h"
#include "data/data_source/remote/managers_data/online_managers_data.h"
#include "data/data_source/remote/supplier_data/online_supplier_data.h"
#include "support/remote_data_harness.h"

namespace {

Json map(const char *text)
{
    return Json::parse(text);
}

using PartiesData = RemoteDataTest;

TEST_F(PartiesData, CustomersPostTheFormKeysOfTheServer)
{
    OnlineCustomersData customers(crud);
    checkCalls({
        {"getData", [&] { return customers.getData(map(R"({"user_type":"admin","branch_id":"2"})")); },
         "/customers/viewcustomers.php", "user_type=admin&branch_id=2"},
        {"addData",
         [&] {
             return customers.addData(map(R"({"name":"Ali","address":"Riyadh","phone":"+966500000000","taxnumber":"300000000000003",
                 "email":"a@b.sa","branch_id":"2","building_number":"1234","street_name":"King Fahd","district":"Olaya",
                 "city":"Riyadh","postal_code":"12211","additional_number":"5678"})"));
         },
         "/customers/addcustomers.php",
         "name=Ali&address=Riyadh&phone=%2B966500000000&taxnumber=300000000000003&email=a%40b.sa&branch_id=2"
         "&building_number=1234&street_name=King+Fahd&district=Olaya&city=Riyadh&postal_code=12211&additional_number=5678"},
        {"editData",
         [&] {
             return customers.editData(map(R"({"name":"Ali","branch_id":"2","address":"","phone":"","taxnumber":"","email":"",
                 "building_number":"","street_name":"","district":"","city":"","postal_code":"","additional_number":"","id":"15"})"));
         },
         "/customers/editcustomers.php",
         "name=Ali&branch_id=2&address=&phone=&taxnumber=&email=&building_number=&street_name=&district=&city="
         "&postal_code=&additional_number=&id=15"},
        {"deleteData", [&] { return customers.deleteData(map(R"({"id":"15"})")); }, "/customers/deletecustomers.php", "id=15"},
        {"getUnpaidInvoices", [&] { return customers.getUnpaidInvoices("15"); }, "/customers/get_unpaid_invoices.php",
         "customer_id=15"},
        {"sendPayment",
         [&] {
             return customers.sendPayment(map(R"({"customer_id":"15","invoice_id":"40","paid_amount":"25.5",
                 "payment_method":"cash","notes":"first part"})"));
         },
         "/customers/add_payment.php", "customer_id=15&invoice_id=40&paid_amount=25.5&payment_method=cash&notes=first+part"},
    });
}

TEST_F(PartiesData, SuppliersPostTheFormKeysOfTheServer)
{
    OnlineSupplierData suppliers(crud);
    checkCalls({
        {"getData", [&] { return suppliers.getData(map(R"({"user_type":"user","branch_id":"3"})")); },
         "/supplier/viewsupplier.php", "user_type=user&branch_id=3"},
        {"addData",
         [&] {
             return suppliers.addData(map(R"({"name":"Al Noor","address":"Jeddah","phone":"012","taxnumber":"3100",
                 "email":"","branch_id":"3"})"));
         },
         "/supplier/addsupplier.php", "name=Al+Noor&address=Jeddah&phone=012&taxnumber=3100&email=&branch_id=3"},
        {"editData",
         [&] {
             return suppliers.editData(map(R"({"name":"Al Noor","address":"Jeddah","phone":"012","taxnumber":"3100",
                 "email":"","id":"6","branch_id":"3"})"));
         },
         "/supplier/editsupplier.php", "name=Al+Noor&address=Jeddah&phone=012&taxnumber=3100&email=&id=6&branch_id=3"},
        {"deleteData", [&] { return suppliers.deleteData(map(R"({"id":"6"})")); }, "/supplier/deletesupplier.php", "id=6"},
        {"getUnpaidInvoices", [&] { return suppliers.getUnpaidInvoices("6"); }, "/supplier/get_unpaid_invoices.php",
         "supplier_id=6"},
        {"sendPayment",
         [&] {
             return suppliers.sendPayment(map(R"({"supplier_id":"6","invoice_id":"9","paid_amount":"100.0",
                 "payment_method":"bank","notes":""})"));
         },
         "/supplier/add_payment.php", "supplier_id=6&invoice_id=9&paid_amount=100.0&payment_method=bank&notes="},
    });
}

TEST_F(PartiesData, UsersListWithAnEmptyFormAndPostTheCallersForms)
{
    OnlineManagersData users(crud);
    const char *user = R"({"username":"cashier1","name":"Sara","password":"p@ss word","usertype":"user","branch_id":"2",
        "can_view_all_branches":"0","can_transfer_stock":"1","can_update_stock":"0","can_add_items":"1",
        "can_delete_items":"0","is_active":"1"})";
    const QByteArray userBody = "username=cashier1&name=Sara&password=p%40ss+word&usertype=user&branch_id=2"
                                "&can_view_all_branches=0&can_transfer_stock=1&can_update_stock=0&can_add_items=1"
                                "&can_delete_items=0&is_active=1";
    Json editedUser = map(user);
    editedUser["id"] = "5";
    checkCalls({
        {"users getData", [&] { return users.getData(); }, "/managers/viewmanagers.php", ""},
        {"users addData", [&] { return users.addData(map(user)); }, "/managers/addmanagers.php", userBody},
        {"users editData", [&] { return users.editData(editedUser); }, "/managers/editmanagers.php", userBody + "&id=5"},
        {"users deleteData", [&] { return users.deleteData(map(R"({"id":"5"})")); }, "/managers/deletemanagers.php", "id=5"},
    });
}

TEST_F(PartiesData, BranchesListWithAnEmptyFormAndPostTheCallersForms)
{
    OnlineBranchesData branches(crud);
    checkCalls({
        {"branches getData", [&] { return branches.getData(); }, "/branches/viewbranches.php", ""},
        {"branches addData",
         [&] { return branches.addData(map(R"({"namear":"الرئيسي","nameen":"Main","locationar":"","locationen":"Riyadh"})")); },
         "/branches/addbranches.php",
         "namear=%D8%A7%D9%84%D8%B1%D8%A6%D9%8A%D8%B3%D9%8A&nameen=Main&locationar=&locationen=Riyadh"},
        {"branches editData",
         [&] { return branches.editData(map(R"({"namear":"","nameen":"Main","locationar":"","locationen":"","id":"2"})")); },
         "/branches/editbranches.php", "namear=&nameen=Main&locationar=&locationen=&id=2"},
        {"branches deleteData", [&] { return branches.deleteData(map(R"({"id":"2"})")); }, "/branches/deletebranches.php",
         "id=2"},
    });
}

TEST_F(PartiesData, CompanyInfoIsCreatedWithItsLogoAndEditedWithOrWithoutOne)
{
    OnlineCompanyInfoData company(crud);
    const Json fields = map(R"({"namear":"متجر","nameen":"Shop","taxnumber":"300","address":"Riyadh","phone":"011",
        "return_date":"7","email":"s@x.sa"})");
    const std::vector<std::pair<QByteArray, QByteArray>> parts = {
        {"namear", "متجر"}, {"nameen", "Shop"}, {"taxnumber", "300"}, {"address", "Riyadh"},
        {"phone", "011"}, {"return_date", "7"}, {"email", "s@x.sa"}};
    Json edited = fields;
    edited["id"] = "1";
    edited["oldlogo"] = "logo 1.png";
    auto editedParts = parts;
    editedParts.push_back({"id", "1"});
    editedParts.push_back({"oldlogo", "logo 1.png"});
    checkCalls({
        {"getData", [&] { return company.getData(); }, "/company_info/viewcompanyinfo.php", ""},
        {"addData", [&] { return company.addData(fields, picturePath()); }, "/company_info/addcompanyinfo.php", {}, parts,
         "صورة 1.png"},
        {"editData without a logo", [&] { return company.editData(edited); }, "/company_info/editcompanyinfo.php",
         "namear=%D9%85%D8%AA%D8%AC%D8%B1&nameen=Shop&taxnumber=300&address=Riyadh&phone=011&return_date=7"
         "&email=s%40x.sa&id=1&oldlogo=logo+1.png"},
        {"editData with a logo", [&] { return company.editData(edited, picturePath()); },
         "/company_info/editcompanyinfo.php", {}, editedParts, "صورة 1.png"},
    });

    // Creating has no form variant: without a logo nothing is sent.
    const int before = server.requestCount();
    EXPECT_EQ(statusOf(run([&] { return company.addData(fields, {}); })), StatusRequest::serverException);
    EXPECT_EQ(server.requestCount(), before);
}

} // namespace
