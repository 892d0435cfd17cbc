#pragma once

#include "platform/dialogs.h"
#include "platform/registry.h"
#include "support/temp_database.h"

#include <cstddef>
#include <memory>
#include <vector>

// Keeps each saved notice and how many lines the cart still had when it was shown.
template <class Presenter, class Cart, class Notice>
struct RecordingPresenterFor : Presenter {
    std::vector<Notice> shown;
    std::vector<std::size_t> cartLinesWhenShown;
    void show(Cart *cart, const Notice &notice) override
    {
        shown.push_back(notice);
        cartLinesWhenShown.push_back(cart->cartItems().size());
    }
};

// A signed-in user's shop with recorded dialogs and a recording success presenter; the
// shop's seeding registers the cart once its rows are in.
template <class Presenter, class Cart, class Notice>
struct CartShop {
    TempDatabase t;
    RecordingDialogs dialogs;
    RecordingPresenterFor<Presenter, Cart, Notice> presenter;
    Cart *cart = nullptr;

    CartShop()
    {
        Dialogs::install(&dialogs);
        Presenter::install(&presenter);
        t.store().setString("id", "1");
    }
    ~CartShop()
    {
        Registry::instance().clear();
        Presenter::install(nullptr);
        Dialogs::install(nullptr);
    }
    CartShop(const CartShop &) = delete;
    CartShop &operator=(const CartShop &) = delete;

    void registerCart() { cart = Registry::instance().put(std::make_unique<Cart>()); }
};
