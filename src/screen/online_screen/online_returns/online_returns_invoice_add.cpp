#include "screen/online_screen/online_returns/online_returns_invoice_add.h"

#include "controller/online_controller/online_returns_controller/online_returns_invoice_add_controller.h"
#include "platform/registry.h"

namespace {

template <class T>
T *registered()
{
    Registry::instance().remove<T>();
    return Registry::instance().put(std::make_unique<T>());
}

template <class T>
void unregister(LocalReturnsInvoiceAdd *screen, LocalReturnsInvoiceAddController *controller)
{
    // The registry may have gone first (the window closing): then so has the controller.
    if (auto *c = Registry::instance().find<T>(); c && c == controller) {
        QObject::disconnect(c, nullptr, screen, nullptr);
        c->alreadyReturnedDialog = nullptr;
        Registry::instance().remove<T>();
    }
}

} // namespace

OnlineReturnsSalesInvoiceAdd::OnlineReturnsSalesInvoiceAdd(QWidget *parent)
    : LocalReturnsInvoiceAdd(registered<OnlineReturnsSalesInvoiceAddControllerImp>(), "469",
                             QStringLiteral("/onlineReturnsSalesInvoiceView"), &MainLayoutFrame::online, parent)
{
}

OnlineReturnsSalesInvoiceAdd::~OnlineReturnsSalesInvoiceAdd()
{
    unregister<OnlineReturnsSalesInvoiceAddControllerImp>(this, controller());
    releaseController();
}

OnlineReturnsPurchasesInvoiceAdd::OnlineReturnsPurchasesInvoiceAdd(QWidget *parent)
    : LocalReturnsInvoiceAdd(registered<OnlineReturnsPurchasesInvoiceAddControllerImp>(), "471",
                             QStringLiteral("/onlineReturnsPurchasesInvoiceView"), &MainLayoutFrame::online, parent)
{
}

OnlineReturnsPurchasesInvoiceAdd::~OnlineReturnsPurchasesInvoiceAdd()
{
    unregister<OnlineReturnsPurchasesInvoiceAddControllerImp>(this, controller());
    releaseController();
}
