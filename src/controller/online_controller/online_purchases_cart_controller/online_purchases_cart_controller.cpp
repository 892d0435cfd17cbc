/*
 * Builds the shared purchase cart over the server's backend, using the registered Crud when none
 * is passed in.
 */
#include "controller/online_controller/online_purchases_cart_controller/online_purchases_cart_controller.h"

OnlinePurchasesCartController::OnlinePurchasesCartController(Crud *crud)
    : LocalPurchasesCartController(std::make_unique<OnlinePurchasesCartBackend>(crud ? crud : Crud::find()))
{
}

OnlinePurchasesCartController::~OnlinePurchasesCartController() = default;
