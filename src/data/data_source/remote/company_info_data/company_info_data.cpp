/*
 * Reads and writes the company information of Online mode, choosing per write how the logo
 * travels.
 */
#include "data/data_source/remote/company_info_data/company_info_data.h"

#include "core/constant/link_api.h"

QCoro::Task<RequestResult> OnlineCompanyInfoData::getData()
{
    return post(&AppLink::companyInfoView);
}

QCoro::Task<RequestOutcome> OnlineCompanyInfoData::submitAdd(Json data, QString logoPath)
{
    // This calls submitUpload directly, not submitOrUpload, so even an empty logoPath takes the
    // upload route.
    return m_crud.submitUpload(AppLink::companyInfoAdd(), std::move(data), std::move(logoPath));
}

QCoro::Task<RequestOutcome> OnlineCompanyInfoData::submitEdit(Json data, QString logoPath)
{
    return submitOrUpload(&AppLink::companyInfoEdit, std::move(data), std::move(logoPath));
}
