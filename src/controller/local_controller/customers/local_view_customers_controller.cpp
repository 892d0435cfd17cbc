/*
 * Finishes only once the print() it awaits has finished.
 */
#include "controller/local_controller/customers/local_view_customers_controller.h"

QCoro::Task<void> LocalViewCustomersControllerImp::printCustomers()
{
    co_await print();
}
