#include "controller/local_controller/local_financial_reports_controller/local_financial_reports_source.h"

#include "controller/local_controller/local_financial_reports_controller/local_financial_reports_controller.h"

LocalFinancialReportsSource::LocalFinancialReportsSource(LocalFinancialReportsControllerImp *controller)
    : ControllerReportsSource(controller)
{
}
