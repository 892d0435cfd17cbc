/*
 * Printing suppliers is the inherited print(), awaited to its end.
 */
#include "controller/local_controller/suppliers/local_view_supplier_controller.h"

QCoro::Task<void> LocalViewSupplierControllerImp::printSuppliers()
{
    co_await print();
}
