#pragma once

// What the purchase screen tests share: waiting until the screen has caught up, and the
// line dialog open on it.

#include "support/first_read.h"
#include "support/settle.h"
#include "widget/local_purchases_cart/purchase_dialogs.h"

namespace purchase_screen_kit {

// The Local catalogue is in and the window has drawn what followed.
inline void settle()
{
    EXPECT_TRUE(first_read::waitPurchaseCatalogue());
    screen_test::settle(5);
}

// The add-to-cart or edit-line dialog open now, if any.
inline PurchaseLineDialog *openLineDialog()
{
    auto *dialogs = dynamic_cast<PurchaseLineDialogs *>(PurchaseLineDialogPresenter::current());
    return dialogs ? dialogs->openDialog() : nullptr;
}

} // namespace purchase_screen_kit
