#pragma once

#include "widget/sales_invoice/local/local_add_to_cart_dialog.h"

// The card of the edit-line dialog: the add-to-cart card over an edit state (edit icon
// and title, no unit label, Save Changes, Enter in the quantity moves to the price).
class LocalEditCartItemDialog : public LocalAddToCartDialog {
    Q_OBJECT
public:
    using LocalAddToCartDialog::LocalAddToCartDialog;
};
