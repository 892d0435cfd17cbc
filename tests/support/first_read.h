#pragma once

// The lists read on the database worker: these wait until a controller's read is in,
// as a user waits for the rows to appear.

#include "controller/local_controller/items/local_add_items_controller.h"
#include "controller/local_controller/items/local_view_items_controller.h"
#include "controller/local_controller/local_invoices_browser/local_invoices_browser.h"
#include "controller/local_controller/local_purchases_invoice_controller/local_purchases_invoice_add_controller.h"
#include "controller/local_controller/local_sales_invoice_controller/local_sales_invoice_add_controller.h"

#include "core/services/sqlite_service.h"
#include "platform/registry.h"

#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace first_read {

// A read that never came in fails the test that waited for it, whatever the caller does
// with the answer.
[[nodiscard]] inline bool cameIn(bool in, const char *what)
{
    if (!in)
        ADD_FAILURE() << "the read never came in: " << what;
    return in;
}

// The first page and the shown invoice are in (the older pages may still be coming).
[[nodiscard]] inline bool wait(const LocalInvoicesBrowser &c, int ms = 10000)
{
    return cameIn(QTest::qWaitFor([&c] { return c.statusRequest() != StatusRequest::loading; }, ms), "the invoices");
}

// The invoice a step, a search or a reload asked for is on the card.
[[nodiscard]] inline bool waitCard(const LocalInvoicesBrowser &c, int ms = 10000)
{
    return cameIn(QTest::qWaitFor([&c] { return !c.readingInvoice(); }, ms), "the invoice card");
}

// The item form's categories are in.
[[nodiscard]] inline bool wait(const LocalAddItemsControllerImp &c, int ms = 10000)
{
    return cameIn(QTest::qWaitFor([&c] { return c.statusRequest != StatusRequest::loading; }, ms), "the item form's categories");
}

// The whole catalogue is in, not only its first page.
[[nodiscard]] inline bool wait(const LocalViewItemsControllerImp &c, int ms = 10000)
{
    return cameIn(QTest::qWaitFor([&c] { return c.statusRequest != StatusRequest::loading && !c.readingRest(); }, ms), "the catalogue");
}

// The sales screen's whole catalogue is in (its barcodes find their items).
[[nodiscard]] inline bool wait(const LocalSalesInvoiceAddControllerImp &c, int ms = 10000)
{
    return cameIn(QTest::qWaitFor([&c] { return !c.readingCatalogue(); }, ms), "the sales screen's catalogue");
}

// The same for the sales screen registered now, if any.
[[nodiscard]] inline bool waitCatalogue(int ms = 10000)
{
    auto *picker = Registry::instance().find<LocalSalesInvoiceAddControllerImp>();
    return !picker || wait(*picker, ms);
}

// The purchase screen's whole catalogue is in (its barcodes find their items).
[[nodiscard]] inline bool wait(const LocalPurchasesInvoiceAddControllerImp &c, int ms = 10000)
{
    return cameIn(QTest::qWaitFor([&c] { return !c.readingCatalogue(); }, ms), "the purchase screen's catalogue");
}

// The same for the purchase screen registered now, if any.
[[nodiscard]] inline bool waitPurchaseCatalogue(int ms = 10000)
{
    auto *picker = Registry::instance().find<LocalPurchasesInvoiceAddControllerImp>();
    return !picker || wait(*picker, ms);
}

// Keeps the database worker busy until released, as a long read would: whatever is
// read meanwhile waits behind it.
struct BusyWorker {
    std::atomic<bool> released{false};
    QFuture<void> job;
    BusyWorker()
    {
        job = SqliteService::run([this] {
            while (!released)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        });
    }
    ~BusyWorker() { release(); }
    void release()
    {
        released = true;
        job.waitForFinished();
    }
};

} // namespace first_read
