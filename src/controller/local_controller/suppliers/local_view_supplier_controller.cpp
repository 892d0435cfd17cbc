#include "controller/local_controller/suppliers/local_view_supplier_controller.h"

#include "controller/local_controller/local_party/party_list_print.h"

QCoro::Task<void> LocalViewSupplierControllerImp::printSuppliers()
{
    const PartyQuery query = currentQuery(0);
    QCoro::Task<void> printing = party_list_print::print(side(), query);
    co_await printing;
}
