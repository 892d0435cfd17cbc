/*
 * Builds the shared cart over the server's backend, using Crud::find() when no Crud is given.
 */
#include "controller/online_controller/online_sales_controller/online_sales_cart_controller.h"

OnlineSalesCartController::OnlineSalesCartController(Crud *crud)
    : LocalSalesCartController(std::make_unique<OnlineSalesCartBackend>(crud ? crud : Crud::find()))
{
}

OnlineSalesCartController::~OnlineSalesCartController() = default;
