#pragma once

#include "core/class/crud.h"
#include "data/functions/document_company.h"
#include "data/model/company_info_model.h"

#include <QByteArray>
#include <QCoro/QCoroTask>

#include <optional>

// The company header of Online printouts: one GET of the company information and one of
// its logo, both through the request class (time-out, status check). A print never fails
// for want of them: the last company read in this session stands in when the server
// cannot be read, and a logo that cannot be fetched is left out.
namespace online_company {

// The first record of "/company_info/viewcompanyinfo.php"; when the server cannot give
// one, the one read last from the same server, else nothing.
QCoro::Task<std::optional<CompanyInfoModel>> load(Crud &crud);

// The logo's bytes from the upload folder's "/logo", when the record names one and the
// address is a web address; nothing otherwise.
QCoro::Task<std::optional<QByteArray>> loadLogo(Crud &crud, CompanyInfoModel company);

// The company block and logo of a printed document, in the interface language; empty
// texts and no logo when the server cannot give them.
QCoro::Task<document_company::Header> header(Crud &crud);

std::optional<CompanyInfoModel> cached();
// Drops the record read last (another server, sign-out).
void forget();

} // namespace online_company
