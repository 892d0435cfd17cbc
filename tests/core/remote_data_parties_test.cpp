/*
 * Checks the requests for listing users, for listing and changing branches, and for the company
 * record with its logo. The company test derives the edit data from the creation data, so the
 * URL-encoded and the multipart expectations rest on one set of fields.
 */
#include "data/data_source/remote/branches_data/online_branches_data.h"
#include "data/data_source/remote/company_info_data/company_info_data.h"
#include "data/data_source/remote/managers_data/online_managers_data.h"
#include "support/remote_data_harness.h"

namespace {

Json map(const char *text)
{
    return Json::parse(text);
}

using PartiesData = RemoteDataTest;

TEST_F(PartiesData, UsersListWithAnEmptyForm)
{
    OnlineManagersData users(crud);
    checkCalls({
        {"users getData", [&] { return users.getData(); }, "/managers/viewmanagers.php", ""},
    });
}

// Blank names and locations are posted as empty fields, such as namear=, and are not dropped from
// the form.
TEST_F(PartiesData, BranchesListWithAnEmptyFormAndPostTheCallersForms)
{
    OnlineBranchesData branches(crud);
    checkCalls({
        {"branches getData", [&] { return branches.getData(); }, "/branches/viewbranches.php", ""},
        {"branches addData",
         [&] { return asResult(branches.submitAdd(map(R"({"namear":"الرئيسي","nameen":"Main","locationar":"","locationen":"Riyadh"})"))); },
         "/branches/addbranches.php",
         "namear=%D8%A7%D9%84%D8%B1%D8%A6%D9%8A%D8%B3%D9%8A&nameen=Main&locationar=&locationen=Riyadh"},
        {"branches editData",
         [&] { return asResult(branches.submitEdit(map(R"({"namear":"","nameen":"Main","locationar":"","locationen":"","id":"2"})"))); },
         "/branches/editbranches.php", "namear=&nameen=Main&locationar=&locationen=&id=2"},
        {"branches submitDelete", [&] { return asResult(branches.submitDelete(map(R"({"id":"2"})"))); }, "/branches/deletebranches.php",
         "id=2"},
    });
}

TEST_F(PartiesData, CompanyInfoIsCreatedWithItsLogoAndEditedWithOrWithoutOne)
{
    OnlineCompanyInfoData company(crud);
    const Json fields = map(R"({"namear":"متجر","nameen":"Shop","taxnumber":"300","address":"Riyadh","phone":"011",
        "return_date":"7","email":"s@x.sa"})");
    // Parts carry the raw UTF-8 text, whereas the URL-encoded row below expects the same name as
    // %D9%85%D8%AA%D8%AC%D8%B1. The order matches the keys of fields.
    const std::vector<std::pair<QByteArray, QByteArray>> parts = {
        {"namear", "متجر"}, {"nameen", "Shop"}, {"taxnumber", "300"}, {"address", "Riyadh"},
        {"phone", "011"}, {"return_date", "7"}, {"email", "s@x.sa"}};
    Json edited = fields;
    // New keys go to the end of the map, so the two added here are expected last, as
    // &id=1&oldlogo=logo+1.png.
    edited["id"] = "1";
    edited["oldlogo"] = "logo 1.png";
    auto editedParts = parts;
    // The additions go to a copy because the submitAdd row still needs parts without them.
    editedParts.push_back({"id", "1"});
    editedParts.push_back({"oldlogo", "logo 1.png"});
    // submitEdit picks its format by the logo: with a picture path it sends parts, without one a
    // URL-encoded form, in which the @ of the email becomes %40.
    checkCalls({
        {"getData", [&] { return company.getData(); }, "/company_info/viewcompanyinfo.php", ""},
        {"submitAdd", [&] { return asResult(company.submitAdd(fields, picturePath())); }, "/company_info/addcompanyinfo.php", {}, parts,
         "صورة 1.png"},
        {"submitEdit without a logo", [&] { return asResult(company.submitEdit(edited)); }, "/company_info/editcompanyinfo.php",
         "namear=%D9%85%D8%AA%D8%AC%D8%B1&nameen=Shop&taxnumber=300&address=Riyadh&phone=011&return_date=7"
         "&email=s%40x.sa&id=1&oldlogo=logo+1.png"},
        {"submitEdit with a logo", [&] { return asResult(company.submitEdit(edited, picturePath())); },
         "/company_info/editcompanyinfo.php", {}, editedParts, "صورة 1.png"},
    });

    // Creating has no form variant: without a logo nothing is sent.
    const int before = server.requestCount();
    // An empty logo path is answered with a status and not with a reply map.
    EXPECT_EQ(statusOf(run([&] { return asResult(company.submitAdd(fields, {})); })), StatusRequest::serverException);
    // The count is compared with its earlier value and not with 0, because the table above has
    // already sent requests.
    EXPECT_EQ(server.requestCount(), before);
}

} // namespace
