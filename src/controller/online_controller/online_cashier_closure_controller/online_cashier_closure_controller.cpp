#include "controller/online_controller/online_cashier_closure_controller/online_cashier_closure_controller.h"

#include "platform/catalogue_window.h"
#include "controller/online_controller/online_cashier_closure_controller/online_cashier_closure_backend.h"
#include "core/functions/custom_default_dialogs.h"
#include "platform/translator.h"

OnlineCashierClosureControllerImp::OnlineCashierClosureControllerImp(Crud *crud)
    : LocalCashierClosureControllerImp(std::make_unique<OnlineCashierClosureBackend>(crud))
{
}

void OnlineCashierClosureControllerImp::onInit()
{
    checkBranchAvailability();
    LocalCashierClosureControllerImp::onInit();
}

bool OnlineCashierClosureControllerImp::checkBranchAvailability()
{
    if (OnlineCashierClosureBackend::stationBranchId())
        return true;
    CustomDefaultDialogs::warning(trKey("483"), trKey("1352"));
    catalogue_window::clearAllAndOpen(QStringLiteral("/onlineHome"));
    return false;
}

QString OnlineCashierClosureControllerImp::getCurrentBranchId()
{
    return OnlineCashierClosureBackend::stationBranchId().value_or(QString());
}

QString OnlineCashierClosureControllerImp::getCurrentBranchName()
{
    return OnlineCashierClosureBackend::stationBranchName();
}
